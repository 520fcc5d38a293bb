// noctarix: the dialog program.
#include "shell/main_dialog.h"
#include "textio/platform.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

// Handlers go in before the dialog shows; units are disconnected after it closes, and a normal end
// returns 0.
int main() {
  textio::platform::prepare_process();
  textio::install_interrupts(shell::dialog_interrupt_statuses);
  shell::show_main_dialog();
  textio::disconnect_all_units();
  return 0;
}
