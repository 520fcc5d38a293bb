// A small modal dialog facility: a dialog built from a stored layout, texts
// of controls by id, callbacks on push buttons and on the dialog's
// initialisation, a modal run, and the window services the placement needs.
// The dispatch of commands and of the initialisation to the callbacks is
// shared (dialog_facility.cpp); the platform's part is one implementation
// over FLTK (dialog_facility_fltk.cpp) and one over Win32
// (dialog_facility_win32.cpp, the layout in a resource script).
//
// Two defaults carry behaviour: a push button without a callback ends the
// dialog, and a command whose id no control has is ignored, so Esc and the
// close box (the cancel command, id 2) do nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/button_press.h"
#include "shell/dialog_layout.h"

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

  // Window services, while the dialog's window exists: its title, the
  // desktop's and the window's rectangles in screen pixels, moving and
  // resizing it (repainted), and bringing it in front.
  void set_title(std::string_view title);
  Rect desktop_rect() const;
  Rect window_rect() const;
  void move_window(const Rect& rect);
  void bring_to_front();

  struct Impl;

 private:
  // Shared: a command from a control or from the window (a click, Esc, the
  // close box) goes to the button's callback, or ends the run by the
  // button's default; ids of no push button are ignored.
  void command(int id);
  // Shared: calls the dialog's own callback while its window is initialised.
  void dialog_initialised();

  // The platform's part.
  bool build(const DialogLayout& layout);  // false: the display cannot be reached
  void end_run(int id);
  void discard();

  const DialogLayout* layout_ = nullptr;
  std::map<int, DialogCallback> callbacks_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace shell
