#include "ies/conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "eulumdat/layout.h"
#include "ies/reader.h"
#include "photometry/integration.h"
#include "photometry/loaders.h"
#include "textio/field_format.h"
#include "textio/field_writers.h"
#include "textio/parallel.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace ies {
namespace {

constexpr int count_width = 4;
constexpr int real_width = 7;
constexpr int flux_width = 9;
constexpr int decimals = 2;

// A line the IES file has no value for: "   0", an integer field of width 4
// in a text line.
const std::string zero_text = textio::format_integer_field(0, count_width);

void write_real(textio::RecordSink& output, double value) {
  textio::write_fixed_point(output, value, real_width, decimals);
}

// What a real field of the converted file holds once written.
double as_written(double value) { return textio::fixed_point_value(value, decimals); }

// Line 26a: the number of lamps, a whole number of any size, right-justified
// in 4 characters as an integer field, in a text line.
std::string lamps_text(double lamps) {
  std::array<char, textio::fixed_field_capacity> digits;
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), lamps,
                                  std::chars_format::fixed, 0)
                        .ptr;
  std::string text(digits.data(), end);
  const auto width = static_cast<std::size_t>(count_width);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The numbers of the converted file as written, but for its intensities:
// its angles as rounded in their fields, its lamps and lamp flux as lines 26a
// and 26c hold them, and line 7's gamma spacing of 0.
photometry::EulumdatNumbers written_numbers(const IesPhotometry& p,
                                            const photometry::IesSymmetry& symmetry, double lamps,
                                            double lamp_flux) {
  photometry::EulumdatNumbers numbers;
  numbers.symmetry_indicator = symmetry.indicator;
  for (std::int64_t k = 1; k <= symmetry.c_plane_count; ++k) {
    numbers.c_angles.push_back(as_written(photometry::c_plane_angle(p, symmetry, k)));
  }
  for (std::int64_t i = 1; i <= p.vertical_angle_count; ++i) {
    numbers.gamma.push_back(as_written(p.vertical_angle(i)));
  }
  numbers.number_of_lamps = lamps;
  numbers.lamp_flux = as_written(lamp_flux);
  numbers.gamma_spacing = 0.0;
  return numbers;
}

// Stored plane j (1-based) of the converted file: its row of intensities.
void written_plane(const IesPhotometry& p, const photometry::IesSymmetry& symmetry,
                   const ValueList& intensities, std::int64_t j, std::vector<double>& plane) {
  const std::int64_t row = photometry::plane_row(p, symmetry, j);
  const auto nv = static_cast<std::size_t>(std::max(p.vertical_angle_count, 0));
  plane.reserve(nv + 2);
  plane.resize(nv);
  intensities.copy((row - 1) * p.vertical_angle_count, static_cast<std::int64_t>(nv), plane.data());
}

// Head line `line` (8 to 25): three keyword lines, the name of the original
// file, the downward flux fraction and light output ratio of the file as
// written, the conversion factor as the 4-byte real 1.0, and zero texts for
// what IES has no value for.
void write_head_line(textio::RecordSink& out, eulumdat::HeadLine line, const IesPhotometry& p,
                     const ConvertedHeader& header, std::string_view original_name) {
  using eulumdat::HeadLine;
  switch (line) {
    case HeadLine::measurement_report:
      textio::write_text_field(out, p.test_text);
      break;
    case HeadLine::luminaire_name:
      textio::write_text_field(out, p.luminaire_text);
      break;
    case HeadLine::luminaire_number:
      textio::write_text_field(out, p.catalogue_text);
      break;
    case HeadLine::file_name:
      textio::write_free_form(out, {textio::TextItem{"[ORIGINAL FILE]"},
                                    textio::TextItem{recorded_name(original_name)}});
      break;
    case HeadLine::downward_flux_fraction:
      write_real(out, header.downward_flux_fraction);
      break;
    case HeadLine::light_output_ratio:
      write_real(out, header.light_output_ratio);
      break;
    case HeadLine::conversion_factor:
      write_real(out, static_cast<double>(1.0f));
      break;
    default:
      textio::write_text_field(out, zero_text);
      break;
  }
}

