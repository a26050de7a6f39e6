#pragma once
// ILS approaches flown on the headless simulator as a pilot flies them, on any runway end of
// the simulator's station file: the pilot's hands on the module's panels (the radio tuned, the
// FCU set, the flaps, gear, autobrake and spoilers, the autopilot and its APPR), the approach
// flown to a stop, and the touchdown and rollout measured against the runway. The flight tests
// and the flight campaign fly every approach through these.
//
//   const IlsRunway rwy = *find_ils_runway(sim.host().aircraft.stations, "EGLL", "27L");
//   // a scenario from final_scenario(rwy, 11, 160) loaded, the module attached and started
//   Pilot pilot(sim);
//   set_up_ils_approach(pilot, rwy, {});
//   const Landing landing = fly_to_stop(sim, rwy, 15min);
//   EXPECT_EQ(landing_faults(landing, rwy), std::vector<std::string>{});

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "gauges/panels/artwork.h"
#include "sim/headless.h"

namespace paneltool {

// A runway end with its ILS, as the station file places them.
struct IlsRunway {
  std::string icao, ident;
  aero::LatLon threshold;
  double course = 0;  // degrees true
  double length_ft = 0, elevation_ft = 0;
  double ils_mhz = 0;
  aero::LatLon glide_slope;  // the glide slope's antenna
  double glide_slope_angle = 3;
};

// Every runway end of the stations whose localizer (of its course within 3 degrees, its antenna
// on the runway's line beyond the far end) has a glide slope, in the file's order.
std::vector<IlsRunway> ils_runways(const aero::Stations& stations);
std::optional<IlsRunway> find_ils_runway(const aero::Stations& stations, std::string_view icao, std::string_view ident);

// Where a place lies from the runway's threshold: along its course (ft, negative short of it) and
// across it (ft, right of the centre line positive).
struct RunwayPlace {
  double along_ft = 0, across_ft = 0;
};
RunwayPlace runway_place(const IlsRunway& runway, aero::LatLon place);

// A scenario (sim/scenario.h) of the aircraft on the final, `nm` from the threshold on the
// extended centre line, flying its course at `kt` 100 ft below the glide slope (which it then
// captures from below), the engines running; `more` lines are added.
std::string final_scenario(const IlsRunway& runway, double nm, double kt, const std::string& more = "");

// The pilot's hands in the cockpit: clicks on the module's panels of the simulator's attached
// module, as paneltool's click and drag steps make them.
class Pilot {
 public:
  explicit Pilot(simhost::Headless& sim) : sim_(sim) {}
  void click(std::string_view gauge, pellwick::artwork::Action action, bool right = false);
  void clicks(std::string_view gauge, pellwick::artwork::Action action, int times, bool right = false);
  // Both thrust levers, or one (0 or 1), dragged on the pedestal to `value` (-4096..16383).
  void levers(int value);
  void lever(int engine, int value);
  // NAV1 tuned on the radio panel: the standby frequency dialled, then swapped in.
  void tune_nav1(double mhz);
  // The FCU's windows turned to a value: the selected speed (kt), the heading (degrees), the
  // altitude (ft, to the nearest hundred).
  void select_speed(int kt);
  void select_heading(int degrees);
  void select_altitude(int ft);
  double var(std::int32_t id) const { return sim_.get(id); }
  simhost::Headless& sim() { return sim_; }

 private:
  simhost::Headless& sim_;
};

// How the approach is set up: the speed selected on the FCU, the autobrake (2 LO, 3 MED, 4
// MAX), the ground spoilers armed, the FCU altitude (the missed approach's; 0: the field's
// elevation plus 3000 ft).
struct ApproachSetup {
  int speed_kt = 140;
  int autobrake = 3;
  bool spoilers = true;
  int fcu_altitude_ft = 0;
};

// The pilot's set-up on the final: NAV1 on the ILS, the FCU (altitude, heading on the course
// flown, selected speed), the autothrust and AP1, the flaps to FULL and the gear down, the
// autobrake and the ground spoilers, then APPR.
void set_up_ils_approach(Pilot& pilot, const IlsRunway& runway, const ApproachSetup& setup);

// An approach flown to the end: the touchdown, the rollout and what was seen on the way.
struct Landing {
  bool touched_down = false;
  RunwayPlace touchdown;
  double touchdown_heading_error = 0;    // degrees from the runway's course
  double touchdown_height_ft = 0;        // the altitude there less the runway's elevation
  double touchdown_sink_fpm = 0;         // descending positive, the last second before
  bool stopped = false;
  RunwayPlace stop;
  // The radio height's largest change in a second aloft that the aircraft's own climb or
  // descent does not make (the ground's under it).
  double largest_radio_height_step_ft = 0;
  std::set<std::int32_t> gpws_alerts;        // the ground proximity modes that alerted (1..8)
  double seconds = 0;
};

// Flies on as the aircraft is set up (the pilot's hands off) until it stands still on the
// ground or `limit` has passed; `each_second` (may be empty) is called every simulated second.
Landing fly_to_stop(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                    const std::function<void()>& each_second = {});

// What a landing must be: touched down 300 to 3000 ft past the threshold, within 40 ft of the
// centre line and 5 degrees of the course, at the runway's elevation within 50 ft, sinking 600
// ft/min at most; the radio height never stepping more than 50 ft in a second; stopped on the
// runway (within its length and 75 ft of the centre line). Each fault in words; none: empty.
std::vector<std::string> landing_faults(const Landing& landing, const IlsRunway& runway);

}  // namespace paneltool
