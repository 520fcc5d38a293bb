// The Windows resource script of layout 101 against the layout table: the
// same controls in the same order, with the same ids, texts, positions and
// sizes, and the dialog's own size, caption and font.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/dialog_layout.h"
#include "shell/version.h"

namespace {

std::string resource_script() {
  std::ifstream in(std::string(NOCTARIX_SOURCE_DIR) + "/shell/noctarix.rc.in");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const std::string field = "@NOCTARIX_VERSION_TEXT@";
  const std::string caption(shell::version_caption.substr(std::string("&version ").size()));
  script.replace(script.find(field), field.size(), caption);
  return script;
}

TEST(DialogResource, AgreesWithTheLayoutTable) {
  const std::string script = resource_script();
  const std::regex head(R"((\d+) DIALOGEX 0, 0, (\d+), (\d+))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(script, m, head));
  EXPECT_EQ(std::stoi(m[1]), shell::main_dialog.id);
  EXPECT_EQ(std::stoi(m[2]), shell::main_dialog.width);
  EXPECT_EQ(std::stoi(m[3]), shell::main_dialog.height);
  EXPECT_NE(script.find("CAPTION \"" + std::string(shell::main_dialog.caption) + "\""),
            std::string::npos);
  EXPECT_NE(script.find("FONT 8, \"MS Sans Serif\""), std::string::npos);

  // KIND ["text",] id, x, y, w, h
  const std::regex control(
      R"re(\n\s+(EDITTEXT|DEFPUSHBUTTON|PUSHBUTTON|LTEXT|GROUPBOX)\s+(?:"([^"]*)",\s*)?(-?\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))re");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), control);
       it != std::sregex_iterator(); ++it) {
    found.push_back(*it);
  }
  ASSERT_EQ(found.size(), shell::main_dialog.controls.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    const shell::ControlLayout& c = shell::main_dialog.controls[k];
    const std::smatch& r = found[k];
    SCOPED_TRACE(r[0].str());
    const std::string kind = r[1];
    switch (c.kind) {
      case shell::ControlKind::edit_box:
        EXPECT_EQ(kind, "EDITTEXT");
        break;
      case shell::ControlKind::push_button:
        EXPECT_TRUE(kind == "DEFPUSHBUTTON" || kind == "PUSHBUTTON");
        break;
      case shell::ControlKind::static_text:
      case shell::ControlKind::wrapped_text:
        EXPECT_EQ(kind, "LTEXT");
        break;
      case shell::ControlKind::group_box:
        EXPECT_EQ(kind, "GROUPBOX");
        break;
    }
    EXPECT_EQ(r[2].str(), std::string(c.text));
    EXPECT_EQ(std::stoi(r[3]), c.id);
    EXPECT_EQ(std::stoi(r[4]), c.x);
    EXPECT_EQ(std::stoi(r[5]), c.y);
    EXPECT_EQ(std::stoi(r[6]), c.width);
    EXPECT_EQ(std::stoi(r[7]), c.height);
  }
}

}  // namespace
