// The two ways an operation can end early: a refusal (the caller has already
// written its console line) and an I/O failure carrying its condition number.
// Both travel as exceptions to the single catch point of each front end.
#pragma once

#include <array>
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

// Every condition with its message text, "%d" standing for the unit and "%s"
// for the file: the one table of conditions.
struct ConditionText {
  IoCondition condition;
  std::string_view message;
};
constexpr std::array<ConditionText, 12> condition_table{{
    {IoCondition::permission_denied, "permission to access file denied, unit %d, file %s"},
    {IoCondition::end_of_file, "end-of-file during read, unit %d, file %s"},
    {IoCondition::file_not_found, "file not found, unit %d, file %s"},
    {IoCondition::open_failure, "open failure, unit %d, file %s"},
    {IoCondition::write_error, "error during write, unit %d, file %s"},
    {IoCondition::read_error, "error during read, unit %d, file %s"},
    {IoCondition::out_of_memory, "insufficient virtual memory, unit %d, file %s"},
    {IoCondition::no_such_device, "no such device, unit %d, file %s"},
    {IoCondition::file_name_error, "file name specification error, unit %d, file %s"},
    {IoCondition::write_to_read_only, "write to READONLY file, unit %d, file %s"},
    {IoCondition::syntax_error, "list-directed I/O syntax error, unit %d, file %s"},
    {IoCondition::conversion_error, "input conversion error, unit %d, file %s"},
}};

// The message text of a condition.
std::string_view condition_message(IoCondition condition);

// The condition's number: the exit status of a failed run.
constexpr int number_of(IoCondition condition) { return static_cast<int>(condition); }

// A failed open, read or write on a unit.
struct IoFailure {
  IoCondition condition;
  int unit;
  std::string path;
  // Where not empty, the message text (with its %d and %s) in place of the
  // condition's own.
  std::string_view message = {};
};

// A refusal: the operation wrote its console line and ends the run.
// `nothing_to_do`: the input needs no work (a fill of a file already
// complete), which a batch counts as success.
struct RunStopped {
  bool nothing_to_do = false;
};

// "severe (24): end-of-file during read, unit 5, file /data/lamp.ldt"
std::string format_report_line(const IoFailure& failure);

[[noreturn]] void stop_run(bool nothing_to_do = false);

}  // namespace textio
