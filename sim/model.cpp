// The aircraft model's step.
#include "sim/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aero/climb.h"
#include "aero/earth.h"
#include "aero/units.h"

namespace simhost {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kFpmPerKt = aero::kFeetPerNm / 60.0;  // ft/min in a knot
constexpr double kGravityKtPerS = 9.80665 / 0.514444;  // kt/s
constexpr double kMpsPerKt = 0.514444;
constexpr double kMaxN1 = 100.0;
constexpr double kRotationKt = 125.0;
constexpr double kMaxAutopilotBank = 25.0, kStandardRate = 3.0;  // degrees, degrees per second
// The control surfaces' travel at full input, degrees.
constexpr double kElevatorUp = 30.0, kElevatorDown = 17.0, kAileronTravel = 25.0;

double approach(double value, double target, double most) {
  return value + std::clamp(target - value, -most, most);
}

// The steady N1 a lever asks for with the idle N1 `idle` and the full N1 `full`; below idle the
// reverse thrust's, on the ground only.
double lever_n1(double lever, double idle, double full, bool on_ground) {
  if (lever < 0) return on_ground ? idle + (kReverseN1 - idle) * std::min(1.0, -lever / 4096.0) : idle;
  return idle + (full - idle) * std::min(lever, kLeverFull) / kLeverFull;
}

// The engine's EGT law above ground idle: the air's standard temperature, kEgtPerIsaDegree of
// each degree the day is warmer, and the thrust's share x = (N1 - 21) / (95 - 21).
constexpr double kEgtBase = 360.0, kEgtThrust = 270.0;
double egt_of(double isa_c, double warmer, double x) { return isa_c + kEgtPerIsaDegree * warmer + kEgtBase + kEgtThrust * x * x; }
double thrust_share(double n1) { return (n1 - kIdleN1) / (95.0 - kIdleN1); }

double n2_of_n1(double n1) { return n1 < kIdleN1 ? n1 * 60.0 / kIdleN1 : 60.0 + (n1 - kIdleN1) * 40.0 / 79.0; }
double n1_of_n2(double n2) { return n2 < 60.0 ? n2 * kIdleN1 / 60.0 : kIdleN1 + (n2 - 60.0) * 79.0 / 40.0; }

}  // namespace

double Model::indicated_airspeed() const { return aero::cas_of_tas(air(), f_.tas_kt); }
double Model::equivalent_airspeed() const { return f_.tas_kt * std::sqrt(air().density_ratio); }
double Model::mach() const { return f_.tas_kt / air().speed_of_sound_kt; }

double Model::fuel_percent() const {
  double held = 0, capacity = 0;
  for (int t = 0; t < 3; ++t) held += f_.tanks_gal[t], capacity += config_.capacity_gal[t];
  return capacity > 0 ? 100.0 * held / capacity : 0.0;
}

double Model::weight_kg() const {
  double gallons = 0;
  for (double t : f_.tanks_gal) gallons += t;
  return config_.zero_fuel_weight_kg + gallons * config_.pounds_per_gallon * 0.45359237;
}

// The angle of attack is 2.5 degrees x (weight / 60 t) at 250 kt clean, in inverse proportion to
// the square of the speed, and less with the flaps out.
namespace {
double alpha_at_250_kt(double weight_kg, double flaps) {
  return 2.5 * (weight_kg / 60000.0) / (1.0 + 0.6 * flaps / 16384.0);
}
}  // namespace

double Model::angle_of_attack() const {
  const double eas = std::max(equivalent_airspeed(), 80.0);
  return std::min(15.0, alpha_at_250_kt(weight_kg(), f_.flaps) * (250.0 / eas) * (250.0 / eas));
}

double Model::stall_warning_speed() const {
  const double eas = 250.0 * std::sqrt(alpha_at_250_kt(weight_kg(), f_.flaps) / kStallWarningAlpha);
  const Air a = air();
  return aero::cas_of_tas(a, eas / std::sqrt(a.density_ratio));
}

double Model::lever_for_n1(double n1) const {
  const double idle = idle_n1();
  return std::clamp((n1 - idle) / (full_n1() - idle) * kLeverFull, 0.0, kLeverFull);
}

double Model::idle_n1() const { return f_.on_ground ? kIdleN1 : simhost::idle_n1(f_.altitude_ft, mach()); }

double Model::warmer_than_standard() const { return config_.sea_level_c - kStandardSeaLevelC; }

