// The Windows resource script of layout 101 against the layout table: the
// same controls in the same order, with the same ids, texts, positions and
// sizes, and the dialog's own size, caption and font.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/dialog_layout.h"
#include "shell/version.h"

namespace {

// Reads the script template and puts the version text in place of the first
// "@NOCTARIX_VERSION_TEXT@"; the template must hold that field, since a failed find gives npos and
// replace then throws std::out_of_range.
std::string resource_script() {
  std::ifstream in(std::string(NOCTARIX_SOURCE_DIR) + "/shell/noctarix.rc.in");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const std::string field = "@NOCTARIX_VERSION_TEXT@";
  // Drops the leading "&version " (its length, 9 characters) from the caption, keeping only what
  // follows.
  const std::string caption(shell::version_caption.substr(std::string("&version ").size()));
  script.replace(script.find(field), field.size(), caption);
  return script;
}

// One control statement of the script: KIND ["text",] id, x, y, w, h, styles.
struct Statement {
  std::string kind;
  std::string text;
  std::vector<int> numbers;
};

// Takes the first word as the kind, an optional quoted text, then the first five comma-separated
// numbers; `  PUSHBUTTON "Go", 5, 10, 20, 50, 14, WS_TABSTOP` gives kind PUSHBUTTON, text Go,
// numbers {5, 10, 20, 50, 14}.
Statement parse_statement(const std::string& line) {
  Statement statement;
  std::size_t at = line.find_first_not_of(' ');
  const std::size_t kind_end = line.find(' ', at);
  statement.kind = line.substr(at, kind_end - at);
  at = line.find_first_not_of(' ', kind_end);
  // A statement without a quoted text, such as EDITTEXT, leaves text empty, so the check below
  // needs the table's text for it to be empty too.
  if (line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    statement.text = line.substr(at + 1, close - at - 1);
    at = line.find(',', close) + 1;
  }
  std::istringstream numbers(line.substr(at));
  std::string field;
  // Stopping at five keeps stoi off the style words, which it would reject with
  // std::invalid_argument.
  while (statement.numbers.size() < 5 && std::getline(numbers, field, ',')) {
    statement.numbers.push_back(std::stoi(field));
  }
  return statement;
}

// Whitespace tokens keep their trailing commas ("612,"), which stoi ignores by stopping at the
// first non-digit; x and y of the dialog are read but not checked.
TEST(DialogResource, AgreesWithTheLayoutTable) {
  std::istringstream script(resource_script());
  std::vector<Statement> controls;
  bool inside = false;
  for (std::string line; std::getline(script, line);) {
    if (line.find("DIALOGEX") != std::string::npos) {
      std::istringstream head(line);
      std::string id, word, x, y, w, h;
      head >> id >> word >> x >> y >> w >> h;
      EXPECT_EQ(std::stoi(id), shell::main_dialog.id);
      EXPECT_EQ(std::stoi(w), shell::main_dialog.width);
      EXPECT_EQ(std::stoi(h), shell::main_dialog.height);
    } else if (line.rfind("CAPTION", 0) == 0) {
      EXPECT_EQ(line, "CAPTION \"" + std::string(shell::main_dialog.caption) + "\"");
    } else if (line.rfind("FONT", 0) == 0) {
      EXPECT_EQ(line, "FONT 8, \"MS Sans Serif\"");
    } else if (line == "BEGIN") {
      inside = true;
    } else if (line == "END") {
      inside = false;
    } else if (inside) {
      controls.push_back(parse_statement(line));
    }
  }
  // Statements and table entries are paired by position, so the script's order must match the
  // table's.
  ASSERT_EQ(controls.size(), shell::main_dialog.controls.size());
  for (std::size_t k = 0; k < controls.size(); ++k) {
    const shell::ControlLayout& c = shell::main_dialog.controls[k];
    const Statement& r = controls[k];
    SCOPED_TRACE(r.kind + " " + r.text);
    switch (c.kind) {
      case shell::ControlKind::edit_box:
        EXPECT_EQ(r.kind, "EDITTEXT");
        break;
      case shell::ControlKind::push_button:
        // Either button keyword passes here; which button is the default is not checked by this
        // test.
        EXPECT_TRUE(r.kind == "DEFPUSHBUTTON" || r.kind == "PUSHBUTTON");
        break;
      case shell::ControlKind::static_text:
      case shell::ControlKind::wrapped_text:
        EXPECT_EQ(r.kind, "LTEXT");
        break;
      case shell::ControlKind::group_box:
        EXPECT_EQ(r.kind, "GROUPBOX");
        break;
    }
    EXPECT_EQ(r.text, std::string(c.text));
    EXPECT_EQ(r.numbers, (std::vector<int>{c.id, c.x, c.y, c.width, c.height}));
  }
}

}  // namespace
