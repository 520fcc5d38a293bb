/*
 * Builds the notes of a report from a light distribution and its computed figures. Each check
 * pushes at most one sentence, in a fixed order. head_disagreements compares the figures a
 * EULUMDAT head states with the computed ones. notes_on calls it last, so its lines close the
 * list.
 */
#include "report/notes.h"

#include <cmath>

#include "eulumdat/layout.h"
#include "report/number_text.h"

namespace report {
namespace {

void add_disagreement(std::vector<HeadDisagreement>& found, eulumdat::HeadLine line,
                      std::string_view name, std::optional<double> stated,
                      std::optional<double> computed) {
  // Both figures must be present, and only a gap above 1 percentage point counts. Stated 99.1
  // against computed 98.2 (gap 0.9) adds nothing, while 99.1 against 50.0 adds a line.
  if (stated && computed && std::abs(*stated - *computed) > 1.0) {
    // The enumerator's value is taken as the head line number, both for the field and inside the
    // text.
    const int number = static_cast<int>(line);
    found.push_back({number, std::string(name) + " (line " + std::to_string(number) +
                                 ") in the file " + one_decimal(*stated) + " %, computed " +
                                 one_decimal(*computed) + " %"});
  }
}

// A light output ratio above 102 % says the intensities do not fit the lamp
// flux the file states.
void note_implausible_ratio(std::vector<std::string>& notes, std::string_view name,
                            std::optional<double> percent) {
  // An empty ratio adds nothing, and neither does exactly 102.0, since the test is strictly above.
  if (percent && *percent > 102.0) {
    notes.push_back(std::string(name) + " " + one_decimal(*percent) +
                    " % exceeds 102 %: the intensities do not fit the stated lamp flux "
                    "(a wrong multiplier or lamp flux)");
  }
}

}  // namespace

std::vector<HeadDisagreement> head_disagreements(const photometry::LightDistribution& d,
                                                 const Figures& r) {
  std::vector<HeadDisagreement> found;
  // Only a EULUMDAT head carries stated figures, so without one the list stays empty.
  if (!d.eulumdat_head) return found;
  add_disagreement(found, eulumdat::HeadLine::downward_flux_fraction, "DFF",
                   d.eulumdat_head->stated_dff, r.dff_percent);
  add_disagreement(found, eulumdat::HeadLine::light_output_ratio, "LORL",
                   d.eulumdat_head->stated_lorl, r.lor_percent);
  return found;
}

std::vector<std::string> notes_on(const photometry::LightDistribution& d, const Figures& r) {
  std::vector<std::string> notes;
  if (d.kind == photometry::FileKind::eulumdat && d.per_1000_lm) {
    notes.push_back("no lamp flux in the file (line 26c): figures per 1000 lm of lamp flux");
  }
  if (d.basis == photometry::IntensityBasis::absolute) {
    notes.push_back("absolute photometry: no lamp flux, so no light output ratio");
  }
  // The later checks read gamma_first and gamma_last, so with no gamma angles the list ends here.
  if (r.gamma_angles == 0) {
    notes.push_back("no gamma angles: nothing measured");
    return notes;
  }
  if (r.gamma_first > 0.0) {
    notes.push_back("downward light not measured: gamma angles start at " +
                    shortest(r.gamma_first));
  }
  // With a completion, the note names the last stored angle and the first filled one, last + step.
  // For example, last 90 with step 5 gives "0 cd from 95". Only without a completion is an end
  // below 180 called unmeasured.
  if (d.completion) {
    notes.push_back("gamma angles end at " + shortest(d.completion->last) +
                    ": counted as the fill completes them (0 cd from " +
                    shortest(d.completion->last + d.completion->step) + ")");
  } else if (r.gamma_last < 180.0) {
    notes.push_back("upward light not measured: gamma angles end at " + shortest(r.gamma_last));
  }
  if (r.better_front) {
    const std::string c = shortest(r.better_front->c);
    notes.push_back("most light goes toward C " + c + ": with --front " + c + " the rating is " +
                    bug_text(r.better_front->bug));
  }
  // The three ratios are checked in this order, each on its own against 102 %.
  note_implausible_ratio(notes, "LOR", r.lor_percent);
  note_implausible_ratio(notes, "DLOR", r.dlor_percent);
  note_implausible_ratio(notes, "ULOR", r.ulor_percent);
  if (r.smallest_intensity) {
    notes.push_back("intensities below 0: " + std::to_string(r.negative_intensities) +
                    ", the smallest " + one_decimal(r.smallest_intensity->cd) + " at C " +
                    shortest(r.smallest_intensity->c) + ", gamma " +
                    shortest(r.smallest_intensity->gamma));
  }
  // Head disagreements come last, after every other note.
  for (const HeadDisagreement& disagreement : head_disagreements(d, r)) {
    notes.push_back(disagreement.text);
  }
  return notes;
}

}  // namespace report
