// IES to EULUMDAT: the intensities and the converted file. The symmetry and
// the C-plane angles are the light distribution's rules (photometry/symmetry.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ies/photometry.h"
#include "photometry/symmetry.h"
#include "textio/free_form_reader.h"
#include "textio/record_sink.h"

namespace ies {

// The lamp flux of a converted file (line 26c), which its intensities are
// relative to: N x lumens per lamp for relative photometry (lumens per lamp
// above 0), N = `lamps`; for absolute photometry the luminaire flux of the
// IES file's light distribution rounded to 2 decimals, or 1000 lm where that
// is not above 0. So intensity x line 26c / 1000 gives back the candela.
double converted_lamp_flux(const IesPhotometry& read, double lamps);

// Candela to cd/klm: ballast factor x candela x multiplier x 1000 / flux.
double converted_intensity(double ballast_factor, double candela_multiplier, double flux,
                           double candela);

// The header figures of a converted file. Lines 22 and 23 say what the file
// as written says: its angles and intensities as rounded in their fields,
// its light distribution as the report reads it (intensities x line 26c /
// 1000, completed to gamma 180 as a fill completes it), and the one
// integration. NaN (asterisks) where that file's flux is not finite.
struct ConvertedHeader {
  double lamps = 1.0;                   // N, line 26a
  double lamp_flux = 1000.0;            // line 26c, the intensities' divisor
  double downward_flux_fraction = 0.0;  // line 22: 100 x downward / luminaire flux
  double light_output_ratio = 0.0;      // line 23: 100 x luminaire flux / line 26c
};

// The intensities of a converted file as their fields hold them: each
// candela value converted (converted_intensity, for `lamp_flux`) and rounded
// to the 2 decimals of its field, in the IES file's order, row after row.
// Editing one of them gives the very field of the value it came from.
ValueList written_intensities(ValueList candela, const IesPhotometry& read, double lamp_flux);

// The name as line 11 records it: each control character (below 0x20, and
// 0x7F) becomes '?', so that a newline or CR in a file name cannot split the
// line and shift every later one. Other bytes, UTF-8 among them, stay.
std::string recorded_name(std::string_view original_name);

// An IES file read and judged: its numbers, the symmetry chosen, the header
// of the file to write and its intensities (the candela values, taken out
// of `read`, become written_intensities).
struct Conversion {
  IesPhotometry read;
  photometry::IesSymmetry symmetry;
  ConvertedHeader header;
  ValueList intensities;
};

// Judges what was read: refuses (console line, stop) what
// check_ies_photometry refuses and a file of more than max_output_lines
// lines, then chooses the symmetry and works out the header and the
// intensities.
Conversion prepare_conversion(IesPhotometry read);

// Writes the whole converted file to the sink. `original_name` goes to line 11
// as recorded_name gives it.
void write_converted_eulumdat(textio::RecordSink& output, const Conversion& conversion,
                              std::string_view original_name);

// The whole conversion on records from any source to any sink (a text in
// memory): read, judge, write.
void convert_records(textio::RecordSource& input, textio::RecordSink& output,
                     std::string_view original_name);

// The whole operation: read unit 5, check, and only then open and write unit 6.
void convert_ies_to_eulumdat(std::string_view output_name, std::string_view input_name,
                             std::string_view original_name);

}  // namespace ies
