// The Windows resource script of a dialog layout: a DIALOGEX resource whose
// controls are CONTROL statements with the window class and every style
// spelled out, so that nothing depends on the resource compiler's defaults.
#pragma once

#include <string>

#include "shell/dialog_layout.h"

namespace shell {

std::string resource_script(const DialogLayout& layout);

}  // namespace shell
