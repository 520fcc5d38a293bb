// Numbered text units: records (lines) read from and written to files.
//
// Every record written ends with CR LF. Records read end at LF; a CR just
// before the LF is dropped; a last line without a line end is still a record;
// a record that is exactly the byte 0x1A reads as the end of the file.
//
// Records written to a file are collected in memory and reach the file, whole
// records at a time, at close, at a failure and at an interrupt, so that the
// file always ends with a whole record. The first record written to a unit
// cuts the file just after it; a unit that never writes leaves its file
// unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/free_form_reader.h"
#include "textio/io_failure.h"
#include "textio/platform.h"
#include "textio/record_sink.h"

namespace textio {

struct PendingWrites;

constexpr int input_unit = 5;
constexpr int output_unit = 6;
constexpr int max_unit_number = 9;

// How opens treat names and files. The defaults are those of the dialog: a
// name loses its leading and trailing blanks and a missing file is created.
struct UnitRules {
  // Names are used exactly as given.
  bool exact_names = false;
  // The input unit opens only an existing regular file: a missing one is
  // condition 29 and is not created, a folder, FIFO or device condition 30.
  bool input_must_exist = false;
  // A run that does not succeed removes an output file that it created
  // while that file is still empty.
  bool remove_empty_created_output = false;
};
void set_unit_rules(const UnitRules& rules);

// A connected file unit. Obtain one through open_text_unit.
class TextUnit final : public RereadableSource, public RecordSink {
 public:
  bool next_record(std::string_view& record) override;
  [[noreturn]] void fail(IoCondition condition) override;

  int number() const { return number_; }
  const std::string& path() const { return path_; }
  const platform::FileIdentity& identity() const { return identity_; }

  void write_record(std::string_view text) override;
  void write_record_copies(std::string_view text, std::int64_t count) override;
  void write_records_of_length(std::string_view texts, std::size_t length) override;
  // Writes out the records held in memory; fails with condition 38, the
  // file then cut back to its last whole record.
  void flush();
  // Reading starts again at the first record of the same open file.
  void rewind() override;

 private:
  friend TextUnit& open_text_unit(int number, std::string_view name);
  friend void close_text_unit(int number);
  friend void disconnect_all_units(bool succeeded) noexcept;

  bool fill_read_buffer();
  bool next_record_across_reads(std::string_view& record);
  bool finish_record(std::string_view& record);
  bool flush_quietly() noexcept;
  void disconnect(bool succeeded) noexcept;

  int number_ = 0;
  PendingWrites* pending_ = nullptr;  // the unit's slot in the table
  platform::FileHandle handle_ = platform::no_file;
  std::string name_;  // as opened, for removing an empty output
  std::string path_;
  platform::FileIdentity identity_;
  bool read_only_ = false;
  bool created_ = false;
  bool truncate_pending_ = false;
  bool at_end_marker_ = false;

  std::string read_buffer_;
  std::size_t read_pos_ = 0;
  std::size_t read_end_ = 0;
  bool read_eof_ = false;
  std::string record_;
};

// The file name as an open takes it: leading blanks dropped, trailing blanks
// and NULs dropped, cut at the first NUL left inside. Under exact names only
// the cut at a NUL applies.
std::string take_file_name(std::string_view name);

// Connects the unit to the file, creating it empty if it does not exist; read
// and write allowed, or read only where writing is not permitted. The output
// unit takes only a regular file (else condition 30) and holds an exclusive
// lock on it while connected: a file another run holds is condition 30,
// after the console line of output_in_use_message.
TextUnit& open_text_unit(int number, std::string_view name);
constexpr std::string_view output_in_use_message = "output file is in use by another run";
// Under rules by which the input must exist, opens `name` on the input unit
// and closes it again, so that a missing FILE or one that is not a regular
// file fails (condition 29 or 30 on the input unit) before any other file is
// touched. Under the dialog's rules it does nothing.
void check_input_file(std::string_view name);
// Disconnects the unit, writing out its records; the file stays.
void close_text_unit(int number);
// Disconnects every unit, keeping what was written; never fails. After a run
// that did not succeed, the rules may remove an empty output it created.
void disconnect_all_units(bool succeeded = true) noexcept;
// Writes out the records held in memory of every unit on a regular file (no
// such write waits). Safe inside an interrupt handler; the units stay
// connected.
void write_out_pending_records() noexcept;
// Removes, as a run that does not succeed does under the rules, each output
// this run created that is still empty. Safe inside an interrupt handler,
// after write_out_pending_records.
void remove_empty_created_outputs() noexcept;
// The path of a connected unit, or empty.
std::string connected_path(int number);

}  // namespace textio
