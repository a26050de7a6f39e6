#include "fmc/model/aircraft/cruise_speeds.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/polynomial.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

using runtime::round_half_even;

// The Mach step by which a speed that is too fast is brought down.
constexpr double kMachStep = 0.001;

// ECON cruise Mach at cost index 0; at 200 it is 0.0328 ln 11 higher, and between them it is
// linear in the cost index.
constexpr double kEconMachAtZero = 0.7078;

std::int16_t whole_knots(double speed) { return runtime::to_int16(round_half_even(speed)); }

struct CruiseTarget {
  float mach = 0;
  std::int16_t speed = 0;
};

// The ECON cruise Mach and speed of a cost index at an altitude. Both ends of the cost-index
// line come down together while the cost index 200 end is too fast. The lowering stops before
// a Mach would go below 0: high enough up even Mach 0 is too fast for the line, and a Mach
// below 0 converts like its positive twin, so the loop would never end.
CruiseTarget econ_cruise_target(double cost_index, double altitude) {
  double mach_200 = 0.0328 * std::log(200.0 / 20.0 + 1.0) + kEconMachAtZero;
  double mach_0 = kEconMachAtZero;
  while (!cruise_speed_acceptable(calibrated_speed_from_mach(mach_200, altitude), altitude) &&
         mach_0 >= kMachStep) {
    mach_200 -= kMachStep;
    mach_0 -= kMachStep;
  }
  CruiseTarget target;
  target.mach = static_cast<float>(mach_0 + cost_index * (mach_200 - mach_0) / 200);
  target.speed = whole_knots(calibrated_speed_from_mach(target.mach, altitude));
  return target;
}

// Long-range cruise Mach by altitude band: a x^2 + b x + c of the weight variable.
struct LrcBand {
  std::int32_t top;  // the band ends at this altitude (ft), the first starts at 0
  Polynomial<3> mach;
};
constexpr std::array<LrcBand, 6> kLrc = {{
    {22999, {-0.0003, -0.0042, 0.7322}},
    {24999, {-0.0004, -0.0019, 0.743}},
    {26999, {-0.0005, 0.0015, 0.7404}},
    {28999, {-0.0007, 0.0053, 0.732}},
    {30999, {-0.0005, 0.0057, 0.7296}},
    {32999, {-0.0003, 0.0038, 0.7324}},
}};

double lrc_mach(double weight_steps, std::int32_t altitude) {
  if (altitude < 0 || altitude > 99999) return 0;
  for (const auto& band : kLrc)
    if (altitude <= band.top) return evaluate(band.mach, weight_steps);
  if (altitude <= 34999) return weight_steps > 14 ? 0.73 : 0.74;
  return 0.74;
}

// Turbulence N1 by altitude band, a x^2 + b x + c with x = 1 at 35 t and 1 more every 5 t.
struct TurbulenceBand {
  std::int32_t top;
  Polynomial<3> n1;
};
constexpr std::array<TurbulenceBand, 7> kTurbulence = {{
    {9999, {0.0952, 0.1429, 65.929}},
    {14999, {0.0833, 0.25, 69.5}},
    {19999, {0.0774, 0.3393, 72.625}},
    {24999, {0.0476, 0.7143, 75.321}},
    {29999, {0.0893, 0.6131, 77.339}},
    {34999, {0.0893, 1.5179, 76.5}},
    {99999, {0.2143, 1.2143, 77.6}},
}};

// The TRIP altitude's weight lines: alt = y0 + s (W - x0), s = -k / j.
struct TripLine {
  double k, j, x0, y0;
};
constexpr std::array<TripLine, 8> kTripLines = {{
    {1600, 77000, 77000, 5600},
    {3600, 77000, 77000, 11600},
    {5250, 77000, 77000, 17250},
    {7400, 77000, 77000, 22700},
    {9000, 77000, 77000, 29000},
    {11800, 77000, 77000, 35500},
    {8800, 54800, 99200, 35000},
    {10500, 54800, 99200, 40000},
}};

constexpr std::int32_t kMaxCruiseAltitude = 37000;

// The penalty curves against x = 2 at the optimum: before the cruise and while cruising.
constexpr Polynomial<5> kPenaltyBeforeCruise = {0.0147, -0.3564, 3.0573, -8.0955, 6.4196};
constexpr Polynomial<5> kPenaltyCruising = {0.0095, -0.2159, 2.036, -5.3696, 4.4643};

// A speed of the weight classes: `light` up to the middle of the configured weights, `heavy`
// up to their top, `overweight` above it.
std::int16_t by_weight(const Fmc& fmc, std::int16_t light, std::int16_t heavy, std::int16_t overweight) {
  const auto& config = fmc.core.config;
  const double gw = fmc.perf.flight_data.gw;
  const double top = config.max_gw_lbs;
  const double middle = (top - config.min_gw_lbs) / 2 + config.min_gw_lbs;
  if (gw <= middle) return light;
  return gw <= top ? heavy : overweight;
}

