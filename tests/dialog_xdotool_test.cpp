// The dialog program driven from outside, as a user would: xdotool finds the
// window by its title, clicks into the input box, types and clicks buttons.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "file_helpers.h"
#include "run_program.h"
#include "shell/dialog_layout.h"
#include "run/operation.h"
#include "x_display.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchFolder;

// True only when the shared X display is held and the shell finds xdotool; the fixture skips each
// test otherwise, and request_close sends its event through that same display.
bool display_available() {
  return testing_support::held_display() != nullptr &&
         std::system("command -v xdotool >/dev/null") == 0;
}

// Polls the condition until it holds or 20 seconds have passed.
bool wait_until(const std::function<bool()>& condition) {
  // The steady clock keeps the 20-second limit from stretching or shrinking if the wall clock is
  // changed during a test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last check after the deadline, so a condition that came true during the final 50 ms sleep
  // still counts as met.
  return condition();
}

// Runs the command through the shell and gathers everything it writes to standard output. If popen
// fails, the result is empty, which callers treat the same as "nothing found".
std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// Standard error is dropped, and the command text is shown only on failure. ASSERT_EQ in this void
// helper returns only from the helper, so the calling test goes on and records the failure.
void xdotool(const std::string& args) {
  ASSERT_EQ(std::system(("xdotool " + args + " 2>/dev/null").c_str()), 0) << args;
}

// Centre of a control of the layout, in window pixels.
std::string centre_of(int id) {
  // The control's x, y, width and height are converted to pixels separately for each axis, and
  // half the converted size is added to the converted origin. An id missing from the layout gives
  // "0 0", which is the window's top-left corner.
  for (const auto& c : shell::main_dialog.controls) {
    if (c.id == id) {
      const int x = shell::horizontal_pixels(c.x) + shell::horizontal_pixels(c.width) / 2;
      const int y = shell::vertical_pixels(c.y) + shell::vertical_pixels(c.height) / 2;
      return std::to_string(x) + " " + std::to_string(y);
    }
  }
  return "0 0";
}

