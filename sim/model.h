#pragma once
// The aircraft model of the simulator stand-in: a kinematic aircraft stepped once a frame by a
// fixed step, the same steps giving the same track. It knows nothing of the host: the host
// fills its inputs from the variables, the interface's offsets and the key events, steps it,
// and shows its state (sim/model_frame.h).
//
// Flight: the aircraft moves along its ground track (true airspeed and wind) on the sphere of
// one NM to the minute; the air is the standard atmosphere shifted by the sea-level temperature.
// Pitch follows the elevator trim and the elevator input with a lag (or the autopilot's pitch
// while an altitude or approach hold flies); bank follows the aileron input and trim (or the
// autopilot's heading, localizer and approach holds, standard-rate turns of at most 25 degrees).
// The aileron trim rolls against the sign of the aileron input: a positive input rolls right, a
// positive trim left, the senses in which the fly-by-wire's bank protection (input against the
// bank) and bank hold (trim stepped against the bank error) both converge.
// Stall warning: from the angle of attack the aircraft flies at (its speed, weight and flaps),
// raised below the speed whose angle of attack reaches kStallWarningAlpha.
// The airspeed shown (0x2BC) is the calibrated airspeed, as an airspeed indicator's.
// The path angle is pitch less the angle of attack, the vertical speed the true airspeed along
// it. The speed changes by the energy left after the climb: the specific excess power is the
// climb fits' rate at climb thrust (aero/climb.h; the fits' rate is a climb with the calibrated
// airspeed held, so the power also carries the true airspeed's growth in it) and an idle
// descent of 7.5 ft/min per kt of true airspeed (more with flaps, gear and spoilers) at idle,
// linear in N1 between them. Climb thrust is the climb N1 table's value as delivered (the N1
// the autothrust reads and sets), which the engine turns at times delivered_n1_ratio().
// Ground: the elevation the host puts under the aircraft (Flight::ground_ft: the airports
// blended, sim/ground.h); thrust (reverse below idle on the levers) against rolling friction,
// drag, spoilers and brakes: the wheel brakes, the parking brake and the autobrake, which from
// touchdown, or from a rejected take-off (both levers brought back to idle above kRejectKt with
// MAX selected), holds its setting's deceleration until the pilot brakes, moves a lever above
// idle or the aircraft stops. Armed ground spoilers put the speed brake lever to full then
// (model_frame). Below taxi speed the rudder steers the nosewheel. Pushback moves the aircraft
// backwards while it is commanded.
// Engines: master lever and starter; the starter turns N2 up to 25 %, with the master on and
// fuel the engine lights at N2 15 % and runs up to ground idle (N1 21 %) at 0.7 %/s, then follows
// its thrust lever with a lag of 2 s. The lever's travel spans idle to 100 % N1 (full_n1): ground
// idle on the ground; in the air idle rises with the altitude and the Mach number (idle_n1), so
// that the module's fixed descent N1 (40 % below 20,000 ft, 50 % above) lies near idle and gives
// nearly an idle descent. Above ground idle, with x = (N1 - 21) / (95 - 21) and the day dT warmer
// than the standard one:
//   EGT = standard temperature + 0.4 dT + 360 + 270 x^2 degrees C,
//   fuel flow = (650 + 6300 x^2) (0.35 + 0.65 p) lb/h,
// p the pressure ratio; below idle both rise in proportion to N1 / 21. The engine is flat-rated
// to ISA+30: full thrust at sea level gives 683 C on a standard day and 695 C at ISA+30, below
// the displays' red line of 700; on a warmer day full thrust's N1 is held to that EGT. Without
// fuel an engine flames out and runs down.
// Autothrottle: the speed holds set the levers while armed, with the autopilot on or off; the
// airspeed hold switched off with the autothrottle armed in the flare (below kRetardHeight above
// the ground) retards the levers to idle and holds them there until the autothrottle is disarmed
// on the ground or a hold engages (its disarm in the flare leaves the retard running: the levers
// end at idle). TO/GA (0x7C) with the autothrottle armed holds the levers in the detent, the
// go-around thrust, over the holds (engaged in the air it is a go-around, which also ends the
// approach and localizer holds); on the ground both levers brought back to idle end it
// (model_frame). A lever the pilot moves is the pilot's: it takes the levers from the
// autothrottle until the autothrottle engages again (key_events.h).
// Flare: the autoland's flare on the glide slope (its airspeed hold off near the ground, which
// starts the retard) makes the approach hold ease the sink to kFlareSinkFpm plus kFlareSinkPerFt
// a foot of height, down to touchdown. (The autoland's nose-up trim cannot serve: the approach
// hold flies the glide slope by pitch, and the trim may stand at its stop by then.)
// Stall: below the stall warning speed the nose cannot be held above the pitch that keeps the
// speed: without thrust the aircraft glides.

