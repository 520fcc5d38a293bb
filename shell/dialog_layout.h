// Layout 101, the program's main dialog, in dialog units, and the arithmetic
// that turns dialog units into pixels and places the window.
//
//   +- &version (the version text) ------------------------------------------+
//   |  Noctarix Tools    Noctarix: a software for the evaluation of ...      |
//   |   Input photometry  file         [1010 input box]                      |
//   |              [1007 Fill EULUMDAT with zeros] [1008 Convert IES->...]   |
//   |  Please wait until the...   [1013 output box]          [8 Close]       |
//   |       maker's notice line                                              |
//   +------------------------------------------------------------------------+
#pragma once

#include <array>
#include <string_view>

#include "shell/version.h"

namespace shell {

constexpr int main_dialog_layout = 101;

// Control ids of layout 101.
constexpr int input_box_id = 1010;
constexpr int fill_button_id = 1007;
constexpr int convert_button_id = 1008;
constexpr int output_box_id = 1013;
constexpr int close_button_id = 8;
constexpr int input_label_id = 1017;
constexpr int wait_note_id = 1020;
constexpr int no_id = -1;

enum class ControlKind { edit_box, push_button, static_text, wrapped_text, group_box };

// Styles of a control beyond those of its kind (an edit box has a border and
// scrolls horizontally as its text grows; a static text is left-aligned).
enum ControlStyle : unsigned {
  plain = 0,
  tab_stop = 1,            // Tab moves the focus to it
  starts_group = 2,        // the first control of a group
  default_button = 4,      // the push button Enter presses; drawn with a heavier frame
  centred_vertically = 8,  // one line of text in the middle of its height
};

struct ControlLayout {
  int id;  // -1: no id of its own
  ControlKind kind;
  std::string_view text;
  int x, y, width, height;  // dialog units
  unsigned styles;          // ControlStyle values
};

// A font by its face name and size: points on Windows, where it also sets
// the dialog units; pixels in the FLTK dialog, whose units are fixed.
struct DialogFont {
  std::string_view name;
  int size;
};

struct DialogLayout {
  int id;
  std::string_view caption;
  int width, height;  // dialog units
  DialogFont windows_font;
  DialogFont fltk_font;
  std::array<ControlLayout, 11> controls;  // creation and tab order
};

// The one statement of layout 101: the FLTK dialog is built from it, and the
// Windows resource script is written from it (resource_script.h). In each
// font every text fits its control whole (the dialog tests measure them):
// MS Sans Serif at 8 points, whose dialog units are 6 x 13 pixels, which
// every Windows has (Tahoma, wider for the same units, would push "appears"
// onto a third line that the wait note does not have); its FLTK stand-in
// DejaVu Sans Condensed at 10 pixels.
constexpr DialogLayout main_dialog{
    main_dialog_layout,
    "Noctarix",
    408,
    140,
    {"MS Sans Serif", 8},
    {"DejaVu Sans Condensed", 10},
    {{
        {input_box_id, ControlKind::edit_box, "", 166, 41, 62, 14, tab_stop | starts_group},
        {fill_button_id, ControlKind::push_button, "Fill EULUMDAT with zeros", 106, 64, 91, 20,
         tab_stop | default_button},
        {output_box_id, ControlKind::edit_box, "", 134, 94, 125, 14, tab_stop | starts_group},
        {no_id, ControlKind::static_text, "Noctarix Tools", 27, 17, 69, 9,
         starts_group | centred_vertically},
        {no_id, ControlKind::static_text,
         "Made for road lighting studies; free to use, no warranty of any kind", 46, 116, 297, 9,
         starts_group},
        {no_id, ControlKind::group_box, version_caption, 7, 7, 394, 126, plain},
        {close_button_id, ControlKind::push_button, "Close", 329, 95, 50, 14, tab_stop},
        {input_label_id, ControlKind::static_text, "Input photometry  file", 32, 43, 115, 8,
         starts_group},
        {no_id, ControlKind::static_text,
         "Noctarix: a software for the evaluation of the environmental impact of road lighting",
         111, 15, 280, 13, starts_group | centred_vertically},
        {wait_note_id, ControlKind::wrapped_text,
         "Please wait until the name of the output file appears", 28, 92, 87, 17, starts_group},
        {convert_button_id, ControlKind::push_button, "Convert IES->EULUMDAT", 201, 64, 91, 20,
         tab_stop},
    }},
};

// The layout of that id, or none.
constexpr const DialogLayout* find_layout(int id) {
  return id == main_dialog.id ? &main_dialog : nullptr;
}

// Dialog units of a font whose base units are 6 x 13 pixels.
constexpr int horizontal_pixels(int units) { return (units * 6 + 2) / 4; }
constexpr int vertical_pixels(int units) { return (units * 13 + 4) / 8; }

struct Rect {
  int x, y, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where the dialog goes on the desktop: 49 or 50 pixels right of centre,
// vertically centred, one pixel larger each way than it was.
constexpr Rect place_dialog(Rect desktop, Rect window) {
  return {desktop.x + (desktop.width - window.width + 99) / 2,
          desktop.y + (desktop.height - window.height) / 2, window.width + 1, window.height + 1};
}

}  // namespace shell
