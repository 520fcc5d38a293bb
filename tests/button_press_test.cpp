/*
 * Presses shell::press_operation_button inside a scratch copy of the small fixture, with a
 * map-backed fake of the dialog's text boxes. Each test fills the input box, presses with a
 * ButtonState it owns, then checks the output box, the name kept in that state and the files on
 * disk.
 */
#include "shell/button_press.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "file_helpers.h"
#include "shell/dialog_layout.h"
#include "textio/console.h"
#include "textio/io_failure.h"
#include "textio/text_unit.h"

namespace {

using run::Operation;
using testing_support::ScratchFolder;

class FakeControls final : public shell::DialogControls {
 public:
  std::string control_text(int id) override {
    std::string text = texts[id];
    // An unset id reads as an empty entry, so resize turns it into a box of blanks, as a
    // fixed-width control would give.
    text.resize(shell::box_text_length, ' ');
    return text;
  }
  void set_control_text(int id, std::string_view text) override { texts[id] = std::string(text); }
  std::map<int, std::string> texts;
};

// Runs the test body inside a scratch folder holding the small fixture.
class RunFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ldt", "a.ldt");
    textio::set_console_quiet(true);
  }
  void TearDown() override {
    textio::disconnect_all_units();
    textio::set_console_quiet(false);
    std::filesystem::current_path(old_);
  }
  ScratchFolder scratch_;
  std::filesystem::path old_;
};

TEST_F(RunFrame, PressShowsTheOutputNameWithItsInnerBlanks) {
  FakeControls controls;
  // Only the first word is taken, without its leading blanks; the expected name is that word
  // padded with blanks to 12 characters, and the output name adds f.
  controls.texts[shell::input_box_id] = "  a.ldt  and more words";
  shell::ButtonState fill;
  shell::press_operation_button(Operation::fill, fill, controls);
  EXPECT_EQ(controls.texts[shell::output_box_id], "a.ldt       f");
  EXPECT_EQ(fill.input_name, "a.ldt       ");
  EXPECT_TRUE(std::filesystem::exists("a.ldt       f"));
}

TEST_F(RunFrame, EmptyBoxRepeatsThatButtonsPreviousName) {
  FakeControls controls;
  controls.texts[shell::input_box_id] = "a.ldt";
  shell::ButtonState fill;
  shell::press_operation_button(Operation::fill, fill, controls);
  // Removing the output lets the exists check below prove that the second press wrote it again.
  std::filesystem::remove("a.ldt       f");
  controls.texts[shell::input_box_id] = "";
  controls.texts[shell::output_box_id] = "";
  shell::press_operation_button(Operation::fill, fill, controls);
  EXPECT_EQ(controls.texts[shell::output_box_id], "a.ldt       f");
  EXPECT_TRUE(std::filesystem::exists("a.ldt       f"));
}

TEST_F(RunFrame, ButtonWithoutANameFailsToOpenAndCreatesNothing) {
  FakeControls controls;
  controls.texts[shell::input_box_id] = "a.ldt";
  shell::ButtonState used_fill;
  shell::press_operation_button(Operation::fill, used_fill, controls);

  // The convert button never read a name: the fill's name is not its own.
  controls.texts[shell::input_box_id] = "   ";
  shell::ButtonState convert;
  shell::ButtonState fresh_fill;
  // Neither state holds a name, so each press fails on its own unit, 5 for convert and 6 for the
  // fresh fill, with condition 29.
  for (auto [operation, state, unit] :
       {std::tuple{Operation::convert, &convert, 5}, std::tuple{Operation::fill, &fresh_fill, 6}}) {
    try {
      shell::press_operation_button(operation, *state, controls);
      FAIL() << "ran without a name";
    } catch (const textio::IoFailure& failure) {
      EXPECT_EQ(textio::number_of(failure.condition), 29);
      EXPECT_EQ(failure.unit, unit);
    }
    textio::disconnect_all_units();
  }
  // Only a.ldt and the first fill's output remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

}  // namespace
