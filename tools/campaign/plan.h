#pragma once
// A campaign flight as its seed makes it: the route between two airports of the region (a SID,
// airways or direct legs, a STAR and an arrival runway where the data has them), the cruise
// level, weight and cost index, where the aircraft starts, and the pilot's edits and
// interventions with the moments they come at. The same seed makes the same flight.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/campaign/earth.h"
#include "tools/campaign/region.h"

namespace campaign {

// A small generator of the campaign's own, so that a seed gives the same flight on every
// machine and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t next();
  // Whole numbers lo..hi, both included.
  int between(int lo, int hi);
  double uniform(double lo, double hi);
  bool chance(double p) { return uniform(0, 1) < p; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

// One line of the route as the RTE page takes it: an airway (or "DIRECT") to a point.
struct RouteLine {
  std::string via;  // "DIRECT" or the airway
  NamedPoint to;
};

struct ProcedureChoice {
  std::string name, transition, runway;
};

// Where the flight starts.
enum class StartKind {
  Departure,  // just after take-off, climbing out on the runway's course
  Cruise,     // level at the cruise altitude on a leg of the route, DIRECT TO its next point
  Descent,    // at the cruise altitude some way before the top of descent
};

// What the pilot does. Each comes once its trigger holds and is carried out by the pilot
// (pilot.h) as a real pilot works the CDU and the FCU.
enum class PilotAction {
  // The CDU.
  DirectTo,           // to a later point of the route
  CruiseAltitudeUp,   // a step up typed on CRZ, the FCU set to it first
  CruiseAltitudeDown, // a step down typed on CRZ, the FCU set to it first
  CruiseSpeed,        // a cruise speed or Mach typed on CRZ
  CostIndex,          // a new cost index on PERF INIT
  AltitudeConstraint, // "at", "at or above" or "at or below" on a later point of the descent
  SpeedConstraint,    // a speed on a later point of the descent
  Hold,               // a hold at a later point, left after some circuits by EXIT HOLD
  NewArrival,         // another arrival runway (and STAR) in the air
  DeleteLeg,          // a point of the route deleted
  // The FCU.
  AltitudeKnobFarSide,  // the altitude turned to the far side of the aircraft, pushed later
  SpeedPullPush,        // speed pulled, turned, pushed later
  VsThenManaged,        // altitude knob pulled, V/S flown, pushed later
  HeadingThenNav,       // heading pulled and turned, NAV pushed later
  AthrOffOn,            // A/THR off, on again later
  ApOffOn,              // AP1 off (the flight director flown by the stick), on again later
};

// When an action comes: the first second its phase holds and the altitude, distance or time
// condition is met.
struct Trigger {
  enum class Phase { Climb, Cruise, Descent } phase = Phase::Cruise;
  double after_s = 0;      // seconds after the phase began
  double altitude_ft = 0;  // climb: above; descent: below (0: any)
};

struct Intervention {
  PilotAction action = PilotAction::DirectTo;
  Trigger when;
  double value = 0;  // the action's seeded number (a speed, an altitude change, a choice)
  double hold_s = 0; // how long a taken-back intervention lasts
};

struct FlightPlan {
  std::uint64_t seed = 0;
  const Airport* origin = nullptr;
  const Airport* destination = nullptr;
  std::optional<ProcedureChoice> sid;
  std::string departure_runway;
  std::vector<RouteLine> lines;
  std::optional<ProcedureChoice> star;
  std::string arrival_runway;
  int cruise_ft = 0;
  double zfw_klb = 0, reserves_klb = 0;
  int cost_index = 0;
  double fuel_kg = 0;  // in the tanks at the start
  StartKind start = StartKind::Departure;
  // The start in the air: position, altitude, heading true and true airspeed.
  LatLon start_at;
  double start_altitude_ft = 0, start_heading = 0, start_tas = 0;
  // For a start along the route: the route line whose point the pilot flies DIRECT TO.
  std::string direct_to;
  std::vector<Intervention> interventions;
  double limit_s = 0;  // the flight ends by then at the latest
  std::string summary() const;
};

std::string action_name(PilotAction a);

// The flight of `seed` over the region.
FlightPlan make_plan(const Region& region, std::uint64_t seed);

}  // namespace campaign
