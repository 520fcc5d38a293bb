// The notes of a report: what a reader of the figures should know about the
// file (what was not measured, what the file states against what its data
// says). Each note is one rule here, in the order the report prints them.
#pragma once

#include <string>
#include <vector>

#include "photometry/light_distribution.h"
#include "report/figures.h"

namespace report {

std::vector<std::string> notes_on(const photometry::LightDistribution& distribution,
                                  const Figures& figures);

}  // namespace report
