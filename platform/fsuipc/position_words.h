#pragma once
// The interface's words for the aircraft's position and heading. Latitude and longitude are
// 64-bit values whose high half carries whole units and whose low half the fraction; the
// latitude unit is 90 / 10001750 degrees, the longitude's high half and the 32-bit heading
// word fill a full turn. The FMC program sends high halves only (low half 0), rounded its own
// way; the simulator keeps the whole words.

#include <cstdint>

namespace platform::fsuipc {

inline constexpr double kLatitudeUnitsPerDegree = 10001750.0 / 90.0;
inline constexpr double kTwoTo32 = 4294967296.0;

// Units of the latitude's high half, and of the longitude's high half or the heading word,
// for a number of degrees; the caller rounds and checks the range.
constexpr double latitude_units(double degrees) { return degrees * kLatitudeUnitsPerDegree; }
constexpr double turn_units(double degrees) { return degrees * kTwoTo32 / 360.0; }

// A 64-bit position value with `high` in its high half and 0 in its low half.
constexpr std::int64_t high_half_value(std::int32_t high) { return static_cast<std::int64_t>(high) * 4294967296LL; }

// The whole words and back. Longitude is folded into -180 up to 180 (+180 is -180), heading
// into 0 up to 360 (360 is 0).
std::int64_t latitude_word(double degrees);
double latitude_of(std::int64_t word);
std::int64_t longitude_word(double degrees);
double longitude_of(std::int64_t word);
double normal_heading(double degrees);  // 0 up to 360
std::uint32_t heading_word(double degrees);
double heading_of(std::uint32_t word);

}  // namespace platform::fsuipc
