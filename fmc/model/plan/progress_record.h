#pragma once
// The PROGRESS page's record: the last route point the aircraft passed (filled by the update
// cycle when the gauge module sequences a leg), the TO and NEXT points and the destination with
// their distances, ETAs and fuel. Saved plans hold it as its 89-byte image.

#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

// 99999 in the FROM altitude, time or fuel: no passed point recorded.
inline constexpr float kNoProgressData = 99999.0f;

struct ProgressRecord {
  runtime::FixedText<7> from_ident;
  runtime::FixedText<7> to_ident;
  runtime::FixedText<7> next_ident;
  runtime::FixedText<4> dest_ident;
  std::int32_t from_altitude = 0;  // feet
  float from_time = 0;             // hours x 100 + minutes
  float from_fuel = 0;             // thousands of pounds
  float to_bearing = 0;            // magnetic, degrees
  float to_distance = 0;           // NM
  float to_eta = 0;                // hours x 100 + minutes
  float to_fuel = 0;
  float to_lat = 0;
  float to_lon = 0;
  float next_course = 0;  // magnetic
  float next_distance = 0;
  float next_eta = 0;
  float next_fuel = 0;
  float dest_distance = 0;
  float destination_eta = 0;
  float dest_fuel = 0;
};

using ProgressRecordImage = runtime::RecordImage<
    &ProgressRecord::from_ident, &ProgressRecord::to_ident, &ProgressRecord::next_ident, &ProgressRecord::dest_ident,
    &ProgressRecord::from_altitude, &ProgressRecord::from_time, &ProgressRecord::from_fuel, &ProgressRecord::to_bearing,
    &ProgressRecord::to_distance, &ProgressRecord::to_eta, &ProgressRecord::to_fuel, &ProgressRecord::to_lat,
    &ProgressRecord::to_lon, &ProgressRecord::next_course, &ProgressRecord::next_distance, &ProgressRecord::next_eta,
    &ProgressRecord::next_fuel, &ProgressRecord::dest_distance, &ProgressRecord::destination_eta,
    &ProgressRecord::dest_fuel>;
static_assert(ProgressRecordImage::size == 89);
static_assert(ProgressRecordImage::offset_of<&ProgressRecord::dest_ident>() == 21);
static_assert(ProgressRecordImage::offset_of<&ProgressRecord::from_altitude>() == 25);
static_assert(ProgressRecordImage::offset_of<&ProgressRecord::to_bearing>() == 37);
static_assert(ProgressRecordImage::offset_of<&ProgressRecord::dest_fuel>() == 85);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::ProgressRecord> {
  using type = lunavex::ProgressRecordImage;
};
