// The Windows dialog in-process: built from resource 101, placed by
// on_dialog_init from the desktop's and its own window rectangles, deaf to the
// cancel command (Esc, the close box), ended by Close. A second thread finds
// the dialog and sends it commands as the user's clicks would. And the
// dialog as the resource script written from the layout table builds it: the
// table's controls, styles and rectangles, and every text whole in its
// control's font.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/dialog_layout.h"
#include "shell/main_dialog.h"
#include "shown_text.h"
#include "textio/console.h"

namespace {

// The dialog this process shows: tests that run at the same time show theirs.
HWND find_dialog() {
  for (int i = 0; i < 400; ++i) {
    for (HWND window = ::FindWindowExA(nullptr, nullptr, "#32770", "Noctarix"); window != nullptr;
         window = ::FindWindowExA(nullptr, window, "#32770", "Noctarix")) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(window, &process);
      if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) return window;
    }
    ::Sleep(50);
  }
  return nullptr;
}

TEST(Win32Dialog, PlacedCancelIgnoredCloseEnds) {
  textio::set_console_quiet(true);
  RECT desktop{};
  RECT placed{};
  bool found = false;
  bool open_after_cancel = false;
  std::string input_text;
  std::thread user([&] {
    const HWND window = find_dialog();
    if (window == nullptr) return;
    found = true;
    ::Sleep(200);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    ::GetWindowRect(window, &placed);
    std::array<char, 64> text{};
    ::GetDlgItemTextA(window, shell::input_box_id, text.data(), static_cast<int>(text.size()));
    input_text = text.data();
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ::Sleep(300);
    open_after_cancel = ::IsWindow(window) && ::IsWindowVisible(window);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(shell::close_button_id, BN_CLICKED), 0);
  });
  shell::show_main_dialog();
  user.join();
  ASSERT_TRUE(found) << "no dialog titled Noctarix";
  EXPECT_EQ(input_text, "write filename");
  EXPECT_TRUE(open_after_cancel);
  // One pixel larger each way than the window was, 49 or 50 pixels right of
  // the centre, vertically centred.
  const int width = placed.right - placed.left;
  const int height = placed.bottom - placed.top;
  const shell::Rect before{0, 0, width - 1, height - 1};
  const shell::Rect screen{desktop.left, desktop.top, desktop.right - desktop.left,
                           desktop.bottom - desktop.top};
  EXPECT_EQ((shell::Rect{placed.left, placed.top, width, height}),
            shell::place_dialog(screen, before));
}

// The bytes of a file, or "(missing)".
std::string bytes_of(const std::filesystem::path& file) {
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes;
  std::array<char, 4096> buffer{};
  DWORD read = 0;
  while (::ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) &&
         read > 0) {
    bytes.append(buffer.data(), read);
  }
  ::CloseHandle(handle);
  return bytes;
}

