#pragma once
// The flight plan: origin, destination and up to 100 route points in parallel arrays, and the
// packed image in which saved plan files hold it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"
#include "runtime/strings.h"

namespace lunavex {

// -1 no route ("RTE"), 1 active ("ACT RTE"), 2 modified since activation ("MOD RTE").
enum class RouteStatus : std::int16_t { NoRoute = -1, Active = 1, Modified = 2 };

inline constexpr int kPlanPoints = 100;  // entries of each per-point array

// The airport entries of the plan: filled from the airport table when an origin or destination
// is entered and at every recalculation.
struct PlanAirport {  // 64 bytes in the image
  runtime::FixedText<4> ident;
  float latitude;
  float longitude;
  std::int32_t elevation;        // feet
  std::int32_t runways_listed;   // runways kept in the departure or arrival list
  std::int32_t runway_count;     // runway records of the airport in the runway file
  std::int32_t runway_position;  // position of its first runway record
  runtime::FixedText<36> name;
};

// In memory every field sits at its natural alignment (so it may be compared, referenced and
// passed freely); `write_flight_plan_image` and `read_flight_plan_image` turn it into the
// image of plan files and back.
struct FlightPlanRecord {
  // A new record is all zero bytes: no origin, destination index 0, no active point. Text
  // fields then hold zero characters, not blanks.
  FlightPlanRecord() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

  PlanAirport origin;
  PlanAirport dest;
  std::array<std::uint8_t, 4> reserved_a;
  std::array<runtime::FixedText<7>, kPlanPoints> ident;  // "*PPOS" and "*INTC" are special
  std::array<runtime::FixedText<36>, kPlanPoints> name;
  std::array<float, kPlanPoints> latitude;
  std::array<float, kPlanPoints> longitude;
  std::array<runtime::FixedText<3>, kPlanPoints> type;       // "VOR", "NDB", "ISC", "USR", "SID", "STR", "LLN", "RWY"
  std::array<runtime::FixedText<6>, kPlanPoints> frequency;  // MHz with the locale's decimal mark; "000.00" none
  std::array<runtime::FixedText<12>, kPlanPoints> via;       // "DIRECT", an airway or a procedure
  std::array<std::int32_t, kPlanPoints> altitude1;           // feet
  std::array<std::int32_t, kPlanPoints> altitude2;
  std::array<std::int32_t, kPlanPoints> path_altitude;
  std::array<runtime::FixedText<1>, kPlanPoints> constraint;  // "N", "A", "B", "T", "M"
  std::array<float, kPlanPoints> course;                      // true course of the leg ending here
  std::array<float, kPlanPoints> leg_distance;                // NM
  std::array<float, kPlanPoints> elapsed_time;                // minutes
  std::array<float, kPlanPoints> eta;                         // hours x 100 + minutes
  std::array<float, kPlanPoints> cum_distance;                // NM from the origin
  std::array<std::int16_t, kPlanPoints> speed;                // knots; 1000 and above carry 1000 extra
  std::array<runtime::FixedText<1>, kPlanPoints> reserved_letter;
  std::array<runtime::Bool16, kPlanPoints> connected;         // false: a discontinuity follows
  std::array<float, kPlanPoints> fuel_used;                   // pounds burned on the leg
  std::array<std::uint8_t, 400> reserved_b;
  std::array<float, kPlanPoints> wind_speed;
  std::array<float, kPlanPoints> wind_direction;
  std::array<std::int16_t, kPlanPoints> to_flag;  // 1 at the active (TO) point
  float total_distance;
  std::int16_t dest_index;  // the last point
  float direct_course;
  runtime::FixedText<5> reserved_c;
  std::int16_t current_point;  // the active point; 0 = none
};

static_assert(sizeof(PlanAirport) == 64);
static_assert(offsetof(PlanAirport, elevation) == 12);
static_assert(offsetof(PlanAirport, name) == 28);

// The image of plan files: every member in order, little-endian, nothing between them.
using FlightPlanRecordImage = runtime::RecordImage<
    &FlightPlanRecord::origin,
    &FlightPlanRecord::dest,
    &FlightPlanRecord::reserved_a,
    &FlightPlanRecord::ident,
    &FlightPlanRecord::name,
    &FlightPlanRecord::latitude,
    &FlightPlanRecord::longitude,
    &FlightPlanRecord::type,
    &FlightPlanRecord::frequency,
    &FlightPlanRecord::via,
    &FlightPlanRecord::altitude1,
    &FlightPlanRecord::altitude2,
    &FlightPlanRecord::path_altitude,
    &FlightPlanRecord::constraint,
    &FlightPlanRecord::course,
    &FlightPlanRecord::leg_distance,
    &FlightPlanRecord::elapsed_time,
    &FlightPlanRecord::eta,
    &FlightPlanRecord::cum_distance,
    &FlightPlanRecord::speed,
    &FlightPlanRecord::reserved_letter,
    &FlightPlanRecord::connected,
    &FlightPlanRecord::fuel_used,
    &FlightPlanRecord::reserved_b,
    &FlightPlanRecord::wind_speed,
    &FlightPlanRecord::wind_direction,
    &FlightPlanRecord::to_flag,
    &FlightPlanRecord::total_distance,
    &FlightPlanRecord::dest_index,
    &FlightPlanRecord::direct_course,
    &FlightPlanRecord::reserved_c,
    &FlightPlanRecord::current_point>;

inline constexpr std::size_t kFlightPlanImageSize = 12949;
static_assert(FlightPlanRecordImage::size == kFlightPlanImageSize);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::origin>() == 0);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::dest>() == 64);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::reserved_a>() == 128);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::ident>() == 132);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::name>() == 832);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::latitude>() == 4432);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::longitude>() == 4832);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::type>() == 5232);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::frequency>() == 5532);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::via>() == 6132);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::altitude1>() == 7332);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::altitude2>() == 7732);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::path_altitude>() == 8132);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::constraint>() == 8532);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::course>() == 8632);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::leg_distance>() == 9032);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::elapsed_time>() == 9432);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::eta>() == 9832);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::cum_distance>() == 10232);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::speed>() == 10632);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::reserved_letter>() == 10832);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::connected>() == 10932);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::fuel_used>() == 11132);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::reserved_b>() == 11532);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::wind_speed>() == 11932);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::wind_direction>() == 12332);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::to_flag>() == 12732);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::total_distance>() == 12932);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::dest_index>() == 12936);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::direct_course>() == 12938);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::reserved_c>() == 12942);
static_assert(FlightPlanRecordImage::offset_of<&FlightPlanRecord::current_point>() == 12947);
using FlightPlanImage = FlightPlanRecordImage::Bytes;

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::FlightPlanRecord> {
  using type = lunavex::FlightPlanRecordImage;
};

