#pragma once
// The route flown end to end on the headless simulator with the FMC beside the module: the
// clock stepped until the module's LNAV reaches the end of the route, the FCU altitude set
// down when the FMC asks for it ("RESET MCP ALTITUDE" before the top of descent), and a row
// of the route-point table written as each point is sequenced, against the FMC's predictions
// for it. paneltool's fly:route step prints the table; the flight test checks every second.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/headless.h"

namespace paneltool {

class HeadlessFmc;

// One point as the aircraft sequenced it.
struct RoutePointRow {
  int index = 0;              // in the flight-plan block
  std::string ident;
  double second = 0;          // of the flight
  double distance = 0;        // NM from the aircraft to the point when it was sequenced
  double altitude = 0;        // ft
  double predicted_altitude = 0;  // the FMC's alt_1 for the point, ft
  double ias = 0;             // kt
  std::int32_t managed_speed = 0;  // FM_Performance spd_var, kt
  std::int32_t vnav_mode = 0;      // the module's vertical mode
  bool operator==(const RoutePointRow&) const = default;
};

struct RouteFlight {
  std::vector<RoutePointRow> points;
  bool completed = false;                 // LNAV reached the end of the route
  std::optional<double> reset_second;     // when the FMC asked for the FCU altitude to be reset
};

// What the flight shows its observer: the second of flight, on a sequencing the point that was
// left behind (-1 on the other calls), and whether the FCU altitude was reset in this tick.
struct RouteTick {
  double second = 0;
  int sequenced = -1;
  bool whole_second = false;
  bool reset = false;
};

// Flies until LNAV, engaged once, ends, or `limit` of simulated time has passed. The observer
// is called at every whole second, at every sequencing and at the reset, after the tick. Throws
// std::runtime_error when the module is not loaded or the blocks are not mapped.
RouteFlight fly_route(simhost::Headless& sim, HeadlessFmc& fmc, std::int32_t reset_altitude,
                      std::chrono::seconds limit, const std::function<void(const RouteTick&)>& observe = {});
// The same, the FCU altitude reset by `reset_fcu` (a pilot's clicks on its knob) when the FMC
// asks for it.
RouteFlight fly_route(simhost::Headless& sim, HeadlessFmc& fmc, const std::function<void()>& reset_fcu,
                      std::chrono::seconds limit, const std::function<void(const RouteTick&)>& observe = {});

// The table as JSON: one object per point, altitudes in whole feet, distances in hundredths of
// a NM, so that two flights of the same steps print the same text.
nlohmann::json route_table_json(const RouteFlight& flight);

}  // namespace paneltool
