// The handlers of the command table.
#pragma once

#include <string_view>

#include "cli/commands.h"
#include "textio/run_end.h"

namespace cli {

// 128 + the signal number, as shells report a process ended by a signal.
constexpr textio::InterruptStatuses interrupt_statuses{130, 131, 129, 143};

// The exit status of one file's run.
int exit_status(const textio::RunOutcome& outcome);

int run_fill(const Invocation& invocation);
int run_convert(const Invocation& invocation);
int run_report(const Invocation& invocation);
int run_check(const Invocation& invocation);
int run_plot(const Invocation& invocation);

// What follows FILE in the name of its diagram.
constexpr std::string_view plot_suffix = ".svg";

}  // namespace cli
