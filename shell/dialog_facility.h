// A small modal dialog facility over FLTK: a dialog built from a stored
// layout, texts of controls by id, callbacks on push buttons and on the
// dialog's initialisation, and a modal run.
//
// Two defaults carry behaviour: a push button without a callback ends the
// dialog, and a command whose id no control has is ignored, so Esc and the
// window manager's close request (the cancel command, id 2) do nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/dialog_layout.h"
#include "shell/button_press.h"

class Fl_Window;
class Fl_Widget;

namespace shell {

enum class CallbackKind { command, dialog_init };

class Dialog;
using DialogCallback = void (*)(Dialog& dialog, int id, CallbackKind kind);

constexpr int cancel_command_id = 2;

class Dialog final : public DialogControls {
 public:
  Dialog();
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Builds the controls of the layout; false when the layout is unknown or
  // the display cannot be reached. No window is shown yet.
  bool initialise(int layout_id);
  void set_control_text(int id, std::string_view text) override;
  // The control's text cut to 256 characters or padded with blanks.
  std::string control_text(int id) override;
  // On a push button's id: called on every click in place of the default.
  // On the dialog's own id: called while the window is initialised.
  void attach_callback(int id, DialogCallback callback);
  // Shows the dialog and handles events until a push button ends it; returns
  // that button's id.
  int run_modally();
  void release();

  // The window while the dialog is shown (for placement and for tests).
  Fl_Window* window() const;
  Fl_Widget* control(int id) const;

 private:
  struct Impl;
  void command(int id);
  static void on_widget(Fl_Widget* widget, void* data);

  std::unique_ptr<Impl> impl_;
};

}  // namespace shell
