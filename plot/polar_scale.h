// The radial scale of a polar diagram: its largest circle is the first round
// value (1, 2, 2.5 or 5 x 10^k) at or above the largest intensity drawn, and
// the circles inside it are equal steps that are round values themselves:
// 5 steps of 0.2 up to 1, 4 of 0.5 up to 2, 5 of 0.5 up to 2.5, 5 of 1 up to 5
// (each x 10^k).
#pragma once

#include <vector>

namespace plot {

struct PolarScale {
  // Each circle's value, ascending; the last is the scale's largest.
  std::vector<double> circles;
  // The decimals the values need (1 for steps of 0.5, 0 from steps of 1 up).
  int decimals = 0;
  double largest() const { return circles.back(); }
};

// The scale for the largest intensity drawn; 0 or less (or not a number)
// gives the scale up to 1.
PolarScale polar_scale(double largest_intensity);

}  // namespace plot
