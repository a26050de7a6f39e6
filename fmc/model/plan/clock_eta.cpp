/*
 * Adds a span of minutes to a clock time and packs the sum into one number; a separate helper
 * chooses the speed callers divide by.
 */
#include "fmc/model/plan/clock_eta.h"

#include <cmath>

#include "runtime/rounding.h"

namespace lunavex {

namespace {
constexpr double kLeastMovingSpeed = 1.0;  // kt
}  // namespace

float eta_from_clock(std::int32_t hour, std::int32_t minute, double minutes) {
  const double m = minute + minutes;
  if (!std::isfinite(m) || m < 0) return 0;
  if (m < 60) return static_cast<float>(100.0 * hour + m);
  const double whole_hours = runtime::truncate_toward_zero(m / 60);
  // One reduction past midnight whatever the number of days ahead.
  const double h = std::fmod(whole_hours + hour, 24.0);
  // 23:50 plus 80 minutes: 130 minutes hold 2 whole hours, 25 wraps to 1, and 10 + 100 gives 110.
  return static_cast<float>((m - 60 * whole_hours) + 100 * h);
}

double eta_ground_speed(double ground_speed, double standing_speed) {
  return ground_speed >= kLeastMovingSpeed ? ground_speed : standing_speed;
}

}  // namespace lunavex