// Line `line` of the one lamp set: the number of lamps, the lamp text, the
// flux and the power; zero texts for the colour lines.
void write_lamp_set_line(textio::RecordSink& out, eulumdat::LampSetLine line,
                         const IesPhotometry& p, const ConvertedHeader& header) {
  using eulumdat::LampSetLine;
  switch (line) {
    case LampSetLine::number_of_lamps:
      textio::write_text_field(out, lamps_text(header.lamps));
      break;
    case LampSetLine::lamp_type:
      textio::write_text_field(out, p.lamp_text);
      break;
    case LampSetLine::total_flux:
      textio::write_fixed_point(out, header.lamp_flux, flux_width, decimals);
      break;
    case LampSetLine::power:
      write_real(out, p.input_watts);
      break;
    default:
      textio::write_text_field(out, zero_text);
      break;
  }
}

// The fields of a run of planes' intensities, edited into one text: fields
// of width 7 back to back, and where one is wider (the width is a minimum),
// where it stands and how long it is.
struct EditedFields {
  std::vector<char> text;
  std::size_t used = 0;
  std::vector<std::pair<std::size_t, std::size_t>> wide;  // start, length
};

// Edits the intensities of stored planes first to last - 1 (0-based).
void edit_planes(const Conversion& c, std::int64_t first, std::int64_t last, EditedFields& fields) {
  const auto nv = static_cast<std::size_t>(std::max(c.read.vertical_angle_count, 0));
  const auto width = static_cast<std::size_t>(real_width);
  fields.used = 0;
  fields.wide.clear();
  // Room for every field, the last one edited as wide as it needs.
  fields.text.resize(static_cast<std::size_t>(last - first) * nv * width +
                     textio::fixed_field_capacity);
  std::vector<double> plane;
  for (std::int64_t j = first; j < last; ++j) {
    written_plane(c.read, c.symmetry, c.intensities, j + 1, plane);
    for (std::span<const double> rest(plane); !rest.empty();) {
      const std::size_t edited = textio::format_fixed_point_fields(
          rest, real_width, decimals, fields.text.data() + fields.used);
      fields.used += edited * width;
      rest = rest.subspan(edited);
      if (rest.empty()) break;
      // A field of another length: room for the rest again after it.
      char* const field = fields.text.data() + fields.used;
      const std::size_t length = textio::format_fixed_point(rest.front(), real_width, decimals, field);
      fields.text.resize(fields.text.size() + length);
      fields.wide.emplace_back(fields.used, length);
      fields.used += length;
      rest = rest.subspan(1);
    }
  }
}

// Writes the fields as records, those of width 7 together.
void write_fields(textio::RecordSink& out, const EditedFields& fields) {
  const auto width = static_cast<std::size_t>(real_width);
  const std::string_view text(fields.text.data(), fields.used);
  std::size_t done = 0;
  for (const auto& [start, length] : fields.wide) {
    out.write_records_of_length(text.substr(done, start - done), width);
    out.write_record(text.substr(start, length));
    done = start + length;
  }
  out.write_records_of_length(text.substr(done), width);
}

// The stored planes' intensities, edited in runs of planes, the planes of a
// run in parts at once, and written run after run: the calling thread writes
// one run while the parts of the next are edited.
void write_intensities(textio::RecordSink& out, const Conversion& c, std::int64_t planes) {
  constexpr std::int64_t values_per_part = std::int64_t{1} << 15;
  const std::int64_t nv = std::max<std::int64_t>(c.read.vertical_angle_count, 1);
  const std::int64_t planes_per_part = std::max<std::int64_t>(values_per_part / nv, 1);
  // How many parts' worth of planes there are.
  const std::int64_t loads = (planes + planes_per_part - 1) / planes_per_part;
  const std::size_t parts =
      loads > 1 ? std::min(textio::parallel_parts(), static_cast<std::size_t>(loads)) : 1;
  const std::int64_t run = planes_per_part * static_cast<std::int64_t>(parts);
  // The run being written and the run being edited.
  std::array<std::vector<EditedFields>, 2> runs{std::vector<EditedFields>(parts),
                                                std::vector<EditedFields>(parts)};
  const auto write_run = [&](std::int64_t r) {
    for (const EditedFields& fields : runs[static_cast<std::size_t>(r) % 2]) {
      write_fields(out, fields);
    }
  };
  for (std::int64_t r = 0;; ++r) {
    const std::int64_t first = r * run;
    if (first >= planes && r > 0) {
      write_run(r - 1);
      break;
    }
    std::vector<EditedFields>& edited = runs[static_cast<std::size_t>(r) % 2];
    // The calling thread, which writes too, edits a share half as large as
    // each helper's.
    const auto shares_before = [&](std::size_t part) {
      return static_cast<std::int64_t>(part == 0 ? 0 : 2 * part - 1);
    };
    const std::int64_t shares = shares_before(parts);
    textio::run_parts(parts, [&](std::size_t part) {
      if (part == 0 && r > 0) write_run(r - 1);
      const std::int64_t from = std::min(first + run * shares_before(part) / shares, planes);
      const std::int64_t to = std::min(first + run * shares_before(part + 1) / shares, planes);
      edit_planes(c, from, to, edited[part]);
    });
  }
}

