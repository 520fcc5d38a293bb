/*
 * Turns each way a run can end into a RunOutcome, after disconnecting every unit and writing a
 * failure's report line to standard error. The refusal helpers write their console line and then
 * call stop_run. The checks on the output file refuse a run whose output is its input or the
 * console's own stream. install_interrupts stores the front end's exit statuses in
 * interrupt_statuses and then installs on_interrupt, which reads them. The handler writes out
 * pending records, removes files as the run's end requires, reports the event and ends the
 * process.
 */
#include "textio/run_end.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "textio/console.h"
#include "textio/platform.h"
#include "textio/text_unit.h"
#include "textio/whole_file.h"

namespace textio {
namespace {

// Filled by install_interrupts before the handler exists, so on_interrupt always reads the front
// end's statuses.
InterruptStatuses interrupt_statuses;

void write_error(std::string_view text) noexcept {
  platform::write_standard_error(text.data(), text.size());
}

// The interrupt's report line, put together without allocating and written
// in one piece that no pipe nobody reads can hold up.
void write_interrupt_line(std::string_view event) noexcept {
  constexpr std::string_view start = "error (200): program aborting due to ";
  constexpr std::string_view end = " event\n";
  // The start is 37 characters and the end 7; the longest event, "control-BREAK", is 13, so at
  // most 57 bytes are used of the 96.
  std::array<char, 96> line{};
  std::size_t size = 0;
  for (std::string_view part : {start, event, end}) {
    std::memcpy(line.data() + size, part.data(), part.size());
    size += part.size();
  }
  platform::write_standard_error_without_waiting(line.data(), size);
}

void on_interrupt(platform::Interrupt event) noexcept {
  // Records go out before the removals, so a created output that still had records pending is no
  // longer empty and is kept.
  write_out_pending_records();
  remove_empty_created_outputs();
  remove_unfinished_file();
  // Terminate leaves the switch for the shared lines below, which also take any event value not
  // listed.
  switch (event) {
    case platform::Interrupt::control_c:
      write_interrupt_line("control-C");
      platform::exit_now(interrupt_statuses.control_c);
    case platform::Interrupt::control_break:
      write_interrupt_line("control-BREAK");
      platform::exit_now(interrupt_statuses.control_break);
    case platform::Interrupt::window_close:
      write_interrupt_line("window-CLOSE");
      platform::exit_now(interrupt_statuses.window_close);
    case platform::Interrupt::terminate:
      break;
  }
  write_interrupt_line("SIGTERM");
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
  // Building the report and appending its line end both allocate; an exception escaping this
  // noexcept function would end the process.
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
    // connected_path builds a string, so it may run out of memory on its own.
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
  refuse_if_console_output(output);
}

void refuse_if_console_output(const platform::FileIdentity& output) {
  using platform::StandardStream;
  const bool onto_output = output == platform::standard_stream_identity(StandardStream::output);
  const bool onto_error = output == platform::standard_stream_identity(StandardStream::error);
  if (!onto_output && !onto_error) return;
  // When both streams lead to the file, no line is written at all, yet the run still stops.
  if (!onto_error) {
    write_console_line_to_error({TextItem{output_is_console_message}});
  } else if (!onto_output) {
    write_console_line({TextItem{output_is_console_message}});
  }
  stop_run();
}

void refuse_if_console_output(std::string_view output_name) {
  // The name is trimmed as open_text_unit trims it, so the status is of the file the run would
  // open.
  const platform::FileStatus status = platform::status_of(take_file_name(output_name));
  if (status.exists) refuse_if_console_output(status.identity);
}

void install_interrupts(const InterruptStatuses& statuses) {
  interrupt_statuses = statuses;
  platform::install_interrupt_handler(on_interrupt);
}

}  // namespace textio
