#pragma once
// Offsets of the simulator's interface that our programs use, each with the size of its value
// in bytes. The simulator stand-in serves the same offsets.

#include <cstdint>

namespace platform::fsuipc::offsets {

// An offset and the size of its value; it reads as the plain offset where one is asked for.
struct Offset {
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  constexpr operator std::uint32_t() const { return at; }
};

// The simulation.
inline constexpr Offset kPauseControl{0x0262, 2};  // the fly-by-wire step runs only while it reads 0
inline constexpr Offset kPause{0x0264, 2};         // 1 paused, 0 running
inline constexpr Offset kSlew{0x05DC, 2};          // 1 slew mode on, 0 off

// The aircraft's position and attitude.
inline constexpr Offset kLatitude{0x0560, 8};   // high 32 bits degrees x 10001750 / 90
inline constexpr Offset kLongitude{0x0568, 8};  // high 32 bits degrees x 2^32 / 360
inline constexpr Offset kPitch{0x0578, 4};      // unsigned, 2^32 units per turn
inline constexpr Offset kBank{0x057C, 4};       // unsigned, 2^32 units per turn
inline constexpr Offset kHeading{0x0580, 4};    // degrees x 2^32 / 360

// Flight controls.
inline constexpr Offset kElevatorInput{0x0BB2, 2};  // signed; positive pulls the nose up
inline constexpr Offset kAileronInput{0x0BB6, 2};   // signed
inline constexpr Offset kAileronTrim{0x2EB0, 8};    // 64-bit float
inline constexpr Offset kElevatorAxis{0x3328, 2};   // signed
inline constexpr Offset kAileronAxis{0x332A, 2};    // signed
inline constexpr Offset kRudderInput{0x0BBA, 2};    // signed; positive yaws right (steers the nosewheel)
inline constexpr Offset kLeftBrake{0x0BC4, 2};      // 0 off .. 16383 full
inline constexpr Offset kRightBrake{0x0BC6, 2};     // 0 off .. 16383 full

// Pushback.
inline constexpr Offset kPushbackStatus{0x31F0, 4};   // 0, 1, 2 pushing; 3 no pushback
inline constexpr Offset kPushbackCommand{0x31F4, 4};  // written with 0, 1, 2 or 3

// The traffic table: 96 entries of 40 bytes, little-endian; an identifier of 0 marks an empty
// entry. Within an entry: the identifier (unsigned 32 bits), latitude and longitude (degrees)
// and altitude (feet) as 32-bit floats, and the vertical speed in feet per minute (signed 16
// bits); the other bytes are unused.
inline constexpr Offset kTrafficTable{0xF080, 0xF00};
inline constexpr std::uint32_t kTrafficEntries = 96, kTrafficEntryBytes = 40;
inline constexpr std::uint32_t kTrafficId = 0, kTrafficLatitude = 4, kTrafficLongitude = 8, kTrafficAltitude = 12,
                               kTrafficVerticalSpeed = 20;

// The byte that the centre pedestal's fourth click area sets to 3.
inline constexpr Offset kPedestalByte{0x0888, 1};

}  // namespace platform::fsuipc::offsets