namespace lunavex {

inline FlightPlanImage write_flight_plan_image(const FlightPlanRecord& plan) { return FlightPlanRecordImage::write(plan); }

inline FlightPlanRecord read_flight_plan_image(const FlightPlanImage& image) {
  FlightPlanRecord plan;
  FlightPlanRecordImage::read(image.data(), plan);
  return plan;
}

// A frequency as the plan's fields hold it: every "." becomes the user's decimal separator.
inline runtime::FixedText<6> localised_frequency(const runtime::FixedText<6>& frequency, std::string_view separator) {
  std::string text;
  for (char c : frequency.view()) {
    if (c == '.')
      text += separator;
    else
      text += c;
  }
  return runtime::FixedText<6>(text);
}

// The index of the plan's last point, held inside the point arrays whatever the record says.
inline int last_plan_point(const FlightPlanRecord& plan) { return std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1); }

// The first en-route point (1 to destination - 1) whose trimmed ident is the trimmed ident1;
// failing that the first that is ident2; failing that the destination index. The origin is
// never returned. Idents compare exactly, case included.
inline std::int16_t find_waypoint_index(const FlightPlanRecord& plan, std::string_view ident1,
                                        std::string_view ident2) {
  const int dest = last_plan_point(plan);
  for (const std::string& wanted : {runtime::trim(ident1), runtime::trim(ident2)})
    for (int i = 1; i < dest; ++i)
      if (plan.ident[static_cast<std::size_t>(i)].trimmed() == wanted) return static_cast<std::int16_t>(i);
  return static_cast<std::int16_t>(dest);
}

// The altitude constraint of point i: 'N', 'A', 'B', 'T' or 'M'; ' ' when the field is empty.
inline char constraint_letter(const FlightPlanRecord& plan, int i) {
  const auto text = plan.constraint[static_cast<std::size_t>(i)].view();
  return text.empty() ? ' ' : text[0];
}

// The flight-plan block carries 99 points, so a plan holds at most 99 points, origin and
// destination included: the destination index is at most 98. Every entry asks whether the
// points it adds fit before it changes anything, and is refused with "INVALID ENTRY" when they
// do not.
inline constexpr int kMaxRoutePoints = 99;
inline bool route_has_room(const FlightPlanRecord& plan, int more_points = 1) {
  return more_points >= 0 && plan.dest_index + 1 + more_points <= kMaxRoutePoints;
}

}  // namespace lunavex
