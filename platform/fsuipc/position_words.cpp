/*
 * Scales degrees to the interface's integer words and back. Longitude and heading are folded into
 * one turn before scaling, so the rounded result fits its word; latitude is scaled as given, with
 * no range check.
 */
#include "platform/fsuipc/position_words.h"

#include <cmath>

namespace platform::fsuipc {
namespace {

constexpr double kTwoTo64 = kTwoTo32 * kTwoTo32;

}  // namespace

double normal_heading(double degrees) {
  const double h = std::fmod(degrees, 360.0);
  const double turned = h < 0.0 ? h + 360.0 : h;
  // A tiny negative such as -1e-20 plus 360 rounds to exactly 360.0, which has to read as 0.
  return turned >= 360.0 ? 0.0 : turned;
}

std::int64_t latitude_word(double degrees) { return std::llround(latitude_units(degrees) * kTwoTo32); }
double latitude_of(std::int64_t word) { return static_cast<double>(word) / kTwoTo32 / kLatitudeUnitsPerDegree; }

std::int64_t longitude_word(double degrees) {
  double turns = degrees / 360.0;
  turns -= std::floor(turns + 0.5);  // -0.5 up to 0.5
  double word = std::round(turns * kTwoTo64);
  // 2^63 does not fit a signed 64-bit word.
  if (word >= kTwoTo64 / 2) word -= kTwoTo64;  // +180 is -180
  return static_cast<std::int64_t>(word);
}
double longitude_of(std::int64_t word) { return static_cast<double>(word) / kTwoTo64 * 360.0; }

std::uint32_t heading_word(double degrees) {
  // Just below 360 can round up to 2^32, which the mask turns into 0.
  const auto word = static_cast<std::uint64_t>(std::llround(turn_units(normal_heading(degrees))));
  return static_cast<std::uint32_t>(word & 0xFFFFFFFFu);
}
double heading_of(std::uint32_t word) { return static_cast<double>(word) / kTwoTo32 * 360.0; }

}  // namespace platform::fsuipc
