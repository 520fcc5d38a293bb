// Free-form (list-directed) reading of numbers from a stream of records.
//
// A read statement starts at the beginning of the next record and takes one
// value per target, going on into further records as needed; whatever is left
// of its last record is lost. Between values stand separators: blanks and
// tabs, or one comma with blanks around it; the end of a record counts as a
// blank and empty records are passed over. Besides number tokens the reader
// knows:
//   ,,      a null value: the target keeps its value
//   /       ends the statement: every later target keeps its value
//   r*v     r copies of v; "r*" before a separator is r null values
//   T, .F   logical values: -1 for true, 0 for false, first letter counts
//   'x'     quoted text: a conversion error for a number target
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textio/io_failure.h"

namespace textio {

// Where free-form and text reads take their records from.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record without its line end; false at the end of the file.
  virtual bool next_record(std::string_view& record) = 0;
  // Ends the read with the fatal report of this source.
  [[noreturn]] virtual void fail(IoCondition condition) = 0;
};

// A source that can be read again from its start: a file unit, or a text in
// memory.
class RereadableSource : public RecordSource {
 public:
  // Reading starts again at the first record.
  virtual void rewind() = 0;
};

struct FreeFormOptions {
  // A comma directly between two digits of a number is a decimal point
  // (123,45 reads as 123.45).
  bool decimal_comma = false;
};

// One free-form read statement.
class FreeFormRead {
 public:
  explicit FreeFormRead(RecordSource& source, FreeFormOptions options = {});
  // A statement whose first record has already been taken from the source.
  FreeFormRead(RecordSource& source, FreeFormOptions options, std::string_view first_record);

  // Each call fills the next target; a null value, or any call after a slash,
  // leaves the target unchanged.
  void read(std::int32_t& target);
  void read(double& target);
  // Fills a run of up to `limit` consecutive real targets with one value:
  // more than one only where a repeat count gives it, so that r*v costs the
  // same whatever r is. Returns the length of the run; 0 once a slash ended
  // the statement (the target unchanged).
  std::int64_t read_run(double& target, std::int64_t limit);
  // Fills up to `limit` targets with the plain decimals that follow, blanks
  // between them and a blank or the record's end after each: what read_run
  // would give them one at a time, in one loop, taking further records as
  // read_run would. Stops at anything else (a plain decimal of more than 15
  // digits too), which read_run then takes, and at the end of the file,
  // which fails where it took no value. Gives the number of targets filled
  // (0 before the statement's first record and while a repeat count lasts).
  std::int64_t read_plain_values(double* targets, std::int64_t limit);
  // Takes the next value and drops it (keeps the statement in step).
  void skip();

  bool ended() const { return ended_; }
  // What the statement has not yet taken of its current record: the rest
  // that ending the statement now would pass over.
  std::string_view rest_of_record() const {
    return started_ ? record_.substr(pos_) : std::string_view();
  }

 private:
  enum class Kind { null, number, logical, quoted, slash };
  struct Item {
    Kind kind = Kind::null;
    std::string_view text;        // number token, or the logical's letter
    std::string storage;          // holds the text where the record cannot
    std::optional<double> value;  // a plain decimal's value, taken in the scan
  };

  template <typename T>
  void read_value(T& target);
  template <typename T>
  void assign(const Item& item, T& target);
  const Item& next_item();
  bool advance_to_value();
  void scan_value(Item& item);

  RecordSource& source_;
  FreeFormOptions options_;
  std::string_view record_;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool separator_pending_ = false;
  bool ended_ = false;
  std::int64_t repeats_left_ = 0;
  Item item_;
};

// The width of a text field: every descriptive line of both file formats is
// read, held and written as this many characters.
constexpr std::size_t text_field_width = 72;

// One record as a text of the given width: cut, or padded with blanks.
std::string fit_text(std::string_view record, std::size_t width);

// The next record as a text of text_field_width characters; fails with
// end-of-file.
std::string read_text_field(RecordSource& source);

}  // namespace textio
