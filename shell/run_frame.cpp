#include "shell/run_frame.h"

#include "eulumdat/gamma_completion.h"
#include "ies/conversion.h"
#include "textio/name_text.h"
#include "textio/text_unit.h"

namespace shell {
namespace {

std::string box_line(std::string_view inner) {
  std::string line = "@";
  line += inner;
  line.resize(53, ' ');
  line += '@';
  return line;
}

}  // namespace

std::string output_name_for(Operation operation, std::string_view input_name) {
  std::string name(input_name);
  name.resize(input_name_length, ' ');
  name += operation == Operation::fill ? "f" : ".ldt";
  name.resize(output_name_length, ' ');
  return name;
}

void write_banner() {
  const std::string frame(54, '@');
  const std::string empty = box_line("");
  const std::string lines[] = {
      std::string(4, ' '),
      std::string(4, ' '),
      frame,
      empty,
      box_line(std::string(18, ' ') + "Kelvark"),
      empty,
      box_line(" Fills EULUMDAT files to gamma 180 with zero values"),
      box_line(" and converts IES type C files to EULUMDAT format"),
      empty,
      frame,
      std::string(),
  };
  for (const std::string& line : lines) textio::write_console_info({textio::TextItem{line}});
}

void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name) {
  write_banner();
  if (operation == Operation::fill) {
    eulumdat::fill_with_zeros(output_name, input_name);
  } else {
    ies::convert_ies_to_eulumdat(output_name, input_name, original_name);
  }
  textio::write_console_info({textio::TextItem{"Computation completed"}});
}

void press_operation_button(Operation operation, ButtonState& state, DialogControls& controls) {
  state.output_name.assign(output_name_length, ' ');
  state.box_text = controls.control_text(input_box_id);
  state.box_text.resize(box_text_length, ' ');
  textio::read_name_from_text(state.box_text, state.input_name);
  state.output_name = output_name_for(operation, state.input_name);
  run_operation(operation, state.output_name, state.input_name, state.input_name);
  state.box_text = textio::write_free_form_to_text(state.output_name, box_text_length);
  controls.set_control_text(output_box_id, textio::trim_blanks(state.box_text));
}

}  // namespace shell
