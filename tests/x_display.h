// The X display of the GUI tests, opened once and held open until the test
// program ends. An X server started without -noreset resets when its last
// client disconnects, and refuses a client that connects during the reset:
// a dialog that connects just after a test (or another test program) closed
// the last connection would find no display. While this connection stays
// open the server never resets, whatever the programs started by the tests
// (the dialog, xdotool, Wine) do with theirs. Opening it waits out a reset
// that another program's exit may have begun.
#pragma once

// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {

// The held connection, or null where DISPLAY names no display that can be
// opened within five seconds.
inline Display* held_display() {
  static Display* const display = [] {
    if (std::getenv("DISPLAY") == nullptr) return static_cast<Display*>(nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Display* opened = XOpenDisplay(nullptr);
    while (opened == nullptr && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      opened = XOpenDisplay(nullptr);
    }
    return opened;
  }();
  return display;
}

}  // namespace testing_support
