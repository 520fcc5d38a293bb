#include "textio/free_form_reader.h"

#include <gtest/gtest.h>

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
  std::vector<double> values(static_cast<std::size_t>(count), initial);
  for (double& v : values) read.read(v);
  return values;
}

int failure_of(const std::vector<std::string>& records, int count) {
  try {
    read_reals(records, count);
  } catch (const IoFailure& failure) {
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

TEST(TextField, CutOrPadTo72) {
  MemorySource source({std::string(80, 'x'), "abc", ""});
  EXPECT_EQ(textio::read_text_field(source), std::string(72, 'x'));
  EXPECT_EQ(textio::read_text_field(source), "abc" + std::string(69, ' '));
  EXPECT_EQ(textio::read_text_field(source), std::string(72, ' '));
  EXPECT_THROW(textio::read_text_field(source), IoFailure);
}

}  // namespace
