#pragma once
// The flight plan: origin, destination and up to 100 route points in parallel arrays, and the
// packed image in which saved plan files hold it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/fixed_text.h"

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
// packed image of plan files and back.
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

// Calls `f(field)` for every field in image order; each field's bytes are its image bytes.
template <class Record, class F>
void for_each_image_field(Record& r, F&& f) {
  f(r.origin); f(r.dest); f(r.reserved_a); f(r.ident); f(r.name); f(r.latitude); f(r.longitude);
  f(r.type); f(r.frequency); f(r.via); f(r.altitude1); f(r.altitude2); f(r.path_altitude);
  f(r.constraint); f(r.course); f(r.leg_distance); f(r.elapsed_time); f(r.eta); f(r.cum_distance);
  f(r.speed); f(r.reserved_letter); f(r.connected); f(r.fuel_used); f(r.reserved_b);
  f(r.wind_speed); f(r.wind_direction); f(r.to_flag); f(r.total_distance); f(r.dest_index);
  f(r.direct_course); f(r.reserved_c); f(r.current_point);
}

// The packed, little-endian image of plan files.
inline constexpr std::size_t kFlightPlanImageSize = 12949;
using FlightPlanImage = std::array<std::byte, kFlightPlanImageSize>;

inline FlightPlanImage write_flight_plan_image(const FlightPlanRecord& plan) {
  FlightPlanImage image{};
  std::size_t at = 0;
  for_each_image_field(plan, [&](const auto& field) {
    std::memcpy(image.data() + at, &field, sizeof field);
    at += sizeof field;
  });
  return image;
}

inline FlightPlanRecord read_flight_plan_image(const FlightPlanImage& image) {
  FlightPlanRecord plan;
  std::size_t at = 0;
  for_each_image_field(plan, [&](auto& field) {
    std::memcpy(static_cast<void*>(&field), image.data() + at, sizeof field);
    at += sizeof field;
  });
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

// The flight-plan block carries 99 points, so a plan holds at most 99 points, origin and
// destination included: the destination index is at most 98. Every entry asks whether the
// points it adds fit before it changes anything, and is refused with "INVALID ENTRY" when they
// do not.
inline constexpr int kMaxRoutePoints = 99;
inline bool route_has_room(const FlightPlanRecord& plan, int more_points = 1) {
  return more_points >= 0 && plan.dest_index + 1 + more_points <= kMaxRoutePoints;
}

}  // namespace lunavex