// A name outside the ANSI code page typed into the input box: the fill reads
// that file, not the look-alike the code page makes of it ("Omega.ldt"), and
// writes the output of that name, as it does for a stand-in ASCII name of
// the same length in UTF-8; the output box shows the name.
TEST(Win32Dialog, NameOutsideTheCodePageFillsThatFile) {
  namespace fs = std::filesystem;
  textio::set_console_quiet(true);
  const fs::path fixtures = NOCTARIX_FIXTURES;
  const fs::path folder =
      fs::temp_directory_path() / ("noctarix-names-" + std::to_string(::GetCurrentProcessId()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  const std::wstring name = L"\u03A9mega.ldt";  // Ωmega.ldt, 10 bytes in UTF-8
  const std::wstring stand_in = L"qqqqqq.ldt";
  fs::copy_file(fixtures / "small.ldt", name);
  fs::copy_file(fixtures / "small.ldt", stand_in);
  // A look-alike that the fill would complete too: a run on it ends normally
  // (a complete one would end the dialog program, and this test with it).
  fs::copy_file(fixtures.parent_path() / "golden" / "cases" / "fill-90-by-5" / "in" / "a.ldt",
                L"Omega.ldt");
  const std::string look_alike = bytes_of(L"Omega.ldt");

  bool found = false;
  std::array<std::wstring, 2> shown;
  std::thread user([&] {
    const HWND window = find_dialog();
    if (window == nullptr) return;
    found = true;
    const std::array<std::wstring, 2> typed = {stand_in, name};
    for (std::size_t k = 0; k < typed.size(); ++k) {
      ::SetDlgItemTextW(window, shell::input_box_id, typed[k].c_str());
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(shell::fill_button_id, BN_CLICKED), 0);
      std::array<wchar_t, 64> text{};
      ::GetDlgItemTextW(window, shell::output_box_id, text.data(), static_cast<int>(text.size()));
      shown[k] = text.data();
    }
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(shell::close_button_id, BN_CLICKED), 0);
  });
  shell::show_main_dialog();
  user.join();

  // The dialog's output name: the input name padded to 12 bytes, then "f".
  EXPECT_TRUE(found);
  EXPECT_EQ(shown[0], stand_in + L"  f");
  EXPECT_EQ(shown[1], name + L"  f");
  const std::string filled = bytes_of(stand_in + L"  f");
  EXPECT_NE(filled, "(missing)");
  EXPECT_EQ(bytes_of(name + L"  f"), filled);
  EXPECT_EQ(bytes_of(L"Omega.ldt"), look_alike);
  EXPECT_FALSE(fs::exists(L"Omega.ldt   f"));
  fs::current_path(previous);
  fs::remove_all(folder);
}

// The dialog of resource 101 built without being shown, and its controls
// in creation order.
class BuiltDialog {
 public:
  BuiltDialog()
      : window_(::CreateDialogParamA(::GetModuleHandleA(nullptr),
                                     MAKEINTRESOURCEA(shell::main_dialog_layout), nullptr,
                                     procedure, 0)) {
    for (HWND child = window_ ? ::GetWindow(window_, GW_CHILD) : nullptr; child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      controls_.push_back(child);
    }
  }
  ~BuiltDialog() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  BuiltDialog(const BuiltDialog&) = delete;
  BuiltDialog& operator=(const BuiltDialog&) = delete;

  HWND window() const { return window_; }
  const std::vector<HWND>& controls() const { return controls_; }

 private:
  static INT_PTR CALLBACK procedure(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }
  HWND window_;
  std::vector<HWND> controls_;
};

std::string class_of(HWND window) {
  std::array<char, 64> name{};
  ::GetClassNameA(window, name.data(), static_cast<int>(name.size()));
  return name.data();
}

