// Classes of a luminaire from its intensities near and above the horizon.
// Each class table bounds "the largest intensity at and above gamma X"
// (photometry::largest_at_and_above); the two tables use different bases,
// as their sources do.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace report {

// The IES cutoff classification (IESNA RP-8-00, Roadway Lighting), in cd per
// 1000 lm of lamp flux: the largest intensity at and above gamma 90 and at
// and above gamma 80. The first class met, in this order, applies;
// otherwise "non-cutoff".
struct CutoffClass {
  std::string_view name;
  double at_90;
  double at_80;
};
constexpr std::array<CutoffClass, 3> cutoff_classes{{
    {"full cutoff", 0.0, 100.0},
    {"cutoff", 25.0, 100.0},
    {"semi-cutoff", 50.0, 200.0},
}};
constexpr std::string_view no_cutoff_name = "non-cutoff";

std::string_view cutoff_class(double at_80, double at_90);

// The luminous intensity classes G*1 to G*6 of EN 13201-2:2015 (Annex A,
// table A.1), in cd per 1000 lm of the luminaire flux: the largest
// intensity at and above gamma 70 (where the class bounds it), 80 and 90,
// and, where the class asks for it, none at all at and above a last angle.
struct IntensityClass {
  int number;  // G*number
  std::optional<double> at_70;
  double at_80;
  double at_90;
  std::optional<double> dark_from;  // gamma angle at and above which the intensity is 0
};
constexpr std::array<IntensityClass, 6> intensity_classes{{
    {1, std::nullopt, 200.0, 50.0, std::nullopt},
    {2, std::nullopt, 150.0, 30.0, std::nullopt},
    {3, std::nullopt, 100.0, 20.0, std::nullopt},
    {4, 500.0, 100.0, 10.0, 95.0},
    {5, 350.0, 100.0, 10.0, 95.0},
    {6, 350.0, 100.0, 0.0, 90.0},
}};

// The largest intensities at and above the gamma angles the classes bound.
struct IntensitiesAbove {
  double at_70 = 0.0;
  double at_80 = 0.0;
  double at_90 = 0.0;
  double at_95 = 0.0;
};

// The highest class met (1 to 6), or 0 when none is.
int intensity_class(const IntensitiesAbove& intensities);

// "G*3", or "none" for 0.
std::string intensity_class_name(int number);

}  // namespace report