// The speed and Mach of a climb speed mode; false (nothing changed) for an entered speed or
// while the value the mode needs is not entered.
bool climb_speed_of_mode(const Fmc& fmc, std::int16_t mode, std::int16_t& speed, float& mach) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  switch (mode) {
    case 0: {
      if (flags.cost_index_entered == 0 || data.cost_index < 0) return false;
      const double l = data.cost_index / 20.0 + 1;
      const auto econ_speed = runtime::to_int16(runtime::truncate_toward_zero(-0.6222 * l * l + 13.867 * l + 257.76));
      speed = econ_speed;
      mach = static_cast<float>(0.0218 * std::log(l) + 0.7272);
      return true;
    }
    case 1:
    case 2:
      if (flags.gw_entered == 0) return false;
      speed = mode == 1 ? by_weight(fmc, 280, 290, 300) : by_weight(fmc, 230, 240, 250);
      mach = static_cast<float>(mach_from_calibrated_speed(speed, kCrossoverAltitude));
      return true;
    default: return false;
  }
}

}  // namespace

// ---- standard atmosphere -------------------------------------------------------------------

double pressure_ratio(double altitude) {
  const double base = 1 - 6.875586e-6 * altitude;
  return base > 0 ? std::pow(base, 5.2558797) : 0;
}

double calibrated_speed_from_mach(double mach, double altitude) {
  const double impact = std::pow(1 + mach * mach / 5, 3.5) - 1;
  const double ratio = std::pow(1 + pressure_ratio(altitude) * impact, 2.0 / 7.0) - 1;
  return kSeaLevelSpeedOfSound * std::sqrt(5 * ratio);
}

double mach_from_calibrated_speed(double speed, double altitude) {
  const double relative = speed / kSeaLevelSpeedOfSound;
  const double impact = std::pow(1 + relative * relative / 5, 3.5) - 1;
  return std::sqrt(5 * (std::pow(impact / pressure_ratio(altitude) + 1, 2.0 / 7.0) - 1));
}

double max_speed_line(double altitude) {
  if (altitude < 25000) return 340;
  return 355.33 - 12.657 * ((altitude - 25000) / 2000 + 1);
}

bool cruise_speed_acceptable(double speed, double altitude) {
  return round_half_even(speed) + 10 < max_speed_line(altitude);
}

// ---- altitudes -------------------------------------------------------------------------------

std::int32_t trip_altitude(Fmc&, float& distance, float& gross_weight_lbs) {
  // 37000 ft for every 220 NM of route.
  const double reachable = 37000.0 / 220.0 * static_cast<double>(distance);
  const double weight = gross_weight_lbs;

  // The highest weight line that reaches that altitude at a weight within 77000 .. 154000 lb.
  const TripLine* chosen = nullptr;
  for (const auto& line : kTripLines) {
    const double slope = -line.k / line.j;
    const double weight_there = (reachable - line.y0 + slope * line.x0) / slope;
    if (weight_there > 77000 && weight_there < 154000) chosen = &line;
  }
  double altitude = reachable;
  if (chosen) {
    const double slope = -chosen->k / chosen->j;
    altitude = slope * weight - slope * chosen->x0 + chosen->y0;
  }

  altitude = round_half_even(altitude);
  if (altitude > kMaxCruiseAltitude) altitude = kMaxCruiseAltitude;
  // Down to a multiple of 500.
  const double thousands = std::floor(altitude / 1000);
  altitude = altitude - 1000 * thousands < 500 ? 1000 * thousands : 1000 * thousands + 500;
  return runtime::to_int32(altitude);
}

std::int32_t optimum_altitude(Fmc& fmc, float& gross_weight) {
  // 1 at 40 t, and 1 more for every 5 t.
  const double x = (static_cast<double>(gross_weight) * 1000 / kPoundsPerKilogram / 1000 - 40) / 5 + 1;
  const double at_74 = 41943 - 1896.4 * x;
  const double at_78 = 41457 - 1964.3 * x;
  const float mach = fmc.perf.flight_data.crzmach;
  double altitude = 0;
  if (mach > 0.739f && mach < 0.741f) altitude = at_74;
  else if (mach > 0.779f && mach < 0.781f) altitude = at_78;
  else altitude = at_74 + (at_78 - at_74) * (static_cast<double>(mach) - 0.74) / 0.04;

  altitude = runtime::truncate_toward_zero(altitude / 100) * 100;
  if (altitude > kMaxCruiseAltitude) altitude = kMaxCruiseAltitude;
  fmc.perf.entry_flags.opt_altitude_valid = runtime::kTrue16;
  return runtime::to_int32(altitude);
}

