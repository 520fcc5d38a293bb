// The program's main dialog and its callbacks.
#pragma once

#include "shell/dialog_facility.h"

namespace shell {

// Builds, runs and releases the main dialog; returns when "Close" ended it,
// or at once with "Error: dialog not found" when it cannot be built.
void show_main_dialog();

void on_dialog_init(Dialog& dialog, int id, CallbackKind kind);
void on_fill_button(Dialog& dialog, int id, CallbackKind kind);
void on_convert_button(Dialog& dialog, int id, CallbackKind kind);

}  // namespace shell
