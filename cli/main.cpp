// noctarix-cli: the fill, the conversion, the report and the check for many
// files at once, one subcommand per row of the command table (commands.h).
//
// A refusal or an I/O failure ends that file's run and the next file
// follows; an interrupt ends the whole batch.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/handlers.h"
#include "run/batch_rules.h"
#include "run/version.h"
#include "textio/platform.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

int main(int argc, char** argv) {
  textio::platform::prepare_process();
  // Names are UTF-8 from here on, on every system.
  const std::vector<std::string> args = textio::platform::program_arguments(argc, argv);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(cli::help_text().c_str(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    const std::string line = "noctarix-cli version " + std::string(run::version_text) + "\n";
    std::fputs(line.c_str(), stdout);
    return 0;
  }
  const std::optional<cli::Parsed> parsed = cli::parse_arguments(args);
  if (!parsed) {
    std::fputs(cli::usage_text().c_str(), stderr);
    return cli::usage_status;
  }
  textio::set_unit_rules(run::batch_unit_rules);
  textio::install_interrupts(cli::interrupt_statuses);
  return parsed->command->handler(parsed->invocation);
}
