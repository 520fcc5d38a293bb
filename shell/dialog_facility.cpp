// The part of the dialog facility that both platforms share: which layout a
// dialog is, its callbacks, and the dispatch of commands and of the
// initialisation to them.
#include "shell/dialog_facility.h"

#include <algorithm>

namespace shell {

bool Dialog::initialise(int layout_id) {
  layout_ = find_layout(layout_id);
  return layout_ != nullptr && build(*layout_);
}

void Dialog::attach_callback(int id, DialogCallback callback) { callbacks_[id] = callback; }

void Dialog::command(int id) {
  if (layout_ == nullptr) return;
  const bool push_button =
      std::ranges::any_of(layout_->controls, [id](const ControlLayout& control) {
        return control.id == id && control.kind == ControlKind::push_button;
      });
  if (!push_button) return;
  if (auto callback = callbacks_.find(id); callback != callbacks_.end()) {
    callback->second(*this, id, CallbackKind::command);
    return;
  }
  end_run(id);
}

void Dialog::dialog_initialised() {
  if (layout_ == nullptr) return;
  if (auto init = callbacks_.find(layout_->id); init != callbacks_.end()) {
    init->second(*this, layout_->id, CallbackKind::dialog_init);
  }
}

void Dialog::release() {
  discard();
  callbacks_.clear();
  layout_ = nullptr;
}

}  // namespace shell
