#pragma once
// The test cockpit of the lateral pages: its navigation database built from a few lines of
// the navdata text format with a magnetic variation that is the same everywhere, a route
// entered by the route editing routines themselves (points with constraints, speeds and
// winds, holds, discontinuities), and the aircraft's state and the five link flags as the
// gauge module would report them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/test_support.h"

namespace lunavex::testing {

// Eight fixes between 0N and 3N about 18 NM apart, alternately a little east and west of the
// meridian (ALPHA to HOTEL); two VORs ABC far apart, an NDB KB and airway J1 from ALPHA to
// BRAVO; no XYZZY. Fixtures with airports of their own add them to these.
extern const std::string_view kLateralFixes;
// KAAA at 0N 0E and KBBB 3 degrees north, each with one runway, and the fixes between them.
extern const std::string kLateralData;
// The variation of the fixture's grid, degrees east (a whole number of grid units).
inline constexpr float kFixtureVariation = 5.5f;

// A route point as a test writes it: an ident of the database, its altitude constraint
// (altitude 2 not 0 makes a window), an entered speed (knots + 1000) or a predicted one, its
// wind, and whether a route discontinuity follows it.
struct RoutePoint {
  std::string ident;
  std::int32_t altitude1 = 0;
  std::int32_t altitude2 = 0;
  std::string constraint = "N";
  std::int16_t speed = 0;
  float wind_direction = 0;
  float wind_speed = 0;
  bool discontinuity_after = false;
};

// A hold at the first route point of that ident.
struct RouteHold {
  std::string fix;
  std::int32_t altitude = 0;
  float speed = 0;
};

class LateralCockpit {
 public:
  explicit LateralCockpit(std::string_view navdata = kLateralData, float variation = kFixtureVariation);

  Fmc& fmc() { return cockpit.fmc(); }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }

  // Origin, the points in order and the destination, each point inserted from the database by
  // insert_waypoint, the holds after them, then the recalculation. `active` is the active point
  // (0: none); the route is entered and has the given status (1 active, 2 modified, -1 none).
  void enter_route(std::string_view origin, const std::vector<RoutePoint>& points, std::string_view destination,
                   const std::vector<RouteHold>& holds = {}, std::int16_t active = 1, std::int16_t status = 1);

  // A hold, as entered and executed on the HOLD page, at the first route point of its fix.
  void add_hold(const RouteHold& hold);

  // The aircraft as FM_FS2K reports it, and whether all five blocks count as linked.
  void set_aircraft(float lat, float lon, float mag_var = 0);
  void set_linked(bool linked);
  // The gauge module's blocks as last read (FM_Change current_point, hold_status, ...).
  BlockImages& incoming() { return fmc().core.link.incoming; }

  // The plan's idents from the origin to the destination; the holds as "FIX@index".
  std::vector<std::string> idents();
  std::vector<std::string> holds();

  // Types the text (or places one no key can type) and presses the key.
  void enter(std::string_view text, std::string_view key);

  TempFolder nav_data;
  Cockpit cockpit;
};

}  // namespace lunavex::testing