// Up to the flat rating's temperature full thrust turns kMaxN1; on a warmer day it is held to
// the N1 whose EGT is full thrust's at the rating's temperature.
double Model::full_n1() const {
  const double warmer = warmer_than_standard();
  if (warmer <= kFlatRatingIsa) return kMaxN1;
  const double x_full = thrust_share(kMaxN1);
  const double x = std::sqrt(std::max(0.0, x_full * x_full - kEgtPerIsaDegree * (warmer - kFlatRatingIsa) / kEgtThrust));
  return kIdleN1 + x * (95.0 - kIdleN1);
}

double Model::delivered_n1_ratio() const {
  const Air a = air();
  const double m = mach();
  return std::sqrt((a.temperature_c + 273.15) * (1 + 0.2 * m * m) / 288.15);
}

double Model::climb_n1() const {
  const Air a = air();
  const double m = mach();
  const double tat = (a.temperature_c + 273.15) * (1 + 0.2 * m * m) - 273.15;
  // The table's N1 is the one delivered, which the autothrust sets: the engine turns at it times
  // the ratio.
  return aero::climb_n1(tat, f_.altitude_ft) * delivered_n1_ratio();
}

// ft/min the aircraft could climb at its speed with its mean N1: the climb fits' rate at the
// climb N1, the idle descent at idle, linear between.
double Model::excess_power_fpm(double mean_n1) const {
  const double ias = indicated_airspeed();
  const auto fit_speed = static_cast<std::int16_t>(std::clamp(ias, 230.0, 400.0));
  // The fits' rate is a climb at this indicated airspeed, which also grows the true airspeed.
  const double tas_above = aero::tas_of_cas(air_at(f_.altitude_ft + 1000, config_.sea_level_c), ias);
  const double tas_gain_per_ft = std::max(0.0, tas_above - f_.tas_kt) / 1000;
  const double rate = aero::climb_descent_rate(static_cast<float>(fuel_percent()),
                                               static_cast<std::int32_t>(f_.altitude_ft), 0, fit_speed) *
                      aero::held_speed_climb_factor(f_.tas_kt, tas_gain_per_ft);
  const double flap = f_.flaps / 16384.0, gear = f_.gear / 16383.0;
  const double idle = 7.5 * f_.tas_kt * (1.0 + 0.8 * flap + 0.4 * gear);
  const double idle_at = idle_n1();
  // Below idle (engines run down or stopped) the drag is little more than idle's.
  const double u = std::max(-0.1, (mean_n1 - idle_at) / std::max(climb_n1() - idle_at, 1.0));
  return u * rate - (1.0 - u) * idle;
}

double Model::trim_level(double tas_kt, std::array<double, 2>& lever) {
  f_.tas_kt = tas_kt;
  f_.on_ground = false;
  f_.vertical_speed_fpm = 0;
  // Excess power is linear in N1: find the N1 where it is zero.
  const double idle = idle_n1();
  const double at_idle = excess_power_fpm(idle), at_climb = excess_power_fpm(climb_n1());
  const double n1 = std::clamp(idle + (climb_n1() - idle) * (-at_idle) / (at_climb - at_idle), idle, kMaxN1);
  for (int e = 0; e < 2; ++e) {
    Engine& engine = f_.engines[e];
    engine.lit = true;
    engine.n1 = n1;
    engine.n2 = n2_of_n1(n1);
    lever[e] = lever_for_n1(n1);
  }
  f_.pitch = angle_of_attack();
  return f_.pitch * 16384.0 / 20.0;
}

