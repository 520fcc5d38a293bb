// The CIE flux code N1 N2 N3 N4 N5 of a luminaire (CIE 52:1982), the five
// integers EULUMDAT data sheets print: N1 to N3 the shares of the downward
// flux within the cones of gamma acos(0.75), 60 degrees and acos(0.25)
// (a quarter, half and three quarters of the lower hemisphere's solid
// angle), N4 the downward share of the luminaire flux, N5 the luminaire flux
// against the lamp flux, each in percent, rounded half away from zero.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "photometry/light_distribution.h"

namespace report {

// The cones of N1 to N3, in degrees.
inline const std::array<double, 3> flux_code_cones{
    std::acos(0.75) * 180.0 / std::numbers::pi,
    60.0,
    std::acos(0.25) * 180.0 / std::numbers::pi,
};

// Each figure empty where it does not apply: N1 to N3 without downward flux,
// N4 without flux, N5 without a lamp flux (relative figures per 1000 lm,
// absolute photometry).
using FluxCode = std::array<std::optional<double>, 5>;

FluxCode cie_flux_code(const photometry::LightDistribution& distribution);

}  // namespace report
