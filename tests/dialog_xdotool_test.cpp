// The dialog program driven from outside, as a user would: xdotool finds the
// window by its title, clicks into the input box, types and clicks buttons.

// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "file_helpers.h"
#include "run_program.h"
#include "shell/dialog_layout.h"
#include "shell/run_frame.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchFolder;

bool display_available() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return std::system("command -v xdotool >/dev/null") == 0;
}

// Polls the condition until it holds or 20 seconds have passed.
bool wait_until(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

void xdotool(const std::string& args) {
  ASSERT_EQ(std::system(("xdotool " + args + " 2>/dev/null").c_str()), 0) << args;
}

// Centre of a control of the layout, in window pixels.
std::string centre_of(int id) {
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
// console collected in <folder>.
class DialogProgram {
 public:
  explicit DialogProgram(const std::filesystem::path& folder) : folder_(folder) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir((folder / "work").c_str()) != 0) ::_exit(127);
      ::alarm(120);
      int out = ::open("../console.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int err = ::open("../console.err", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      const std::string program = testing_support::build_program("noctarix");
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    window_ = command_output("timeout 20 xdotool search --sync --name '^Noctarix$' | head -n 1");
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
  }
  ~DialogProgram() {
    if (!exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  DialogProgram(const DialogProgram&) = delete;
  DialogProgram& operator=(const DialogProgram&) = delete;

  const std::string& window() const { return window_; }
  std::string console() const { return read_file((folder_ / "console.out").string()); }
  std::string report() const { return read_file((folder_ / "console.err").string()); }

  void click(int id) {
    xdotool("mousemove --window " + window_ + " " + centre_of(id) + " click 1");
  }
  void type_name(const std::string& name) {
    click(shell::input_box_id);
    xdotool("key ctrl+a BackSpace");
    if (!name.empty()) xdotool("type '" + name + "'");
  }
  // Waits for the program to end; its exit status, or -1.
  int wait_for_exit() {
    int status = 0;
    const bool done = wait_until([&] {
      if (!exited_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      return exited_;
    });
    return done ? exit_status_ : -1;
  }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_status_ = -1;
  std::string window_;
};

// Sends the window manager's close request.
void request_close(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class DialogFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_available()) GTEST_SKIP() << "skipped: no X display or no xdotool";
    std::filesystem::create_directory(scratch_.path() / "work");
    std::filesystem::copy_file(std::string(NOCTARIX_FIXTURES) + "/small.ldt", work("a.ldt"));
  }
  std::string work(const std::string& name) const {
    return (scratch_.path() / "work" / name).string();
  }
  ScratchFolder scratch_;
};

TEST_F(DialogFromOutside, RunsIgnoresEscAndCloseRequestAndEndsOnClose) {
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty()) << "no window titled Noctarix";
  EXPECT_EQ(program.console(), "");

  xdotool("key Escape");
  request_close(program.window());

  program.type_name("a.ldt");
  program.click(shell::fill_button_id);
  EXPECT_TRUE(
      wait_until([&] { return ends_with(program.console(), " Computation completed\r\n"); }));
  EXPECT_TRUE(std::filesystem::exists(work("a.ldt       f")));

  // The convert button has never read a name of its own, but the box holds one.
  testing_support::write_file(work("b.ies"),
                              "IESNA:LM-63-2002\r\nTILT=NONE\r\n"
                              "1 1000 1 2 1 1 1 0 0 0\r\n1 1 10\r\n0 90\r\n0\r\n5 6\r\n");
  program.type_name("b.ies");
  program.click(shell::convert_button_id);
  EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(work("b.ies       .ldt")); }));

  program.click(shell::close_button_id);
  EXPECT_EQ(program.wait_for_exit(), 0);
  EXPECT_EQ(program.report(), "");
}

TEST_F(DialogFromOutside, RefusalEndsTheProgramWithStatusZero) {
  std::string complete = read_file(work("a.ldt"));
  complete.replace(complete.rfind("\r\n0\r\n0\r\n45\r\n90\r\n"), 17, "\r\n0\r\n0\r\n90\r\n180\r\n");
  testing_support::write_file(work("done.ldt"), complete);
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty());
  program.type_name("done.ldt");
  program.click(shell::fill_button_id);
  EXPECT_EQ(program.wait_for_exit(), 0);
  EXPECT_TRUE(
      ends_with(program.console(), " no need to fill, file already complete to gamma=180\r\n"));
  EXPECT_EQ(read_file(work("done.ldt    f")), "");
}

TEST_F(DialogFromOutside, MissingInputEndsWithTheEndOfFileReport) {
  DialogProgram program(scratch_.path());
  ASSERT_FALSE(program.window().empty());
  program.type_name("nothere.ldt");
  program.click(shell::fill_button_id);
  EXPECT_EQ(program.wait_for_exit(), 24);
  EXPECT_EQ(program.report(),
            "severe (24): end-of-file during read, unit 5, file " + work("nothere.ldt") + "\n");
}

}  // namespace

namespace {

TEST(DialogProgram, WithoutADisplaySaysSoAndEnds) {
  testing_support::ScratchFolder scratch;
  auto result = testing_support::run_program(
      "/usr/bin/env", {"-u", "DISPLAY", testing_support::build_program("noctarix")},
      scratch.path().string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, " Error: dialog not found\r\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
