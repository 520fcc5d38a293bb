/*
 * Turns a EULUMDAT or IES file into a LightDistribution. read_distribution reads records to tell
 * the kind, rewinds, and hands the same source to that format's loader. Each loader reads through
 * its format reader with a check that refuses oversized grids, and for IES other photometric
 * types, as soon as the counts are known. A frame holding all but the rows is built and completed
 * first. Each row is then scaled to cd and completed by eulumdat_row or ies_row, so the frame's
 * completion applies to every row.
 */
#include "photometry/loaders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "eulumdat/layout.h"
#include "eulumdat/reader.h"
#include "ies/reader.h"
#include "textio/characters.h"
#include "textio/number_token.h"
#include "textio/record_sources.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace photometry {
namespace {

// A text without its trailing blanks.
std::string trimmed(std::string_view text) { return std::string(textio::trim(text)); }

// An IES keyword line's value: the text after the keyword, trimmed.
std::string keyword_value(std::string_view line) {
  // Only the first ']' counts; without one the value is empty.
  const std::size_t bracket = line.find(']');
  return trimmed(bracket == std::string_view::npos ? std::string_view() : line.substr(bracket + 1));
}

void check_grid_size(std::int64_t planes, std::int64_t gammas) {
  // Divides instead of multiplying, so huge counts cannot overflow. With 1801 gamma angles, 11104
  // planes pass and 11105 are refused. Counts of 0 or less pass.
  if (planes > 0 && gammas > 0 && planes > max_grid_values / gammas) {
    textio::refuse_run(oversized_grid_message);
  }
}

// The grid a EULUMDAT head declares, before its values are read.
void check_eulumdat_counts(const eulumdat::EulumdatRecord& record) {
  // An indicator stored_plane_count cannot count gives 0 planes here, which passes.
  check_grid_size(
      eulumdat::stored_plane_count(record.symmetry_indicator, record.c_plane_count).value_or(0),
      record.gamma_count);
}

// The grid and the photometric type an IES numeric line declares, before the
// angles and values are read.
void check_ies_counts(const ies::IesPhotometry& p) {
  check_grid_size(p.horizontal_angle_count, p.vertical_angle_count);
  // Only photometric type 1 is accepted.
  if (p.photometric_type != 1) textio::refuse_run(ies::not_type_c_message);
}

}  // namespace

std::optional<double> number_in_text(std::string_view text) {
  textio::OneRecord source(text);
  // The value starts as NaN; if it is still NaN after the read, or the read throws, the text
  // counts as holding no number.
  double value = std::numeric_limits<double>::quiet_NaN();
  try {
    textio::FreeFormRead(source, eulumdat::number_line_options).read(value);
  } catch (const textio::IoFailure&) {
    return std::nullopt;
  }
  if (std::isnan(value)) return std::nullopt;
  return value;
}

bool is_numeric_line(std::string_view record) {
  bool any = false;
  std::size_t pos = 0;
  while (pos < record.size()) {
    // Items end at a blank, tab or comma or at the record's end; empty items between adjacent
    // separators are skipped.
    const std::size_t end = std::min(record.find_first_of(" \t,", pos), record.size());
    if (end > pos) {
      // One item that is not a number token, like "x" in "1 x HIT 60W", makes the line not
      // numeric.
      if (textio::scan_number_token(record.substr(pos, end - pos)).failure) return false;
      any = true;
    }
    pos = end + 1;
  }
  // A blank or separator-only record is not numeric.
  return any;
}

std::optional<FileKind> kind_of_file(textio::RecordSource& source) {
  std::string_view record;
  // The first record is skipped unseen; an empty source has no kind.
  if (!source.next_record(record)) return std::nullopt;
  while (source.next_record(record)) {
    // The first later record that is a TILT line or a numeric line decides.
    if (ies::is_tilt_line(record)) return FileKind::ies;
    if (is_numeric_line(record)) return FileKind::eulumdat;
  }
  return std::nullopt;
}

