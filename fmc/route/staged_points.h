#pragma once
// Points the route takes from outside the navigation database: the staged points that SID and
// STAR insertion and the LEGS latitude/longitude entry hand to the insertion, the computed
// runway extension and missed-approach fix, and the temporary fixes of airways and procedures
// that the database lacks.

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

#pragma pack(push, 1)
struct NewPoint {  // 22 bytes
  runtime::FixedText<5> ident;
  float latitude;
  float longitude;
  runtime::FixedText<6> frequency;  // read for procedure fixes only
  runtime::FixedText<3> type;       // never read: the candidate's kind decides the type word
};
#pragma pack(pop)
static_assert(sizeof(NewPoint) == 22);
static_assert(offsetof(NewPoint, frequency) == 13);

// NewPoint 0 holds a procedure fix, NewPoint 1 a latitude/longitude point of the LEGS page.
inline constexpr std::size_t kProcedureNewPoint = 0;
inline constexpr std::size_t kLatLonNewPoint = 1;

// The last runway extension or missed-approach fix computed for the arrival runway; saved with
// plans as these 19 bytes.
#pragma pack(push, 1)
struct RunwayFix {
  runtime::FixedText<7> ident;  // "RX-" or "MA-" and the runway ident, cut to 7
  float latitude = 0;
  float longitude = 0;
  std::int32_t altitude = 0;    // feet, a whole hundred
};
#pragma pack(pop)
static_assert(sizeof(RunwayFix) == 19);
static_assert(offsetof(RunwayFix, altitude) == 15);

struct TemporaryWaypoint {
  runtime::FixedText<7> ident;
  float latitude = 0;
  float longitude = 0;
};

inline constexpr std::size_t kTemporaryWaypoints = 1000;

}  // namespace lunavex
