#include "plot/polar_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plot {
namespace {

// A round value held exactly: digits x 10^exponent.
struct Round {
  int digits;
  int exponent;
};

// The double nearest to digits x 10^exponent: one exact product or quotient
// of exactly held numbers, so that 0.3 and 250 come out as written.
double value_of(long long digits, int exponent) {
  const double power = std::pow(10.0, std::abs(exponent));
  const auto whole = static_cast<double>(digits);
  return exponent >= 0 ? whole * power : whole / power;
}

// The largest value of each round mantissa (x 10 for 2.5), the step between
// the circles (as digits x 10^(k + exponent shift)) and their count.
struct Ladder {
  int largest_digits;
  int largest_shift;
  int step_digits;
  int step_shift;
  int circles;
};
constexpr std::array<Ladder, 4> ladders{{
    {1, 0, 2, -1, 5},    // 1: 0.2 ... 1
    {2, 0, 5, -1, 4},    // 2: 0.5 ... 2
    {25, -1, 5, -1, 5},  // 2.5: 0.5 ... 2.5
    {5, 0, 1, 0, 5},     // 5: 1 ... 5
}};

PolarScale scale_of(const Ladder& ladder, int k) {
  PolarScale scale;
  for (int i = 1; i <= ladder.circles; ++i) {
    scale.circles.push_back(
        value_of(static_cast<long long>(i) * ladder.step_digits, k + ladder.step_shift));
  }
  scale.decimals = std::max(0, -(k + ladder.step_shift));
  return scale;
}

}  // namespace

PolarScale polar_scale(double largest_intensity) {
  const PolarScale unit = scale_of(ladders[0], 0);
  if (!(largest_intensity > 0.0) || !std::isfinite(largest_intensity)) return unit;
  // A first guess of the decade, then up the round values from one decade
  // below it, so that a rounded logarithm cannot skip the right one.
  const int decade = static_cast<int>(std::floor(std::log10(largest_intensity)));
  for (int k = decade - 1; k <= decade + 1; ++k) {
    for (const Ladder& ladder : ladders) {
      if (value_of(ladder.largest_digits, k + ladder.largest_shift) >= largest_intensity) {
        PolarScale scale = scale_of(ladder, k);
        // Beyond the range of doubles (a value near 1e308, or below 1e-300)
        // the steps cannot be held: the scale up to 1 instead.
        if (!std::isfinite(scale.largest()) || !(scale.circles.front() > 0.0)) return unit;
        return scale;
      }
    }
  }
  return unit;
}

}  // namespace plot