LightDistribution eulumdat_frame(const EulumdatNumbers& numbers, std::size_t plane_count) {
  LightDistribution d;
  d.kind = FileKind::eulumdat;
  d.symmetry_indicator = numbers.symmetry_indicator;
  d.symmetry = plane_symmetry_of(numbers.symmetry_indicator);
  const auto mc = static_cast<std::int64_t>(numbers.c_angles.size());
  for (std::size_t k = 0; k < plane_count; ++k) {
    const std::optional<std::int64_t> index =
        stored_plane_angle_index(numbers.symmetry_indicator, mc, static_cast<std::int64_t>(k));
    // Each stored plane takes the C-angle its indicator assigns; with no C-angles it sits at 0.
    // Its row is its position k.
    d.stored.push_back({index ? numbers.c_angles[static_cast<std::size_t>(*index)] : 0.0, k});
  }
  // A lamp flux of 0, negative or NaN is dropped, leaving the intensities per 1000 lm.
  if (numbers.lamp_flux && *numbers.lamp_flux > 0.0) d.lamps.lamp_flux_lm = numbers.lamp_flux;
  d.lamps.number_of_lamps = numbers.number_of_lamps;
  d.basis = IntensityBasis::relative;
  d.per_1000_lm = !d.lamps.lamp_flux_lm;
  // Example: a flux of 2000 lm scales rows by 2, so 1 cd of a row is 0.5 cd/klm; without a flux
  // the factor is 1.
  d.cd_per_klm_factor = 1.0 / eulumdat_factor(d);
  d.c_angles = numbers.c_angles;
  d.gamma = numbers.gamma;
  // Rows are still empty, so only the angles are completed here; each row is completed in
  // eulumdat_row.
  complete_distribution(d, completion_step(numbers.gamma_spacing));
  return d;
}

double eulumdat_factor(const LightDistribution& frame) {
  return frame.lamps.lamp_flux_lm ? *frame.lamps.lamp_flux_lm / 1000.0 : 1.0;
}

void eulumdat_row(const LightDistribution& frame, double factor, std::vector<double>& plane) {
  // Scaled first, so the fall at 180 starts from the value in cd; complete_row appends, so each
  // row must pass through here once.
  for (double& value : plane) value *= factor;
  if (frame.completion) complete_row(*frame.completion, plane);
}

LightDistribution eulumdat_distribution(EulumdatNumbers numbers) {
  std::vector<std::vector<double>> planes = std::move(numbers.planes);
  LightDistribution d = eulumdat_frame(numbers, planes.size());
  const double factor = eulumdat_factor(d);
  for (std::vector<double>& plane : planes) eulumdat_row(d, factor, plane);
  d.rows = std::move(planes);
  return d;
}

LightDistribution eulumdat_distribution(textio::RecordSource& source) {
  using eulumdat::HeadLine;
  using eulumdat::LampSetLine;
  const eulumdat::EulumdatFile file = eulumdat::read_eulumdat_file(source, check_eulumdat_counts);
  const eulumdat::EulumdatRecord& record = file.record;
  // Planes as the indicator stores them; an indicator that cannot be counted gives none.
  const std::int64_t planes =
      eulumdat::stored_plane_count(record.symmetry_indicator, record.c_plane_count).value_or(0);
  const std::int64_t ng = static_cast<std::int64_t>(record.gamma_angles.size());
  const auto lamp_text = [&](LampSetLine line) -> std::string_view {
    // Index 0 selects the first lamp set; a line the file lacks reads as an empty text.
    const std::size_t index = eulumdat::lamp_set_text_index(0, line);
    return index < file.lamp_set_texts.size() ? std::string_view(file.lamp_set_texts[index])
                                              : std::string_view();
  };

  EulumdatNumbers numbers;
  numbers.symmetry_indicator = record.symmetry_indicator;
  numbers.c_angles = record.c_angles;
  numbers.gamma = record.gamma_angles;
  for (std::int64_t k = 0; k < planes; ++k) {
    // Plane k holds the ng values from k x ng on: with 19 gamma angles, plane 2 is values 38 to
    // 56.
    const auto first = file.intensities.begin() + k * ng;
    numbers.planes.emplace_back(first, first + ng);
  }
  numbers.number_of_lamps = number_in_text(lamp_text(LampSetLine::number_of_lamps));
  numbers.lamp_flux = number_in_text(lamp_text(LampSetLine::total_flux));
  numbers.gamma_spacing = record.gamma_spacing;
  LightDistribution d = eulumdat_distribution(std::move(numbers));

  const auto head_text = [&](HeadLine line) -> std::string_view {
    const std::size_t index = eulumdat::head_text_index(line);
    return index < file.head_texts.size() ? std::string_view(file.head_texts[index])
                                          : std::string_view();
  };
  // The manufacturer comes from the file's identification line.
  d.texts.manufacturer = trimmed(file.identification);
  d.texts.luminaire = trimmed(head_text(HeadLine::luminaire_name));
  d.texts.catalogue = trimmed(head_text(HeadLine::luminaire_number));
  d.texts.lamp = trimmed(lamp_text(LampSetLine::lamp_type));
  d.texts.watts = number_in_text(lamp_text(LampSetLine::power));
  EulumdatHead head;
  head.type_indicator = record.type_indicator;
  head.c_plane_spacing = record.c_plane_spacing;
  head.gamma_spacing = record.gamma_spacing;
  head.stated_dff = number_in_text(head_text(HeadLine::downward_flux_fraction));
  head.stated_lorl = number_in_text(head_text(HeadLine::light_output_ratio));
  d.eulumdat_head = head;
  return d;
}

