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

// What a subcommand was given: the options among its own, and the FILEs.
struct Invocation {
  std::vector<std::string> options;
  std::vector<std::string> files;
  bool has(std::string_view option) const;
};

// Runs every FILE; returns the exit status.
using Handler = int (*)(const Invocation& invocation);

struct OptionRow {
  std::string_view name;
  std::string_view help;  // lines separated by "\n"
};

struct Command {
  std::string_view name;
  std::span<const std::string_view> options;  // names of rows of `option_table`
  std::string_view help;                      // lines separated by "\n"
  // The operation whose output the help names ("the output is FILE followed
  // by ..."), if the command writes one.
  std::optional<run::Operation> output;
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

// The command and its invocation; empty for a usage error (no such command,
// an option the command does not take, no FILE).
struct Parsed {
  const Command* command = nullptr;
  Invocation invocation;
};
std::optional<Parsed> parse_arguments(const std::vector<std::string>& args);

}  // namespace cli