void Model::step_engines(const ModelInputs& in) {
  const double dt = kModelStep;
  const Air a = air();
  bool fed = false;
  const int sel = in.fuel_selector;
  auto selected = [sel](int tank) { return sel == 4 || (sel == 1 && tank == 0) || (sel == 3 && tank == 1) || (sel == 2 && tank == 2); };
  auto feeds = [&](int tank) { return selected(tank) && f_.tanks_gal[tank] > 0; };
  for (int t = 0; t < 3; ++t) fed = fed || feeds(t);
  double burned_gal = 0;
  const double idle = idle_n1(), full = full_n1();
  const double isa_c = a.temperature_c - warmer_than_standard();
  for (int e = 0; e < 2; ++e) {
    Engine& g = f_.engines[e];
    if (in.start[e]) g.starter_s = kStarterRun;
    g.starter_s = std::max(0.0, g.starter_s - dt);
    const bool can_run = in.master[e] && fed;
    if (!can_run) g.lit = false;
    if (!g.lit && can_run && g.starter_s > 0 && g.n2 >= 15.0) g.lit = true;
    const double lever = f_.levers_held ? f_.held_lever[e] : in.lever[e];
    if (g.lit) {
      if (g.n1 < kIdleN1) {
        g.n1 = std::min(kIdleN1, g.n1 + 0.7 * dt);
      } else {
        g.n1 = approach(g.n1, g.n1 + (lever_n1(lever, idle, full, f_.on_ground) - g.n1) * dt / 2.0, 10.0 * dt);
      }
      g.n2 = n2_of_n1(g.n1);
    } else {
      if (g.starter_s > 0)
        g.n2 = std::min(25.0, g.n2 + 2.5 * dt);
      else
        g.n2 -= g.n2 * dt / 5.0;
      g.n1 = n1_of_n2(g.n2);
    }
    const double x = std::max(0.0, thrust_share(g.n1));
    if (g.lit) {
      const double part = std::min(1.0, g.n1 / kIdleN1);
      g.egt_c = a.temperature_c + (egt_of(isa_c, warmer_than_standard(), x) - a.temperature_c) * part;
      g.fuel_flow_pph = (650.0 + 6300.0 * x * x) * (0.35 + 0.65 * a.pressure_ratio) * part;
    } else {
      g.egt_c = approach(g.egt_c, g.egt_c + (a.temperature_c - g.egt_c) * dt / 20.0, 1e9);
      g.fuel_flow_pph = 0;
    }
    burned_gal += g.fuel_flow_pph / config_.pounds_per_gallon / 3600.0 * dt;
  }
  // The burn comes out of the selected tanks that hold fuel, in equal shares.
  int feeding = 0;
  for (int t = 0; t < 3; ++t) feeding += feeds(t) ? 1 : 0;
  for (int t = 0; t < 3 && feeding > 0; ++t)
    if (feeds(t)) f_.tanks_gal[t] = std::max(0.0, f_.tanks_gal[t] - burned_gal / feeding);
}

// The airspeed and Mach holds with the autothrottle armed set the levers: the N1 that gives the
// wanted acceleration towards the reference, by the excess power the model would have.
void Model::step_autothrust(const ModelInputs& in) {
  const bool hold = in.airspeed_hold || in.mach_hold;
  const double height = f_.altitude_ft - f_.ground_ft;
  // The autoland switches the airspeed hold off and disarms the autothrottle in the same moment:
  // the retard starts from the autothrottle armed a step ago, and its disarm does not end it.
  if (f_.airspeed_hold && !in.airspeed_hold && (in.autothrottle || f_.autothrottle) && !f_.on_ground &&
      height < kRetardHeight) {
    f_.retard = true;
    f_.flare = f_.glide_slope_captured;
  }
  // The retard holds the levers at idle into the rollout until the autothrottle is disarmed
  // there, so that its speed hold cannot bring the thrust back after touchdown.
  if ((f_.on_ground && !in.autothrottle) || hold || (in.toga && in.autothrottle)) f_.retard = false;
  if (f_.on_ground || !f_.retard || height > 100) f_.flare = false;
  f_.airspeed_hold = in.airspeed_hold;
  f_.mach_hold = in.mach_hold;
  f_.autothrottle = in.autothrottle;
  f_.toga = in.toga;
  // The levers the pilot took are the pilot's, whatever the autothrottle would do.
  if (in.pilot_levers) {
    f_.retard = false;
    f_.levers_held = false;
    f_.held_lever = in.lever;
    return;
  }
  // TO/GA holds the go-around thrust: the levers in the detent, over the holds.
  if (in.toga && in.autothrottle) {
    f_.levers_held = true;
    f_.held_lever = {kLeverFull, kLeverFull};
    return;
  }
  if (f_.retard) {
    f_.levers_held = true;
    for (double& lever : f_.held_lever) lever = std::max(0.0, lever - kRetardRate * kModelStep);
    return;
  }
  // The speed holds set the levers whenever the autothrottle is armed, the autopilot on or off.
  f_.levers_held = in.autothrottle && hold;
  if (!f_.levers_held) {
    f_.held_lever = in.lever;
    return;
  }
  const double ias = std::max(indicated_airspeed(), 1.0);
  double wanted = in.speed_ref;
  if (in.mach_hold) wanted = ias * in.mach_ref / std::max(mach(), 0.01);
  const double accel = std::clamp(0.15 * (wanted - ias) * f_.tas_kt / ias, -1.0, 1.0);  // kt/s of TAS
  const double needed = f_.vertical_speed_fpm + accel * std::max(f_.tas_kt, 30.0) * kFpmPerKt / kGravityKtPerS;
  const double idle = idle_n1();
  const double at_idle = excess_power_fpm(idle), at_climb = excess_power_fpm(climb_n1());
  const double n1 = idle + (climb_n1() - idle) * (needed - at_idle) / (at_climb - at_idle);
  const double lever = lever_for_n1(n1);
  f_.held_lever = {lever, lever};
}

