#include "ies/conversion.h"

#include <string>

#include "eulumdat/layout.h"
#include "ies/reader.h"
#include "textio/field_writers.h"
#include "textio/run_end.h"

namespace ies {
namespace {

constexpr int count_width = 4;
constexpr int real_width = 7;
constexpr int flux_width = 9;
constexpr int decimals = 2;

// A line the IES file has no value for.
const std::string zero_text = "   0" + std::string(68, ' ');
const std::string one_lamp_text = "   1" + std::string(68, ' ');

void write_real(textio::TextUnit& output, double value) {
  textio::write_fixed_point(output, value, real_width, decimals);
}

void write_zero_texts(textio::TextUnit& output, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) textio::write_text_field(output, zero_text);
}

// Lines 8 to 25: three keyword lines, the name of the original file, and the
// lines IES has no value for; the downward flux fraction and the conversion
// factor are written as 4-byte reals, 100.0 and 1.0.
void write_head_texts(textio::TextUnit& out, const IesPhotometry& p,
                      std::string_view original_name) {
  textio::write_text_field(out, p.test_text);
  textio::write_text_field(out, p.luminaire_text);
  textio::write_text_field(out, p.catalogue_text);
  textio::write_free_form(out,
                          {textio::TextItem{"[ORIGINAL FILE]"}, textio::TextItem{original_name}});
  write_zero_texts(out, 10);                     // lines 12 to 21
  write_real(out, static_cast<double>(100.0f));  // 22: downward flux fraction
  write_zero_texts(out, 1);                      // 23: light output ratio
  write_real(out, static_cast<double>(1.0f));    // 24: conversion factor
  write_zero_texts(out, 1);                      // 25: tilt
}

// Lines 26a to 26f of the one lamp set.
void write_lamp_set(textio::TextUnit& out, const IesPhotometry& p, double flux) {
  textio::write_text_field(out, one_lamp_text);
  textio::write_text_field(out, p.lamp_text);
  textio::write_fixed_point(out, flux, flux_width, decimals);
  write_zero_texts(out, 2);  // colour temperature, colour rendering
  write_real(out, p.input_watts);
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

void write_converted_eulumdat(textio::TextUnit& out, const IesPhotometry& p,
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
        write_head_texts(out, p, original_name);
        break;
      case Item::lamp_set_count:
        textio::write_integer_field(out, counts.lamp_sets, count_width);
        break;
      case Item::lamp_sets:
        write_lamp_set(out, p, flux);
        break;
      case Item::direct_ratios:
        write_zero_texts(out, lines);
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