std::string text_of(HWND window) {
  std::array<char, 256> text{};
  ::GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// The control's rectangle in the dialog's client pixels.
RECT rect_in(HWND dialog, HWND control) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(Win32Dialog, ControlsStylesAndRectanglesOfTheLayoutTable) {
  BuiltDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  ASSERT_EQ(dialog.controls().size(), shell::main_dialog.controls.size());
  int default_buttons = 0;
  for (std::size_t k = 0; k < dialog.controls().size(); ++k) {
    const shell::ControlLayout& c = shell::main_dialog.controls[k];
    const HWND control = dialog.controls()[k];
    SCOPED_TRACE("control " + std::to_string(k) + " \"" + std::string(c.text) + "\"");
    EXPECT_EQ(::GetDlgCtrlID(control), c.id);
    const auto style = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE));
    EXPECT_EQ((style & WS_TABSTOP) != 0, (c.styles & shell::tab_stop) != 0);
    EXPECT_EQ((style & WS_GROUP) != 0, (c.styles & shell::starts_group) != 0);
    EXPECT_TRUE((style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0);
    switch (c.kind) {
      case shell::ControlKind::edit_box:
        EXPECT_EQ(class_of(control), "Edit");
        EXPECT_NE(style & ES_AUTOHSCROLL, 0u);
        // The edit control trades WS_BORDER for the sunken client edge.
        EXPECT_TRUE((style & WS_BORDER) != 0 ||
                    (::GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0);
        break;
      case shell::ControlKind::push_button: {
        EXPECT_EQ(class_of(control), "Button");
        const DWORD kind = style & BS_TYPEMASK;
        EXPECT_EQ(kind, (c.styles & shell::default_button) != 0 ? DWORD{BS_DEFPUSHBUTTON}
                                                                : DWORD{BS_PUSHBUTTON});
        if (kind == BS_DEFPUSHBUTTON) ++default_buttons;
        break;
      }
      case shell::ControlKind::static_text:
      case shell::ControlKind::wrapped_text:
        EXPECT_EQ(class_of(control), "Static");
        EXPECT_EQ(style & SS_TYPEMASK, DWORD{SS_LEFT});
        EXPECT_EQ((style & SS_CENTERIMAGE) != 0, (c.styles & shell::centred_vertically) != 0);
        break;
      case shell::ControlKind::group_box:
        EXPECT_EQ(class_of(control), "Button");
        EXPECT_EQ(style & BS_TYPEMASK, DWORD{BS_GROUPBOX});
        break;
    }
    if (c.kind != shell::ControlKind::edit_box) {
      EXPECT_EQ(text_of(control), c.text);
    }
    // Position and size each in pixels, as the dialog manager maps them.
    RECT expected{c.x, c.y, c.width, c.height};
    ::MapDialogRect(dialog.window(), &expected);
    const RECT placed = rect_in(dialog.window(), control);
    EXPECT_EQ((shell::Rect{placed.left, placed.top, placed.right - placed.left,
                           placed.bottom - placed.top}),
              (shell::Rect{expected.left, expected.top, expected.right, expected.bottom}));
  }
  // One default button: the fill button, which Enter presses.
  EXPECT_EQ(default_buttons, 1);
  EXPECT_EQ(::SendMessageA(dialog.window(), DM_GETDEFID, 0, 0),
            MAKELRESULT(shell::fill_button_id, DC_HASDEFID));
}

// Every text of a static, a button or the group box, measured in the font
// the control draws with, fits the control: a one-line text its width and
// height (a push button's text within its frame), a wrapped text the lines
// it breaks into.
TEST(Win32Dialog, EveryTextFitsItsControl) {
  BuiltDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  ASSERT_EQ(dialog.controls().size(), shell::main_dialog.controls.size());
  for (std::size_t k = 0; k < dialog.controls().size(); ++k) {
    const shell::ControlLayout& c = shell::main_dialog.controls[k];
    if (c.kind == shell::ControlKind::edit_box) continue;
    const HWND control = dialog.controls()[k];
    const std::string text = testing_support::shown_text(c.text);
    SCOPED_TRACE("\"" + text + "\"");
    RECT client{};
    ::GetClientRect(control, &client);
    int room = client.right;
    if (c.kind == shell::ControlKind::push_button) room -= 2 * ::GetSystemMetrics(SM_CXEDGE) + 2;
    if (c.kind == shell::ControlKind::group_box) room -= 2 * ::GetSystemMetrics(SM_CXEDGE);

    const HDC dc = ::GetDC(control);
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const HGDIOBJ old_font = ::SelectObject(dc, font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    RECT wrapped{0, 0, room, 0};
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &wrapped,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old_font);
    ::ReleaseDC(control, dc);

    if (c.kind == shell::ControlKind::wrapped_text) {
      EXPECT_LE(wrapped.right, room) << "a word wider than the control";
      EXPECT_LE(wrapped.bottom, client.bottom)
          << "needs " << wrapped.bottom / metrics.tmHeight << " lines of " << metrics.tmHeight
          << " pixels, has " << client.bottom << " pixels (" << room << " wide)";
    } else {
      EXPECT_LE(size.cx, room) << "needs " << size.cx << " pixels, has " << room;
      if (c.kind != shell::ControlKind::group_box) {
        EXPECT_LE(size.cy, client.bottom);
      }
    }
  }
}

}  // namespace
