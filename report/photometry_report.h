// The light a photometry file describes, and how much of it goes up: the
// figures of `noctarix-cli report` for a EULUMDAT or an IES file.
//
// Absolute intensities: EULUMDAT values (cd/klm) times the total luminous
// flux of the first lamp set (line 26c) / 1000, or per 1000 lm of lamp flux
// where that flux is 0 or less; IES values: candela x multiplier x ballast
// factor, the lamp flux being the number of lamps x lumens per lamp
// (absolute photometry, lumens per lamp -1, has none). The stored planes
// stand for the whole circle by the file's symmetry, and the flux of each
// zone is integrated as luminous_flux.h states. A zone's figure is given only
// where the gamma angles cover the whole zone; the luminaire flux, the light
// output ratios and the uplight rating need gamma 0 to 180.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/luminous_flux.h"
#include "textio/free_form_reader.h"

namespace report {

enum class FileKind { eulumdat, ies };

// What a file is, told by its content: an IES file has a TILT= line before
// its numeric lines (after its first line); a EULUMDAT file has a number on
// the first line after its first that holds anything; empty when neither.
std::optional<FileKind> kind_of_file(textio::RecordSource& source);

constexpr std::string_view neither_kind_message = "neither a EULUMDAT nor an IES file";

struct PhotometryReport {
  FileKind kind = FileKind::eulumdat;
  int symmetry = 0;  // EULUMDAT indicator, or the one the IES range amounts to
  std::int64_t c_planes = 0;
  std::int64_t gamma_angles = 0;
  double c_first = 0.0;
  double c_last = 0.0;
  double gamma_first = 0.0;
  double gamma_last = 0.0;
  std::optional<double> flux_lm;
  std::optional<double> downward_lm;
  std::optional<double> upward_lm;
  std::optional<double> ul_lm;
  std::optional<double> uh_lm;
  std::optional<int> uplight_rating;  // 0 to 5 for U0 to U5
  std::optional<double> lamp_flux_lm;
  bool per_1000_lm = false;  // relative data without a lamp flux
  std::optional<double> lor_percent;
  std::optional<double> dlor_percent;
  std::optional<double> ulor_percent;
  std::optional<double> max_cd;
  std::optional<double> max_cd_per_klm;
  std::optional<double> max_c;
  std::optional<double> max_gamma;
  std::vector<std::string> notes;
};

// The inputs of the figures, as either reader gives them.
struct Distribution {
  FileKind kind = FileKind::eulumdat;
  int symmetry = 0;
  PlaneSymmetry plane_symmetry = PlaneSymmetry::none;
  std::vector<double> c_angles;    // the file's C-angles (all of them)
  std::vector<double> stored_c;    // the C-angle of each stored row
  IntensityGrid grid;              // absolute intensities, cd
  double cd_per_klm_factor = 0.0;  // cd/klm of 1 cd; 0 for absolute photometry
  std::optional<double> lamp_flux_lm;
  bool per_1000_lm = false;
  std::optional<double> stated_dff;   // EULUMDAT line 22
  std::optional<double> stated_lorl;  // EULUMDAT line 23
  std::vector<std::string> notes;
};

// The uplight rating of TM-15-11 from UL and UH: 0 when both are 0 lm, 1 to
// 4 when both are at most 10, 50, 500 and 1000 lm, 5 above.
int uplight_rating(double ul_lm, double uh_lm);

// The figures of a distribution.
PhotometryReport compute_report(const Distribution& distribution);

// Reads the file named `file` on the input unit and reports on it. Refuses a
// file that is neither kind and an IES file that is not type C; reading
// errors end it as in the other operations.
PhotometryReport report_on_file(std::string_view file);

// A report as text lines (without line ends), and a file's JSON object. A
// file that could not be reported has its error text in place of figures.
std::vector<std::string> report_lines(std::string_view file, const PhotometryReport& report);
std::vector<std::string> error_lines(std::string_view file, std::string_view error);
std::string json_object(std::string_view file, const PhotometryReport* report,
                        std::string_view error);

}  // namespace report
