#pragma once
// STAND-IN until the performance subsystem builds the flight data record: only the fields the
// shared-block link reads and writes, under their own names, with their start-up values. The
// real record (its full field list and file image) replaces this file.

#include <cstdint>

#include "fmc/route/flight_plan.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct FlightDataRecord {
  float last_pos_lat = 0;  // aircraft position taken from the simulator at start-up
  float last_pos_lon = 0;
  float gw = 0;   // gross weight, thousands of pounds
  float zfw = 0;  // zero-fuel weight, thousands of pounds
  std::int32_t crz_altitude = 0;  // feet
  std::int16_t oat = 0;           // take-off outside air temperature
  std::int16_t sel = 0;           // assumed temperature
  std::int16_t v1 = 0, vr = 0, v2 = 0;
  std::int16_t clbspd = 0;
  float clbmach = 0;
  std::int16_t crzspd = 0;
  float crzmach = 0;
  std::int16_t desspd = 0;
  float desmach = 0;
  runtime::Bool16 route_entered = runtime::kFalse16;
  RouteStatus route_status = RouteStatus::NoRoute;
  std::int32_t thr_red_alt = 1500;  // thrust reduction altitude, feet
  std::int16_t to_rating = 0;       // active take-off rating 0, 1, 2
  std::int16_t clb_rating = 0;      // active climb rating 0, 1, 2
  std::int16_t destype = 0;         // 0 PATH DES, 1 SPD DES
  std::int16_t vref_flap = 0;       // 15, 30, 40 or 0
};

struct EntryFlags {
  runtime::Bool16 gw_entered = runtime::kFalse16;
  runtime::Bool16 crz_altitude_entered = runtime::kFalse16;
  runtime::Bool16 sel_entered = runtime::kFalse16;
};

}  // namespace lunavex