LightDistribution ies_frame(const ies::IesPhotometry& p) {
  const std::int64_t nh = p.horizontal_angle_count;
  const std::int64_t nv = p.vertical_angle_count;
  LightDistribution d;
  d.kind = FileKind::ies;
  // The planes as read; the form of the angles gives the symmetry, as the
  // conversion chooses it.
  d.symmetry = circle_symmetry_of(choose_symmetry(p).form);
  // For IES the indicator is derived from the chosen symmetry, not read.
  d.symmetry_indicator = indicator_of(d.symmetry);
  for (std::int64_t j = 1; j <= nh; ++j) {
    d.c_angles.push_back(p.horizontal_angle(j));
    // Each horizontal angle is a stored plane; horizontal_angle counts from 1, rows from 0.
    d.stored.push_back({p.horizontal_angle(j), static_cast<std::size_t>(j - 1)});
  }
  for (std::int64_t i = 1; i <= nv; ++i) d.gamma.push_back(p.vertical_angle(i));
  d.lamps.number_of_lamps = p.number_of_lamps;
  d.lamps.lumens_per_lamp = p.lumens_per_lamp;
  // Lumens per lamp above 0 make the data relative: 2 lamps of 1500 lm give 3000 lm and 1000/3000
  // cd/klm per cd. Otherwise cd_per_klm_factor stays 0.
  if (p.lumens_per_lamp > 0.0) {
    d.basis = IntensityBasis::relative;
    d.lamps.lamp_flux_lm = lamps_counted(p.number_of_lamps) * p.lumens_per_lamp;
    if (*d.lamps.lamp_flux_lm > 0.0) d.cd_per_klm_factor = 1000.0 / *d.lamps.lamp_flux_lm;
  } else {
    d.basis = IntensityBasis::absolute;
  }
  d.texts.manufacturer = keyword_value(p.manufacturer_text);
  d.texts.luminaire = keyword_value(p.luminaire_text);
  d.texts.catalogue = keyword_value(p.catalogue_text);
  d.texts.lamp = keyword_value(p.lamp_text);
  d.texts.watts = p.input_watts;
  // IES gives no gamma spacing, so the step is 5; rows are filled later by ies_row.
  complete_distribution(d, completion_step(std::nullopt));
  return d;
}

void ies_row(const ies::IesPhotometry& p, const LightDistribution& frame, std::size_t row,
             std::vector<double>& out) {
  const std::int64_t nv = p.vertical_angle_count;
  const double factor = p.candela_multiplier * p.ballast_factor;
  const auto j = static_cast<std::int64_t>(row) + 1;
  // Room for the up to two values complete_row appends; a negative count reads as no values.
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(nv, 0)) + 2);
  out.resize(static_cast<std::size_t>(std::max<std::int64_t>(nv, 0)));
  // Row r starts at value r x nv of the file's candela list.
  p.candela_values.copy((j - 1) * nv, static_cast<std::int64_t>(out.size()), out.data());
  // Multiplier times ballast factor: 2 x 0.9 turns 100 into 180 cd.
  for (double& value : out) value *= factor;
  if (frame.completion) complete_row(*frame.completion, out);
}

LightDistribution ies_distribution(const ies::IesPhotometry& p) {
  LightDistribution d = ies_frame(p);
  d.rows.resize(d.stored.size());
  // Rows are sized first so each ies_row call fills its own row in place.
  for (std::size_t r = 0; r < d.rows.size(); ++r) ies_row(p, d, r, d.rows[r]);
  return d;
}

LightDistribution ies_distribution(textio::RecordSource& source) {
  return ies_distribution(ies::read_ies_photometry(source, check_ies_counts));
}

LightDistribution load_distribution(std::string_view file) {
  LightDistribution distribution =
      read_distribution(textio::open_text_unit(textio::input_unit, file));
  textio::close_text_unit(textio::input_unit);
  return distribution;
}

LightDistribution read_distribution(textio::RereadableSource& input) {
  const std::optional<FileKind> kind = kind_of_file(input);
  if (!kind) textio::refuse_run(neither_kind_message);
  // kind_of_file consumed records, so the loader must start again from the first one.
  input.rewind();
  return *kind == FileKind::eulumdat ? eulumdat_distribution(input) : ies_distribution(input);
}

}  // namespace photometry
