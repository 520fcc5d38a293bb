#include "textio/free_form_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "textio/characters.h"
#include "textio/io_failure.h"
#include "textio/number_token.h"

namespace textio {
namespace {

constexpr IoCondition end_of_file = IoCondition::end_of_file;
constexpr IoCondition syntax_error = IoCondition::syntax_error;
constexpr IoCondition conversion_error = IoCondition::conversion_error;
// Characters that end a value: blank, tab, comma, slash, closing parenthesis.
constexpr std::array<bool, 256> value_ends = [] {
  std::array<bool, 256> table{};
  for (char c : {' ', '\t', ',', '/', ')'}) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
bool ends_value(char c) { return value_ends[static_cast<unsigned char>(c)]; }
// Where a number token stops: a value end, or the asterisk of a repeat count.
constexpr std::array<bool, 256> number_stops = [] {
  std::array<bool, 256> table = value_ends;
  table[static_cast<unsigned char>('*')] = true;
  return table;
}();
bool is_logical_letter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }

// Eight characters as one word, the first in its lowest byte (on a
// little-endian machine, the only kind the word's shortcut below is taken on).
std::uint64_t eight_characters(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// How many of the word's characters, from the first, are digits (0 to 8):
// each byte becomes 0 to 9 for a digit, and gets its top bit set otherwise
// (a carry from a byte that is no digit only reaches later characters).
unsigned leading_digits(std::uint64_t word) {
  const std::uint64_t x = word ^ 0x3030303030303030;
  const std::uint64_t other = ((x + 0x7676767676767676) | x) & 0x8080808080808080;
  return other == 0 ? 8 : static_cast<unsigned>(std::countr_zero(other)) / 8;
}

// The number the first n characters of the word make (all digits, n from 1
// to 8): shifted so that the bytes before them are zeros, the digits are
// joined in pairs, fours and eights.
std::uint64_t digits_value(std::uint64_t word, unsigned n) {
  std::uint64_t x = (word ^ 0x3030303030303030) << (8 * (8 - n));
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
}

// The usual token after its sign, digits [. digits] of at most 7 digits on
// either side and a blank or the record's end after it, where 16 characters
// of the record are left to look at: its digits as one integer and the count
// of its decimals, read eight characters at a time; q moves past it. False,
// q unmoved, for anything else, which the character by character scan takes.
bool take_short_decimal(const char*& q, const char* end, std::uint64_t& digits,
                        std::ptrdiff_t& decimals) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (end - q < 16) return false;
  const std::uint64_t integer_word = eight_characters(q);
  const unsigned n = leading_digits(integer_word);
  if (n == 8) return false;
  const auto integer = [&] { return n > 0 ? digits_value(integer_word, n) : 0; };
  if (q[n] != '.') {
    if (n == 0 || !is_blank(q[n])) return false;
    digits = integer();
    decimals = 0;
    q += n;
    return true;
  }
  if (n <= 6) {
    // The usual token lies in the word: the fraction's digits come after
    // the point, and the word's end counts as no digit. The two runs of
    // digits joined side by side, the point taken out, make the number.
    const std::uint64_t after_point = integer_word >> (8 * (n + 1));
    const unsigned m = leading_digits(after_point);
    if (m < 7 - n) {
      const char* const after = q + n + 1 + m;
      if (n + m == 0 || (after != end && !is_blank(*after))) return false;
      const auto low_bytes = [](unsigned count) { return (std::uint64_t{1} << (8 * count)) - 1; };
      const std::uint64_t joined =
          (integer_word & low_bytes(n)) | (after_point & low_bytes(m)) << (8 * n);
      digits = digits_value(joined, n + m);
      decimals = m;
      q = after;
      return true;
    }
  }
  const std::uint64_t fraction_word = eight_characters(q + n + 1);
  const unsigned m = leading_digits(fraction_word);
  const char* const after = q + n + 1 + m;
  if (m == 8 || n + m == 0 || (after != end && !is_blank(*after))) return false;
  digits = integer() * integer_powers[m] + (m > 0 ? digits_value(fraction_word, m) : 0);
  decimals = m;
  q = after;
  return true;
}

}  // namespace

FreeFormRead::FreeFormRead(RecordSource& source, FreeFormOptions options)
    : source_(source), options_(options) {}

FreeFormRead::FreeFormRead(RecordSource& source, FreeFormOptions options,
                           std::string_view first_record)
    : source_(source), options_(options), record_(first_record), started_(true) {}

// Passes over separators up to the next value, taking new records as needed.
// Returns false when the value is a null made by a comma (already consumed).
bool FreeFormRead::advance_to_value() {
  if (!started_) {
    started_ = true;
    if (!source_.next_record(record_)) source_.fail(end_of_file);
    pos_ = 0;
  }
  for (;;) {
    while (pos_ < record_.size() && is_blank(record_[pos_])) ++pos_;
    if (pos_ == record_.size()) {
      if (!source_.next_record(record_)) source_.fail(end_of_file);
      pos_ = 0;
      continue;
    }
    if (record_[pos_] != ',') return true;
    ++pos_;
    if (separator_pending_) {
      separator_pending_ = false;
      continue;
    }
    return false;
  }
}

void FreeFormRead::scan_value(Item& item) {
  const char first = record_[pos_];
  if (first == '/') {
    item.kind = Kind::slash;
    return;
  }
  if (first == '\'' || first == '"') {
    item.kind = Kind::quoted;
    return;
  }
  if (is_logical_letter(first) ||
      (first == '.' && pos_ + 1 < record_.size() && is_logical_letter(record_[pos_ + 1]))) {
    item.kind = Kind::logical;
    item.text = record_.substr(first == '.' ? pos_ + 1 : pos_, 1);
    while (pos_ < record_.size() && !ends_value(record_[pos_])) ++pos_;
    return;
  }
  item.kind = Kind::number;
  const std::size_t start = pos_;
  bool comma_points = false;
  const std::size_t size = record_.size();
  for (;;) {
    while (pos_ < size && !number_stops[static_cast<unsigned char>(record_[pos_])]) ++pos_;
    const bool decimal_comma = pos_ < size && record_[pos_] == ',' && options_.decimal_comma &&
                               pos_ > start && is_digit(record_[pos_ - 1]) && pos_ + 1 < size &&
                               is_digit(record_[pos_ + 1]);
    if (!decimal_comma) break;
    comma_points = true;
    ++pos_;
  }
  item.text = record_.substr(start, pos_ - start);
  if (comma_points) {
    item.storage.assign(item.text);
    std::replace(item.storage.begin(), item.storage.end(), ',', '.');
    item.text = item.storage;
  }
  if (pos_ == start) {
    // A closing parenthesis where a value should start: take it as the
    // token, which the check then refuses.
    item.text = record_.substr(pos_, 1);
    ++pos_;
  }
}

const FreeFormRead::Item& FreeFormRead::next_item() {
  if (repeats_left_ > 0) {
    --repeats_left_;
    return item_;
  }
  if (!advance_to_value()) {
    item_.kind = Kind::null;
    separator_pending_ = false;
    return item_;
  }
  // The usual value, a plain decimal up to a blank or the end of the record,
  // takes the scan's shortcut, value and all.
  PlainDecimal plain;
  if (const std::size_t length = scan_plain_decimal_prefix(record_.substr(pos_), plain)) {
    const std::size_t end = pos_ + length;
    if (end == record_.size() || is_blank(record_[end])) {
      if (const std::optional<double> value = plain_decimal_value(plain)) {
        item_.kind = Kind::number;
        item_.text = record_.substr(pos_, length);
        item_.value = value;
        pos_ = end;
        separator_pending_ = true;
        return item_;
      }
    }
  }
  item_.value.reset();
  scan_value(item_);
  if (item_.kind == Kind::slash || item_.kind == Kind::quoted) return item_;
  separator_pending_ = true;
  if (item_.kind == Kind::number && pos_ < record_.size() && record_[pos_] == '*') {
    // Repeat count: digits only, not zero.
    std::int64_t count = 0;
    for (char c : item_.text) {
      if (!is_digit(c)) source_.fail(syntax_error);
      count = std::min<std::int64_t>(count * 10 + (c - '0'), 1'000'000'000'000);
    }
    if (count == 0) source_.fail(syntax_error);
    ++pos_;
    if (pos_ == record_.size() || is_blank(record_[pos_]) || record_[pos_] == ',') {
      item_.kind = Kind::null;
    } else {
      scan_value(item_);
      if (item_.kind == Kind::quoted) return item_;
      if (item_.kind == Kind::slash) {
        // "r*/": r null values; the slash then ends the statement.
        item_.kind = Kind::null;
        separator_pending_ = false;
      }
    }
    repeats_left_ = count - 1;
    if (repeats_left_ > 0 && item_.text.data() != item_.storage.data()) {
      // The copies may be taken after this record is gone.
      item_.storage.assign(item_.text);
      item_.text = item_.storage;
    }
  }
  return item_;
}

template <typename T>
void FreeFormRead::read_value(T& target) {
  if (!ended_) assign(next_item(), target);
}

// Gives the item's value to the target; a slash ends the statement instead.
template <typename T>
void FreeFormRead::assign(const Item& item, T& target) {
  switch (item.kind) {
    case Kind::slash:
      ended_ = true;
      break;
    case Kind::null:
      break;
    case Kind::quoted:
      source_.fail(conversion_error);
      break;
    case Kind::logical:
      target = (item.text[0] == 'T' || item.text[0] == 't') ? T{-1} : T{0};
      break;
    case Kind::number: {
      Converted<T> value;
      if constexpr (std::is_same_v<T, double>) {
        if (item.value) {
          target = *item.value;
          break;
        }
        value = convert_real_token(item.text);
      } else {
        value = convert_integer_token(item.text);
      }
      if (value.failure) source_.fail(*value.failure);
      target = value.value;
      break;
    }
  }
}

void FreeFormRead::read(std::int32_t& target) { read_value(target); }
void FreeFormRead::read(double& target) { read_value(target); }

std::int64_t FreeFormRead::read_run(double& target, std::int64_t limit) {
  if (ended_ || limit <= 0) return 0;
  const Item& item = next_item();
  const std::int64_t extra = std::min<std::int64_t>(repeats_left_, limit - 1);
  repeats_left_ -= extra;
  assign(item, target);
  return ended_ ? 0 : 1 + extra;
}

std::int64_t FreeFormRead::read_plain_values(double* targets, std::int64_t limit) {
  if (ended_ || !started_ || repeats_left_ > 0) return 0;
  // Up to 15 digits: the digits and the power of ten are exact doubles, and
  // one division gives the nearest double, as next_item's shortcut does.
  // Longer tokens are left to read_run, which gives the same value.
  constexpr std::ptrdiff_t max_digits = 15;
  const char* begin = record_.data();
  const char* end = begin + record_.size();
  const char* p = begin + pos_;
  std::int64_t taken = 0;
  while (taken < limit) {
    while (p < end && is_blank(*p)) ++p;
    if (p == end) {
      // On into the next record, as advance_to_value goes: the statement
      // needs more values. At the end of the file the values taken are
      // given first; the next call then fails.
      pos_ = record_.size();
      if (!source_.next_record(record_)) {
        if (taken > 0) break;
        source_.fail(end_of_file);
      }
      pos_ = 0;
      begin = record_.data();
      end = begin + record_.size();
      p = begin;
      continue;
    }
    // [sign] digits [. digits], with a digit somewhere, then a blank or
    // the record's end.
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    std::uint64_t digits = 0;
    std::ptrdiff_t decimals = 0;
    if (!take_short_decimal(q, end, digits, decimals)) {
      const char* const integer_start = q;
      for (; q < end && static_cast<unsigned>(*q - '0') <= 9; ++q) {
        digits = digits * 10 + static_cast<unsigned>(*q - '0');
      }
      std::ptrdiff_t count = q - integer_start;
      if (q < end && *q == '.') {
        const char* const fraction_start = ++q;
        for (; q < end && static_cast<unsigned>(*q - '0') <= 9; ++q) {
          digits = digits * 10 + static_cast<unsigned>(*q - '0');
        }
        decimals = q - fraction_start;
        count += decimals;
      }
      if (count == 0 || count > max_digits || (q < end && !is_blank(*q))) break;
    }
    const double magnitude =
        static_cast<double>(digits) / decimal_powers[static_cast<std::size_t>(decimals)];
    targets[taken++] = negative ? -magnitude : magnitude;
    p = q;
    pos_ = static_cast<std::size_t>(q - begin);
    separator_pending_ = true;
  }
  return taken;
}

void FreeFormRead::skip() {
  double ignored = 0.0;
  read(ignored);
}

std::string fit_text(std::string_view record, std::size_t width) {
  std::string text(record.substr(0, width));
  text.resize(width, ' ');
  return text;
}

std::string read_text_field(RecordSource& source) {
  std::string_view record;
  if (!source.next_record(record)) source.fail(end_of_file);
  return fit_text(record, text_field_width);
}

}  // namespace textio
