// Where the light of a luminaire goes, by the zones of IES TM-15-11: lumens
// in front of the luminaire, behind it and above it, and the backlight,
// uplight and glare ratings those zones give (printed as B2-U0-G1).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "photometry/light_distribution.h"

namespace report {

// The zones, each a range of gamma angles over a half of the circle (front:
// the C-planes within 90 degrees of the front direction; back: the rest) or,
// for the uplight zones, over the whole circle.
enum class Zone { fl, fm, fh, fvh, bl, bm, bh, bvh, ul, uh };
constexpr std::size_t zone_count = 10;

enum class Half { front, back, whole };

struct ZoneDefinition {
  Zone zone;
  std::string_view name;  // as TM-15-11 names it: "FL", "BVH", "UH", ...
  Half half;
  double gamma_from;
  double gamma_to;
};

// IES TM-15-11, Addendum A: the luminaire classification zones.
constexpr std::array<ZoneDefinition, zone_count> zone_definitions{{
    {Zone::fl, "FL", Half::front, 0.0, 30.0},
    {Zone::fm, "FM", Half::front, 30.0, 60.0},
    {Zone::fh, "FH", Half::front, 60.0, 80.0},
    {Zone::fvh, "FVH", Half::front, 80.0, 90.0},
    {Zone::bl, "BL", Half::back, 0.0, 30.0},
    {Zone::bm, "BM", Half::back, 30.0, 60.0},
    {Zone::bh, "BH", Half::back, 60.0, 80.0},
    {Zone::bvh, "BVH", Half::back, 80.0, 90.0},
    {Zone::ul, "UL", Half::whole, 90.0, 100.0},
    {Zone::uh, "UH", Half::whole, 100.0, 180.0},
}};

constexpr const ZoneDefinition& definition_of(Zone zone) {
  return zone_definitions[static_cast<std::size_t>(zone)];
}

// A zone's lumen limits for the ratings 0 to 4; above the limit for 4 the
// rating is 5.
struct ZoneLimits {
  Zone zone;
  std::array<double, 5> lumens;
};

// IES TM-15-11, Addendum A, table A-1 (backlight), A-2 (uplight) and A-3
// (glare): the largest lumens in each zone for the ratings 0 to 4.
constexpr std::array<ZoneLimits, 4> backlight_limits{{
    {Zone::bl, {110, 500, 1000, 2500, 5000}},
    {Zone::bm, {220, 1000, 2500, 5000, 8500}},
    {Zone::bh, {110, 500, 1000, 2500, 5000}},
    {Zone::bvh, {10, 75, 150, 500, 1000}},
}};
constexpr std::array<ZoneLimits, 2> uplight_limits{{
    {Zone::ul, {0, 10, 50, 500, 1000}},
    {Zone::uh, {0, 10, 50, 500, 1000}},
}};
constexpr std::array<ZoneLimits, 4> glare_limits{{
    {Zone::fvh, {10, 100, 225, 500, 750}},
    {Zone::bvh, {10, 100, 225, 500, 750}},
    {Zone::fh, {660, 1800, 5000, 7500, 12000}},
    {Zone::bh, {110, 500, 1000, 2500, 5000}},
}};

// The lumens of each zone, in the order of `Zone`.
using ZoneLumens = std::array<double, zone_count>;

// The lumens of every zone with the front toward C `front` (degrees); a zone
// whose gamma angles the distribution does not cover is empty.
std::array<std::optional<double>, zone_count> zone_lumens(
    const photometry::LightDistribution& distribution, double front);

// The smallest rating k (0 to 4) for which every zone of the table holds at
// most its limit k; 5 otherwise.
template <std::size_t N>
int rating(const std::array<ZoneLimits, N>& table, const ZoneLumens& lumens) {
  for (std::size_t k = 0; k < 5; ++k) {
    bool within = true;
    for (const ZoneLimits& limits : table) {
      within = within && lumens[static_cast<std::size_t>(limits.zone)] <= limits.lumens[k];
    }
    if (within) return static_cast<int>(k);
  }
  return 5;
}

struct BugRating {
  int backlight = 0;
  int uplight = 0;
  int glare = 0;
};

BugRating bug_rating(const ZoneLumens& lumens);

// One rating as printed: "U0" for letter 'U' and rating 0.
std::string rating_text(char letter, int rating);

// "B2-U0-G1".
std::string bug_text(const BugRating& rating);

}  // namespace report
