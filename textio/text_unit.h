// Numbered text units: records (lines) read from and written to files, and the
// console unit on standard output.
//
// Every record written ends with CR LF. Records read end at LF; a CR just
// before the LF is dropped; a last line without a line end is still a record;
// a record that is exactly the byte 0x1A reads as the end of the file.
//
// Records written to a file are collected in memory and reach the file at
// close, at a failure and at an interrupt, so that what remains in the file is
// always every record written so far. The first record written to a unit cuts
// the file just after it; a unit that never writes leaves its file unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/field_format.h"
#include "textio/free_form_reader.h"
#include "textio/io_failure.h"

namespace textio {

constexpr int input_unit = 5;
constexpr int output_unit = 6;
constexpr int max_unit_number = 9;

// A connected file unit. Obtain one through open_text_unit.
class TextUnit final : public RecordSource {
 public:
  bool next_record(std::string_view& record) override;
  [[noreturn]] void fail(int condition) override;

  int number() const { return number_; }
  const std::string& path() const { return path_; }

  void write_record(std::string_view text);
  // Writes out the records held in memory; fails with condition 38.
  void flush();

 private:
  friend TextUnit& open_text_unit(int number, std::string_view name);
  friend void close_text_unit(int number);
  friend void disconnect_all_units() noexcept;

  bool fill_read_buffer();
  void write_bytes(std::string_view bytes);
  void write_bytes(std::string_view text, std::string_view line_end);
  bool flush_quietly() noexcept;
  void disconnect() noexcept;

  int number_ = 0;
  int fd_ = -1;
  std::string path_;
  bool read_only_ = false;
  bool truncate_pending_ = false;
  bool at_end_marker_ = false;

  std::vector<char> read_buffer_;
  std::size_t read_pos_ = 0;
  std::size_t read_end_ = 0;
  bool read_eof_ = false;
  std::string record_;
};

// The file name as an open takes it: leading blanks dropped, trailing blanks
// and NULs dropped, cut at the first NUL left inside.
std::string take_file_name(std::string_view name);

// Connects the unit to the file, creating it empty if it does not exist; read
// and write allowed, or read only where writing is not permitted.
TextUnit& open_text_unit(int number, std::string_view name);
// Disconnects the unit, writing out its records; the file stays.
void close_text_unit(int number);
// Disconnects every unit, keeping what was written; never fails.
void disconnect_all_units() noexcept;

// Fixed-format records.
void write_fixed_point(TextUnit& unit, double value, int width, int decimals);
void write_integer_field(TextUnit& unit, std::int64_t value, int width);
void write_text_field(TextUnit& unit, std::string_view text72);
void write_free_form(TextUnit& unit, const std::vector<FreeFormItem>& items);

// The console unit. Message lines always appear; informational lines (the
// banner, echoes) are dropped while the console is quiet.
void write_console_line(const std::vector<FreeFormItem>& items);
void write_console_info(const std::vector<FreeFormItem>& items);
void set_console_quiet(bool quiet);

// The end of a run that failed: disconnect every unit keeping its records,
// write the report line to standard error, and give the exit status.
int finish_failed_run(const IoFailure& failure) noexcept;
// Memory ran out while reading: condition 41 on the input unit.
IoFailure out_of_memory_failure();
// The same for a refusal: no report; status 0.
int finish_stopped_run() noexcept;

// Control-C (SIGINT), control-BREAK (SIGQUIT) and window-CLOSE (SIGHUP) end the
// program with the report "error (200): program aborting due to ... event",
// every unit's records written out, and status 0, 1 or 2.
void install_console_interrupts();

}  // namespace textio
