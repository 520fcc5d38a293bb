// Light distributions built in memory for the tests of figures.
#pragma once

#include <vector>

#include "photometry/light_distribution.h"

namespace testing_support {

// A distribution of the given stored planes (row k at stored_c[k]) and its
// whole circle; its gamma angles as given (not completed).
inline photometry::LightDistribution distribution(std::vector<double> gamma,
                                                  std::vector<std::vector<double>> rows,
                                                  const std::vector<double>& stored_c,
                                                  photometry::PlaneSymmetry symmetry) {
  photometry::LightDistribution d;
  d.gamma = std::move(gamma);
  d.rows = std::move(rows);
  d.symmetry = symmetry;
  d.c_angles = stored_c;
  for (std::size_t k = 0; k < stored_c.size(); ++k) d.stored.push_back({stored_c[k], k});
  d.circle = photometry::circle_of(d.stored, symmetry);
  return d;
}

}  // namespace testing_support
