// The notes of a report: what a reader of the figures should know about the
// file (what was not measured, what the file states against what its data
// says). Each note is one rule here, in the order the report prints them.
#pragma once

#include <string>
#include <vector>

#include "photometry/light_distribution.h"
#include "report/figures.h"

namespace report {

// A figure that a EULUMDAT head states and the intensities give otherwise,
// by more than 1 percentage point: the DFF of line 22, the LORL of line 23.
struct HeadDisagreement {
  int line;          // the line where the stated figure stands
  std::string text;  // "DFF (line 22) in the file 99.1 %, computed 50.0 %"
};
std::vector<HeadDisagreement> head_disagreements(const photometry::LightDistribution& distribution,
                                                 const Figures& figures);

std::vector<std::string> notes_on(const photometry::LightDistribution& distribution,
                                  const Figures& figures);

}  // namespace report