#include <array>
#include <cstdint>

#include "aero/atmosphere.h"
#include "aero/stations.h"

namespace simhost {

// The model's fixed step, one simulator frame (s).
inline constexpr double kModelStep = 0.055;
// Ground idle N1 (%), at rest at sea level.
inline constexpr double kIdleN1 = 21.0;
// Idle N1 (%) in the air at an altitude (ft) and Mach number: ground idle, 1.2 % more a thousand feet and
// 28 M^2 more for the ram air, at most kMaxIdleN1. At 11,000 ft and 250 kt (M 0.46) it lies at
// 40 %, at 16,000 ft and 290 kt (M 0.59) at 50 % (held to 48), at 3000 ft and 160 kt at 26 %.
inline constexpr double kMaxIdleN1 = 48.0;
inline double idle_n1(double altitude_ft, double mach) {
  const double raised = kIdleN1 + 0.0012 * (altitude_ft > 0 ? altitude_ft : 0.0) + 28.0 * mach * mach;
  return raised < kMaxIdleN1 ? raised : kMaxIdleN1;
}
// How long one start event turns the starter (s). Start requests stop once N1 passes 5 % (N2
// about 14.3 %); the starter turns on long enough after the last one to carry N2 to the
// light-off at 15 %.
inline constexpr double kStarterRun = 1.0;
inline constexpr int kFlapEntries = 6;
// The flap positions the handle's detents stand for (0x149), in order.
inline constexpr std::array<double, kFlapEntries> kFlapPositions = {0, 1228, 6144, 10240, 12288, 16384};
inline constexpr double kLeverFull = 16383;
// The angle of attack (degrees) at which the stall warning sounds.
inline constexpr double kStallWarningAlpha = 10.0;
// The height (ft above the ground) below which the airspeed hold going off retards the thrust.
inline constexpr double kRetardHeight = 50.0;
// Lever units per second of the retard.
inline constexpr double kRetardRate = 8000.0;
// The flare's sink rate (ft/min): this much at touchdown, more by so much a foot above it.
inline constexpr double kFlareSinkFpm = 150.0, kFlareSinkPerFt = 15.0;
// The ground speed (kt) below which the rudder steers the nosewheel.
inline constexpr double kTaxiSpeedKt = 30.0;
// The autobrake's decelerations (kt/s) for the switch positions 2 (low), 3 (medium) and 4 (max).
inline constexpr double kAutobrakeLow = 3.3, kAutobrakeMedium = 5.8, kAutobrakeMax = 9.0;
// The reverse N1 (%) of a lever at full reverse (-4096).
inline constexpr double kReverseN1 = 70.0;
// A lever at or below this stands at idle (a lever dragged to idle on the pedestal stops a
// little above or below 0).
inline constexpr double kLeverIdle = 500.0;
// Both levers brought back to idle on the ground above this speed (kt) with the autobrake at
// MAX reject the take-off: the autobrake brakes at once.
inline constexpr double kRejectKt = 72.0;
// The engines are flat-rated: up to this many degrees C above the standard day full thrust is
// full; the EGT grows by kEgtPerIsaDegree for each degree, and warmer than that full thrust is
// held to the rating's EGT.
inline constexpr double kStandardSeaLevelC = 15.0;
inline constexpr double kFlatRatingIsa = 30.0;
inline constexpr double kEgtPerIsaDegree = 0.4;

// The air (aero/atmosphere.h).
using aero::Air;
using aero::air_at;

struct Engine {
  bool lit = false;
  double n1 = 0, n2 = 0;
  double egt_c = 15, fuel_flow_pph = 0;
  double starter_s = 0;  // time the starter still turns (each start event gives kStarterRun)
};

// What the model takes each step.
struct ModelInputs {
  double elevator_input = 0;  // -1..1, positive nose up
  double aileron_input = 0;   // -1..1, positive rolls to positive bank (right)
  double aileron_trim = 0;    // as the interface holds it; 1000 deg/s of roll to the left per unit
  double elevator_trim = 0;   // -16383..16383 (0x30F x 46945.5587); 20 degrees of pitch at full
  std::array<double, 2> lever{0, 0};  // thrust levers -4096..16383, reverse below 0
  double rudder_input = 0;  // -1..1, positive yaws right
  double brakes = 0;        // the wheel brakes, 0..1 (pedals, axes or the brake key)
  int autobrake = 1;        // the switch: 1 off, 2 low, 3 medium, 4 and 0 max
  bool spoilers_armed = false;
  bool toga = false;        // the autothrottle's TO/GA mode (0x7C)
  bool pilot_levers = false;  // the pilot took the levers from the autothrottle (Controls)
  std::array<bool, 2> master{false, false};
  std::array<bool, 2> start{false, false};  // a start event this frame
  bool parking_brake = true;
  double flap_target = 0;  // 0x149 position the flaps move to
  bool gear_down = true;
  double spoilers = 0;  // the speed brake lever, 0..1 (model_frame puts it to full at touchdown)
  int fuel_selector = 4;  // 0 off, 1 left, 2 centre, 3 right, 4 all
  int pushback = 3;       // 0 straight, 1 tail left, 2 tail right; 3 none
  double wind_speed_kt = 0, wind_from = 0;  // degrees true

