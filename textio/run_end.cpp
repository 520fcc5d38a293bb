#include "textio/run_end.h"

#include <string>
#include <string_view>

#include "textio/console.h"
#include "textio/platform.h"
#include "textio/text_unit.h"
#include "textio/whole_file.h"

namespace textio {
namespace {

InterruptStatuses interrupt_statuses;

void write_error(std::string_view text) noexcept {
  platform::write_standard_error(text.data(), text.size());
}

void on_interrupt(platform::Interrupt event) noexcept {
  write_out_pending_records();
  remove_unfinished_file();
  write_error("error (200): program aborting due to ");
  switch (event) {
    case platform::Interrupt::control_c:
      write_error("control-C event\n");
      platform::exit_now(interrupt_statuses.control_c);
    case platform::Interrupt::control_break:
      write_error("control-BREAK event\n");
      platform::exit_now(interrupt_statuses.control_break);
    case platform::Interrupt::window_close:
      write_error("window-CLOSE event\n");
      platform::exit_now(interrupt_statuses.window_close);
    case platform::Interrupt::terminate:
      break;
  }
  write_error("SIGTERM event\n");
  platform::exit_now(interrupt_statuses.terminate);
}

}  // namespace

RunOutcome end_refused_run(bool nothing_to_do) noexcept {
  disconnect_all_units(false);
  RunOutcome outcome;
  outcome.end = nothing_to_do ? RunEnd::nothing_to_do : RunEnd::refused;
  return outcome;
}

RunOutcome end_failed_run(const IoFailure& failure) noexcept {
  disconnect_all_units(false);
  RunOutcome outcome{RunEnd::failed, failure.condition, {}};
  try {
    outcome.report = format_report_line(failure);
    write_error(outcome.report + "\n");
  } catch (...) {
    // Out of memory while composing the line: the status still tells.
  }
  return outcome;
}

RunOutcome end_out_of_memory_run() noexcept {
  IoFailure failure{IoCondition::out_of_memory, input_unit, {}};
  try {
    failure.path = connected_path(input_unit);
  } catch (const std::bad_alloc&) {
    // No memory even for the name: the report goes without it.
  }
  return end_failed_run(failure);
}

void refuse_run(std::string_view message) {
  write_console_line({TextItem{message}});
  stop_run();
}

void decline_run(std::string_view message) {
  write_console_line({TextItem{message}});
  stop_run(true);
}

void refuse_if_same_file(const platform::FileIdentity& input,
                         const platform::FileIdentity& output) {
  if (input == output) refuse_run(output_is_input_message);
}

void install_interrupts(const InterruptStatuses& statuses) {
  interrupt_statuses = statuses;
  platform::install_interrupt_handler(on_interrupt);
}

}  // namespace textio
