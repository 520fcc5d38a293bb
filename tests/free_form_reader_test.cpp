/*
 * Tests the free-form reader, which takes numbers from a record source. Each FreeFormRead is one
 * statement: it pulls records as it needs values, and the next statement starts on a new record,
 * so the unread rest of its last record is lost. The tests check separators, nulls, repeat counts,
 * slashes, decimal commas and integer targets against expected values and failure condition
 * numbers. read_plain_values is checked against read_run, on a table and on random records, by
 * comparing values, leftover text, ended state and failure. NumberedRecords is checked on line
 * numbers and read_text_field on 72-column fields.
 */
#include "textio/free_form_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "memory_source.h"
#include "textio/record_sources.h"

namespace {

using testing_support::MemorySource;
using textio::FreeFormRead;
using textio::IoFailure;

// Reads `count` reals from the records, starting every target at `initial`.
std::vector<double> read_reals(const std::vector<std::string>& records, int count,
                               double initial = 0.0, textio::FreeFormOptions options = {}) {
  MemorySource source(records);
  FreeFormRead read(source, options);
  // Every target starts at `initial`, so a null, which leaves its target untouched, shows up as
  // that value.
  std::vector<double> values(static_cast<std::size_t>(count), initial);
  for (double& v : values) read.read(v);
  return values;
}

int failure_of(const std::vector<std::string>& records, int count) {
  try {
    read_reals(records, count);
  } catch (const IoFailure& failure) {
    // A clean read of all `count` values returns 0, which no failing row expects.
    return textio::number_of(failure.condition);
  }
  return 0;
}

struct StatementRow {
  std::vector<std::string> records;
  int count;
  std::vector<double> expected;  // targets start at 7
};

TEST(FreeFormRead, SeparatorsNullsRepeatsAndSlash) {
  // Targets start at 7, so a 7 in `expected` marks a null. Only `count` values are read, and
  // whatever follows them is never looked at ("42,7" gives 42 alone). A value starting with T
  // reads as -1 and .false. as 0.
  const StatementRow rows[] = {
      {{"   42   "}, 1, {42}},
      {{"42,7"}, 1, {42}},
      {{"42/"}, 1, {42}},
      {{"12.5 deg"}, 1, {12.5}},
      {{"0,5"}, 1, {0}},
      {{"2*3.5"}, 2, {3.5, 3.5}},
      {{"2*3.5"}, 1, {3.5}},
      {{"1, ,3"}, 3, {1, 7, 3}},
      {{"1,,3"}, 3, {1, 7, 3}},
      {{",5"}, 2, {7, 5}},
      {{"1,", ",3"}, 3, {1, 7, 3}},
      {{"5 / 6"}, 2, {5, 7}},
      {{"2* 4"}, 3, {7, 7, 4}},
      {{"2*/"}, 3, {7, 7, 7}},
      {{"1\t2\t3"}, 3, {1, 2, 3}},
      {{"", "   ", "9 8"}, 1, {9}},
      {{"1 2 3", "4 5 6 7 8 9 10 11"}, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {{"TILT=NONE"}, 1, {-1}},
      {{".false. t"}, 2, {0, -1}},
  };
  for (const StatementRow& row : rows) {
    SCOPED_TRACE(row.records.front());
    EXPECT_EQ(read_reals(row.records, row.count, 7.0), row.expected);
  }
}

TEST(FreeFormRead, StatementLosesTheRestOfItsLastRecord) {
  MemorySource source({"1 2 3", "4"});
  double a = 0;
  FreeFormRead first(source);
  first.read(a);
  // The second statement starts on the next record, so "2 3" is lost and `a` becomes 4.
  FreeFormRead second(source);
  second.read(a);
  EXPECT_EQ(a, 4.0);
}

// The line of each value: blank records passed over, values sharing a
// record, a repeat count's copies on the record of the count, and the rest
// of the record that ending the statement would lose.
TEST(NumberedRecords, TheLineOfEachValue) {
  MemorySource source({"", "1 2", "  ", "3*4 5 6", "7"});
  textio::NumberedRecords numbered(source);
  // No record is taken until the first read, so the line is 0 and the rest of the record is empty.
  EXPECT_EQ(numbered.line(), 0);
  FreeFormRead read(numbered);
  EXPECT_EQ(read.rest_of_record(), "");
  const std::vector<std::int64_t> lines{2, 2, 4, 4, 4, 4};
  for (std::int64_t line : lines) {
    double value = 0.0;
    read.read(value);
    EXPECT_EQ(numbered.line(), line) << value;
  }
  EXPECT_EQ(read.rest_of_record(), " 6");
  EXPECT_EQ(numbered.record(), "3*4 5 6");
  double last = 0.0;
  FreeFormRead(numbered).read(last);
  EXPECT_EQ(last, 7.0);
  EXPECT_EQ(numbered.line(), 5);
  EXPECT_FALSE(numbered.at_end());
  std::string_view record;
  EXPECT_FALSE(numbered.next_record(record));
  EXPECT_TRUE(numbered.at_end());
  EXPECT_EQ(numbered.line(), 5);
}

TEST(FreeFormRead, Failures) {
  // Running out of records gives 24; text that is not a value, including a repeat count of zero or
  // one that is not an integer, gives 59; a quoted string or a number out of range gives 64.
  EXPECT_EQ(failure_of({}, 1), 24);
  EXPECT_EQ(failure_of({"1 2"}, 3), 24);
  EXPECT_EQ(failure_of({"", ""}, 1), 24);
  EXPECT_EQ(failure_of({"abc"}, 1), 59);
  EXPECT_EQ(failure_of({"NONE"}, 1), 59);
  EXPECT_EQ(failure_of({"0*5"}, 1), 59);
  EXPECT_EQ(failure_of({"1.5*2"}, 1), 59);
  EXPECT_EQ(failure_of({")"}, 1), 59);
  EXPECT_EQ(failure_of({"'text'"}, 1), 64);
  EXPECT_EQ(failure_of({"1e400"}, 1), 64);
}

TEST(FreeFormRead, IntegerTargets) {
  MemorySource source({"24.0 1 word -0 99999999999"});
  FreeFormRead read(source);
  std::int32_t a = 0, b = 0;
  read.read(a);
  read.read(b);
  EXPECT_EQ(a, 24);
  EXPECT_EQ(b, 1);
  // A fresh source is needed because the first still holds "word", which would fail before the
  // overflow is reached; 99999999999 does not fit in an int32, which gives 64.
  MemorySource overflow({"99999999999"});
  FreeFormRead second(overflow);
  try {
    second.read(a);
    FAIL();
  } catch (const IoFailure& failure) {
    EXPECT_EQ(textio::number_of(failure.condition), 64);
  }
}

TEST(FreeFormRead, DecimalCommaBetweenDigits) {
  // With the option set, a comma between two digits is a decimal point; anywhere else it still
  // separates. Without the option, "7,5" reads as 7.
  textio::FreeFormOptions commas{true};
  EXPECT_EQ(read_reals({"7,5"}, 1, 0, commas), std::vector<double>{7.5});
  EXPECT_EQ(read_reals({"123,45"}, 1, 0, commas), std::vector<double>{123.45});
  EXPECT_EQ(read_reals({"-0,25 x"}, 1, 0, commas), std::vector<double>{-0.25});
  // Not between two digits: still a separator.
  EXPECT_EQ(read_reals({"7, 5"}, 2, 0, commas), (std::vector<double>{7, 5}));
  EXPECT_EQ(read_reals({"7,,5"}, 3, 1, commas), (std::vector<double>{7, 1, 5}));
  EXPECT_EQ(read_reals({"7,5"}, 1), std::vector<double>{7.0});
}

TEST(FreeFormRead, RunsTakeARepeatWhole) {
  MemorySource source({"1 2000000000*5 3*", "/ 9"});
  FreeFormRead read(source);
  double value = 0.0;
  EXPECT_EQ(read.read_run(value, 10), 1);
  EXPECT_EQ(value, 1.0);
  // read_run returns how many copies it took, never more than asked. A repeat is handed out across
  // calls: 2000000000*5 gives 1500000000, then the remaining 500000000 even though 3000000000 were
  // asked. The null repeat "3*" leaves the value unchanged.
  EXPECT_EQ(read.read_run(value, 1500000000), 1500000000);
  EXPECT_EQ(value, 5.0);
  EXPECT_EQ(read.read_run(value, 3000000000), 500000000);
  value = -1.0;
  EXPECT_EQ(read.read_run(value, 2), 2);  // two of the three nulls
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(read.read_run(value, 5), 1);
  EXPECT_EQ(read.read_run(value, 5), 0);  // the slash
  EXPECT_TRUE(read.ended());
}

// What a statement gives for `count` values, taken by read_run alone or by
// read_plain_values (three at most at a time) with read_run for the rest.
struct Taken {
  std::vector<double> values;
  std::string rest;
  bool ended = false;
  int failure = 0;
  bool operator==(const Taken&) const = default;
};

// With plain_runs, up to three plain values are tried first, and read_run is called only when that
// gives none. The loop ends when read_run gives 0 (a slash or the end of the records) or when a
// failure is caught, whose number is kept.
Taken take(const std::vector<std::string>& records, std::int64_t count, bool plain_runs) {
  MemorySource source(records);
  FreeFormRead read(source);
  Taken taken;
  const auto left = [&] { return count - static_cast<std::int64_t>(taken.values.size()); };
  try {
    while (left() > 0) {
      if (plain_runs) {
        std::array<double, 3> plain{};
        const std::int64_t n =
            read.read_plain_values(plain.data(), std::min<std::int64_t>(3, left()));
        taken.values.insert(taken.values.end(), plain.begin(), plain.begin() + n);
        if (n > 0) continue;
      }
      // A null leaves -7 in place, so both ways record the same value for it.
      double value = -7.0;
      const std::int64_t run = read.read_run(value, left());
      if (run == 0) break;
      taken.values.insert(taken.values.end(), static_cast<std::size_t>(run), value);
    }
  } catch (const IoFailure& failure) {
    taken.failure = textio::number_of(failure.condition);
  }
  taken.rest = std::string(read.rest_of_record());
  taken.ended = read.ended();
  return taken;
}

// Runs of plain decimals in one loop give what read_run gives value by
// value: the values, where the statement stands, and the failures, whatever
// stands between or after them.
TEST(FreeFormRead, PlainValuesAsReadRunGivesThem) {
  struct Row {
    std::vector<std::string> records;
    std::int64_t count;
  };
  const Row rows[] = {
      {{"1 2.5 -3", "4.25\t5 6"}, 6},
      {{"1 2 3 4 5 6 7"}, 4},
      {{"1 2, 3 ,4 ,, 5", "6"}, 7},
      {{"1 2 3*7 8 2* 9"}, 9},
      {{"1 2 / 3"}, 4},
      {{"1 2 1e3 .5 +4 T 0.1d2 -0"}, 8},
      {{"   ", "1  ", "", " 2 3"}, 3},
      {{"1 2x 3"}, 3},
      {{"1 'a' 3"}, 3},
      {{"12345678901234567890 1 0.000000000000000000000001 2"}, 4},
      {{"123456789012345 1234567890123456 0.12345678901234 -.123456789012345678 +7."}, 5},
      {{"1 2"}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.records.front());
    const Taken by_runs = take(row.records, row.count, false);
    const Taken by_plain_runs = take(row.records, row.count, true);
    EXPECT_EQ(by_plain_runs.values, by_runs.values);
    EXPECT_EQ(by_plain_runs.rest, by_runs.rest);
    EXPECT_EQ(by_plain_runs.ended, by_runs.ended);
    EXPECT_EQ(by_plain_runs.failure, by_runs.failure);
  }
  // The table reaches the loop: plain runs are taken, and stop where a
  // value is not one.
  MemorySource source({"1 2 3*7 4"});
  FreeFormRead read(source);
  std::array<double, 8> plain{};
  // Before any record has been read there is nothing to take, so a read_run has to start the
  // statement.
  EXPECT_EQ(read.read_plain_values(plain.data(), 8), 0);  // before the first record
  double value = 0.0;
  EXPECT_EQ(read.read_run(value, 8), 1);
  // It takes 2 and stops at "3*7", which read_run then gives as a run of 3.
  EXPECT_EQ(read.read_plain_values(plain.data(), 8), 1);
  EXPECT_EQ(plain[0], 2.0);
  EXPECT_EQ(read.read_run(value, 8), 3);
  EXPECT_EQ(read.read_plain_values(plain.data(), 8), 1);
  EXPECT_EQ(plain[0], 4.0);
}

// The same over records of random tokens: plain decimals of every length,
// with and without sign, full stop and digits on either side, long runs of
// digits, blanks and tabs between them, and now and then anything else a
// statement may hold.
TEST(FreeFormRead, PlainValuesAsReadRunGivesThemOnRandomRecords) {
  // A fixed seed makes every run draw the same records. Both loop bounds below are drawn again on
  // each pass.
  std::mt19937 random(4321);
  const auto digits = [&](int most) {
    std::string text;
    const int n = static_cast<int>(random() % static_cast<unsigned>(most + 1));
    for (int k = 0; k < n; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  const char* const others[] = {",", "/", "2*", "3*1.5", "T", "'x'", "1e3", "x", "..", "-", "+."};
  for (int statement = 0; statement < 3000; ++statement) {
    std::vector<std::string> records;
    for (int r = 0; r < 1 + static_cast<int>(random() % 3); ++r) {
      std::string record;
      for (int t = 0; t < static_cast<int>(random() % 12); ++t) {
        record += random() % 4 == 0 ? "\t" : std::string(1 + random() % 3, ' ');
        // About one token in 25 comes from `others`; digit strings reach 18 characters one time in
        // five and otherwise at most 8.
        if (random() % 25 == 0) {
          record += others[random() % std::size(others)];
          continue;
        }
        const auto sign = random() % 6;
        if (sign == 0) record += '-';
        if (sign == 1) record += '+';
        record += digits(random() % 5 == 0 ? 18 : 8);
        if (random() % 3 != 0) {
          record += '.';
          record += digits(random() % 5 == 0 ? 18 : 8);
        }
      }
      if (random() % 2 == 0) record += std::string(random() % 20, ' ');
      records.push_back(record);
    }
    const std::int64_t count = 1 + static_cast<std::int64_t>(random() % 40);
    SCOPED_TRACE(records.front());
    const Taken by_runs = take(records, count, false);
    const Taken by_plain_runs = take(records, count, true);
    // ASSERT stops at the first statement that differs, so its trace names it.
    ASSERT_EQ(by_plain_runs.values, by_runs.values);
    ASSERT_EQ(by_plain_runs.rest, by_runs.rest);
    ASSERT_EQ(by_plain_runs.ended, by_runs.ended);
    ASSERT_EQ(by_plain_runs.failure, by_runs.failure);
  }
}

TEST(TextField, CutOrPadTo72) {
  MemorySource source({std::string(80, 'x'), "abc", ""});
  // Each call takes one record, cut to 72 characters or padded with blanks to 72; an empty record
  // gives 72 blanks, and a call after the last record throws.
  EXPECT_EQ(textio::read_text_field(source), std::string(72, 'x'));
  EXPECT_EQ(textio::read_text_field(source), "abc" + std::string(69, ' '));
  EXPECT_EQ(textio::read_text_field(source), std::string(72, ' '));
  EXPECT_THROW(textio::read_text_field(source), IoFailure);
}

}  // namespace
