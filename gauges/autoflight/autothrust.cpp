/*
 * Drives the two throttle levers by key events toward N1 targets, which it works out from the
 * engine tables or takes from the FMC's panel block. On a tick, fmgs_autothrust_step gets one N1
 * limit from fmgs_n1_target, then looks at VNAV, the N1 hold, the level change and TO/GA in that
 * order. The sources don't exclude each other: each one with a target steps the same shared
 * ThrustState through fmgs_throttle_step, and the last leaves its targets in FM_Panel. The started
 * flags in that state decide when a source reads the lever positions afresh.
 */
#include "gauges/autoflight/autothrust.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "aero/engine_tables.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_blocks.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace engine = aero::engine;

constexpr float kTrendFactor = 90;       // N1 predicted this many steps ahead
constexpr float kFineFactor = 0.25f;     // quarter steps near the target
constexpr float kFineFrom = 1.0f;        // % of engine 1's error from which fine steps are quarter
// Applied on both sides of zero, in deg C: 1500 is read as 999 and -2000 as -999.
constexpr double kTemperatureLimit = 999;

// The throttle step by the error (%): large, medium, small.
float lever_step(float error) {
  // The edges belong to the larger step: an error of exactly 10 gives 100, exactly 4 gives 50, and
  // 3.9 gives 10.
  if (error >= 10) return 100;
  if (error >= 4) return 50;
  return 10;
}

// The fixed N1s of the descents by altitude.
float vnav_descent_n1(double altitude) {
  // Each limit belongs to the band above it: 9999 ft gives 24.3, 10000 ft gives 40 and 20000 ft
  // gives 50.
  if (altitude < 10000) return 24.3f;
  if (altitude < 20000) return 40.0f;
  return 50.0f;
}
float level_change_descent_n1(double altitude) {
  if (altitude < 10000) return 36.0f;
  if (altitude < 20000) return 40.0f;
  return 50.0f;
}

// The table row of a rating: the nearest of the three (the lower one between two).
std::size_t rating_row(std::int32_t rating) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < engine::kRatings.size(); ++i) {
    // Widened to long long before subtracting, so that an extreme rating can't overflow 32 bits.
    const long long d = std::llabs(static_cast<long long>(engine::kRatings[i]) - rating);
    const long long b = std::llabs(static_cast<long long>(engine::kRatings[best]) - rating);
    // The tie test makes the result independent of the table's order: 23 is 1 away from both 22
    // and 24, and takes 22.
    if (d < b || (d == b && engine::kRatings[i] < engine::kRatings[best])) best = i;
  }
  return best;
}

// A temperature held within the tables' range; NaN reads as the coldest end.
double temperature_in_range(double t) { return std::isnan(t) ? -kTemperatureLimit : std::clamp(t, -kTemperatureLimit, kTemperatureLimit); }

// Between two curves at x: `lower` at fraction 0, `upper` at 1.
template <std::size_t N>
double between(const aero::Polynomial<N>& lower, const aero::Polynomial<N>& upper, double x, double fraction) {
  const double at_lower = aero::evaluate(lower, x);
  return at_lower + (aero::evaluate(upper, x) - at_lower) * fraction;
}

// A curve family kept at `first`, first - step, ... (warmest first), evaluated at temperature t
// with bands [k, k + step): the warmest curve from `first` up, the coldest below the last.
template <std::size_t N, std::size_t M>
double descending_family(const std::array<aero::Polynomial<N>, M>& curves, double first, double step, double t, double x) {
  // The coldest curve's temperature. A NaN would fail both tests below and reach the cast to an
  // index, so callers pass t through temperature_in_range first.
  const double last = first - step * static_cast<double>(M - 1);
  if (t >= first) return aero::evaluate(curves.front(), x);
  if (t < last) return aero::evaluate(curves.back(), x);
  // Index of the colder curve of the band, at least 1 so that curves[below - 1] exists. The upper
  // clamp matters at t == last, where the quotient is M - 1 and would index past the end; held at
  // M - 2 it gives the last curve at fraction 0.
  const auto below = static_cast<std::size_t>(std::clamp(std::floor((first - t) / step), 0.0, double(M - 2))) + 1;
  const double low = first - step * static_cast<double>(below);  // the band [low, low + step)
  return between(curves[below], curves[below - 1], x, (t - low) / step);
}

// Every whole-number conversion of a float goes through the NaN-safe helper.
std::int32_t whole(double value) { return runtime::truncate_to_int32(value); }

}  // namespace

