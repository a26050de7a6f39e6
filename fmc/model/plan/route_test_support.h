#pragma once
// Test fixtures of the route: a flight plan written point by point, and a small navigation
// database whose airports the recalculation finds.

#include <initializer_list>
#include <string>
#include <string_view>

#include "fmc/model/plan/flight_plan.h"

namespace lunavex::testing {

// One route point as a test writes it: the VIA is how the route goes on from the point.
struct PlanPoint {
  std::string ident;
  std::string via = "DIRECT";
  std::string type = "ISC";
  float lat = 0, lon = 0;
  bool connected = true;
};

// The plan holds exactly these points, the first the origin and the last the destination;
// the origin and destination entries take their idents and positions.
inline void write_plan(FlightPlanRecord& plan, std::initializer_list<PlanPoint> points, std::int16_t current_point = 0) {
  plan = FlightPlanRecord();
  std::size_t i = 0;
  for (const PlanPoint& p : points) {
    plan.ident[i] = p.ident;
    plan.name[i] = p.ident;
    plan.via[i] = p.via;
    plan.type[i] = p.type;
    plan.latitude[i] = p.lat;
    plan.longitude[i] = p.lon;
    plan.frequency[i] = "000.00";
    plan.constraint[i] = "N";
    plan.connected[i] = runtime::to_bool16(p.connected);
    ++i;
  }
  plan.dest_index = static_cast<std::int16_t>(i - 1);
  plan.current_point = current_point;
  const PlanPoint& first = *points.begin();
  const PlanPoint& last = *(points.end() - 1);
  plan.origin.ident = first.ident;
  plan.origin.latitude = first.lat;
  plan.origin.longitude = first.lon;
  plan.dest.ident = last.ident;
  plan.dest.latitude = last.lat;
  plan.dest.longitude = last.lon;
  plan.type[0] = plan.type[i - 1] = "";
}

// KAAA, W1 .. W(n-2), KBBB: n points 0.02 degrees of latitude apart on the meridian of
// `longitude`, all connected.
inline void write_long_plan(FlightPlanRecord& plan, int points, float longitude) {
  plan = FlightPlanRecord();
  for (int i = 0; i < points; ++i) {
    const auto at = static_cast<std::size_t>(i);
    plan.ident[at] = i == 0 ? "KAAA" : i == points - 1 ? "KBBB" : "W" + std::to_string(i);
    plan.type[at] = "ISC";
    plan.via[at] = "DIRECT";
    plan.frequency[at] = "000.00";
    plan.constraint[at] = "N";
    plan.latitude[at] = static_cast<float>(i) * 0.02f;
    plan.longitude[at] = longitude;
    plan.connected[at] = runtime::kTrue16;
  }
  plan.dest_index = static_cast<std::int16_t>(points - 1);
  plan.origin.ident = "KAAA";
  plan.dest.ident = "KBBB";
}

// Two airports on the prime meridian, KAAA at 0N 0E and KBBB 150 NM north of it, and one
// record in every other table (the loaders refuse an empty file).
inline constexpr std::string_view kRouteAirports = R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 18 0.01 0.0 180 180 9000 -
RUNWAY  KAAA 36 -0.01 0.0 0 0 9000 110.30 ILS
AIRPORT KBBB 2.5 0.0 250
VOR  AAV 0.5 0.0 113.60 ALPHA VOR
NDB  AA 0.6 0.0 365 ALPHA NDB
FIX  ALPHA 1.0 0.0
AIRWAY J12 1 AAV 0.5 0.0
AIRWAY J12 1 ALPHA 1.0 0.0
)";

}  // namespace lunavex::testing
