// The program's main dialog and its callbacks.
#pragma once

#include "shell/dialog_facility.h"
#include "textio/run_end.h"

namespace shell {

// Builds, runs and releases the main dialog; returns when "Close" ended it,
// or at once with "Error: dialog not found" when it cannot be built.
void show_main_dialog();

void on_dialog_init(Dialog& dialog, int id, CallbackKind kind);
void on_fill_button(Dialog& dialog, int id, CallbackKind kind);
void on_convert_button(Dialog& dialog, int id, CallbackKind kind);

// Control-C, control-BREAK and window-CLOSE end the dialog program with
// statuses 0, 1 and 2; SIGTERM with 143.
constexpr textio::InterruptStatuses dialog_interrupt_statuses{0, 1, 2, 143};

}  // namespace shell
