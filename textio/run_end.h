// How a run ends, told to the front end as a value: each front end maps it to
// its own exit status in one place.
//
// A refusal (the operation wrote its console line and called stop_run) and
// an I/O failure travel as exceptions up to run_guarded, which disconnects
// every unit, keeping the records written, and writes the fatal report of a
// failure to standard error. An interrupt (control-C, control-BREAK,
// window-CLOSE, SIGTERM) cannot wait for that: its handler writes out the
// records, reports and ends the process with the front end's status.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "textio/io_failure.h"
#include "textio/platform.h"

namespace textio {

enum class RunEnd {
  success,
  refused,
  // Ended like a refusal, with its console line, because the input needs no
  // work: the front end may count it as success.
  nothing_to_do,
  failed,
};

struct RunOutcome {
  RunEnd end = RunEnd::success;
  IoCondition condition = IoCondition::end_of_file;  // a failure's condition
  std::string report;                                // a failure's report line, without line end
};

// The ends of a run that did not succeed: units disconnected, records kept;
// a failure also writes its report line.
RunOutcome end_refused_run(bool nothing_to_do = false) noexcept;
RunOutcome end_failed_run(const IoFailure& failure) noexcept;
// Memory ran out: condition 41 on the input unit, reported as a failure.
RunOutcome end_out_of_memory_run() noexcept;

// Runs one operation and tells how it ended.
template <typename Body>
RunOutcome run_guarded(Body&& body) noexcept {
  try {
    body();
    return {};
  } catch (const RunStopped& stopped) {
    return end_refused_run(stopped.nothing_to_do);
  } catch (const IoFailure& failure) {
    return end_failed_run(failure);
  } catch (const std::bad_alloc&) {
    return end_out_of_memory_run();
  }
}

// A refusal: writes the message as a console line and stops the run.
[[noreturn]] void refuse_run(std::string_view message);
// The same for an input that needs no work: the run ends as a refusal does,
// its outcome RunEnd::nothing_to_do.
[[noreturn]] void decline_run(std::string_view message);
constexpr std::string_view output_is_input_message =
    "output file is the input file: nothing written";
// Refuses the run when the output and the input are one file (the same file
// under two names counts as one), or when the output is the console's own.
void refuse_if_same_file(const platform::FileIdentity& input, const platform::FileIdentity& output);
constexpr std::string_view output_is_console_message =
    "output file is the console's output: nothing written";
// Refuses the run when standard output or error lead to the output file:
// the refusal line goes to the other of the two (to neither when both lead
// there), so that not one byte reaches the file.
void refuse_if_console_output(const platform::FileIdentity& output);
// The same by the output's name, before the run writes its first console
// line; a file that does not exist yet is nobody's console.
void refuse_if_console_output(std::string_view output_name);

// The exit status of each interrupt, chosen by the front end.
struct InterruptStatuses {
  int control_c = 0;
  int control_break = 0;
  int window_close = 0;
  int terminate = 0;
};

// Each interrupt writes out every unit's records, writes the line
// "error (200): program aborting due to EVENT event" to standard error and
// ends the process with its status.
void install_interrupts(const InterruptStatuses& statuses);

}  // namespace textio
