// One operation run, from a button press to the name in the output box,
// written against a small interface to the dialog's controls so that it runs
// without a window.
#pragma once

#include <string>
#include <string_view>

namespace shell {

enum class Operation { fill, convert };

// Control ids of the main dialog.
constexpr int input_box_id = 1010;
constexpr int fill_button_id = 1007;
constexpr int convert_button_id = 1008;
constexpr int output_box_id = 1013;
constexpr int close_button_id = 8;

constexpr std::size_t box_text_length = 256;
constexpr std::size_t input_name_length = 12;
constexpr std::size_t output_name_length = 40;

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

// The whole 12-character input name, padding included, then "f" or ".ldt",
// blank-padded to 40 characters.
std::string output_name_for(Operation operation, std::string_view input_name);

// The eleven banner lines every run starts with.
void write_banner();

// Banner, the operation, "Computation completed". `original_name` is the
// name the converter records on line 11 of its file. Returns only when the
// operation succeeded; refusals and I/O failures propagate.
void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name);

// A press of an operation button: read the name from the input box, run, and
// show the output name in the output box.
void press_operation_button(Operation operation, ButtonState& state, DialogControls& controls);

}  // namespace shell
