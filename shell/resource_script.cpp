/*
 * Turns a dialog layout into the text of a Windows resource script: a DIALOGEX header sized in the
 * layout's dialog units, a fixed window style, the caption and the Windows font, then one CONTROL
 * statement per layout entry in table order. Each CONTROL line carries the quoted text, the id,
 * the window class with its styles, and x, y, width and height. The result depends only on the
 * layout.
 */
#include "shell/resource_script.h"

#include <initializer_list>
#include <string_view>

namespace shell {
namespace {

// A string literal of a resource script: a quote is written twice.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    // Doubling keeps a quote inside the literal: a"b becomes "a""b".
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The window class, the kind's own styles and the layout's styles.
std::string class_and_styles(const ControlLayout& control) {
  const auto has = [&control](ControlStyle style) { return (control.styles & style) != 0; };
  std::string out;
  switch (control.kind) {
    case ControlKind::edit_box:
      out = "\"Edit\", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER";
      break;
    case ControlKind::push_button:
      // The default_button style counts only for push buttons; it picks BS_DEFPUSHBUTTON instead
      // of being or-ed on.
      out = has(default_button) ? "\"Button\", BS_DEFPUSHBUTTON" : "\"Button\", BS_PUSHBUTTON";
      break;
    case ControlKind::static_text:
    case ControlKind::wrapped_text:
      out = "\"Static\", SS_LEFT";
      // Only static and wrapped texts honour centred_vertically; the same style on another kind is
      // dropped.
      if (has(centred_vertically)) out += " | SS_CENTERIMAGE";
      break;
    case ControlKind::group_box:
      out = "\"Button\", BS_GROUPBOX";
      break;
  }
  out += " | WS_CHILD | WS_VISIBLE";
  if (has(tab_stop)) out += " | WS_TABSTOP";
  if (has(starts_group)) out += " | WS_GROUP";
  return out;
}

std::string numbers(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) {
    if (!out.empty()) out += ", ";
    out += std::to_string(value);
  }
  return out;
}

}  // namespace

std::string resource_script(const DialogLayout& layout) {
  std::string out =
      "// Written at build time from the layout table (shell/dialog_layout.h).\n"
      "#include <windows.h>\n\n";
  // Layout 101 gives "101 DIALOGEX 0, 0, 408, 140".
  out += std::to_string(layout.id) + " DIALOGEX " + numbers({0, 0, layout.width, layout.height}) +
         "\n";
  out += "STYLE DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU\n";
  out += "CAPTION " + quoted(layout.caption) + "\n";
  out += "FONT " + std::to_string(layout.windows_font.size) + ", " +
         quoted(layout.windows_font.name) + "\n";
  out += "BEGIN\n";
  for (const ControlLayout& c : layout.controls) {
    // A control without an id of its own is written with id -1.
    out += "    CONTROL " + quoted(c.text) + ", " + std::to_string(c.id) + ", " +
           class_and_styles(c) + ", " + numbers({c.x, c.y, c.width, c.height}) + "\n";
  }
  out += "END\n";
  return out;
}

}  // namespace shell
