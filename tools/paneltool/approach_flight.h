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
#include <limits>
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
// on the runway's line up to 6,000 ft beyond the far end) has a glide slope beside the runway, in
// the file's order; a localizer serves one end only (of parallel ends, the one on whose line its
// antenna stands).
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
  // NAV1 tuned on the radio panel: the standby frequency dialled, then swapped in. Throws
  // std::runtime_error for a frequency the radio's knobs cannot dial (off its 50 kHz channels).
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

// The ground's change under the aircraft in each simulated second aloft: the radio height's
// change that the aircraft's own climb or descent does not make. The largest, with its second.
class GroundSteps {
 public:
  // Called once a simulated second, `t` the second.
  void second(simhost::Headless& sim, double t);
  double largest_ft() const { return largest_ft_; }
  double largest_at_s() const { return largest_at_s_; }

 private:
  double last_ground_ft_ = std::numeric_limits<double>::quiet_NaN();
  double largest_ft_ = 0, largest_at_s_ = 0;
};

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
  double largest_radio_height_step_at_s = 0;  // seconds after the flight to the stop began
  std::set<std::int32_t> gpws_alerts;        // the ground proximity modes that alerted (1..8)
  double seconds = 0;
  bool rollout = true;  // false: flown to the touchdown only (the stop not looked for)
};

// Flies on as the aircraft is set up (the pilot's hands off) until it stands still on the
// ground or `limit` has passed; `each_second` (may be empty) is called every simulated second.
Landing fly_to_stop(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                    const std::function<void()>& each_second = {});
// The same flight ended at the touchdown (a touch-and-go's).
Landing fly_to_touchdown(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                         const std::function<void()>& each_second = {});

// What a landing must be: touched down 300 to 3000 ft past the threshold, within 40 ft of the
// centre line and 5 degrees of the course, at the runway's elevation within 50 ft, sinking 600
// ft/min at most; the radio height never stepping more than 50 ft in a second; stopped on the
// runway (within its length and 75 ft of the centre line; with `stop_checked` false only
// stopped). Each fault in words; none: empty.
std::vector<std::string> landing_faults(const Landing& landing, const IlsRunway& runway, bool stop_checked = true);

// Steps the simulator 55 ms at a time until `done` holds; whether it did within `limit`.
// `each_second` (may be empty) is called every simulated second.
bool advance_until(simhost::Headless& sim, const std::function<bool()>& done, std::chrono::milliseconds limit,
                   const std::function<void()>& each_second = {});

// The pilot's stick (nose up and right positive, -1..1), put on the simulator's controls every
// frame while held; released, the autopilot flies.
class Stick {
 public:
  explicit Stick(simhost::Headless& sim);
  ~Stick();
  Stick(const Stick&) = delete;
  Stick& operator=(const Stick&) = delete;
  void hold(double elevator, double aileron = 0);
  void release() { held_ = false; }

 private:
  void put();
  simhost::Headless& sim_;
  int companion_ = 0;
  bool held_ = false;
  std::int16_t elevator_ = 0, aileron_ = 0;
};

// The pilot's hands on a manual ILS approach, called every 55 ms: the glide slope's needle gives
// the descent, the localizer's the heading, the stick moves the pitch and the bank toward them;
// below 40 ft the sink eased (the flare); on the ground the nose lowered, the stick forward.
class NeedleFlying {
 public:
  NeedleFlying(simhost::Headless& sim, const IlsRunway& runway, Stick& stick) : sim_(sim), runway_(runway), stick_(stick) {}
  void step();

 private:
  simhost::Headless& sim_;
  const IlsRunway& runway_;
  Stick& stick_;
  double elevator_ = 0;
};

// The autopilot and APPR left for a manual approach on the autothrust: APPR pushed (off), AP1
// off; the flight director's needles and A/THR stay.
void leave_autopilot(Pilot& pilot);

// A go-around from the TO/GA button and what the first `watch` of it showed.
struct GoAround {
  double go_around_n1 = 0;                         // the module's go-around N1 target
  double n1_after_s = -1, climbing_after_s = -1;   // -1: not within the watch
  double most_n1 = 0, lowest_ft = 0;               // the lowest radio height
  bool toga_shown = false;                         // the FMA's thrust word TOGA
  bool ground_contact = false;
};
// The TO/GA button pressed where the aircraft is; the watch flown with the hands off.
GoAround go_around(Pilot& pilot, std::chrono::seconds watch, const std::function<void()>& each_second = {});
// The go-around N1 within 8 s (1 % below the target at most), climbing within 5 s, TOGA shown,
// no ground contact. Each fault in words.
std::vector<std::string> go_around_faults(const GoAround& g);

// After a go-around levelled at the FCU altitude: a circuit on the FCU's heading to the left of
// the final (the crosswind, the down wind until `base_nm` short of the threshold, the base, a
// 30-degree intercept) until the localizer is alive near its centre, then APPR pushed. Empty
// when done, else what did not happen.
std::string circuit_to_the_localizer(Pilot& pilot, const IlsRunway& runway, double base_nm,
                                     const std::function<void()>& each_second = {});

// A rejected take-off: from the runway's threshold, flaps 1, the autobrake's MAX and the ground
// spoilers armed, the TO/GA button and the levers into the detent; the levers to idle at
// `reject_kt`; flown to a stop.
struct RejectedTakeOff {
  bool reached = false;             // `reject_kt` reached within two minutes
  bool toga_in_roll = false;        // the FMA's TOGA when the levers came back
  bool max_armed = false;           // the autobrake's MAX still armed then
  double decel_kt_s = 0;            // over the 2 s after the first second of braking
  bool decel_light = false;         // DECEL lit then
  double spoilers = 0;              // the ground spoilers' position then (0..16384)
  bool toga_after = false;          // the FMA's TOGA still shown then
  bool stopped = false;
  RunwayPlace stop;
};
RejectedTakeOff reject_take_off(Pilot& pilot, const IlsRunway& runway, double reject_kt,
                                const std::function<void()>& each_second = {});
// Braking at MAX's rate within 1 kt/s, DECEL, the spoilers deploying, TOGA gone, stopped within
// the runway's length and 75 ft of its centre line (with `stop_checked` false only stopped).
std::vector<std::string> rejected_take_off_faults(const RejectedTakeOff& r, const IlsRunway& runway,
                                                  bool stop_checked = true);

// A touch-and-go after the touchdown: the levers forward once the ground spoilers deployed, the
// stick back at 130 kt, the climb to 420 ft.
struct TouchAndGo {
  bool spoilers_deployed = false;   // within 5 s of the touchdown
  double spoilers_after_levers = 0; // 1.5 s after the levers went forward
  bool rotated = false;             // 130 kt reached within a minute
  bool climbed = false;             // 420 ft within two minutes of the rotation
  double most_spoilers_in_climb = 0;
};
TouchAndGo touch_and_go(Pilot& pilot, Stick& stick, const std::function<void()>& each_second = {});
std::vector<std::string> touch_and_go_faults(const TouchAndGo& t);

}  // namespace paneltool
