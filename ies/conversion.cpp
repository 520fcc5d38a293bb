#include "ies/conversion.h"

#include <string>

#include "eulumdat/layout.h"
#include "ies/reader.h"
#include "textio/field_writers.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace ies {
namespace {

constexpr int count_width = 4;
constexpr int real_width = 7;
constexpr int flux_width = 9;
constexpr int decimals = 2;

// A line the IES file has no value for: "   0", and one lamp "   1", as
// integer fields of width 4 in a text line.
const std::string zero_text = textio::format_integer_field(0, count_width);
const std::string one_lamp_text = textio::format_integer_field(1, count_width);

void write_real(textio::RecordSink& output, double value) {
  textio::write_fixed_point(output, value, real_width, decimals);
}

// Head line `line` (8 to 25): three keyword lines, the name of the original
// file, and zero texts for what IES has no value for; the downward flux
// fraction and the conversion factor are written as 4-byte reals, 100.0 and
// 1.0.
void write_head_line(textio::RecordSink& out, eulumdat::HeadLine line, const IesPhotometry& p,
                     std::string_view original_name) {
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
      textio::write_free_form(
          out, {textio::TextItem{"[ORIGINAL FILE]"}, textio::TextItem{original_name}});
      break;
    case HeadLine::downward_flux_fraction:
      write_real(out, static_cast<double>(100.0f));
      break;
    case HeadLine::conversion_factor:
      write_real(out, static_cast<double>(1.0f));
      break;
    default:
      textio::write_text_field(out, zero_text);
      break;
  }
}

// Line `line` of the one lamp set: one lamp, the lamp text, the flux and the
// power; zero texts for the colour lines.
void write_lamp_set_line(textio::RecordSink& out, eulumdat::LampSetLine line,
                         const IesPhotometry& p, double flux) {
  using eulumdat::LampSetLine;
  switch (line) {
    case LampSetLine::number_of_lamps:
      textio::write_text_field(out, one_lamp_text);
      break;
    case LampSetLine::lamp_type:
      textio::write_text_field(out, p.lamp_text);
      break;
    case LampSetLine::total_flux:
      textio::write_fixed_point(out, flux, flux_width, decimals);
      break;
    case LampSetLine::power:
      write_real(out, p.input_watts);
      break;
    default:
      textio::write_text_field(out, zero_text);
      break;
  }
}

}  // namespace

double reference_flux(double lumens_per_lamp) {
  return lumens_per_lamp > 0.0 ? lumens_per_lamp : 1000.0;
}

double converted_intensity(double ballast_factor, double candela_multiplier, double flux,
                           double candela) {
  const double a = ballast_factor * candela;
  const double b = candela_multiplier * a;
  const double d = b * 1000.0;
  return d / flux;
}

void write_converted_eulumdat(textio::RecordSink& out, const IesPhotometry& p,
                              const photometry::IesSymmetry& symmetry,
                              std::string_view original_name) {
  using eulumdat::Item;
  using textio::TextItem;
  const double flux = reference_flux(p.lumens_per_lamp);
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
          write_head_line(out, eulumdat::head_line_at(k), p, original_name);
        }
        break;
      case Item::lamp_set_count:
        textio::write_integer_field(out, counts.lamp_sets, count_width);
        break;
      case Item::lamp_sets:
        for (std::int64_t k = 0; k < lines; ++k) {
          write_lamp_set_line(out, eulumdat::lamp_set_line_at(k), p, flux);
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
        for (std::int64_t j = 1; j <= counts.stored_planes; ++j) {
          const std::int64_t row = photometry::plane_row(p, symmetry, j);
          for (std::int64_t i = 1; i <= counts.gamma_angles; ++i) {
            write_real(out, converted_intensity(p.ballast_factor, p.candela_multiplier, flux,
                                                p.candela(row, i)));
          }
        }
        break;
    }
  }
}

void convert_ies_to_eulumdat(std::string_view output_name, std::string_view input_name,
                             std::string_view original_name) {
  textio::TextUnit& input = textio::open_text_unit(textio::input_unit, input_name);
  const textio::platform::FileIdentity input_file = input.identity();
  const IesPhotometry read = read_ies_photometry(input);
  textio::close_text_unit(textio::input_unit);
  check_ies_photometry(read);
  const photometry::IesSymmetry symmetry = photometry::choose_symmetry(read);
  if (eulumdat::file_line_count({1, symmetry.c_plane_count, read.vertical_angle_count,
                                 symmetry.planes_written}) > eulumdat::max_output_lines) {
    textio::refuse_run(eulumdat::oversized_output_message);
  }

  textio::TextUnit& output = textio::open_text_unit(textio::output_unit, output_name);
  textio::refuse_if_same_file(input_file, output.identity());
  write_converted_eulumdat(output, read, symmetry, original_name);
  textio::close_text_unit(textio::output_unit);
}

}  // namespace ies