// Lines 22 and 23 of the header, from the written file's distribution: its
// rows made one at a time from the intensities, so that a large grid is not
// held twice.
void written_figures(const IesPhotometry& p, const photometry::IesSymmetry& symmetry,
                     const ValueList& intensities, ConvertedHeader& header) {
  const photometry::LightDistribution written = photometry::eulumdat_frame(
      written_numbers(p, symmetry, header.lamps, header.lamp_flux),
      static_cast<std::size_t>(std::max<std::int64_t>(symmetry.planes_written, 0)));
  const double factor = photometry::eulumdat_factor(written);
  const std::optional<photometry::LuminaireFlux> flux =
      photometry::flux_of_rows(written, [&](std::size_t row, std::vector<double>& out) {
        written_plane(p, symmetry, intensities, static_cast<std::int64_t>(row) + 1, out);
        photometry::eulumdat_row(written, factor, out);
      });
  const double total = flux ? flux->total() : 0.0;
  if (!std::isfinite(total)) {
    header.downward_flux_fraction = std::numeric_limits<double>::quiet_NaN();
    header.light_output_ratio = std::numeric_limits<double>::quiet_NaN();
  } else if (total != 0.0) {
    // As the report of the written file computes them.
    const double basis = written.lamps.lamp_flux_lm.value_or(1000.0);
    header.downward_flux_fraction = flux->downward / total * 100.0;
    header.light_output_ratio = total / basis * 100.0;
  }
}

}  // namespace

std::string recorded_name(std::string_view original_name) {
  std::string name(original_name);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return name;
}

double converted_lamp_flux(const IesPhotometry& p, double lamps) {
  if (p.lumens_per_lamp > 0.0) return lamps * p.lumens_per_lamp;
  // The distribution's rows made one at a time: a large grid is not held twice.
  const photometry::LightDistribution frame = photometry::ies_frame(p);
  const std::optional<photometry::LuminaireFlux> flux = photometry::flux_of_rows(
      frame,
      [&](std::size_t row, std::vector<double>& out) { photometry::ies_row(p, frame, row, out); });
  const double rounded = flux ? as_written(flux->total()) : 0.0;
  return rounded > 0.0 ? rounded : 1000.0;
}

double converted_intensity(double ballast_factor, double candela_multiplier, double flux,
                           double candela) {
  const double a = ballast_factor * candela;
  const double b = candela_multiplier * a;
  const double d = b * 1000.0;
  return d / flux;
}

ValueList written_intensities(ValueList candela, const IesPhotometry& p, double lamp_flux) {
  candela.transform_runs([&](std::span<double> values) {
    // A few thousand values at a time, converted and then rounded while
    // they are in the cache.
    constexpr std::size_t chunk = 4096;
    for (std::size_t first = 0; first < values.size(); first += chunk) {
      const std::span<double> some = values.subspan(first, std::min(chunk, values.size() - first));
      for (double& value : some) {
        value = converted_intensity(p.ballast_factor, p.candela_multiplier, lamp_flux, value);
      }
      textio::fixed_point_values(some, decimals);
    }
  });
  return candela;
}