double altitude_penalty(std::int32_t opt_altitude, std::int32_t altitude, std::int16_t cruise_status) {
  const double x = (static_cast<double>(opt_altitude) - altitude + 2000) / 2000 + 1;
  return evaluate(cruise_status == 1 ? kPenaltyBeforeCruise : kPenaltyCruising, x);
}

void cruise_altitude_penalty(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  data.alt_penalty = static_cast<float>(altitude_penalty(data.opt_altitude, data.crz_altitude, data.cruise_status));
}

// ---- speeds ----------------------------------------------------------------------------------

void update_climb_speed(Fmc& fmc, bool commit) {
  auto& page = fmc.perf.clb_mod_copy;
  if (!commit) {
    climb_speed_of_mode(fmc, page.speed_mode, page.speed, page.mach);
    return;
  }

  auto& data = fmc.perf.flight_data;
  std::int16_t speed = data.clbspd;
  float mach = data.clbmach;
  climb_speed_of_mode(fmc, data.clb_spd_mode, speed, mach);
  data.clbmach = mach;
  data.clbspd = speed;
  send(fmc, fmlink::perf::clbspd, speed);
  send(fmc, fmlink::perf::clbmach, mach);
  queue(fmc, fmlink::change::perf_change);  // its staged value stays as it is

  if (page.status == 1 || page.status == 3) {
    page.speed = speed;
    page.mach = mach;
  }
}

namespace {
constexpr std::int16_t kSelectedDescentSpeed = 1;  // FlightDataRecord des_spd_mode
constexpr std::int16_t kSelectedCruiseSpeed = 1;   // FlightDataRecord crz_spd_mode
}  // namespace

void compute_econ_speeds(Fmc& fmc) {
  if (fmc.perf.entry_flags.cost_index_entered == 0) return;
  auto& data = fmc.perf.flight_data;
  const double ci = data.cost_index;
  if (ci < 0) return;  // no logarithm for it; the entry refuses one

  update_climb_speed(fmc, true);

  const double altitude =
      fmc.perf.entry_flags.crz_altitude_entered != 0 ? data.crz_altitude : kDefaultEconAltitude;
  // A cruise speed or Mach the pilot entered on the CRZ page stays as the descent's does.
  if (data.crz_spd_mode != kSelectedCruiseSpeed) {
    const CruiseTarget cruise = econ_cruise_target(ci, altitude);
    data.crzmach = cruise.mach;
    data.crzspd = cruise.speed;
    send(fmc, fmlink::perf::crzspd, cruise.speed);
    send(fmc, fmlink::perf::crzmach, cruise.mach);
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  }

  // A descent speed the pilot entered on the DES page stays until the pilot chooses ECON there:
  // a new cruise altitude or cost index would otherwise replace it behind the page's back.
  if (data.des_spd_mode == kSelectedDescentSpeed) return;
  const double l = std::log(ci / 20.0 + 1.0);
  data.desspd = static_cast<std::int16_t>(std::trunc(40.918 * l + 233.17));
  data.desmach = static_cast<float>(0.0373 * l + 0.7009);
  send(fmc, fmlink::perf::desspd, data.desspd);
  send(fmc, fmlink::perf::desmach, data.desmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
}

void econ_cruise_speed(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.crz_mod_copy;
  if (fmc.perf.entry_flags.cost_index_entered == 0 || page.crz_altitude_known == 0) return;
  if (data.cost_index < 0) return;
  const CruiseTarget cruise = econ_cruise_target(data.cost_index, page.crz_altitude);
  page.mach = cruise.mach;
  page.speed = cruise.speed;
}

void lrc_cruise_speed(Fmc& fmc, float gross_weight, std::int32_t altitude) {
  auto& page = fmc.perf.crz_mod_copy;
  float mach = static_cast<float>(lrc_mach(steps_from_66_tonnes(gross_weight), altitude));
  const double at = page.crz_altitude;
  // Lowered while too fast, but never below Mach 0 (see `econ_cruise_target`).
  while (!cruise_speed_acceptable(calibrated_speed_from_mach(mach, at), at) && mach >= kMachStep)
    mach = static_cast<float>(mach - kMachStep);
  page.mach = mach;
  page.speed = whole_knots(calibrated_speed_from_mach(mach, at));
}

float turbulence_n1(std::int32_t altitude, float gross_weight) {
  if (altitude < 0) return 0;
  const double x = (static_cast<double>(gross_weight) / kPoundsPerKilogram - 35) / 5 + 1;
  for (const auto& band : kTurbulence)
    if (altitude <= band.top) return static_cast<float>(evaluate(band.n1, x));
  return 0;
}

}  // namespace lunavex