double fmgs_climb_n1(float tat, float altitude, std::int32_t climb_type) {
  const double h = altitude;
  // Bands [low, high); below the first band its curve, from the last band's top the last.
  const engine::ClimbN1Band* band = &engine::kClimbN1.front();
  // The last band whose low edge is reached wins, so the table has to stay in ascending order of
  // altitude.
  for (const auto& b : engine::kClimbN1)
    if (h >= b.low) band = &b;
  const double x = std::max(engine::climb_x(tat), band->floor);
  double n1 = aero::evaluate(band->n1, x);
  // The reduction is 3 % up to 10000 ft and fades to nothing at 15000 ft, so N1 doesn't jump
  // there. At 12500 ft it is 3 - 2500 x 3 x 0.0002 = 1.5.
  if (climb_type == 1) {
    if (h <= 10000)
      n1 -= 3.0;
    else if (h <= 15000)
      n1 -= 3 - (h - 10000) * 3 * 0.0002;
  } else if (climb_type == 2) {
    // The same fade from 6 %, but beginning at 5000 ft: at 12000 ft, 6 - 7000 x 6 x 0.0001 = 1.8.
    if (h <= 5000)
      n1 -= 6.0;
    else if (h <= 15000)
      n1 -= 6 - (h - 5000) * 6 * 0.0001;
  }
  return n1;
}

double fmgs_takeoff_n1(float temperature, float altitude, std::int32_t rating) {
  // The curves' altitude variable, in thousands of feet plus 2: sea level is 2, and 2000 ft is 4.
  const double a = (static_cast<double>(altitude) + 1000) * 0.001 + 1.0;
  return descending_family(engine::kTakeoffN1[rating_row(rating)], engine::kTakeoffWarmest, engine::kTakeoffStep,
                           temperature_in_range(temperature), a);
}

double fmgs_takeoff_n1_assumed(float oat, float assumed, float altitude, std::int32_t rating) {
  const std::size_t row = rating_row(rating);
  const double b = (static_cast<double>(altitude) + 2000) * 0.001;
  const double base = descending_family(engine::kAssumedTempN1[row], engine::kAssumedWarmest, engine::kAssumedStep,
                                        temperature_in_range(assumed), b);
  // The correction's curves are kept coldest first: reversed, they are a family like the others.
  const auto& s = engine::kAssumedTempReduction[row];
  // Has to hold as many curves as the table row, since reverse_copy writes one element for each of
  // them.
  std::array<aero::Polynomial<5>, 5> warmest_first{};
  std::reverse_copy(s.begin(), s.end(), warmest_first.begin());
  const double warmest = engine::kReductionColdest + engine::kReductionStep * static_cast<double>(s.size() - 1);
  const double t = temperature_in_range(oat);
  // Tens of degrees between the assumed and the outside temperature: 45 assumed at 10 outside
  // gives 3.5. The correction's band is picked by the outside temperature, while the base curve
  // above went by the assumed one.
  const double x = (temperature_in_range(assumed) - t) * 0.1;
  return base - descending_family(warmest_first, warmest, engine::kReductionStep, t, x);
}

double fmgs_n1_target(const N1Conditions& c) {
  // Strictly above: at the reduction height itself the take-off N1 still applies.
  if (c.height_agl > c.reduction_height) return fmgs_climb_n1(c.tat, c.altitude, c.climb_type);
  // Tested before the comparison with the OAT, because the "none" value of 999 would otherwise
  // pass for a very high assumed temperature.
  if (c.assumed == fmlink::kNoAssumedTemperature)
    return fmgs_takeoff_n1(static_cast<float>(c.oat), c.altitude, c.rating);
  if (c.assumed > c.oat)
    return fmgs_takeoff_n1_assumed(static_cast<float>(c.oat), static_cast<float>(c.assumed), c.altitude, c.rating);
  return fmgs_takeoff_n1(static_cast<float>(c.assumed), c.altitude, c.rating);
}

void fmgs_throttle_step(Module& m, float target_1, float target_2, std::int32_t fine) {
  ThrustState& st = m.autoflight.thrust;
  const SimFeedValues& v = m.fmc_link.feed.values;
  const std::array<float, 2> target = {target_1, target_2};
  const std::array<float, 2> n1 = {v.var_272, v.var_285};
  std::array<float, 2> predicted{}, error{};
  for (std::size_t i = 0; i < 2; ++i) {
    // Moving last_n1 on at each call makes the difference a per-step rate. From 79.9 to 80 the
    // rate is 0.1, so the prediction is 80 + 0.1 x 90 = 89, and a lever can be pulled back while
    // its N1 is still below target.
    predicted[i] = (n1[i] - st.last_n1[i]) * kTrendFactor + n1[i];
    st.last_n1[i] = n1[i];
    error[i] = std::fabs(target[i] - predicted[i]);
  }
  const float factor = fine == 1 && error[0] >= kFineFrom ? kFineFactor : 1.0f;
  const std::array<std::int32_t, 2> event = {kThrottle1Set, kThrottle2Set};
  for (std::size_t i = 0; i < 2; ++i) {
    float& command = st.throttle_command[i];
    const float step = lever_step(error[i]) * factor;
    if (predicted[i] < target[i]) {
      // The command goes out before it is moved, so the simulator gets this step's result at the
      // next call. It is kept as a float, which lets quarter steps of 2.5 add up although whole
      // numbers are sent.
      m.panel.send_key_event(event[i], whole(command));
      command = std::min(command + step, kThrottleMax);
    } else if (predicted[i] > target[i]) {
      m.panel.send_key_event(event[i], whole(command));
      command = std::max(command - step, 0.0f);
    }
  }
  auto* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  auto& wb = m.fmc_link.write_back;
  if (panel != nullptr) {
    panel->n1_1 = target_1;
    panel->n1_2 = target_2;
  }
  wb.panel_dirty = wb.change_dirty = true;
  raise_pending(wb.pending_panel_change, fmlink::kChangedByGauge);
}