void write_converted_eulumdat(textio::RecordSink& out, const Conversion& c,
                              std::string_view original_name) {
  using eulumdat::Item;
  const IesPhotometry& p = c.read;
  const photometry::IesSymmetry& symmetry = c.symmetry;
  const ConvertedHeader& header = c.header;
  using textio::TextItem;
  const eulumdat::LayoutCounts counts{1, symmetry.c_plane_count, p.vertical_angle_count,
                                      symmetry.planes_written};
  for (const eulumdat::Section& section : eulumdat::file_layout) {
    const std::int64_t lines = eulumdat::line_count(section, counts);
    switch (section.item) {
      case Item::identification:
        textio::write_free_form(out,
                                {TextItem{"Made with Noctarix Tools IES->Eulumdat converter"}});
        break;
      case Item::type_indicator:
        textio::write_integer_field(out, 3, count_width);
        break;
      case Item::symmetry_indicator:
        textio::write_integer_field(out, symmetry.indicator, count_width);
        break;
      case Item::c_plane_count:
        textio::write_integer_field(out, symmetry.c_plane_count, count_width);
        break;
      case Item::c_plane_spacing:
      case Item::gamma_spacing:
        textio::write_free_form(out, {TextItem{" 0"}});
        break;
      case Item::gamma_count:
        textio::write_integer_field(out, p.vertical_angle_count, count_width);
        break;
      case Item::head_texts:
        for (std::int64_t k = 0; k < lines; ++k) {
          write_head_line(out, eulumdat::head_line_at(k), p, header, original_name);
        }
        break;
      case Item::lamp_set_count:
        textio::write_integer_field(out, counts.lamp_sets, count_width);
        break;
      case Item::lamp_sets:
        for (std::int64_t k = 0; k < lines; ++k) {
          write_lamp_set_line(out, eulumdat::lamp_set_line_at(k), p, header);
        }
        break;
      case Item::direct_ratios:
        out.write_record_copies(textio::fit_text(zero_text, textio::text_field_width), lines);
        break;
      case Item::c_angles:
        for (std::int64_t k = 1; k <= lines; ++k)
          write_real(out, photometry::c_plane_angle(p, symmetry, k));
        break;
      case Item::gamma_angles:
        for (std::int64_t i = 1; i <= lines; ++i) write_real(out, p.vertical_angle(i));
        break;
      case Item::intensities:
        write_intensities(out, c, counts.stored_planes);
        break;
    }
  }
}

Conversion prepare_conversion(IesPhotometry read) {
  check_ies_photometry(read);
  const photometry::IesSymmetry symmetry = photometry::choose_symmetry(read);
  if (eulumdat::file_line_count({1, symmetry.c_plane_count, read.vertical_angle_count,
                                 symmetry.planes_written}) > eulumdat::max_output_lines) {
    textio::refuse_run(eulumdat::oversized_output_message);
  }
  Conversion c{std::move(read), symmetry, {}, {}};
  c.header.lamps = photometry::lamps_counted(c.read.number_of_lamps);
  c.header.lamp_flux = converted_lamp_flux(c.read, c.header.lamps);
  // Each value converted and rounded once, for the header's figures and
  // for the writing.
  c.intensities = written_intensities(std::move(c.read.candela_values), c.read, c.header.lamp_flux);
  written_figures(c.read, c.symmetry, c.intensities, c.header);
  return c;
}

void convert_records(textio::RecordSource& input, textio::RecordSink& output,
                     std::string_view original_name) {
  write_converted_eulumdat(output, prepare_conversion(read_ies_photometry(input)), original_name);
}

void convert_ies_to_eulumdat(std::string_view output_name, std::string_view input_name,
                             std::string_view original_name) {
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, input_name);
  const textio::platform::FileIdentity input_file = input.identity();
  IesPhotometry read = read_ies_photometry(input);
  textio::close_text_unit(textio::input_unit);
  const Conversion c = prepare_conversion(std::move(read));

  textio::TextUnit& output = textio::open_text_unit(textio::output_unit, output_name);
  textio::refuse_if_same_file(input_file, output.identity());
  write_converted_eulumdat(output, c, original_name);
  textio::close_text_unit(textio::output_unit);
}

}  // namespace ies