double Model::pitch_command(const ModelInputs& in) {
  const double alpha = angle_of_attack();
  const double speed_fpm = std::max(f_.tas_kt, 30.0) * kFpmPerKt;
  auto pitch_for = [&](double vs_fpm) { return alpha + std::asin(std::clamp(vs_fpm / speed_fpm, -0.5, 0.5)) / kRad; };
  if (in.ap_master && in.approach_hold && in.localizer != nullptr && in.localizer->gs_angle > 0) {
    const aero::RadioStation& l = *in.localizer;
    const double d_ft = aero::distance_nm({f_.lat, f_.lon}, {l.gs_lat, l.gs_lon}) * aero::kFeetPerNm;
    const double height = f_.altitude_ft - l.elevation_ft;
    const double path = d_ft * std::tan(l.gs_angle * kRad);
    if (!f_.glide_slope_captured && height >= path - 30.0 && d_ft > 1000) f_.glide_slope_captured = true;
    if (f_.glide_slope_captured) {
      const double vs = -f_.ground_speed_kt * kFpmPerKt * std::tan(l.gs_angle * kRad) - 2.0 * (height - path);
      // The flare: from the autoland's flare on, the sink eases with the height to touchdown.
      const double above_ground = std::max(0.0, f_.altitude_ft - f_.ground_ft);
      if (f_.flare) return pitch_for(std::max(vs, -(kFlareSinkFpm + kFlareSinkPerFt * above_ground)));
      return pitch_for(vs);
    }
  } else {
    f_.glide_slope_captured = false;
  }
  if (in.ap_master && in.altitude_hold) {
    const double limit = std::max(std::fabs(in.vertical_speed_ref), 100.0);
    return pitch_for(std::clamp((in.altitude_ref - f_.altitude_ft) * 3.0, -limit, limit));
  }
  return in.elevator_trim * 20.0 / 16384.0 + in.elevator_input * 10.0;
}

double Model::bank_command(const ModelInputs& in, bool& commanded) {
  commanded = false;
  if (!in.ap_master) return 0;
  double heading = in.heading_ref;
  const bool on_localizer = (in.localizer_hold || in.approach_hold) && in.localizer != nullptr;
  if (on_localizer) {
    const aero::RadioStation& l = *in.localizer;
    const aero::LatLon here{f_.lat, f_.lon}, antenna{l.lat, l.lon};
    const double off = aero::angle_difference(aero::course_to(here, antenna), l.course);
    const double cross_nm = aero::distance_nm(here, antenna) * std::sin(off * kRad);
    heading = l.course + std::clamp(cross_nm * 25.0, -30.0, 30.0);
  } else if (!in.heading_hold) {
    return 0;
  } else {
    heading += in.magnetic_variation;  // the reference is magnetic
  }
  commanded = true;
  const double error = aero::angle_difference(heading, f_.heading);
  const double rate = std::clamp(error * 0.4, -kStandardRate, kStandardRate) * kRad;
  const double bank = std::atan(std::max(f_.tas_kt, 30.0) * kMpsPerKt * rate / 9.80665) / kRad;
  return std::clamp(bank, -kMaxAutopilotBank, kMaxAutopilotBank);
}

namespace {
// The autobrake's switch at a braking setting: low, medium, or max (4 in the air, 0 on the ground).
bool autobrake_braking(int setting) { return setting == 0 || (setting >= 2 && setting <= 4); }
}  // namespace

