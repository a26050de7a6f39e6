// The host's aircraft model: scenario, inputs, step and outputs.
#include "sim/model_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aero/magnetic_variation.h"
#include "platform/fsuipc/offsets.h"
#include "platform/sys/ending_signals.h"
#include "sim/aircraft.h"
#include "sim/fsuipc.h"
#include "sim/host.h"
#include "sim/key_events.h"
#include "sim/radios.h"

namespace simhost {

namespace {

namespace offsets = platform::fsuipc::offsets;

constexpr double kMpsPerKt = 0.514444;
constexpr double kTrimUnits = kElevatorTrimUnits;

double variation_here(const Aircraft& a, double lat, double lon) {
  if (a.magnetic_variation.empty()) return 0.0;
  return aero::magnetic_variation_at(a.magnetic_variation, a.magnetic_variation_file, static_cast<float>(lat),
                                     static_cast<float>(lon));
}

ModelInputs inputs_of(Host& host, Controls& c) {
  const Variables& v = host.vars;
  ModelInputs in;
  in.elevator_input = host.inputs.elevator / 16383.0;
  in.aileron_input = host.inputs.aileron / 16383.0;
  in.aileron_trim = host.offsets.get<double>(offsets::kAileronTrim.at);
  in.elevator_trim = v.get(var::elevator_trim) * kTrimUnits;
  in.lever = {c.throttle[0], c.throttle[1]};
  in.rudder_input = host.offsets.get<std::int16_t>(offsets::kRudderInput.at) / 16383.0;
  // The wheel brakes: the pedals' mean, or both at full while the brake key is held.
  const double pedals = (host.offsets.get<std::int16_t>(offsets::kLeftBrake.at) +
                         host.offsets.get<std::int16_t>(offsets::kRightBrake.at)) / (2.0 * 16383.0);
  in.brakes = c.brake_key ? 1.0 : std::clamp(pedals, 0.0, 1.0);
  c.brake_key = false;
  in.autobrake = static_cast<int>(v.get(0x2E7));
  in.spoilers_armed = v.get(0x144) != 0.0;
  in.toga = v.get(0x7C) != 0.0;
  in.pilot_levers = c.pilot_levers;
  in.master = {v.get(0x230) != 0.0, v.get(0x23A) != 0.0};
  for (int e = 0; e < 2; ++e) {
    in.start[e] = c.start_requests[e] > 0;
    c.start_requests[e] = 0;
  }
  in.parking_brake = c.parking_brake;
  in.flap_target = c.flap_target;
  in.gear_down = v.get(0x14B) != 0.0;
  in.spoilers = std::clamp(v.get(0x145) / 16384.0, 0.0, 1.0);
  in.fuel_selector = c.fuel_selector;
  const auto push = host.offsets.get<std::int32_t>(offsets::kPushbackStatus.at);
  in.pushback = push >= 0 && push <= 2 ? push : 3;
  in.wind_speed_kt = v.get(var::wind_speed) / kMpsPerKt;
  in.wind_from = v.get(var::wind_direction);
  in.ap_master = v.get(0x67) != 0.0;
  in.heading_hold = v.get(0x6A) != 0.0;
  in.approach_hold = v.get(0x70) != 0.0;
  in.localizer_hold = c.localizer_hold;
  in.altitude_hold = c.altitude_hold;
  in.airspeed_hold = v.get(0x73) != 0.0;
  in.mach_hold = v.get(0x75) != 0.0;
  in.autothrottle = v.get(0x7B) != 0.0;
  in.heading_ref = c.heading_ref;
  in.altitude_ref = c.altitude_ref;
  in.vertical_speed_ref = c.vertical_speed_ref;
  in.speed_ref = c.speed_ref;
  in.mach_ref = c.mach_ref / 20480.0;
  const aero::RadioStation* nav1 = host.aircraft.nav1;
  in.localizer = nav1 != nullptr && nav1->kind == aero::StationKind::localizer ? nav1 : nullptr;
  in.magnetic_variation = v.get(var::mag_var);
  return in;
}

// Both thrust levers at idle.
bool levers_at_idle(const Controls& c) { return std::max(c.throttle[0], c.throttle[1]) <= kLeverIdle; }

// The autothrottle's TO/GA mode (0x7C). A thrust lever put into the detent (full forward) on the
// ground engages it, and the TO/GA event anywhere (in the air the module sends it for its TO/GA
// button and for a lever moved into the detent on its pedestal). Engaged in the air it is a
// go-around: the autopilot's approach and localizer holds end. On the ground both levers brought
// back to idle end it and disarm the autothrottle (a rejected take-off). The autothrottle armed,
// a speed hold or TO/GA switched on takes the levers back from the pilot.
void step_toga(Host& host, Controls& c) {
  Flight& f = host.aircraft.model.flight();
  Variables& v = host.vars;
  if (c.lever_to_detent && f.on_ground) v.set(0x7C, 1.0);
  c.lever_to_detent = false;
  const bool toga = v.get(0x7C) != 0.0;
  if (toga && !f.toga && !f.on_ground) {
    v.set(0x70, 0.0);
    c.localizer_hold = false;
  }
  if (toga && f.on_ground && levers_at_idle(c) && !f.levers_were_idle) {
    v.set(0x7C, 0.0);
    v.set(0x7B, 0.0);
  }
  const bool engages = (v.get(0x7B) != 0.0 && !f.autothrottle) || (v.get(0x7C) != 0.0 && !f.toga) ||
                       (v.get(0x73) != 0.0 && !f.airspeed_hold) || (v.get(0x75) != 0.0 && !f.mach_hold);
  if (engages) c.pilot_levers = false;
}

// Armed ground spoilers put the speed brake lever to full at touchdown and when a take-off is
// rejected; a thrust lever advanced past idle on the ground stows them again (a touch-and-go).
void step_ground_spoilers(Host& host, const Controls& c, const ModelInputs& in) {
  Flight& f = host.aircraft.model.flight();
  if ((f.touched_down || f.rejected_takeoff) && in.spoilers_armed) {
    host.vars.set(0x145, 16384.0);
    f.ground_spoilers = true;
  }
  if (!f.on_ground) {
    f.ground_spoilers = false;
  } else if (f.ground_spoilers && !levers_at_idle(c)) {
    host.vars.set(0x145, 0.0);
    f.ground_spoilers = false;
  }
}

}  // namespace

std::vector<std::string> load_world(Host& host, const std::filesystem::path& root) {
  Aircraft& a = host.aircraft;
  std::vector<std::string> problems;
  std::error_code ec;
  const auto stations = root / "SCENERY" / "stations.txt";
  a.stations = aero::Stations{};
  try {
    if (std::filesystem::exists(stations, ec)) {
      // A long file stops at an ending signal, so that the program ends at once.
      a.stations = aero::read_stations_file(stations, [] { return platform::ending_signal_pending(); });
      for (const auto& refused : a.stations.refused) problems.push_back(refused + "; the line is left out");
      if (a.stations.refused_count > a.stations.refused.size())
        problems.push_back(stations.string() + ": " + std::to_string(a.stations.refused_count - a.stations.refused.size()) +
                           " more lines are left out");
      if (a.stations.airports.empty() && a.stations.radios.empty() && a.stations.markers.empty())
        problems.push_back(stations.string() + " holds no station; no airports or radio stations");
    } else {
      problems.push_back(stations.string() + " is missing; no airports or radio stations");
    }
  } catch (const aero::StationFileError& e) {
    a.stations = aero::Stations{};
    problems.push_back(std::string(e.what()) + "; no airports or radio stations");
  }
  // A grid that cannot be used is dropped whole: the variation is then 0 everywhere, never read
  // cell by cell from the file that was refused.
  const auto grid = root / "SCENERY" / "magdec.bgl";
  std::string fault;
  a.magnetic_variation = aero::read_magnetic_variation_grid(grid, &fault);
  a.magnetic_variation_file = a.magnetic_variation.empty() ? std::filesystem::path() : grid;
  if (a.magnetic_variation.empty()) {
    const bool missing = !std::filesystem::exists(grid, ec);
    problems.push_back(grid.string() + (missing ? " is missing" : ": " + fault) + "; the variation is 0 everywhere");
  }
  a.nav1 = a.nav2 = a.adf = nullptr;
  a.world_loaded = true;
  return problems;
}

void apply_scenario(Host& host, KeyEvents& events, Calculator& calculator, const Scenario& s) {
  Aircraft& a = host.aircraft;
  Controls& c = events.controls();
  AircraftConfig config;
  config.field_elevation_ft = s.field_elevation_ft;
  config.sea_level_c = s.temperature_c;
  config.pounds_per_gallon = host.vars.get(0x132) > 0 ? host.vars.get(0x132) : 6.7;
  for (int t = 0; t < 3; ++t) config.capacity_gal[t] = host.vars.get(t == 0 ? 0x124 : t == 1 ? 0x12A : 0x122);
  double fuel_kg = 0;
  for (double g : s.fuel_gal) fuel_kg += g * config.pounds_per_gallon * 0.45359237;
  config.zero_fuel_weight_kg = s.weight_kg - fuel_kg;
  a.model = Model(config);
  Flight& f = a.model.flight();
  f.lat = s.lat, f.lon = s.lon, f.heading = s.heading;
  f.altitude_ft = s.altitude_ft;
  f.ground_ft = ground_elevation(a, s.lat, s.lon);
  f.tanks_gal = s.fuel_gal;
  a.winds = s.winds;
  calculator.registration = s.registration;
  calculator.empty_weight_lb = config.zero_fuel_weight_kg / 0.45359237;
  c.flap_target = 0;
  host.vars.set(0x230, s.engines_running ? 1.0 : 0.0);
  host.vars.set(0x23A, s.engines_running ? 1.0 : 0.0);
  host.vars.set(var::battery_master, s.battery_master ? 1.0 : 0.0);
  c.throttle[0] = c.throttle[1] = 0;
  if (s.start == Scenario::Start::air) {
    std::array<double, 2> lever{};
    c.parking_brake = false;
    host.vars.set(0x14B, 0.0);
    f.gear = 0;
    host.vars.set(var::elevator_trim, a.model.trim_level(s.speed_kt, lever) / kTrimUnits);
    c.throttle[0] = lever[0], c.throttle[1] = lever[1];
    if (!s.engines_running) {
      for (Engine& e : f.engines) e = Engine{};
      c.throttle[0] = c.throttle[1] = 0;
    }
  } else {
    f.on_ground = true;
    c.parking_brake = true;
    host.vars.set(0x14B, 1.0);
    f.gear = 16383;
    for (Engine& e : f.engines) {
      e = Engine{};
      if (s.engines_running) e.lit = true, e.n1 = kIdleN1, e.n2 = 60.0;
    }
  }
  if (s.nav1_bcd) host.vars.set(0x18, *s.nav1_bcd);
  if (s.nav2_bcd) host.vars.set(0x1B, *s.nav2_bcd);
  if (s.clock) set_clock(host, *s.clock);
  move_aircraft(host, s.lat, s.lon, s.heading);
  show_model(host, c);
}

void start_parked(Host& host, KeyEvents& events, Calculator& calculator, Parked how) {
  Scenario parked;
  parked.battery_master = how == Parked::battery_on;
  parked.lat = kStartLatitude, parked.lon = kStartLongitude, parked.heading = kStartHeading;
  if (const aero::StationAirport* egll = host.aircraft.stations.airport("EGLL"))
    parked.field_elevation_ft = parked.altitude_ft = egll->elevation_ft;
  apply_scenario(host, events, calculator, parked);
}

bool load_scenario(Host& host, KeyEvents& events, Calculator& calculator, const std::filesystem::path& file,
                   std::string& error) {
  try {
    apply_scenario(host, events, calculator, read_scenario_file(file, host.aircraft.stations));
    return true;
  } catch (const ScenarioError& e) {
    error = e.what();
  }
  return false;
}

void model_frame(Host& host, KeyEvents& events) {
  Aircraft& a = host.aircraft;
  Flight& f = a.model.flight();
  // A client may have moved the aircraft (position offsets, slew).
  f.lat = a.latitude, f.lon = a.longitude, f.heading = a.heading;
  Controls& c = events.controls();
  if (!host.paused && !a.slew) {
    // The environment at the aircraft: the scenario's wind unless the variable is pinned.
    const WindLayer wind = wind_at(a.winds, f.altitude_ft);
    host.vars.set(var::wind_speed, wind.speed_kt * kMpsPerKt);
    host.vars.set(var::wind_direction, wind.from);
    step_toga(host, c);
    // The ground under the aircraft; on it the aircraft stands on it.
    f.ground_ft = ground_elevation(a, f.lat, f.lon);
    if (f.on_ground) f.altitude_ft = f.ground_ft;
    const ModelInputs in = inputs_of(host, c);
    a.model.step(in);
    step_ground_spoilers(host, c, in);
    a.traffic.step(kModelStep);
    c.levers_held = f.levers_held;
    if (f.levers_held) c.throttle[0] = f.held_lever[0], c.throttle[1] = f.held_lever[1];
  }
  show_model(host, c);
}

namespace {

// The oil and vibration rows of one engine, which follow its N1 by a fixed law: oil pressure
// 0.6 PSI per percent N1 (0 with the engine stopped), oil temperature the outside air's plus
// 0.9 degrees C per percent, vibration 0.008 units per percent (0.8 at 100 %).
void show_engine_oil(Variables& v, int engine, double n1, double outside_c) {
  constexpr int kPressure[2] = {0x232, 0x23C}, kTemperature[2] = {0x231, 0x23B}, kVibration[2] = {0x282, 0x295};
  const double n = std::max(0.0, n1);
  v.set(kPressure[engine], 0.6 * n / 0.0048828125);
  v.set(kTemperature[engine], (outside_c + 0.9 * n + 273.15) * 1.8);
  v.set(kVibration[engine], 0.008 * n);
}

// The stall warning (0x43) and the low-speed value (0x15D) from the speed flown against the
// stall warning speed (the angle of attack the weight and flaps give there). The low-speed value
// is 27000 at 42 kt above the stall warning speed and falls 205 units per knot of speed lost, so
// that the speed tape's three low-speed bands begin 20, 10 and 0 kt above the stall warning speed
// and the speed protection (below 16384) trips about 10 kt below it, where the warning already
// has. On the ground neither: no warning, and the top of the range.
void show_stall_warning(Variables& v, const Model& m) {
  const bool on_ground = m.flight().on_ground;
  const double ias = m.indicated_airspeed(), warning = m.stall_warning_speed();
  v.set(0x43, !on_ground && ias < warning ? 1.0 : 0.0);
  v.set(0x15D, on_ground ? 32767.0 : std::clamp(27000.0 - 205.0 * (warning + 42.0 - ias), 0.0, 32767.0));
}

}  // namespace

void show_model(Host& host, const Controls& c) {
  Aircraft& a = host.aircraft;
  Model& m = a.model;
  const Flight& f = m.flight();
  Variables& v = host.vars;
  const Air air = m.air();
  const double mach = m.mach();
  const double variation = variation_here(a, f.lat, f.lon);
  v.set(var::mag_var, variation);
  v.set(var::altitude_m, f.altitude_ft * 0.3048);
  move_aircraft(host, f.lat, f.lon, f.heading);
  v.put_heading(a.heading, aero::normal_degrees(a.heading - variation));
  v.set(var::ground_alt, f.ground_ft * 0.3048 * 256.0);
  v.set(var::on_ground, f.on_ground ? 1.0 : 0.0);
  v.set(var::ias, m.indicated_airspeed());
  v.set(var::mach, mach * 20480.0);
  v.set(var::vertical_speed, f.vertical_speed_fpm * 0.3048 / 60.0 * 256.0);
  v.set(var::pitch, -f.pitch);
  v.set(var::attitude_pitch, -f.pitch);  // the primary display's horizon rises as it grows
  // The bank in its readers' signs (sim/vars.cpp): the model's, right wing down positive, for
  // the standby attitude; left wing down positive for the primary display and its director.
  v.set(var::bank, -f.bank);
  v.set(var::attitude_bank, f.bank);
  v.set(var::director_bank, -f.director_bank);
  constexpr double kRadPerDegree = std::numbers::pi / 180.0;
  v.set(var::elevator, f.elevator * kRadPerDegree);
  v.set(var::aileron, f.aileron * kRadPerDegree);
  v.set(var::spoiler_position, f.spoilers * 16384.0);
  v.set(var::parking_brake, c.parking_brake ? 32767.0 : 0.0);
  // The reversers deploy on the ground as a lever goes below idle (-4096 full reverse), either
  // lever's; in the air a lever below idle gives idle and no reverser moves.
  const double reverse = std::clamp(-std::min(c.throttle[0], c.throttle[1]) / 4096.0, 0.0, 1.0);
  v.set(0x281, f.on_ground ? reverse : 0.0);
  // The rudder coordinates turns: 0.1 degree per degree of bank, none on the ground.
  v.set(var::rudder, f.on_ground ? 0.0 : 0.1 * f.bank * std::numbers::pi / 180.0);
  v.set(var::radio_height, (f.altitude_ft - f.ground_ft) * 0.3048);
  v.set(0x142, f.autobrake_decel > 0 ? 1.0 : 0.0);
  v.set(var::ground_speed, f.ground_speed_kt * kMpsPerKt);
  v.put_outside_temperature(air.temperature_c);
  v.set(var::tat, ((air.temperature_c + 273.15) * (1 + 0.2 * mach * mach) - 273.15) / 256.0);
  v.set(var::flap_position, f.flaps);
  show_stall_warning(v, m);
  for (int g : {0x14C, 0x14D, 0x14E}) v.set(g, f.gear);
  // The levers as they stand, below 0 in reverse (the thrust levers' pictures read it so).
  v.set(0x80, c.throttle[0]);
  v.set(0xA3, c.throttle[1]);
  const double theta = m.delivered_n1_ratio();
  struct EngineRows {
    int n1, n2, corrected, egt, flow, flow2;
  };
  const EngineRows rows[2] = {{0x270, 0x271, 0x272, 0x237, 0x27E, 0x8A}, {0x283, 0x284, 0x285, 0x241, 0x291, 0xAD}};
  for (int e = 0; e < 2; ++e) {
    const Engine& g = f.engines[e];
    v.set(rows[e].n1, g.n1);
    v.set(rows[e].n2, g.n2);
    v.set(rows[e].corrected, g.n1 / theta);
    v.set(rows[e].egt, (g.egt_c + 273.15) * 1.8);
    v.set(rows[e].flow, g.fuel_flow_pph);
    v.set(rows[e].flow2, g.fuel_flow_pph);
    show_engine_oil(v, e, g.n1, air.temperature_c);
  }
  v.set(0x130, f.tanks_gal[0]);  // left
  v.set(0x12F, f.tanks_gal[1]);  // right
  v.set(0x131, f.tanks_gal[2]);
  show_radios(host);
  show_model_offsets(host);
  a.traffic.write(host.offsets);
}

}  // namespace simhost
