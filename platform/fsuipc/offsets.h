#pragma once
// Offsets of the simulator's interface that our programs use, with their sizes. The
// simulator stand-in serves the same offsets.

#include <cstdint>

namespace platform::fsuipc::offsets {

inline constexpr std::uint32_t kPause = 0x0264;      // 2 bytes: 1 paused, 0 running
inline constexpr std::uint32_t kLatitude = 0x0560;   // 8 bytes: high 32 bits degrees x 10001750 / 90
inline constexpr std::uint32_t kLongitude = 0x0568;  // 8 bytes: high 32 bits degrees x 2^32 / 360
inline constexpr std::uint32_t kHeading = 0x0580;    // 4 bytes: degrees x 2^32 / 360
inline constexpr std::uint32_t kSlew = 0x05DC;       // 2 bytes: 1 slew mode on, 0 off

}  // namespace platform::fsuipc::offsets