  // The simulator's own autopilot.
  bool ap_master = false, heading_hold = false, altitude_hold = false, localizer_hold = false, approach_hold = false;
  bool airspeed_hold = false, mach_hold = false, autothrottle = false;
  double heading_ref = 0, altitude_ref = 0, vertical_speed_ref = 0, speed_ref = 0, mach_ref = 0;
  // The localizer NAV1 receives, when it does (the localizer and approach holds fly it).
  const aero::RadioStation* localizer = nullptr;
  double magnetic_variation = 0;  // east positive: magnetic = true - variation
};

// The model's state: everything one step changes.
struct Flight {
  double lat = 0, lon = 0, heading = 0;  // degrees, heading true
  double ground_ft = 0;  // the elevation of the ground under the aircraft
  double altitude_ft = 0, tas_kt = 0, pitch = 0, vertical_speed_fpm = 0;
  double bank = 0;  // degrees, right wing down positive
  double ground_speed_kt = 0, track = 0;
  bool on_ground = true;
  double flaps = 0, gear = 16383;  // 0x149 and the gear positions 0..16383
  std::array<Engine, 2> engines{};
  std::array<double, 3> tanks_gal{0, 0, 0};  // left, right, centre
  // What the speed holds set the levers to, and whether they hold them now.
  std::array<double, 2> held_lever{0, 0};
  bool levers_held = false;
  // The autothrottle's retard to idle in the flare; the airspeed hold, the autothrottle and its
  // TO/GA mode as last seen.
  bool retard = false;
  bool airspeed_hold = false, mach_hold = false, autothrottle = false, toga = false;
  // The ground spoilers put the speed brake lever to full on this ground roll.
  bool ground_spoilers = false;
  // The autoland's flare is being flown.
  bool flare = false;
  // Touchdown happened in the last step (the spoilers deploy then), or a rejected take-off.
  bool touched_down = false;
  bool rejected_takeoff = false;
  // Both levers stood at idle in the last step.
  bool levers_were_idle = true;
  // The autobrake brakes (from touchdown until the pilot takes over or the aircraft stops), and
  // the deceleration it holds (kt/s), 0 while it does not brake.
  bool autobrake_on = false;
  double autobrake_decel = 0;
  // Approach: the glide slope is captured.
  bool glide_slope_captured = false;
  // The spoilers' deflection, 0 (stowed) to 1, following the speed brake lever in a second.
  double spoilers = 0;
  // The control surfaces, degrees, following this step's control inputs: the elevator nose up
  // positive (30 up, 17 down at full input), the ailerons rolling right positive (25 at full).
  double elevator = 0, aileron = 0;
  // The bank the simulator's autopilot commands (0 without a lateral hold), degrees, right
  // wing down positive.
  double director_bank = 0;
};

// The aircraft and its place: what does not change in flight.
struct AircraftConfig {
  double field_elevation_ft = 0;  // at the start
  double sea_level_c = 15;
  double zero_fuel_weight_kg = 50000;
  double pounds_per_gallon = 6.7;
  std::array<double, 3> capacity_gal{1130, 1130, 2160};  // left, right, centre
};

class Model {
 public:
  Model() = default;
  explicit Model(const AircraftConfig& config) : config_(config) {}

