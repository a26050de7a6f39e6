/*
 * Works out where both ends of a chosen runway lie and hands them to the gauge module through the
 * staged flight-plan block. Departure and arrival share one routine, told apart by a small table
 * of member pointers. It takes the runway from the page's list, derives the opposite ident and
 * borrows that same list to load all the airport's runways; the far end comes from there or is
 * computed from the runway's length. Every refusal returns before the staged block or the plan is
 * written.
 */
#include "fmc/model/plan/runway_setup.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {


constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDirectionPairs{{
    {"S/N", "N/S"}, {"N/S", "S/N"}, {"W/E", "E/W"}, {"E/W", "W/E"},
    {"SE/NW", "NW/SE"}, {"NW/SE", "SE/NW"}, {"NE/SW", "SW/NE"}, {"SW/NE", "NE/SW"},
}};

// The far end of a runway: where the opposite runway's threshold lies and which way it faces.
struct RunwayEnd {
  float lat = 0, lon = 0, heading = 0;
};

// The last runway of the full list whose ident is `ident`; none when the airport has none.
std::optional<RunwayEnd> listed_end(const std::vector<RunwayRecord>& full, std::int32_t count, const std::string& ident) {
  std::optional<RunwayEnd> end;
  // A negative count reads as 0, and one larger than the list is cut to its size.
  const std::size_t listed = std::min(full.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < listed; ++i)
    if (full[i].ident.trimmed() == ident) end = RunwayEnd{full[i].lat, full[i].lon, runway_heading(full[i])};
  return end;
}

// The chosen threshold moved the runway's length along its heading, facing back.
RunwayEnd derived_end(const RunwayRecord& chosen) {
  double course = runway_heading(chosen);
  const double distance = chosen.length / kFeetPerNm;
  // The latitude comes first because the longitude is worked out from it.
  const float lat = destination_latitude(chosen.lat, course, distance);
  const float lon = destination_longitude(chosen.lat, chosen.lon, course, lat, distance);
  // A heading of 200 gives 380 and so 20; 180 gives 360, which becomes 0, so that north is written
  // as 0 here.
  float back = runway_heading(chosen) + 180.0f;
  if (back >= 360.0f) back -= 360.0f;
  return {lat, lon, back};
}

// load_runways must fill the very list that runways names, since setup_runway picks the result up
// from there.
struct RunwaySide {
  std::vector<RunwayRecord> NavDatabase::*runways;
  bool (*load_runways)(NavDatabase&, std::int32_t, std::int32_t);
  PlanAirport FlightPlanRecord::*airport;
  std::int16_t FlightDataRecord::*index;
  int entry;  // of the block's runways
};

constexpr RunwaySide kDeparture{&NavDatabase::departure_runways, load_departure_runways, &FlightPlanRecord::origin,
                                &FlightDataRecord::dep_rwy_index, 0};
constexpr RunwaySide kArrival{&NavDatabase::arrival_runways, load_arrival_runways, &FlightPlanRecord::dest,
                              &FlightDataRecord::arr_rwy_index, 1};

bool setup_runway(Fmc& fmc, const RunwaySide& side) {
  auto& list = fmc.navdb.*side.runways;
  const PlanAirport& airport = fmc.route.flight_plan.*side.airport;
  const int index = fmc.perf.flight_data.*side.index;
  const auto shown = static_cast<std::size_t>(std::max(airport.runways_listed, 0));
  if (index < 0 || static_cast<std::size_t>(index) >= std::min(list.size(), shown)) return false;
  // A copy, so the runway does not depend on the list that is moved out and refilled below.
  const RunwayRecord chosen = list[static_cast<std::size_t>(index)];
  const auto opposite = opposite_runway_ident(chosen.ident.trimmed());
  if (!opposite) return false;

  // The opposite end is looked for among all the airport's runways; the page keeps its list.
  std::vector<RunwayRecord> kept = std::move(list);
  const bool loaded = side.load_runways(fmc.navdb, airport.runway_position, airport.runway_count);
  std::vector<RunwayRecord> full = std::move(list);
  // The page's list goes back before the result is tested, so a failed read leaves it in place
  // too.
  list = std::move(kept);
  if (!loaded) return false;
  const RunwayEnd far = listed_end(full, airport.runway_count, *opposite).value_or(derived_end(chosen));

  fmlink::PlanRunway& entry = fmc.core.link.staging.fltplan.rwy[side.entry];
  entry.ident = fmlink::BlockIdent(chosen.ident.view());
  entry.lat = chosen.lat;
  entry.lon = chosen.lon;
  entry.opposite_lat = far.lat;
  entry.opposite_lon = far.lon;
  entry.heading = runway_heading(chosen);
  entry.opposite_heading = far.heading;
  if (side.entry == 0) {
    FlightPlanRecord& plan = fmc.route.flight_plan;
    // Set from the listed runway and not from the present origin, so choosing the same runway
    // again does not move it further.
    plan.origin.latitude = plan.latitude[0] = far.lat;
    plan.origin.longitude = plan.longitude[0] = far.lon;
  }
  queue(fmc, fmlink::fltplan::rwy);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
  return true;
}

}  // namespace

std::optional<std::string> opposite_runway_ident(std::string_view ident) {
  const std::string chosen = runtime::trim(ident);
  for (const auto& [from, to] : kDirectionPairs)
    if (chosen == from) return std::string(to);
  const std::string number = runtime::trim(chosen.substr(0, 2));
  if (number.empty()) return std::nullopt;
  for (char ch : number)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
  // For "09L" 9 - 18 = -9, which becomes 27, and the result is "27R".
  int n = std::stoi(number) - 18;
  if (n <= 0) n += 36;
  // There is a last character to read: an empty ident has already returned with the empty number.
  const char last = chosen.back();
  const char* suffix = last == 'L' ? "R" : last == 'R' ? "L" : last == 'C' ? "C" : "";
  std::string text = std::to_string(n);  // 1 to 81
  if (text.size() < 2) text.insert(0, "0");
  return text + suffix;
}

bool setup_departure_runway(Fmc& fmc) { return setup_runway(fmc, kDeparture); }
bool setup_arrival_runway(Fmc& fmc) { return setup_runway(fmc, kArrival); }

}  // namespace lunavex
