#include "ies/reader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "textio/characters.h"
#include "textio/console.h"
#include "textio/io_failure.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace ies {
namespace {

struct Keyword {
  std::string_view text;
  std::string IesPhotometry::*field;
};

// Matched on the whole keyword with its closing bracket, so that [TESTLAB],
// [LAMPCAT] or [LAMPPOSITION] do not overwrite [TEST] and [LAMP].
constexpr std::array<Keyword, 5> keywords{{
    {"[TEST]", &IesPhotometry::test_text},
    {"[LUMINAIRE]", &IesPhotometry::luminaire_text},
    {"[LUMCAT]", &IesPhotometry::catalogue_text},
    {"[MANUFAC]", &IesPhotometry::manufacturer_text},
    {"[LAMP]", &IesPhotometry::lamp_text},
}};

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Reads `count` values as one statement into the list; a repeat count is
// kept as one entry, so the list grows only with what the file holds.
void read_list(textio::RecordSource& source, std::int64_t count, ValueList& list) {
  if (count <= 0) return;
  textio::FreeFormRead read(source);
  const auto read_values = [&] {
    std::array<double, 256> plain;
    while (list.size() < count) {
      // The usual run of plain decimals in one loop; anything else value by
      // value.
      const std::int64_t taken = read.read_plain_values(
          plain.data(), std::min<std::int64_t>(count - list.size(), std::ssize(plain)));
      list.append_values(plain.data(), taken);
      if (taken > 0) continue;
      double value = 0.0;
      const std::int64_t run = read.read_run(value, count - list.size());
      if (run == 0) break;
      list.append(value, run);
    }
  };
  // A large grid's memory is made ready on another core as it is read.
  constexpr std::int64_t large_list = std::int64_t{1} << 20;
  if (count >= large_list) {
    list.fill_ahead(read_values);
  } else {
    read_values();
  }
}

void skip_values(textio::RecordSource& source, std::int64_t count) {
  if (count <= 0) return;
  textio::FreeFormRead read(source);
  double ignored = 0.0;
  for (std::int64_t left = count; left > 0;) {
    const std::int64_t run = read.read_run(ignored, left);
    if (run == 0) break;
    left -= run;
  }
}

void skip_tilt_block(textio::RecordSource& source) {
  skip_values(source, 1);  // lamp-to-luminaire geometry
  std::int32_t count = 0;
  textio::FreeFormRead(source).read(count);
  skip_values(source, count);  // angles
  skip_values(source, count);  // multiplying factors
}

}  // namespace

bool is_tilt_line(std::string_view record) {
  const std::size_t first = record.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  return equals_ignoring_case(record.substr(first, 5), "TILT=");
}

bool tilt_is_included(std::string_view tilt_record) {
  const std::size_t equals = tilt_record.find('=');
  return equals_ignoring_case(textio::trim_blanks_and_tabs(tilt_record.substr(equals + 1)),
                              "INCLUDE");
}

IesPhotometry read_ies_photometry(textio::RecordSource& source, CountsCheck check_counts) {
  IesPhotometry p;
  textio::read_text_field(source);  // format identifier

  std::string_view record;
  for (;;) {
    if (!source.next_record(record)) source.fail(textio::IoCondition::end_of_file);
    const std::string text = textio::fit_text(record, textio::text_field_width);
    textio::write_console_info({textio::TextItem{text}});
    for (const Keyword& keyword : keywords) {
      if (text.compare(0, keyword.text.size(), keyword.text) == 0) p.*keyword.field = text;
    }
    if (is_tilt_line(record)) break;
  }
  if (tilt_is_included(record)) skip_tilt_block(source);

  textio::FreeFormRead numeric(source);
  numeric.read(p.number_of_lamps);
  numeric.read(p.lumens_per_lamp);
  numeric.read(p.candela_multiplier);
  numeric.read(p.vertical_angle_count);
  numeric.read(p.horizontal_angle_count);
  numeric.read(p.photometric_type);
  for (int k = 0; k < 4; ++k) numeric.skip();  // units type, width, length, height
  if (p.vertical_angle_count < 1 || p.horizontal_angle_count < 1) {
    textio::refuse_run("no angles in IES file: file conversion not possible");
  }
  if (check_counts != nullptr) check_counts(p);

  textio::FreeFormRead ballast(source);
  ballast.read(p.ballast_factor);
  ballast.skip();  // ballast-lamp photometric factor
  ballast.read(p.input_watts);

  read_list(source, p.vertical_angle_count, p.vertical_angles);
  read_list(source, p.horizontal_angle_count, p.horizontal_angles);

  textio::write_console_info({textio::TextItem{"candela multyplier"}, p.candela_multiplier});
  textio::write_console_info({textio::TextItem{"ballast factor"}, p.ballast_factor});

  // The candela values are one stream, row after row: rows that share a
  // record are read whole.
  read_list(source, std::int64_t{p.horizontal_angle_count} * p.vertical_angle_count,
            p.candela_values);
  return p;
}

void check_ies_photometry(const IesPhotometry& photometry) {
  if (photometry.photometric_type != 1) textio::refuse_run(not_type_c_message);
  if (photometry.vertical_angle(1) != 0.0) {
    textio::refuse_run("gamma does not start from zero: file conversion not possible");
  }
}

}  // namespace ies
