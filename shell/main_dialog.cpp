#include "shell/main_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <new>

#include "textio/io_failure.h"
#include "textio/text_unit.h"

namespace shell {
namespace {

// What each operation button keeps from press to press.
ButtonState fill_button_state;
ButtonState convert_button_state;

// The one catch point of the dialog program: a refusal ends it with status
// 0, an I/O failure with the fatal report and its condition.
void press(Operation operation, ButtonState& state, Dialog& dialog) {
  try {
    press_operation_button(operation, state, dialog);
  } catch (const textio::RunStopped&) {
    std::exit(textio::finish_stopped_run());
  } catch (const textio::IoFailure& failure) {
    std::exit(textio::finish_failed_run(failure));
  } catch (const std::bad_alloc&) {
    std::exit(textio::finish_failed_run(textio::out_of_memory_failure()));
  }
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
  Fl_Window* window = dialog.window();
  window->copy_label("Noctarix");
  Rect desktop{};
  Fl::screen_xywh(desktop.x, desktop.y, desktop.width, desktop.height, 0);
  const Rect placed = place_dialog(desktop, {window->x(), window->y(), window->w(), window->h()});
  window->resize(placed.x, placed.y, placed.width, placed.height);
  window->show();  // shows and raises it in front of the console
}

void on_fill_button(Dialog& dialog, int /*id*/, CallbackKind /*kind*/) {
  press(Operation::fill, fill_button_state, dialog);
}

void on_convert_button(Dialog& dialog, int /*id*/, CallbackKind /*kind*/) {
  press(Operation::convert, convert_button_state, dialog);
}

}  // namespace shell
