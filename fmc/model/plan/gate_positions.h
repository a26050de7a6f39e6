#pragma once
// The gate positions of an airport as the gate position file lists them: a plain sequence of
// 52-byte records, no header, of which the first 100 are read.

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

#pragma pack(push, 1)
struct GatePositionRecord {
  runtime::FixedText<4> ident;  // ICAO ident of the airport the position belongs to
  runtime::FixedText<36> name;  // gate or parking position
  float latitude = 0;           // degrees, north positive
  float longitude = 0;          // degrees, east positive
  float heading = 0;            // degrees; the aircraft's heading after the gate jump
};
#pragma pack(pop)
static_assert(sizeof(GatePositionRecord) == 52);
static_assert(offsetof(GatePositionRecord, name) == 4);
static_assert(offsetof(GatePositionRecord, latitude) == 40);
static_assert(offsetof(GatePositionRecord, heading) == 48);

inline constexpr std::size_t kGateRecords = 100;

using GateList = std::array<GatePositionRecord, kGateRecords>;

}  // namespace lunavex
