/*
 * Writes navigation data and a generated variation grid to a temporary folder, loads them into the
 * FMC, and then fills the flight plan, hold table and simulator state that tests work on.
 * Everything acts on the one Fmc inside the cockpit member. The route is built in a fixed order:
 * empty plan, end airports, inserted points, holds, recalculation. A hold is tied to a point by
 * searching the plan, so its point must be in the route first. The results are read back as plain
 * strings for comparison.
 */
#include "fmc/lateral/testing/lateral_cockpit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/navdb/data_files.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"

namespace lunavex::testing {

const std::string_view kLateralFixes = R"(
FIX  ALPHA 0.3 0.05
FIX  BRAVO 0.6 -0.05
FIX  CHARL 0.9 0.05
FIX  DELTA 1.2 -0.05
FIX  ECHOO 1.5 0.05
FIX  FOXTR 1.8 -0.05
FIX  GOLFF 2.1 0.05
FIX  HOTEL 2.4 -0.05
VOR  ABC 1.0 0.5 113.60 ABC EAST
VOR  ABC 40.0 -100.0 115.20 ABC WEST
NDB  KB 2.9 0.0 365 BRAVO NDB
AIRWAY J1 1 ALPHA 0.3 0.05
AIRWAY J1 1 BRAVO 0.6 -0.05
)";

const std::string kLateralData = std::string(R"(
AIRPORT KAAA 0.0 0.0 100
RUNWAY  KAAA 36 -0.01 0.0 0 0 9000 -
AIRPORT KBBB 3.0 0.0 250
RUNWAY  KBBB 18 3.01 0.0 180 180 9000 -
)") + std::string(kLateralFixes);

