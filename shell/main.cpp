// noctarix: the dialog program.
#include "shell/main_dialog.h"
#include "textio/text_unit.h"

int main() {
  textio::install_console_interrupts();
  shell::show_main_dialog();
  textio::disconnect_all_units();
  return 0;
}