  void step(const ModelInputs& in);

  Flight& flight() { return f_; }
  const Flight& flight() const { return f_; }
  AircraftConfig& config() { return config_; }
  const AircraftConfig& config() const { return config_; }

  // Derived values of the current state.
  Air air() const { return air_at(f_.altitude_ft, config_.sea_level_c); }
  // The indicated airspeed is the calibrated one (compressibility in it); the equivalent
  // airspeed, the true airspeed times the square root of the density ratio, is what lift and drag
  // see: the angle of attack follows it.
  double indicated_airspeed() const;
  double equivalent_airspeed() const;
  double mach() const;
  double fuel_percent() const;
  double weight_kg() const;
  double angle_of_attack() const;
  // The indicated airspeed below which the stall warning sounds: where the angle of attack at
  // this weight and flap position reaches kStallWarningAlpha.
  double stall_warning_speed() const;
  // The lever (0..16383) whose steady N1 is `n1`, the idle N1 (ground idle on the ground) and
  // the N1 the engines turn at with climb thrust here: the climb table's N1 as delivered.
  double lever_for_n1(double n1) const;
  double idle_n1() const;
  // Degrees C the day is warmer than the standard one, and the N1 of full thrust on it (the
  // flat rating's).
  double warmer_than_standard() const;
  double full_n1() const;
  double climb_n1() const;
  // The N1 the engine turns at for each percent of N1 as delivered (variables 0x272 and 0x285,
  // which the autothrust reads): the square root of the total temperature's ratio to the
  // standard sea level's.
  double delivered_n1_ratio() const;

  // The aircraft in the air flying level and steady at `tas_kt`: engines at the thrust that
  // holds it, levers to match (written into `lever`), pitch at the angle of attack. The trim
  // (-16383..16383) that holds this pitch is returned.
  double trim_level(double tas_kt, std::array<double, 2>& lever);

 private:
  double excess_power_fpm(double mean_n1) const;
  void step_engines(const ModelInputs& in);
  void step_autothrust(const ModelInputs& in);
  void step_autobrake(const ModelInputs& in);
  double pitch_command(const ModelInputs& in);
  double bank_command(const ModelInputs& in, bool& commanded);
  AircraftConfig config_;
  Flight f_;
};

}  // namespace simhost