namespace {

// A grid whose every cell holds `variation` but the South Pole's at 0E, one unit more (a grid of
// one value everywhere is refused as no variation grid).
std::string constant_variation_grid(float variation) {
  // The header is filler; only its length matters here, since it puts the first cell at the right
  // offset.
  std::string grid(files::kMagVarHeaderSize, 'h');
  // A variation between two grid units is rounded to the nearer one, so the grid then differs
  // slightly from the value asked for.
  const auto units = static_cast<std::int16_t>(std::lround(variation / files::kMagVarUnit));
  for (int cell = 0; cell < files::kMagVarColumns * files::kMagVarRows; ++cell) {
    const auto value = static_cast<std::int16_t>(cell == 0 ? units + 1 : units);
    grid.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return grid;
}

PlanAirport airport_entry(const NavDatabase& nav, std::string_view ident) {
  const std::int32_t index = find_airport_index(nav, ident);
  // A negative index would become a huge one in the cast below, so an unknown airport stops the
  // test here.
  if (index < 0) throw std::invalid_argument("no airport " + std::string(ident) + " in the fixture");
  PlanAirport entry{};
  copy_airport_record(entry, nav.airports[static_cast<std::size_t>(index)]);
  return entry;
}

}  // namespace

LateralCockpit::LateralCockpit(std::string_view navdata, float variation) {
  build_data(nav_data.path(), navdata);
  write_file(nav_data.path() / "magdec.fmc", constant_variation_grid(variation));
  // Loads from the folder, so both writes above must come first.
  load_navigation_tables(fmc().navdb, nav_data.path());
}

void LateralCockpit::enter_route(std::string_view origin, const std::vector<RoutePoint>& points,
                                 std::string_view destination, const std::vector<RouteHold>& holds,
                                 std::int16_t active, std::int16_t status) {
  Fmc& f = fmc();
  FlightPlanRecord& p = plan();
  p = FlightPlanRecord();
  p.origin = airport_entry(f.navdb, origin);
  p.dest = airport_entry(f.navdb, destination);
  // The airports alone make a complete route of two points, 0 and 1, which the insertions below
  // then open up.
  set_airport_point(p, 0, p.origin);
  set_airport_point(p, 1, p.dest);
  for (int i = 0; i <= 1; ++i) {
    const auto at = static_cast<std::size_t>(i);
    p.via[at] = "DIRECT";
    p.frequency[at] = "000.00";
    p.connected[at] = runtime::kTrue16;
  }
  p.dest_index = 1;

  // Kept and put back after the insertions, so that they leave the displayed page as it was.
  const PageId shown = f.core.pages.page_id;
  for (std::size_t n = 0; n < points.size(); ++n) {
    const RoutePoint& point = points[n];
    // The origin holds index 0, so three points go in at 1, 2 and 3.
    const auto position = static_cast<std::int16_t>(n + 1);
    find_ident_in_databases(f.navdb, point.ident);
    // The matches of the search stay in navdb and insert_waypoint is not given the ident, so the
    // search must come directly before it. More than one match is accepted as well.
    if (f.navdb.selection_count < 1 || !insert_waypoint(f, 0, position, "DIRECT", point.altitude1, point.altitude2, point.constraint))
      throw std::invalid_argument("cannot insert " + point.ident);
    // insert_waypoint takes no speed or wind, so these are stored once the point has its place.
    p.speed[static_cast<std::size_t>(position)] = point.speed;
    p.wind_direction[static_cast<std::size_t>(position)] = point.wind_direction;
    p.wind_speed[static_cast<std::size_t>(position)] = point.wind_speed;
  }
  // A separate pass, because only after the last insertion are the indices final. The flag sits at
  // the point before the gap: a discontinuity after the first point clears connected[1].
  for (std::size_t n = 0; n < points.size(); ++n)
    if (points[n].discontinuity_after) p.connected[n + 1] = runtime::kFalse16;
  f.core.pages.page_id = shown;

  for (const RouteHold& h : holds) add_hold(h);

  p.current_point = active;
  f.perf.flight_data.route_status = status;
  // Runs once the holds, the active point and the status are set, so that it works on the finished
  // route.
  recalc_flight_plan(f);
  f.perf.flight_data.route_entered = runtime::kTrue16;
  f.core.link.queue_count = 0;  // the test starts with nothing waiting for the gauge module
}

void LateralCockpit::add_hold(const RouteHold& h) {
  Fmc& f = fmc();
  FlightPlanRecord& p = plan();
  // The next free slot is the count itself. A negative count turns into a huge value and is
  // refused by the same test.
  const auto slot = static_cast<std::size_t>(f.lateral.hold_count);
  if (slot >= kHoldSlots) throw std::invalid_argument("more than five holds");
  int index = -1;
  // Stops at the first match and leaves out both ends of the route, so a hold at the origin or
  // destination airport throws.
  for (int i = 1; i < p.dest_index && index < 0; ++i)
    if (p.ident[static_cast<std::size_t>(i)].trimmed() == h.fix) index = i;
  if (index < 0) throw std::invalid_argument("no route point " + h.fix + " for a hold");
  HoldRecord& hold = f.lateral.hold_table[slot];
  hold = HoldRecord{};
  hold.hold_fix_ident = h.fix;
  hold.turn_dir = "R";
  hold.route_index = static_cast<std::int16_t>(index);
  hold.hold_fix_lat = p.latitude[static_cast<std::size_t>(index)];
  hold.hold_fix_lon = p.longitude[static_cast<std::size_t>(index)];
  hold.altitude = h.altitude;
  hold.target_speed = h.speed;
  hold.executed = runtime::kTrue16;
  // Counted after the record is filled; both throws come earlier, so a refused hold leaves the
  // table as it was.
  ++f.lateral.hold_count;
  f.perf.entry_flags.hold_exists = runtime::kTrue16;
}

void LateralCockpit::set_aircraft(float lat, float lon, float mag_var) {
  auto& state = fmc().core.link.sim_state;
  state.lat = lat;
  state.lon = lon;
  state.mag_var = mag_var;
}

void LateralCockpit::set_linked(bool linked) {
  for (BlockHandle& block : fmc().core.link.blocks) block.link_flag = linked ? 1 : 0;
  // The inverse of the block flags, set with them so that the two never disagree here.
  fmc().core.link.link_missing = runtime::to_bool16(!linked);
}

std::vector<std::string> LateralCockpit::idents() {
  std::vector<std::string> out;
  for (int i = 0; i <= plan().dest_index && i < kPlanPoints; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].trimmed());
  return out;
}

std::vector<std::string> LateralCockpit::holds() {
  std::vector<std::string> out;
  // The second bound keeps the read inside the table whatever the count says. An entry reads like
  // BRAVO@2.
  for (int s = 0; s < fmc().lateral.hold_count && s < kHoldSlots; ++s) {
    const HoldRecord& h = fmc().lateral.hold_table[static_cast<std::size_t>(s)];
    out.push_back(h.hold_fix_ident.trimmed() + "@" + std::to_string(h.route_index));
  }
  return out;
}

void LateralCockpit::enter(std::string_view text, std::string_view key) {
  // One character that cannot be typed sends the whole text to the scratchpad directly. Empty text
  // counts as typeable.
  if (std::all_of(text.begin(), text.end(), Cockpit::can_type))
    cockpit.type(text);
  else
    cockpit.set_scratchpad(std::string(text));
  cockpit.press(key);
}

}  // namespace lunavex::testing
