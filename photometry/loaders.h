// Reading a photometry file into a light distribution: one loader per
// format, each built on that format's reader, and the kind of a file told by
// its content.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ies/photometry.h"
#include "photometry/light_distribution.h"
#include "textio/free_form_reader.h"

namespace photometry {

// What a file is, told by its content: an IES file has a TILT= line before
// its numeric lines (after its first line); a EULUMDAT file has a number on
// the first line after its first that holds anything; empty when neither.
std::optional<FileKind> kind_of_file(textio::RecordSource& source);

// A line of numbers only: every item between blanks, tabs and commas is a
// number token. Free text that starts with digits ("9701SG", "1 x HIT 60W")
// is not.
bool is_numeric_line(std::string_view record);

// The number a text line holds (a EULUMDAT head or lamp-set line) by the
// rules of the file's number lines; empty where it holds none.
std::optional<double> number_in_text(std::string_view text);

constexpr std::string_view neither_kind_message = "neither a EULUMDAT nor an IES file";

// No more intensities than this are held (the largest goniophotometer grids,
// 3601 x 1801, hold 6.5 million).
constexpr std::int64_t max_grid_values = 20'000'000;
constexpr std::string_view oversized_grid_message =
    "intensity grid of more than 20000000 values: not reported";

// The numbers of a EULUMDAT file that give its light, as the file holds
// them: what the loader reads, and what the converter writes.
struct EulumdatNumbers {
  std::int32_t symmetry_indicator = 0;
  std::vector<double> c_angles;             // the Mc C-angles, as listed
  std::vector<double> gamma;                // the gamma angles, as listed
  std::vector<std::vector<double>> planes;  // cd/klm, a row for each stored plane
  std::optional<double> number_of_lamps;    // line 26a of the first lamp set
  std::optional<double> lamp_flux;          // line 26c of the first lamp set
  double gamma_spacing = 0.0;               // Dg, line 7
};

// The light those numbers give: each stored plane at the C-angle its
// indicator gives it, the intensities in cd (x the lamp flux / 1000 where
// that is above 0, else per 1000 lm of lamp flux), completed and whole.
LightDistribution eulumdat_distribution(EulumdatNumbers numbers);

// The light of an IES file's numbers, its planes as the conversion takes
// them (choose_symmetry). Refuses nothing.
LightDistribution ies_distribution(const ies::IesPhotometry& photometry);

// The same two without their rows, for a caller that makes each row when it
// needs it (flux_of_rows) rather than holding them all: the frame holds all
// but `rows`, and the row functions make stored row r as `rows[r]` of the
// whole distribution holds it. eulumdat_row takes the plane's values
// (cd/klm) in `plane` and eulumdat_factor(frame) as `factor`; ies_row reads
// candela row r + 1 of the file.
LightDistribution eulumdat_frame(const EulumdatNumbers& numbers, std::size_t plane_count);
double eulumdat_factor(const LightDistribution& frame);
void eulumdat_row(const LightDistribution& frame, double factor, std::vector<double>& plane);
LightDistribution ies_frame(const ies::IesPhotometry& photometry);
void ies_row(const ies::IesPhotometry& photometry, const LightDistribution& frame, std::size_t row,
             std::vector<double>& out);

// The distribution of a whole EULUMDAT file. Refuses (console line, stop) a
// symmetry indicator outside 0 to 4, and a grid of more than max_grid_values
// as soon as the head declares it (line 6), before any angle or value is
// read.
LightDistribution eulumdat_distribution(textio::RecordSource& source);

// The distribution of an IES file, its planes as the conversion takes them
// (choose_symmetry). Echoes as the IES reader does; refuses a grid of more
// than max_grid_values and photometry other than type C as soon as the
// numeric line declares them, before any angle or value is read.
LightDistribution ies_distribution(textio::RecordSource& source);

// Reads the file named `file` on the input unit, of either kind, and closes
// it. Refuses a file that is neither kind; reading errors end it as in the
// other operations.
LightDistribution load_distribution(std::string_view file);

// The same on a file's records from any source (a text in memory).
LightDistribution read_distribution(textio::RereadableSource& input);

}  // namespace photometry