// The autobrake, braking since touchdown or a rejected take-off: its setting's deceleration
// until the pilot brakes, moves a lever above idle or switches it off, or the aircraft stops.
void Model::step_autobrake(const ModelInputs& in) {
  const bool lever_up = std::max(in.lever[0], in.lever[1]) > kLeverIdle && !f_.levers_held;
  if (in.brakes > 0.1 || lever_up || f_.tas_kt < 0.5 || !autobrake_braking(in.autobrake)) f_.autobrake_on = false;
  const double decel[] = {kAutobrakeMax, 0.0, kAutobrakeLow, kAutobrakeMedium, kAutobrakeMax};
  f_.autobrake_decel = f_.autobrake_on ? decel[in.autobrake] : 0.0;
}

void Model::step(const ModelInputs& in) {
  const double dt = kModelStep;
  f_.touched_down = false;
  f_.rejected_takeoff = false;
  const bool levers_idle = std::max(in.lever[0], in.lever[1]) <= kLeverIdle;
  const bool levers_came_to_idle = levers_idle && !f_.levers_were_idle;
  f_.levers_were_idle = levers_idle;
  step_autothrust(in);
  step_engines(in);
  f_.flaps = approach(f_.flaps, in.flap_target, 800.0 * dt);
  f_.gear = approach(f_.gear, in.gear_down ? 16383.0 : 0.0, 1640.0 * dt);
  f_.spoilers = approach(f_.spoilers, std::clamp(in.spoilers, 0.0, 1.0), dt);
  f_.elevator = in.elevator_input * (in.elevator_input > 0 ? kElevatorUp : kElevatorDown);
  f_.aileron = in.aileron_input * kAileronTravel;

  const double mean_n1 = (f_.engines[0].n1 + f_.engines[1].n1) / 2.0;
  const double alpha = angle_of_attack();
  const double ias = indicated_airspeed();
  double pitch_target = pitch_command(in);
  if (f_.on_ground) pitch_target = ias >= kRotationKt ? std::max(0.0, pitch_target) : 0.0;
  // Below the stall warning speed the wing cannot hold the nose above the pitch that keeps the
  // speed with the power there is: the aircraft sinks (and glides without thrust) rather than
  // slowing on to a standstill in the air.
  if (!f_.on_ground && ias < stall_warning_speed()) {
    const double speed_fpm = std::max(f_.tas_kt, 30.0) * kFpmPerKt;
    const double power = excess_power_fpm(mean_n1) - 7.5 * f_.tas_kt * 0.6 * f_.spoilers;
    pitch_target = std::min(pitch_target, alpha + std::asin(std::clamp(power / speed_fpm, -0.5, 0.5)) / kRad - 1.0);
  }
  pitch_target = std::clamp(pitch_target, -20.0, 30.0);
  f_.pitch = approach(f_.pitch, f_.pitch + (pitch_target - f_.pitch) * dt, 3.0 * dt);

  bool commanded = false;
  const double bank_target = bank_command(in, commanded);
  f_.director_bank = commanded ? bank_target : 0.0;
  if (f_.on_ground) {
    f_.bank = approach(f_.bank, 0.0, 10.0 * dt);
  } else if (commanded) {
    f_.bank = approach(f_.bank, bank_target, 10.0 * dt);
  } else {
    f_.bank = std::clamp(f_.bank + (in.aileron_input * 15.0 - in.aileron_trim * 1000.0) * dt, -67.0, 67.0);
  }

  double pushback_turn = 0;
  if (f_.on_ground) {
    f_.vertical_speed_fpm = 0;
    if (in.pushback >= 0 && in.pushback <= 2) {
      f_.tas_kt = 0;
      pushback_turn = in.pushback == 1 ? 3.0 : in.pushback == 2 ? -3.0 : 0.0;
    } else {
      // Thrust and resistance in g: each engine's thrust above its idle (forward, or backward
      // through a reverser), the air's drag and the spoilers', rolling friction and the brakes.
      double thrust = 0;
      for (int e = 0; e < 2; ++e) {
        const Engine& g = f_.engines[e];
        if (!g.lit) continue;
        const double lever = f_.levers_held ? f_.held_lever[e] : in.lever[e];
        const double spool = std::pow(std::max(0.0, (g.n1 - kIdleN1) / (kMaxN1 - kIdleN1)), 1.5);
        thrust += lever < 0 ? 0.005 - 0.2 * spool : 0.005 + 0.135 * spool;
      }
      const double drag = 0.06 * (ias / 250.0) * (ias / 250.0) + 0.2 * f_.spoilers;
      const double wheel_brakes = 0.4 * std::clamp(in.brakes, 0.0, 1.0);
      // A rejected take-off: both levers brought back to idle above kRejectKt with MAX selected.
      f_.rejected_takeoff = levers_came_to_idle && ias > kRejectKt && (in.autobrake == 0 || in.autobrake == 4);
      if (f_.rejected_takeoff) f_.autobrake_on = true;
      step_autobrake(in);
      double hold = 0.015 + wheel_brakes + (in.parking_brake ? 0.5 : 0.0);
      double accel = (thrust - drag) * kGravityKtPerS;
      // The autobrake adds what the wanted deceleration needs beyond the rest.
      if (f_.autobrake_on) hold += std::clamp((accel + f_.autobrake_decel) / kGravityKtPerS - hold, 0.0, 0.5);
      if (f_.tas_kt > 0 || thrust > hold) accel -= hold * kGravityKtPerS;
      else accel = 0;
      f_.tas_kt = std::max(0.0, f_.tas_kt + accel * dt);
      // The nosewheel, steered by the rudder below taxi speed: up to 40 degrees on a wheelbase
      // of 11 m.
      if (f_.tas_kt < kTaxiSpeedKt) {
        const double wheel = std::clamp(in.rudder_input, -1.0, 1.0) * 40.0 * kRad;
        f_.heading = aero::normal_degrees(f_.heading + f_.tas_kt * kMpsPerKt * std::tan(wheel) / 11.0 / kRad * dt);
      }
    }
    if (ias >= kRotationKt && f_.pitch - alpha > 0) {
      // Leaving the ground it climbs at once, along the path its pitch gives.
      f_.on_ground = false;
      f_.vertical_speed_fpm = f_.tas_kt * kFpmPerKt * std::sin((f_.pitch - alpha) * kRad);
    }
  } else {
    const double gamma = std::clamp(f_.pitch - alpha, -30.0, 30.0) * kRad;
    f_.vertical_speed_fpm = f_.tas_kt * kFpmPerKt * std::sin(gamma);
    const double spoil = 7.5 * f_.tas_kt * 0.6 * f_.spoilers;
    const double power = excess_power_fpm(mean_n1) - spoil;
    const double accel = aero::energy_acceleration(power, f_.vertical_speed_fpm, f_.tas_kt);
    f_.tas_kt = std::max(0.0, f_.tas_kt + accel * dt);
    f_.heading = aero::normal_degrees(
        f_.heading + 9.80665 * std::tan(f_.bank * kRad) / (std::max(f_.tas_kt, 30.0) * kMpsPerKt) / kRad * dt);
    f_.altitude_ft += f_.vertical_speed_fpm / 60.0 * dt;
    if (f_.altitude_ft <= f_.ground_ft) {
      f_.altitude_ft = f_.ground_ft;
      f_.on_ground = true;
      f_.touched_down = true;
      f_.vertical_speed_fpm = 0;
      f_.autobrake_on = autobrake_braking(in.autobrake);
    }
  }

  // Over the ground: the air's motion plus the wind's (which blows from `wind_from`).
  double north = 0, east = 0;
  if (f_.on_ground && in.pushback >= 0 && in.pushback <= 2) {
    const double back = -1.0 / kMpsPerKt;  // 1 m/s tail first
    north = back * std::cos(f_.heading * kRad);
    east = back * std::sin(f_.heading * kRad);
    f_.heading = aero::normal_degrees(f_.heading + pushback_turn * dt);
  } else {
    const double horizontal = f_.tas_kt * std::cos(std::asin(std::clamp(f_.vertical_speed_fpm / std::max(f_.tas_kt * kFpmPerKt, 1.0), -1.0, 1.0)));
    north = horizontal * std::cos(f_.heading * kRad);
    east = horizontal * std::sin(f_.heading * kRad);
    if (!f_.on_ground) {
      north -= in.wind_speed_kt * std::cos(in.wind_from * kRad);
      east -= in.wind_speed_kt * std::sin(in.wind_from * kRad);
    }
  }
  f_.ground_speed_kt = std::hypot(north, east);
  if (f_.ground_speed_kt > 0) {
    f_.track = aero::normal_degrees(std::atan2(east, north) / kRad);
    const aero::LatLon next = aero::destination({f_.lat, f_.lon}, f_.track, f_.ground_speed_kt * dt / 3600.0);
    f_.lat = next.lat;
    f_.lon = next.lon;
  }
}

}  // namespace simhost
