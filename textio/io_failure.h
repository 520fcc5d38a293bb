// The two ways an operation can end early: a refusal (the caller has already
// written its console line) and an I/O failure carrying its condition number.
// Both travel as exceptions to the single catch point of each front end.
#pragma once

#include <string>
#include <string_view>

namespace textio {

// Condition numbers of the fatal I/O report. The numbers are stable: they are
// the exit status of a failed run.
enum class IoCondition : int {
  permission_denied = 9,
  end_of_file = 24,
  file_not_found = 29,
  open_failure = 30,
  write_error = 38,
  read_error = 39,
  out_of_memory = 41,
  no_such_device = 42,
  file_name_error = 43,
  write_to_read_only = 47,
  syntax_error = 59,
  conversion_error = 64,
};

// The message text of a condition, with "%d" for the unit and "%s" for the
// file.
std::string_view condition_message(IoCondition condition);

// The condition's number: the exit status of a failed run.
constexpr int number_of(IoCondition condition) { return static_cast<int>(condition); }

// A failed open, read or write on a unit.
struct IoFailure {
  IoCondition condition;
  int unit;
  std::string path;
};

// A refusal: the operation wrote its console line and ends the run.
struct RunStopped {};

// "severe (24): end-of-file during read, unit 5, file /data/lamp.ldt"
std::string format_report_line(const IoFailure& failure);

[[noreturn]] void stop_run();

}  // namespace textio
