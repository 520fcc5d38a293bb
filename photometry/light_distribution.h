// The light a photometry file describes, whatever its format: the one model
// that every figure, picture and check reads.
//
// Intensities are held in candela as the figures count them: EULUMDAT
// values (cd/klm) times the lamp flux of the first lamp set / 1000, or as
// stored (per 1000 lm of lamp flux) where the file gives no lamp flux; IES
// values times the candela multiplier and the ballast factor. Each stored
// plane has a C-angle and a row; the planes of the whole circle follow from
// them by the file's symmetry (symmetry.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "photometry/symmetry.h"

namespace photometry {

enum class FileKind { eulumdat, ies };

// How the file's intensities relate to its lamps.
enum class IntensityBasis {
  relative,  // cd per 1000 lm of lamp flux (EULUMDAT; IES with lumens per lamp above 0)
  absolute,  // cd of the luminaire (IES lumens per lamp 0 or less, as -1 marks it)
};

// The lamps as the file states them. `lamp_flux_lm` is the flux the relative
// intensities refer to: EULUMDAT line 26c of the first lamp set where above
// 0; IES lamps_counted(number of lamps) x lumens per lamp where the lumens
// are above 0.
struct Lamps {
  std::optional<double> number_of_lamps;  // EULUMDAT 26a of the first set, IES as read
  std::optional<double> lumens_per_lamp;  // IES only
  std::optional<double> lamp_flux_lm;
};

// The number of lamps N that an IES file's number of lamps stands for: cut
// toward zero to a whole number, 1 where it is below 1 (or not a number).
// The lamp flux of relative photometry is N x lumens per lamp.
double lamps_counted(double number_of_lamps);

// The file's descriptive texts, without their IES keywords and trailing
// blanks; empty where the file has none. EULUMDAT: line 1, 9, 10, and 26b
// and 26f of the first lamp set; IES: [MANUFAC], [LUMINAIRE], [LUMCAT],
// [LAMP] and the input watts.
struct HeaderTexts {
  std::string manufacturer;
  std::string luminaire;
  std::string catalogue;
  std::string lamp;
  std::optional<double> watts;
};

// What later figures and checks need from a EULUMDAT head.
struct EulumdatHead {
  std::int32_t type_indicator = 0;
  double c_plane_spacing = 0.0;       // Dc, line 5
  double gamma_spacing = 0.0;         // Dg, line 7
  std::optional<double> stated_dff;   // line 22, where it holds a number
  std::optional<double> stated_lorl;  // line 23, where it holds a number
};

// A file whose gamma angles start at 0 and end below 180 is counted as the
// fill completes it: the intensity falls linearly from its value at the last
// angle g to 0 at g + s and is 0 above, up to 180. The distribution holds the
// completed angles after the file's own; this says where they begin.
struct GammaCompletion {
  std::size_t measured = 0;  // the file's own gamma angles: the first ones of `gamma`
  double last = 0.0;         // g, the last gamma angle the file gives
  double step = 0.0;         // s
};

// The step s of the completion: a EULUMDAT file's gamma spacing (line 7)
// where above 0; 5 where it is 0, negative or not a number, and for IES.
double completion_step(std::optional<double> gamma_spacing);

// A stored plane: its C-angle and the row of intensities it holds.
struct StoredPlane {
  double c = 0.0;
  std::size_t row = 0;
};

struct LightDistribution {
  FileKind kind = FileKind::eulumdat;
  // The EULUMDAT indicator, or for IES the one its horizontal form amounts to
  // (3 for the half circle 90-270, 0 for a full or any other list).
  std::int32_t symmetry_indicator = 0;
  PlaneSymmetry symmetry = PlaneSymmetry::none;
  std::vector<double> c_angles;  // the file's C-angles (IES: horizontal angles) as listed
  std::vector<StoredPlane> stored;
  // The gamma angles the intensities are given at, in file order (ascending in
  // any sound file), and one row of intensities (cd) for each stored row;
  // completed to 180 where `completion` says so.
  std::vector<double> gamma;
  std::vector<std::vector<double>> rows;
  std::optional<GammaCompletion> completion;
  // The whole circle, from `stored` and `symmetry`, ascending in C.
  std::vector<CirclePlane> circle;

  IntensityBasis basis = IntensityBasis::relative;
  // Relative data without a lamp flux: the intensities are per 1000 lm of
  // lamp flux, and so are the fluxes computed from them.
  bool per_1000_lm = false;
  // cd/klm of lamp flux for 1 cd of `rows`; 0 for absolute photometry.
  double cd_per_klm_factor = 0.0;
  Lamps lamps;
  HeaderTexts texts;
  std::optional<EulumdatHead> eulumdat_head;
};

// The circle of a distribution from its stored planes and symmetry.
std::vector<CirclePlane> circle_of(const std::vector<StoredPlane>& stored, PlaneSymmetry symmetry);

// Completes a row of the file's own values (one for each measured gamma
// angle) as a distribution's rows are completed.
void complete_row(const GammaCompletion& completion, std::vector<double>& row);

// Makes a distribution whole once its stored planes, gamma angles and rows
// are in: completes gamma angles that start at 0 and end below 180 with the
// step `completion_step` gives, and builds the circle. Every loader ends
// with it, and so does a distribution built in memory.
void complete_distribution(LightDistribution& distribution, double step);

// The number of gamma angles the file gives (those of `gamma` before any
// completion).
std::size_t measured_gamma_count(const LightDistribution& distribution);

// The intensity (cd) in the direction (C, gamma), degrees, over the whole
// circle: linear in gamma between the two gamma angles around it, and linear
// in C between the two planes of the circle around C (the last plane joined
// to the first across 360), the model the integration integrates. 0 outside
// the gamma angles given, and without any plane.
double intensity_at(const LightDistribution& distribution, double c, double gamma);

// The largest intensity (cd) at and above `gamma` degrees: over every stored
// row, the row's value interpolated at `gamma` and its values at the gamma
// angles above it (completed ones included). Empty unless the gamma angles
// cover `gamma` to 180 and a plane is stored.
std::optional<double> largest_at_and_above(const LightDistribution& distribution, double gamma);

// The largest intensity over the stored rows at the file's own gamma angles
// and where it stands: the first stored plane and gamma angle that hold it.
// Empty without any intensity.
struct PeakIntensity {
  double cd = 0.0;
  double c = 0.0;
  double gamma = 0.0;
};
std::optional<PeakIntensity> peak_intensity(const LightDistribution& distribution);

}  // namespace photometry