void fmgs_autothrust_step(Module& m) {
  const SimFeedValues& v = m.fmc_link.feed.values;
  ThrustState& st = m.autoflight.thrust;
  const GuidanceBlocks b = guidance_blocks(m);
  // Clearing the flags makes whichever source runs first after re-arming take the levers from the
  // simulator, not from an old command.
  if (v.var_7b != 1 || b.panel == nullptr || b.perf == nullptr) {
    st.vnav_started = st.hold_started = st.level_change_started = st.toga_started = 0;
    return;
  }
  const fmlink::FM_Panel& panel = *b.panel;
  const fmlink::FM_Performance& perf = *b.perf;
  // A reference into the VNAV state: the assignments below change the mode that the vertical
  // guidance holds.
  std::int32_t& vnav_mode = m.autoflight.vnav.vnav_mode_value;
  // Gates VNAV, the N1 hold and the level change; TO/GA further down doesn't ask for it.
  const bool permitted = m.fmc_link.Fs2002Present || v.var_67 == 1;
  const float n = static_cast<float>(fmgs_n1_target({.tat = v.tat,
                                                     .oat = perf.oat,
                                                     .assumed = perf.sel,
                                                     .rating = perf.eng_rating,
                                                     .climb_type = perf.clbtype,
                                                     .reduction_height = static_cast<float>(perf.tr_alt),
                                                     .altitude = v.altitude,
                                                     .height_agl = v.height_agl}));

  // A source's first step takes the levers and N1s where they are; a source that sends no step
  // this tick starts afresh the next time it does.
  auto step = [&](std::int32_t& started, float t1, float t2, std::int32_t fine) {
    // Setting last_n1 to the present N1s makes the first trend zero, so the first prediction is
    // the N1 itself and not a jump from a stale reading.
    if (started == 0) {
      st.throttle_command = {static_cast<float>(v.var_80), static_cast<float>(v.var_a3)};
      st.last_n1 = {v.var_272, v.var_285};
      started = 1;
    }
    fmgs_throttle_step(m, t1, t2, fine);
  };

  bool vnav_stepped = false, hold_stepped = false, level_change_stepped = false, toga_stepped = false;
  if (permitted && panel.vnav == fmlink::kModeEngaged) {
    if (vnav_mode == vmode::kClimb) {
      step(st.vnav_started, n, n, 1);
      vnav_stepped = true;
    } else if (vnav_mode == vmode::kDescent) {
      const float x = vnav_descent_n1(v.altitude);
      step(st.vnav_started, x, x, 0);
      vnav_stepped = true;
    }
  }
  if (permitted && panel.N1_hold != 0) {
    if (panel.N1_hold == 1) {
      step(st.hold_started, panel.Man_n1_1, panel.Man_n1_2, 1);
      hold_stepped = true;
    } else if (panel.N1_hold == 2) {
      step(st.hold_started, n, n, 0);
      hold_stepped = true;
    }
    // Set for any nonzero hold, after VNAV has had its turn, so VNAV sees the new mode from the
    // next tick.
    vnav_mode = vmode::kClimb;
  }
  if (permitted && panel.lvl_change != 0) {
    // Equality counts as a climb: at 5000 ft with 5000 ft selected the target is the N1 limit, not
    // a descent value.
    if (v.altitude <= perf.mcp_altitude) {
      step(st.level_change_started, n, n, 1);
    } else {
      const float x = level_change_descent_n1(v.altitude);
      step(st.level_change_started, x, x, 0);
    }
    level_change_stepped = true;
  }
  if (panel.toga == 1) {
    step(st.toga_started, n, n, 0);
    toga_stepped = true;
    vnav_mode = vmode::kClimb;
  } else if (panel.toga == 2) {
    // Up to the reduction height each engine has its own go-around N1 from the panel block; above
    // it both take the computed limit, with fine steps.
    if (v.height_agl <= static_cast<float>(perf.tr_alt))
      step(st.toga_started, panel.max_ga_1, panel.max_ga_2, 0);
    else
      step(st.toga_started, n, n, 1);
    toga_stepped = true;
    vnav_mode = vmode::kToga;
  }
  // Goes by what stepped in this tick, not by the mode words: VNAV engaged in a mode other than
  // climb or descent sends nothing and so loses its start too.
  if (!vnav_stepped) st.vnav_started = 0;
  if (!hold_stepped) st.hold_started = 0;
  if (!level_change_stepped) st.level_change_started = 0;
  if (!toga_stepped) st.toga_started = 0;
}

}  // namespace pellwick
