// The command line's subcommands, one row each: its name, the options it
// takes, its help, and the handler that runs it. The usage lines, `--help`
// and the parsing of the arguments are generated from these rows; adding a
// subcommand is one row and one handler.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/operation.h"

namespace cli {

// What a subcommand was given: the options among its own (in the order
// given), the values of those that take one, and the FILEs.
struct Invocation {
  std::vector<std::string> options;
  std::vector<std::pair<std::string, std::string>> values;  // option, value
  std::vector<std::string> files;
  bool has(std::string_view option) const;
  // The value given with the option (the last, if given more than once).
  std::optional<std::string> value_of(std::string_view option) const;
};

// Runs every FILE; returns the exit status.
using Handler = int (*)(const Invocation& invocation);

struct OptionRow {
  std::string_view name;
  std::string_view help;  // lines separated by "\n"
  // An option that takes a value: the value's name in the help ("DEG"), and
  // what the value must be. Empty and null for a flag.
  std::string_view value = {};
  bool (*accepts)(std::string_view value) = nullptr;
  // An option this one cannot be given with; the usage shows the two as
  // "[--json | --csv]".
  std::string_view excludes = {};
};

struct Command {
  std::string_view name;
  std::span<const std::string_view> options;  // names of rows of `option_table`
  std::string_view help;                      // lines separated by "\n"
  // What follows FILE in the name of its output, which the help names ("the
  // output is FILE followed by ..."); empty for a command that writes none.
  std::string_view output_suffix;
  Handler handler;
};

std::span<const Command> command_table();
std::span<const OptionRow> option_table();

// The statuses of the command line besides the I/O conditions.
constexpr int refused_status = 1;
constexpr int usage_status = 2;

// "usage: ..." with a line per command.
std::string usage_text();
// The usage, then each command, each option and the exit statuses.
std::string help_text();

// A C-angle in degrees as an option takes it: a finite decimal number
// ("90", "-45", "337.5"); empty for anything else.
std::optional<double> angle_of(std::string_view text);

// The command and its invocation; empty for a usage error (no such command,
// an option the command does not take, an option without its value or with
// a value it does not accept, two options that exclude each other, no
// FILE).
struct Parsed {
  const Command* command = nullptr;
  Invocation invocation;
};
std::optional<Parsed> parse_arguments(const std::vector<std::string>& args);

}  // namespace cli
