/*
 * Handles one dialog button press. It reads the input box, takes a name from its text, runs the
 * operation under the dialog's 40-character output name, and shows that name in the output box.
 * ButtonState keeps the box text and both names from one press to the next.
 */
#include "shell/button_press.h"

#include "shell/dialog_layout.h"
#include "textio/characters.h"
#include "textio/name_text.h"

namespace shell {

void press_operation_button(Operation operation, ButtonState& state, DialogControls& controls) {
  state.output_name.assign(output_name_length, ' ');
  state.box_text = controls.control_text(input_box_id);
  // Padding to 256 gives the name reader a text of fixed length.
  state.box_text.resize(box_text_length, ' ');
  textio::read_name_from_text(state.box_text, state.input_name);
  state.output_name = run::output_name_for(operation, state.input_name);
  // The input name serves both as the file to open and as the name a conversion records.
  run::run_operation(operation, state.output_name, state.input_name, state.input_name);
  state.box_text = textio::write_free_form_to_text(state.output_name, box_text_length);
  // The output box gets the name without its blank padding.
  controls.set_control_text(output_box_id, textio::trim(state.box_text));
}

}  // namespace shell
