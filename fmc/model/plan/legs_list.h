#pragma once
// The LEGS display list: one row per route point from the point before the active point to the
// destination, a row for each hold after its fix and an empty row wherever the route is
// discontinuous; courses magnetic. Saved whole with a plan as a packed image.

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

inline constexpr int kLegsRows = 100;

// Marks of a hold row: course and leg distance both this value, the name ending in " - HOLD".
inline constexpr float kHoldRowMark = 999.0f;

struct LegsList {
  // A new list is all zero bytes: last row 0, texts of zero characters.
  LegsList() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

  std::int16_t last_row;  // index of the last row
  std::array<runtime::FixedText<7>, kLegsRows> ident;   // 7 blanks in a discontinuity row
  std::array<runtime::FixedText<36>, kLegsRows> name;   // "ALPHA - HOLD" in a hold row
  std::array<float, kLegsRows> latitude;
  std::array<float, kLegsRows> longitude;
  std::array<runtime::FixedText<3>, kLegsRows> type;
  std::array<runtime::FixedText<6>, kLegsRows> frequency;  // with the locale's decimal mark
  std::array<runtime::FixedText<12>, kLegsRows> via;
  std::array<std::int32_t, kLegsRows> altitude1;
  std::array<std::int32_t, kLegsRows> altitude2;
  std::array<runtime::FixedText<1>, kLegsRows> constraint;
  std::array<float, kLegsRows> course;        // magnetic, of the leg ending at the row's point
  std::array<float, kLegsRows> leg_distance;  // NM
  std::array<float, kLegsRows> eta;           // HHMM
  std::array<float, kLegsRows> cum_distance;  // NM from the origin
  std::array<std::int16_t, kLegsRows> speed;  // knots; the hold's speed in a hold row
  std::array<runtime::Bool16, kLegsRows> connected;
  std::array<float, kLegsRows> wind_speed;
  std::array<float, kLegsRows> wind_direction;
};

using LegsListImage = runtime::RecordImage<
    &LegsList::last_row, &LegsList::ident, &LegsList::name, &LegsList::latitude, &LegsList::longitude, &LegsList::type,
    &LegsList::frequency, &LegsList::via, &LegsList::altitude1, &LegsList::altitude2, &LegsList::constraint,
    &LegsList::course, &LegsList::leg_distance, &LegsList::eta, &LegsList::cum_distance, &LegsList::speed,
    &LegsList::connected, &LegsList::wind_speed, &LegsList::wind_direction>;

static_assert(LegsListImage::size == 10902);
static_assert(LegsListImage::offset_of<&LegsList::ident>() == 2);
static_assert(LegsListImage::offset_of<&LegsList::name>() == 702);
static_assert(LegsListImage::offset_of<&LegsList::latitude>() == 4302);
static_assert(LegsListImage::offset_of<&LegsList::longitude>() == 4702);
static_assert(LegsListImage::offset_of<&LegsList::type>() == 5102);
static_assert(LegsListImage::offset_of<&LegsList::frequency>() == 5402);
static_assert(LegsListImage::offset_of<&LegsList::via>() == 6002);
static_assert(LegsListImage::offset_of<&LegsList::altitude1>() == 7202);
static_assert(LegsListImage::offset_of<&LegsList::altitude2>() == 7602);
static_assert(LegsListImage::offset_of<&LegsList::constraint>() == 8002);
static_assert(LegsListImage::offset_of<&LegsList::course>() == 8102);
static_assert(LegsListImage::offset_of<&LegsList::leg_distance>() == 8502);
static_assert(LegsListImage::offset_of<&LegsList::eta>() == 8902);
static_assert(LegsListImage::offset_of<&LegsList::cum_distance>() == 9302);
static_assert(LegsListImage::offset_of<&LegsList::speed>() == 9702);
static_assert(LegsListImage::offset_of<&LegsList::connected>() == 9902);
static_assert(LegsListImage::offset_of<&LegsList::wind_speed>() == 10102);
static_assert(LegsListImage::offset_of<&LegsList::wind_direction>() == 10502);

inline LegsListImage::Bytes write_legs_list_image(const LegsList& list) { return LegsListImage::write(list); }
inline LegsList read_legs_list_image(const LegsListImage::Bytes& image) {
  LegsList list;
  LegsListImage::read(image.data(), list);
  return list;
}

}  // namespace lunavex
