// The dialog's layout arithmetic, and the real dialog driven from inside by
// FLTK callbacks while its modal run is going.

#include "x_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "shell/dialog_layout.h"
#include "shell/main_dialog.h"
#include "shown_text.h"
#include "textio/console.h"
#include "textio/text_unit.h"

namespace {

using shell::Rect;

TEST(DialogLayout, PixelsOfDialogUnits) {
  EXPECT_EQ(shell::horizontal_pixels(shell::main_dialog.width), 612);
  EXPECT_EQ(shell::vertical_pixels(shell::main_dialog.height), 228);
  std::vector<int> ids;
  for (const auto& control : shell::main_dialog.controls) ids.push_back(control.id);
  EXPECT_EQ(ids, (std::vector<int>{1010, 1007, 1013, -1, -1, -1, 8, 1017, -1, 1020, 1008}));
}

TEST(DialogLayout, PlacementRightOfCentreAndOnePixelLarger) {
  struct Row {
    Rect desktop, window, expected;
  };
  const Row rows[] = {
      {{0, 0, 1024, 768}, {0, 0, 620, 250}, {251, 259, 621, 251}},
      {{0, 0, 1024, 768}, {0, 0, 612, 228}, {255, 270, 613, 229}},
      {{0, 0, 1025, 768}, {0, 0, 612, 228}, {256, 270, 613, 229}},
      {{100, 50, 1024, 768}, {7, 9, 620, 250}, {351, 309, 621, 251}},
      {{0, 0, 300, 200}, {0, 0, 612, 228}, {-106, -14, 613, 229}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(shell::place_dialog(row.desktop, row.window), row.expected);
  }
}

bool display_available() { return testing_support::held_display() != nullptr; }

Fl_Widget* control(int id) {
  Fl_Window* window = Fl::first_window();
  for (int i = 0; i < static_cast<int>(shell::main_dialog.controls.size()); ++i) {
    if (shell::main_dialog.controls[static_cast<std::size_t>(i)].id == id) return window->child(i);
  }
  return nullptr;
}

std::string text_of(int id) { return static_cast<Fl_Input*>(control(id))->value(); }

// Steps run one after the other inside the modal run; the last presses Close.
std::vector<std::function<void()>> steps;
std::size_t next_step = 0;

void run_next_step(void*) {
  if (next_step < steps.size()) steps[next_step++]();
  if (next_step < steps.size()) Fl::add_timeout(0.0, run_next_step);
}

TEST(MainDialog, StartStateRunsAndPlacement) {
  if (!display_available()) GTEST_SKIP() << "skipped: no X display";
  testing_support::ScratchFolder scratch;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ldt", "a.ldt");
  std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ies", "b.ies");
  textio::set_console_quiet(true);

  int screen_x, screen_y, screen_w, screen_h;
  steps = {
      [&] {
        Fl::screen_xywh(screen_x, screen_y, screen_w, screen_h, 0);
        Fl_Window* window = Fl::first_window();
        EXPECT_STREQ(window->label(), "Noctarix");
        // The layout's size in pixels, placed on whatever screen this is.
        const int width = shell::horizontal_pixels(shell::main_dialog.width);
        const int height = shell::vertical_pixels(shell::main_dialog.height);
        EXPECT_EQ((Rect{window->x(), window->y(), window->w(), window->h()}),
                  (Rect{screen_x + (screen_w - width + 99) / 2, screen_y + (screen_h - height) / 2,
                        width + 1, height + 1}));
        EXPECT_EQ(text_of(shell::input_box_id), "write filename");
        EXPECT_EQ(text_of(shell::output_box_id), "");
      },
      [&] {
        static_cast<Fl_Input*>(control(shell::input_box_id))->value("a.ldt");
        control(shell::fill_button_id)->do_callback();
        EXPECT_EQ(text_of(shell::output_box_id), "a.ldt       f");
        EXPECT_TRUE(std::filesystem::exists("a.ldt       f"));
      },
      [&] {
        // The convert button runs the conversion with its own name.
        static_cast<Fl_Input*>(control(shell::input_box_id))->value("b.ies");
        control(shell::convert_button_id)->do_callback();
        EXPECT_EQ(text_of(shell::output_box_id), "b.ies       .ldt");
        EXPECT_TRUE(std::filesystem::exists("b.ies       .ldt"));
      },
      [&] {
        // The close request does nothing; only Close ends the dialog.
        Fl::first_window()->do_callback();
        EXPECT_TRUE(Fl::first_window()->shown());
        control(shell::close_button_id)->do_callback();
      },
  };
  next_step = 0;
  Fl::add_timeout(0.0, run_next_step);
  shell::show_main_dialog();
  EXPECT_EQ(next_step, steps.size());
  textio::set_console_quiet(false);
  std::filesystem::current_path(old);
}

// Every label (static texts, buttons, the group box's caption), measured in
// its own font, fits the room it is drawn in: a static text its whole box
// (drawn flush, as on Windows); a button's or the group box's label the
// widget less its box's frame, and less 3 pixels each side where FLTK aligns
// it left or right. A wrapped text in the lines it breaks into.
TEST(MainDialog, EveryTextFitsItsControl) {
  if (!display_available()) GTEST_SKIP() << "skipped: no X display";
  textio::set_console_quiet(true);
  int measured = 0;
  steps = {
      [&] {
        for (int k = 0; k < static_cast<int>(shell::main_dialog.controls.size()); ++k) {
          const shell::ControlLayout& c = shell::main_dialog.controls[static_cast<std::size_t>(k)];
          if (c.kind == shell::ControlKind::edit_box) continue;
          const Fl_Widget* widget = Fl::first_window()->child(k);
          const std::string text = testing_support::shown_text(c.text);
          SCOPED_TRACE("\"" + text + "\"");
          ASSERT_NE(widget, nullptr);
          ASSERT_STREQ(widget->label(), std::string(c.text).c_str());
          int room = widget->w() - Fl::box_dw(widget->box());
          const bool static_text = c.kind == shell::ControlKind::static_text ||
                                   c.kind == shell::ControlKind::wrapped_text;
          if (!static_text && (widget->align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) != 0 &&
              room > 11) {
            room -= 6;
          }
          const int height = widget->h() - Fl::box_dh(widget->box());
          fl_font(widget->labelfont(), widget->labelsize());
          int width = (widget->align() & FL_ALIGN_WRAP) != 0 ? room : 0;
          int lines_height = 0;
          fl_measure(text.c_str(), width, lines_height, 0);
          EXPECT_LE(width, room) << "needs " << width << " pixels, has " << room;
          if (c.kind != shell::ControlKind::group_box) {
            EXPECT_LE(lines_height, height)
                << "needs " << lines_height << " pixels, has " << height;
          }
          ++measured;
        }
      },
      [] { control(shell::close_button_id)->do_callback(); },
  };
  next_step = 0;
  Fl::add_timeout(0.0, run_next_step);
  shell::show_main_dialog();
  EXPECT_EQ(next_step, steps.size());
  EXPECT_EQ(measured, 9);
  textio::set_console_quiet(false);
}

}  // namespace
