// The dialog facility over Win32: the layout is a dialog resource of the
// program (written from the layout table into noctarix.rc at build time),
// run by DialogBoxParam with one dialog procedure that hands WM_INITDIALOG
// and WM_COMMAND to the shared dispatch. The dialog is a Unicode window:
// its texts pass through the wide interfaces, as UTF-8 on this side.
#include <windows.h>

#include <array>

#include "shell/dialog_facility.h"
#include "textio/utf16.h"

namespace shell {
namespace {

std::wstring wide_text(std::string_view text) {
  const std::u16string units = textio::utf16_from_utf8(text);
  return std::wstring(units.begin(), units.end());
}

}  // namespace

struct Dialog::Impl {
  HWND window = nullptr;
  std::map<int, std::string> texts;  // set before the window exists

  static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
};

Dialog::Dialog() : impl_(std::make_unique<Impl>()) {}
Dialog::~Dialog() { release(); }

bool Dialog::build(const DialogLayout& layout) {
  return ::FindResourceA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(layout.id),
                         MAKEINTRESOURCEA(5) /* RT_DIALOG */) != nullptr;
}

void Dialog::set_control_text(int id, std::string_view text) {
  const std::string copy(text);
  if (impl_->window == nullptr) {
    impl_->texts[id] = copy;
    return;
  }
  ::SetDlgItemTextW(impl_->window, id, wide_text(copy).c_str());
}

std::string Dialog::control_text(int id) {
  std::string text;
  if (impl_->window != nullptr) {
    // The box's first 256 characters, as UTF-8; cut to 256 bytes below.
    std::array<wchar_t, box_text_length + 1> buffer{};
    const UINT length =
        ::GetDlgItemTextW(impl_->window, id, buffer.data(), static_cast<int>(buffer.size()));
    text = textio::utf8_from_utf16(std::u16string(buffer.data(), buffer.data() + length));
  } else if (auto found = impl_->texts.find(id); found != impl_->texts.end()) {
    text = found->second;
  }
  text.resize(box_text_length, ' ');
  return text;
}

INT_PTR CALLBACK Dialog::Impl::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<Dialog*>(l);
    ::SetWindowLongPtrW(window, DWLP_USER, l);
    dialog->impl_->window = window;
    for (const auto& [id, text] : dialog->impl_->texts) {
      ::SetDlgItemTextW(window, id, wide_text(text).c_str());
    }
    dialog->dialog_initialised();
    return TRUE;  // the first control in tab order, the input box, gets the focus
  }
  if (message == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
    // Esc and the close box send the cancel command, id 2, which no control has.
    auto* dialog = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (dialog != nullptr) dialog->command(LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

void Dialog::end_run(int id) { ::EndDialog(impl_->window, id); }

int Dialog::run_modally() {
  if (layout_ == nullptr) return 0;
  const INT_PTR ended_by =
      ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(layout_->id), nullptr,
                        Impl::procedure, reinterpret_cast<LPARAM>(this));
  impl_->window = nullptr;
  return static_cast<int>(ended_by);
}

void Dialog::discard() { impl_->texts.clear(); }

void Dialog::set_title(std::string_view title) {
  ::SetWindowTextW(impl_->window, wide_text(title).c_str());
}

Rect Dialog::desktop_rect() const {
  RECT r{};
  ::GetWindowRect(::GetDesktopWindow(), &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rect Dialog::window_rect() const {
  RECT r{};
  ::GetWindowRect(impl_->window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Dialog::move_window(const Rect& rect) {
  ::MoveWindow(impl_->window, rect.x, rect.y, rect.width, rect.height, TRUE);
}

void Dialog::bring_to_front() { ::SetForegroundWindow(impl_->window); }

}  // namespace shell
