/*
 * Drives the command line from two constant tables, one of option rows and one of commands whose
 * option lists name those rows. `usage_text` and `help_text` are built by walking the tables.
 * `parse_arguments` finds the command by its first argument and checks each option against that
 * command's list. It takes the next argument as a value where the row has an `accepts` check,
 * collects the rest as FILEs, and finally rejects exclusive pairs. `option_row` results are
 * dereferenced without a null check, so every name in a command's list must match a row of
 * `options`.
 */
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "cli/handlers.h"
#include "eulumdat/gamma_completion.h"
#include "textio/io_failure.h"

namespace cli {
namespace {

// The program name that opens every usage line.
constexpr std::string_view program = "noctarix-cli";

// Using `angle_of` here means a bad `--front` value is already a usage error at parse time.
bool accepts_angle(std::string_view text) { return angle_of(text).has_value(); }
// Any non-empty folder name is accepted; whether it exists is not checked here.
bool accepts_folder(std::string_view text) { return !text.empty(); }

// The order of the rows is the order of the help. `--json` and `--csv` each exclude the other, so
// the check after parsing catches them in either order.
constexpr std::array<OptionRow, 6> options{{
    {"--json", "the reports or the findings as one JSON array, an object per\nFILE", {},
     nullptr, "--csv"},
    {"--csv", "the reports as one table (RFC 4180), a row per FILE", {}, nullptr, "--json"},
    {"--front",
     "the C-angle the front half of the TM-15-11 zones lies around\n"
     "(default 90)",
     "DEG", accepts_angle},
    {"--output-dir",
     "write each diagram into the folder DIR instead of beside FILE,\n"
     "named by FILE's base name followed by \".svg\"",
     "DIR", accepts_folder},
    {"--quiet",
     "drop the banner, the completion line, the converter's echo and\n"
     "factor lines, and the \"==> FILE <==\" headers; the lines that\n"
     "remain start with \"FILE: \""},
    {"--", "every argument after it is a FILE"},
}};

constexpr std::array<std::string_view, 1> quiet{"--quiet"};
// For the usage to show "[--json | --csv]", an option must stand directly before the one it
// excludes. This list shows "[--json | --csv] [--front DEG]".
constexpr std::array<std::string_view, 3> report_options{"--json", "--csv", "--front"};
constexpr std::array<std::string_view, 1> check_options{"--json"};
constexpr std::array<std::string_view, 1> plot_options{"--output-dir"};

// The order of the rows is the order of the usage and help lines. Names must be distinct, since
// the parse keeps the last match.
const std::array<Command, 5> commands{{
    {"fill", quiet, "complete each EULUMDAT file to gamma 180 with zero intensities;",
     run::output_suffix(run::Operation::fill), run_fill},
    {"convert", quiet, "convert each IES file with type C photometry to EULUMDAT;",
     run::output_suffix(run::Operation::convert), run_convert},
    {"report", report_options,
     "state the light each EULUMDAT or IES file describes: the flux\n"
     "and where it goes (TM-15-11 zones and BUG rating, cutoff and\n"
     "EN 13201-2 intensity class, CIE flux code), the light output\n"
     "ratios, the efficacy and the largest intensity; writes no file",
     "", run_report},
    {"check", check_options,
     "say what is wrong in each EULUMDAT or IES file and on which line:\n"
     "FILE:LINE: error|warning|note: text [code] for each finding, then\n"
     "the file's count of errors and warnings; writes no file",
     "", run_check},
    {"plot", plot_options,
     "draw the polar intensity diagram of each EULUMDAT or IES file\n"
     "as SVG, replacing an existing diagram only by a whole new one;",
     plot_suffix, run_plot},
}};

constexpr std::string_view files_text =
    "A FILE that is missing or not a regular file is reported before any file\n"
    "is opened, and nothing is created; a run that does not succeed removes an\n"
    "empty output it created.\n";

// Help lines after a name in a column of `width`, the later lines indented;
// a name too wide for the column stands on a line of its own.
std::string column(std::string_view name, std::size_t width, std::string_view lines) {
  std::string text = "  ";
  text += name;
  // Example: with width 14, "--output-dir DIR" (16 characters) gets its own line and its help
  // starts on the next line, indented by 16.
  if (name.size() + 2 > width) {
    text += '\n';
    text += std::string(2 + width, ' ');
  } else {
    text.resize(2 + width, ' ');
  }
  std::size_t start = 0;
  // Running to `start <= size` writes the last line even without a trailing newline; it also
  // writes one empty line for empty help. The loop stops at size + 1.
  for (bool first = true; start <= lines.size(); first = false) {
    const std::size_t end = std::min(lines.find('\n', start), lines.size());
    if (!first) text += std::string(2 + width, ' ');
    text += std::string(lines.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return text;
}

const OptionRow* option_row(std::string_view name) {
  const auto row = std::find_if(options.begin(), options.end(),
                                [&](const OptionRow& option) { return option.name == name; });
  return row == options.end() ? nullptr : &*row;
}

// "--front DEG", or the name of a flag.
std::string with_value(const OptionRow& option) {
  std::string text(option.name);
  if (!option.value.empty()) {
    text += ' ';
    text += option.value;
  }
  return text;
}

// Numbers as "a, b, c", ascending.
std::string number_list(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    text += (k > 0 ? ", " : "") + std::to_string(numbers[k]);
  }
  return text;
}

}  // namespace

bool Invocation::has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::optional<std::string> Invocation::value_of(std::string_view option) const {
  std::optional<std::string> value;
  // Later pairs overwrite earlier ones, so the last value given wins.
  for (const auto& [name, given] : values) {
    if (name == option) value = given;
  }
  return value;
}

std::optional<double> angle_of(std::string_view text) {
  double value = 0.0;
  // The whole text must parse. `from_chars` takes a leading '-' but no '+' or blanks, and the
  // finite test rejects "inf" and "nan".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::span<const Command> command_table() { return commands; }
std::span<const OptionRow> option_table() { return options; }

std::string usage_text() {
  std::string text;
  for (const Command& command : commands) {
    text += text.empty() ? "usage: " : "       ";
    text += std::string(program) + " " + std::string(command.name);
    for (std::size_t k = 0; k < command.options.size(); ++k) {
      const OptionRow& option = *option_row(command.options[k]);
      // Only the option directly after this one is checked; `++k` below consumes it so it is not
      // shown twice.
      const bool joined =
          k + 1 < command.options.size() && option.excludes == command.options[k + 1];
      text += " [" + with_value(option);
      if (joined) text += " | " + with_value(*option_row(command.options[++k]));
      text += "]";
    }
    text += " [--] FILE...\n";
  }
  return text + "       " + std::string(program) + " --help | --version\n";
}

std::string help_text() {
  std::size_t width = 0;
  // The width comes from bare names only, so the longest, "--output-dir" (12), gives a width of
  // 14. Rows with a value name can exceed this and are placed on a line of their own.
  for (const Command& command : commands) width = std::max(width, command.name.size());
  for (const OptionRow& option : options) width = std::max(width, option.name.size());
  width += 2;
  std::string text = usage_text() + "\n";
  for (const Command& command : commands) {
    std::string help(command.help);
    if (!command.output_suffix.empty()) {
      help += "\nthe output is FILE followed by \"";
      help += command.output_suffix;
      help += '"';
    }
    text += column(command.name, width, help);
  }
  for (const OptionRow& option : options) text += column(with_value(option), width, option.help);
  text += "\n" + std::string(files_text) + "\nExit status:\n";
  text += column("0", 5,
                 "every file succeeded (check: no file has an error); a fill\nrefused with \"" +
                     std::string(eulumdat::already_complete_message) + "\"\ncounts as success");
  text += column(std::to_string(refused_status), 5,
                 "a file was refused (its message says why); check: a file has\nan error");
  text += column(std::to_string(usage_status), 5, "usage error");
  // The status list comes from textio's condition table, so the help follows that table.
  std::vector<int> conditions;
  for (const textio::ConditionText& row : textio::condition_table) {
    conditions.push_back(textio::number_of(row.condition));
  }
  text += "  " + number_list(conditions) + "\n";
  text += column("", 5,
                 "the I/O condition of the first file that failed (see the report\n"
                 "line on standard error)");
  text += "  " +
          number_list({interrupt_statuses.control_c, interrupt_statuses.control_break,
                       interrupt_statuses.window_close, interrupt_statuses.terminate}) +
          "\n";
  text += column("", 5, "ended by SIGHUP, SIGINT, SIGQUIT or SIGTERM; later files not run");
  return text + "Otherwise the status is that of the first file that did not succeed.\n";
}

std::optional<Parsed> parse_arguments(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  Parsed parsed;
  for (const Command& command : commands) {
    if (command.name == args[0]) parsed.command = &command;
  }
  if (parsed.command == nullptr) return std::nullopt;
  bool options_done = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" ends the options; a later "--" is taken as a FILE.
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      const auto& accepted = parsed.command->options;
      if (std::find(accepted.begin(), accepted.end(), arg) == accepted.end()) return std::nullopt;
      parsed.invocation.options.push_back(arg);
      const OptionRow& option = *option_row(arg);
      if (option.accepts != nullptr) {
        // The value is the next argument even when it starts with '-', so "--front -45" works. A
        // missing or rejected value is a usage error.
        if (i + 1 == args.size() || !option.accepts(args[i + 1])) return std::nullopt;
        parsed.invocation.values.emplace_back(arg, args[++i]);
      }
    } else {
      parsed.invocation.files.push_back(arg);
    }
  }
  // Exclusions are checked only after all arguments are read, so the order of the two options does
  // not matter.
  if (parsed.invocation.files.empty()) return std::nullopt;
  for (const std::string& given : parsed.invocation.options) {
    const std::string_view excluded = option_row(given)->excludes;
    if (!excluded.empty() && parsed.invocation.has(excluded)) return std::nullopt;
  }
  return parsed;
}

}  // namespace cli