// The dialog program as a child process running in <folder>/work, its
// console collected in <folder>: the Linux program, or the Windows one under
// Wine (`windows_program`).
class DialogProgram {
 public:
  explicit DialogProgram(const std::filesystem::path& folder,
                         const std::string& windows_program = "")
      : folder_(folder) {
    // After fork, the child process sets itself up and then execs. The parent goes on to look for
    // the window while the program starts.
    pid_ = ::fork();
    if (pid_ == 0) {
      // The child moves into work first, so the relative paths "../console.out" and
      // "../console.err" land in the folder that console() and report() read.
      if (::chdir((folder / "work").c_str()) != 0) ::_exit(127);
      ::alarm(120);
      int out = ::open("../console.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int err = ::open("../console.err", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      // A non-empty windows_program runs under Wine instead of the Linux build. If exec fails, the
      // child exits with 127 and never falls through to the code below.
      if (!windows_program.empty()) {
        ::execl("/usr/bin/wine", "wine", windows_program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      const std::string program = testing_support::build_program("noctarix");
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // --sync makes xdotool wait until a window titled exactly Noctarix exists, and timeout bounds
    // that wait to 20 seconds. Only the first id is kept. An empty string means no window
    // appeared.
    window_ = command_output("timeout 20 xdotool search --sync --name '^Noctarix$' | head -n 1");
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
  }
  // If wait_for_exit has already reaped the child, nothing is done. Otherwise the child is killed
  // and then waited for, so it does not stay behind as a zombie.
  ~DialogProgram() {
    if (!exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Copies are deleted because two objects would each kill and wait for the same child.
  DialogProgram(const DialogProgram&) = delete;
  DialogProgram& operator=(const DialogProgram&) = delete;

  const std::string& window() const { return window_; }
  // The child's standard output, written to console.out by the redirection in the constructor.
  std::string console() const { return read_file((folder_ / "console.out").string()); }
  // The child's standard error, from console.err.
  std::string report() const { return read_file((folder_ / "console.err").string()); }

  void click(int id) {
    // --window makes the coordinates from centre_of relative to the dialog's window rather than
    // the screen.
    xdotool("mousemove --window " + window_ + " " + centre_of(id) + " click 1");
  }
  void type_name(const std::string& name) {
    // Clicking gives the input box the focus. Ctrl+A and BackSpace then clear any earlier text, so
    // a second name replaces the first instead of being appended to it.
    click(shell::input_box_id);
    xdotool("key ctrl+a BackSpace");
    // An empty name leaves the box cleared. Other names are single-quoted for the shell.
    if (!name.empty()) xdotool("type '" + name + "'");
  }
  // Waits for the program to end; its exit status, or -1.
  int wait_for_exit() {
    int status = 0;
    // waitpid with WNOHANG polls without blocking. exited_ stops a second waitpid on a child that
    // has already been reaped.
    const bool done = wait_until([&] {
      if (!exited_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A child ended by a signal, such as the 120-second alarm, is recorded as -1, the same
        // value as a timeout.
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      return exited_;
    });
    return done ? exit_status_ : -1;
  }

 private:
  std::filesystem::path folder_;
  // Stays -1 until fork sets it.
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_status_ = -1;
  std::string window_;
};

// Sends the window manager's close request.
void request_close(const std::string& window) {
  // Builds the WM_PROTOCOLS / WM_DELETE_WINDOW client message that a window manager sends when the
  // user closes a window.
  Display* display = testing_support::held_display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  // The window id arrives as the decimal text printed by xdotool.
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes data.l hold the atom and the timestamp as longs.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // The event is sent straight to the dialog's window with no event mask. XFlush pushes it out
  // now, since nothing else in the test flushes this display.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class DialogFromOutside : public ::testing::Test {
 protected:
  // Runs before every test in the fixture. The program's working folder is created with a copy of
  // the small fixture named a.ldt.
  void SetUp() override {
    if (!display_available()) GTEST_SKIP() << "skipped: no X display or no xdotool";
    std::filesystem::create_directory(scratch_.path() / "work");
    std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ldt", work("a.ldt"));
  }
  std::string work(const std::string& name) const {
    // Paths of files the program reads or writes in the work folder.
    return (scratch_.path() / "work" / name).string();
  }
  ScratchFolder scratch_;
};

TEST_F(DialogFromOutside, RunsIgnoresEscAndCloseRequestAndEndsOnClose) {
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty()) << "no window titled Noctarix";
  // Nothing is printed before the user acts.
  EXPECT_EQ(program.console(), "");

  // Escape and a close request are sent first. The dialog must survive both, because the fill and
  // convert below still need a working window.
  xdotool("key Escape");
  request_close(program.window());

  program.type_name("a.ldt");
  program.click(shell::fill_button_id);
  EXPECT_TRUE(
      wait_until([&] { return ends_with(program.console(), " Computation completed\r\n"); }));
  // The filled copy is looked for under the padded name the test expects: the input name, spaces,
  // then f.
  EXPECT_TRUE(std::filesystem::exists(work("a.ldt       f")));

  // The convert button has never read a name of its own, but the box holds one.
  testing_support::write_file(work("b.ies"),
                              "IESNA:LM-63-2002\r\nTILT=NONE\r\n"
                              "1 1000 1 2 1 1 1 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n5 6\r\n");
  // type_name clears the earlier "a.ldt" before typing, so the box holds only b.ies when convert
  // is clicked.
  program.type_name("b.ies");
  program.click(shell::convert_button_id);
  EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(work("b.ies       .ldt")); }));

  program.click(shell::close_button_id);
  // Only the Close button ends the program, with status 0 and nothing on standard error.
  EXPECT_EQ(program.wait_for_exit(), 0);
  EXPECT_EQ(program.report(), "");
}

// The Windows dialog under Wine (NOCTARIX_WINDOWS_DIALOG names noctarix.exe),
// by keyboard only, as a user would: the name typed into the input box (which
// has the focus, its hint selected), Tab to "Fill EULUMDAT with zeros" and
// space; Tab to the output box, which shows the name (read through the
// clipboard); Esc leaves the dialog open; Tab to "Close" and space end it.
TEST_F(DialogFromOutside, WindowsDialogUnderWineByKeyboard) {
  const char* windows_program = std::getenv("NOCTARIX_WINDOWS_DIALOG");
  if (windows_program == nullptr) GTEST_SKIP() << "skipped: NOCTARIX_WINDOWS_DIALOG not set";
  // xclip is needed to read the output box's text through the clipboard.
  if (std::system("command -v xclip >/dev/null") != 0) GTEST_SKIP() << "skipped: no xclip";
  DialogProgram program(scratch_.path(), windows_program);
  ASSERT_FALSE(program.window().empty()) << "no window titled Noctarix";
  // --sync waits until the dialog's window has the focus before any key is sent.
  xdotool("windowfocus --sync " + program.window());
  xdotool("type a.ldt");
  // Tab moves from the input box to the fill button, and space presses it.
  xdotool("key Tab space");
  ASSERT_TRUE(wait_until([&] {
    return ends_with(program.console(), " Computation completed\r\n");
  })) << program.console();

  // The very bytes of the Linux build's fill.
  ScratchFolder linux_run;
  // A reference fill of the same fixture by the Linux command-line program, so the Wine output can
  // be compared byte for byte.
  std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ldt",
                             linux_run.file("a.ldt"));
  ASSERT_EQ(testing_support::run_program(testing_support::build_program("noctarix-cli"),
                                         {"fill", "--quiet", "a.ldt"}, linux_run.path().string())
                .status,
            0);
  EXPECT_EQ(read_file(work("a.ldt       f")), read_file(linux_run.file("a.ldtf")));

  // The clipboard is emptied first, so a value left over from an earlier copy cannot satisfy the
  // wait below.
  std::system("printf '' | xclip -selection clipboard");
  // Tab moves on to the output box, and Ctrl+C copies the name it shows.
  xdotool("key Tab ctrl+c");
  EXPECT_TRUE(wait_until([] {
    return command_output("xclip -o -selection clipboard 2>/dev/null") == "a.ldt       f";
  }));

  xdotool("key Escape");
  // Nothing signals that the dialog stayed open, so a fixed pause gives Escape time to act before
  // the window search.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(command_output("xdotool search --name '^Noctarix$'"), "") << "Esc ended the dialog";

  // Tab moves on to Close, and space ends the program.
  xdotool("key Tab space");
  EXPECT_EQ(program.wait_for_exit(), 0);
  EXPECT_EQ(program.report(), "");
}

TEST_F(DialogFromOutside, RefusalEndsTheProgramWithStatusZero) {
  std::string complete = read_file(work("a.ldt"));
  // Rewrites the gamma lines near the end of the copy so that the last angle reads 180. This gives
  // a file that is already complete.
  complete.replace(complete.rfind("\r\n0\r\n0\r\n45\r\n90\r\n"), 17, "\r\n0\r\n0\r\n90\r\n180\r\n");
  testing_support::write_file(work("done.ldt"), complete);
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty());
  program.type_name("done.ldt");
  program.click(shell::fill_button_id);
  // Refusing to fill still ends the program normally, with status 0.
  EXPECT_EQ(program.wait_for_exit(), 0);
  EXPECT_TRUE(
      ends_with(program.console(), " no need to fill, file already complete to gamma=180\r\n"));
  EXPECT_EQ(read_file(work("done.ldt    f")), "");
}

TEST_F(DialogFromOutside, MissingInputEndsWithTheEndOfFileReport) {
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty());
  // The name points to a file that is not in the work folder.
  program.type_name("nothere.ldt");
  program.click(shell::fill_button_id);
  // The read fails with condition 24, which becomes both the exit status and the severe report
  // line on standard error.
  EXPECT_EQ(program.wait_for_exit(), 24);
  EXPECT_EQ(program.report(),
            "severe (24): end-of-file during read, unit 5, file " + work("nothere.ldt") + "\n");
}

}  // namespace

namespace {

TEST(DialogProgram, WithoutADisplaySaysSoAndEnds) {
  testing_support::ScratchFolder scratch;
  // env -u starts the program with DISPLAY removed, so no dialog can open.
  auto result = testing_support::run_program(
      "/usr/bin/env", {"-u", "DISPLAY", testing_support::build_program("noctarix")},
      scratch.path().string());
  EXPECT_EQ(result.status, 0);
  // The missing dialog is reported on standard output, and the run still ends with status 0.
  EXPECT_EQ(result.out, " Error: dialog not found\r\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
