#pragma once
// Points the route takes from outside the navigation database: the staged points that SID and
// STAR insertion and the LEGS latitude/longitude entry hand to the insertion, the computed
// runway extension and missed-approach fix, and the temporary fixes of airways and procedures
// that the database lacks.

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

struct NewPoint {
  runtime::FixedText<5> ident;
  float latitude = 0;
  float longitude = 0;
  runtime::FixedText<6> frequency;  // read for procedure fixes only
  runtime::FixedText<3> type;       // never read: the candidate's kind decides the type word
};

// Its 22-byte image; a saved plan keeps the first 13 bytes of it.
using NewPointImage = runtime::RecordImage<&NewPoint::ident, &NewPoint::latitude, &NewPoint::longitude,
                                           &NewPoint::frequency, &NewPoint::type>;
static_assert(NewPointImage::size == 22);
static_assert(NewPointImage::offset_of<&NewPoint::latitude>() == 5);
static_assert(NewPointImage::offset_of<&NewPoint::frequency>() == 13);
static_assert(NewPointImage::offset_of<&NewPoint::type>() == 19);

// NewPoint 0 holds a procedure fix, NewPoint 1 a latitude/longitude point of the LEGS page.
inline constexpr std::size_t kProcedureNewPoint = 0;
inline constexpr std::size_t kLatLonNewPoint = 1;

// The last runway extension or missed-approach fix computed for the arrival runway; saved with
// plans as its 19-byte image.
struct RunwayFix {
  runtime::FixedText<7> ident;  // "RX-" or "MA-" and the runway ident, cut to 7
  float latitude = 0;
  float longitude = 0;
  std::int32_t altitude = 0;    // feet, a whole hundred
};
using RunwayFixImage =
    runtime::RecordImage<&RunwayFix::ident, &RunwayFix::latitude, &RunwayFix::longitude, &RunwayFix::altitude>;
static_assert(RunwayFixImage::size == 19);
static_assert(RunwayFixImage::offset_of<&RunwayFix::latitude>() == 7);
static_assert(RunwayFixImage::offset_of<&RunwayFix::altitude>() == 15);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::RunwayFix> {
  using type = lunavex::RunwayFixImage;
};

namespace lunavex {

struct TemporaryWaypoint {
  runtime::FixedText<7> ident;
  float latitude = 0;
  float longitude = 0;
};

inline constexpr std::size_t kTemporaryWaypoints = 1000;

}  // namespace lunavex
