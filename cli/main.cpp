// noctarix-cli: the fill and the conversion for many files at once.
//
// Each FILE is one run, as if typed into the dialog's input box, except that
// the name is taken whole and the output name carries no padding blanks. A
// refusal or an I/O failure ends that file's run and the next file follows.
// Exit status: 0 when every file succeeded, else that of the first failure
// (1 for a refusal, the condition number for an I/O failure); 2 for misuse.

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run_frame.h"
#include "textio/io_failure.h"
#include "textio/text_unit.h"

namespace {

constexpr std::string_view usage_text =
    "usage: noctarix-cli fill [--quiet] FILE...\n"
    "       noctarix-cli convert [--quiet] FILE...\n"
    "       noctarix-cli --help | --version\n";

constexpr std::string_view help_text =
    "\n"
    "  fill     complete each EULUMDAT file to gamma 180 with zero intensities;\n"
    "           the output is FILE followed by \"f\"\n"
    "  convert  convert each IES file with type C photometry to EULUMDAT;\n"
    "           the output is FILE followed by \".ldt\"\n"
    "  --quiet  drop the banner, the completion line and the converter's echo\n"
    "\n"
    "Exit status: 0 when every file succeeded; otherwise that of the first\n"
    "failing file: 1 for a refused file, the I/O condition number for a failure.\n";

constexpr int refused_status = 1;
constexpr int usage_status = 2;

// The name line 11 of a converted file records: the base name of FILE,
// blank-padded to 12 characters, a longer one whole up to 57 characters.
std::string original_name_of(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  if (base.size() < shell::input_name_length) base.resize(shell::input_name_length, ' ');
  if (base.size() > 57) base.resize(57);
  return base;
}

// One file's run; gives its exit status.
int run_file(shell::Operation operation, const std::string& file) {
  const std::string output = file + (operation == shell::Operation::fill ? "f" : ".ldt");
  try {
    shell::run_operation(operation, output, file, original_name_of(file));
    return 0;
  } catch (const textio::RunStopped&) {
    textio::finish_stopped_run();
    return refused_status;
  } catch (const textio::IoFailure& failure) {
    return textio::finish_failed_run(failure);
  } catch (const std::bad_alloc&) {
    return textio::finish_failed_run(textio::out_of_memory_failure());
  }
}

int usage_error() {
  std::fputs(usage_text.data(), stderr);
  return usage_status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(usage_text.data(), stdout);
    std::fputs(help_text.data(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::puts("noctarix-cli version beta 1.6.2");
    return 0;
  }
  if (args.empty() || (args[0] != "fill" && args[0] != "convert")) return usage_error();
  const shell::Operation operation =
      args[0] == "fill" ? shell::Operation::fill : shell::Operation::convert;

  std::vector<std::string> files;
  bool quiet = false;
  bool options_done = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!options_done && args[i] == "--quiet") {
      quiet = true;
    } else if (!options_done && args[i] == "--") {
      options_done = true;
    } else if (!options_done && args[i].size() > 1 && args[i][0] == '-') {
      return usage_error();
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return usage_error();

  textio::install_console_interrupts();
  textio::set_console_quiet(quiet);
  int status = 0;
  for (const std::string& file : files) {
    const int file_status = run_file(operation, file);
    if (status == 0) status = file_status;
  }
  return status;
}
