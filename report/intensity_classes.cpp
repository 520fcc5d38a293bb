/*
 * Finds the cutoff and intensity classes by scanning the limit tables. The cutoff class is the
 * first table entry met, and the intensity class is the number of the last entry met.
 */
#include "report/intensity_classes.h"

namespace report {
namespace {

// The largest intensity at and above one of the angles the tables name.
double at(const IntensitiesAbove& intensities, double gamma) {
  // Any angle other than 95, 90 or 80 falls back to the value at 70.
  if (gamma == 95.0) return intensities.at_95;
  if (gamma == 90.0) return intensities.at_90;
  if (gamma == 80.0) return intensities.at_80;
  return intensities.at_70;
}

bool meets(const IntensityClass& limits, const IntensitiesAbove& intensities) {
  if (limits.at_70 && !(intensities.at_70 <= *limits.at_70)) return false;
  // A class with dark_from asks that the largest intensity at and above that angle be 0 or less.
  if (limits.dark_from && !(at(intensities, *limits.dark_from) <= 0.0)) return false;
  return intensities.at_80 <= limits.at_80 && intensities.at_90 <= limits.at_90;
}

}  // namespace

std::string_view cutoff_class(double at_80, double at_90) {
  for (const CutoffClass& limits : cutoff_classes) {
    if (at_90 <= limits.at_90 && at_80 <= limits.at_80) return limits.name;
  }
  return no_cutoff_name;
}

int intensity_class(const IntensitiesAbove& intensities) {
  int highest = 0;
  for (const IntensityClass& limits : intensity_classes) {
    // There is no early exit: a lower class that fails does not stop a later one from being met,
    // and the last class met in table order wins.
    if (meets(limits, intensities)) highest = limits.number;
  }
  return highest;
}

std::string intensity_class_name(int number) {
  if (number <= 0) return "none";
  std::string name = "G*";  // appended: see bug_text
  name += std::to_string(number);
  return name;
}

}  // namespace report
