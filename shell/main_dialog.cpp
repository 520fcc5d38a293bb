#include "shell/main_dialog.h"

#include <cstdlib>

#include "shell/button_press.h"
#include "textio/console.h"
#include "textio/run_end.h"

namespace shell {
namespace {

// What each operation button keeps from press to press.
ButtonState fill_button_state;
ButtonState convert_button_state;

// A run that does not succeed ends the dialog program: a refusal with status
// 0, an I/O failure with hexadecimal C0000000 plus its condition (Windows
// keeps it whole, POSIX systems its low 8 bits: the condition).
int exit_status(const textio::RunOutcome& outcome) {
  switch (outcome.end) {
    case textio::RunEnd::success:
    case textio::RunEnd::refused:
    case textio::RunEnd::nothing_to_do:
      return 0;
    case textio::RunEnd::failed:
      break;
  }
  return static_cast<int>(0xC0000000u +
                          static_cast<unsigned>(textio::number_of(outcome.condition)));
}

// The one catch point of the dialog program.
void press(Operation operation, ButtonState& state, Dialog& dialog) {
  const textio::RunOutcome outcome =
      textio::run_guarded([&] { press_operation_button(operation, state, dialog); });
  if (outcome.end != textio::RunEnd::success) std::exit(exit_status(outcome));
}

}  // namespace

void show_main_dialog() {
  Dialog dialog;
  if (!dialog.initialise(main_dialog_layout)) {
    textio::write_console_line({textio::TextItem{"Error: dialog not found"}});
    return;
  }
  dialog.set_control_text(input_box_id, "write filename");
  dialog.attach_callback(fill_button_id, on_fill_button);
  dialog.attach_callback(convert_button_id, on_convert_button);
  dialog.attach_callback(main_dialog_layout, on_dialog_init);
  dialog.run_modally();
  dialog.release();
}

void on_dialog_init(Dialog& dialog, int /*id*/, CallbackKind /*kind*/) {
  dialog.set_title("Noctarix");
  dialog.move_window(place_dialog(dialog.desktop_rect(), dialog.window_rect()));
  dialog.bring_to_front();
}

void on_fill_button(Dialog& dialog, int /*id*/, CallbackKind /*kind*/) {
  press(Operation::fill, fill_button_state, dialog);
}

void on_convert_button(Dialog& dialog, int /*id*/, CallbackKind /*kind*/) {
  press(Operation::convert, convert_button_state, dialog);
}

}  // namespace shell
