/*
 * Implements `Statement`, which wraps a `FreeFormRead` over numbered records and reports, for each
 * value read, its line, the text it came from, whether it converted and how many values a run
 * took. Every read goes through `take`, which notes the record's rest before and after the read
 * and works out the consumed text from the difference. A value that fails to convert is marked and
 * not thrown. A fault that consumed nothing re-creates the read at the next record. `real_value`
 * and `quoted` are helpers for findings.
 */
#include "check/statement.h"

#include <algorithm>

#include "textio/characters.h"
#include "textio/io_failure.h"
#include "textio/number_token.h"

namespace check {
namespace {

// Blanks and commas are trimmed off the consumed text, so a taken "  1.5," is told as "1.5".
bool is_separator(char c) { return textio::is_blank(c) || c == ','; }

}  // namespace

Statement::Statement(textio::NumberedRecords& in, textio::FreeFormOptions options)
    : in_(in), options_(options) {
  // `read_` is optional only so that `take` can emplace a fresh read at the next record after a
  // fault.
  read_.emplace(in, options);
}

Statement::Statement(textio::NumberedRecords& in, textio::FreeFormOptions options,
                     std::string_view first_record)
    : in_(in), options_(options) {
  read_.emplace(in, options, first_record);
}

// The text a value came from is what the read took of its record: since the
// value before on the same record, or since the record's start.
template <typename Read>
std::optional<Taken> Statement::take(Read read) {
  // The line before the read shows whether the read moved on to a later record.
  const std::int64_t line_before = in_.line();
  const std::string_view rest_before = read_->rest_of_record();
  Taken taken;
  try {
    taken.count = read();
  } catch (const textio::IoFailure& failure) {
    // The end of file gives an empty result. Every condition other than a syntax or conversion
    // error is rethrown.
    if (failure.condition == textio::IoCondition::end_of_file) return std::nullopt;
    if (failure.condition != textio::IoCondition::syntax_error &&
        failure.condition != textio::IoCondition::conversion_error) {
      throw;
    }
    taken.number = false;
  }
  taken.line = in_.line();
  const std::string_view rest = read_->rest_of_record();
  // On the same record the consumed text is what `rest_before` has beyond the new rest; after a
  // move it counts from the start of the new record. Example: rest_before "1.5, 2.0" and rest "
  // 2.0" give "1.5,", trimmed to "1.5".
  std::string_view consumed = taken.line == line_before ? rest_before : in_.record();
  // The `min` keeps the length from wrapping when the rest is longer than the chosen start.
  consumed = consumed.substr(0, consumed.size() - std::min(consumed.size(), rest.size()));
  taken.text = textio::trim_if(consumed, is_separator);
  if (!taken.number && taken.text.empty()) {
    // Nothing taken: a quoted text (named here) or a further copy of a
    // repeated value. Go on at the next record.
    const std::string_view next = textio::trim_if(rest, is_separator);
    if (!next.empty() && (next.front() == '\'' || next.front() == '"')) {
      taken.text = next.substr(0, std::min(next.find_first_of(" \t,"), next.size()));
    }
    // A new read drops the rest of the record, so the next value comes from the next record and
    // the fault cannot repeat in place.
    read_.emplace(in_, options_);
  }
  return taken;
}

std::optional<Taken> Statement::read(std::int32_t& target) {
  return take([&] {
    read_->read(target);
    return std::int64_t{1};
  });
}

std::optional<Taken> Statement::read(double& target) {
  return take([&] {
    read_->read(target);
    return std::int64_t{1};
  });
}

std::optional<Taken> Statement::read_run(double& target, std::int64_t limit) {
  return take([&] { return read_->read_run(target, limit); });
}

std::optional<double> real_value(std::string_view token) {
  std::string text(token);
  // A decimal comma becomes a point, so "3,5" converts to 3.5.
  std::replace(text.begin(), text.end(), ',', '.');
  const textio::Converted<double> converted = textio::convert_real_token(text);
  if (converted.failure) return std::nullopt;
  return converted.value;
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only control bytes below 0x20 and DEL are replaced; bytes of 0x80 and above pass through
    // unchanged.
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return out + "'";
}

}  // namespace check
