// A press of one of the dialog's operation buttons, written against a small
// interface to the dialog's controls so that it runs without a window.
#pragma once

#include <string>
#include <string_view>

#include "run/operation.h"

namespace shell {

using run::input_name_length;
using run::Operation;
using run::output_name_length;

constexpr std::size_t box_text_length = 256;

// The controls a press reads and writes.
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  // The control's text, cut to 256 characters or padded with blanks.
  virtual std::string control_text(int id) = 0;
  virtual void set_control_text(int id, std::string_view text) = 0;
};

// What each operation button keeps from one press to the next. Until the
// first name is read the input name is NUL characters: no name at all, so
// that opening a file on it fails.
struct ButtonState {
  std::string box_text = std::string(box_text_length, ' ');
  std::string input_name = std::string(input_name_length, '\0');
  std::string output_name = std::string(output_name_length, ' ');
};

// Reads the name from the input box, runs, and shows the output name in the
// output box. Refusals and I/O failures propagate.
void press_operation_button(Operation operation, ButtonState& state, DialogControls& controls);

}  // namespace shell
