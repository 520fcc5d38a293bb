// IES to EULUMDAT: the intensities and the converted file. The symmetry and
// the C-plane angles are the light distribution's rules (photometry/symmetry.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "ies/photometry.h"
#include "photometry/symmetry.h"
#include "textio/record_sink.h"

namespace ies {

// The lamp flux the intensities are relative to: the file's lumens per lamp,
// or 1000 lm for absolute photometry (0 or less), so that intensity x flux /
// 1000 gives back the candela values.
double reference_flux(double lumens_per_lamp);

// Candela to cd/klm: ballast factor x candela x multiplier x 1000 / flux.
double converted_intensity(double ballast_factor, double candela_multiplier, double flux,
                           double candela);

// Writes the whole converted file to the sink. `original_name` goes to line 11.
void write_converted_eulumdat(textio::RecordSink& output, const IesPhotometry& read,
                              const photometry::IesSymmetry& symmetry,
                              std::string_view original_name);

// The whole operation: read unit 5, check, and only then open and write unit 6.
void convert_ies_to_eulumdat(std::string_view output_name, std::string_view input_name,
                             std::string_view original_name);

}  // namespace ies
