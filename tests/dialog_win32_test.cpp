// The Windows dialog in-process: built from resource 101, placed by
// on_dialog_init from the desktop's and its own window rectangles, deaf to the
// cancel command (Esc, the close box), ended by Close. A second thread finds
// the dialog and sends it commands as the user's clicks would.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "shell/dialog_layout.h"
#include "shell/main_dialog.h"
#include "textio/console.h"

namespace {

HWND find_dialog() {
  for (int i = 0; i < 400; ++i) {
    if (HWND window = ::FindWindowA("#32770", "Noctarix")) return window;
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

}  // namespace
