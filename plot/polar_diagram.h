// The polar intensity diagram of a light distribution, as a self-contained
// SVG 1.1 document: the intensity curves of the C0-C180 and C90-C270 planes
// (and of the plane of the largest intensity where it lies in neither) over
// a polar grid, gamma 0 straight down, 180 at the top, the first plane of
// each pair on the right half and its opposite (C + 180) on the left.
#pragma once

#include <string>
#include <string_view>

#include "photometry/light_distribution.h"
#include "report/figures.h"

namespace plot {

// The whole document. `figures` are the report's figures of the same
// distribution (for the line under the diagram); `file_name` names the file
// in the title.
std::string polar_diagram(const photometry::LightDistribution& distribution,
                          const report::Figures& figures, std::string_view file_name);

}  // namespace plot
