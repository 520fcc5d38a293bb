// Reading values for a check: the free-form rules every reader uses, over
// numbered records, going on past a value that is not a number and telling
// the line and the text of every value it takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textio/free_form_reader.h"
#include "textio/record_sources.h"

namespace check {

// How a value was taken.
struct Taken {
  std::int64_t line = 0;  // the line it stands on
  std::string text;        // its text on that line; empty for the copies of r*v
  bool number = true;      // false: not a number, and the target kept its value
  std::int64_t count = 1;  // the values a run took; 0 once a slash ended the statement
};

// One free-form read statement. A value that is not a number is taken and
// told (`number` false); the statement goes on with the next value, or at
// the next record where the fault took nothing from its record (a quoted
// text, a further copy of r*v), so that every fault moves it on.
class Statement {
 public:
  explicit Statement(textio::NumberedRecords& in, textio::FreeFormOptions options = {});
  // A statement that starts on a record already taken.
  Statement(textio::NumberedRecords& in, textio::FreeFormOptions options,
            std::string_view first_record);

  // Each is empty when the file ends before the value.
  std::optional<Taken> read(std::int32_t& target);
  std::optional<Taken> read(double& target);
  // Up to `limit` values at once where a repeat count gives them.
  std::optional<Taken> read_run(double& target, std::int64_t limit);

  // What the statement has not taken of its last record.
  std::string_view rest_of_record() const { return read_->rest_of_record(); }

 private:
  template <typename Read>
  std::optional<Taken> take(Read read);

  textio::NumberedRecords& in_;
  textio::FreeFormOptions options_;
  std::optional<textio::FreeFormRead> read_;
};

// The value of a token as a real, reading a comma between digits as a
// decimal point; empty when it is no number.
std::optional<double> real_value(std::string_view token);

// A text of the file in apostrophes, for a finding; control characters
// become '?', so that a finding stays one line.
std::string quoted(std::string_view text);

}  // namespace check
