#include "fmc/model/plan/clock_eta.h"

#include "runtime/rounding.h"

namespace lunavex {

float eta_from_clock(std::int32_t hour, std::int32_t minute, double minutes) {
  const double m = minute + minutes;
  if (m < 60) return static_cast<float>(100.0 * hour + m);
  const double whole_hours = runtime::truncate_toward_zero(m / 60);
  double h = whole_hours + hour;
  while (h >= 24) h -= 24;
  return static_cast<float>((m - 60 * whole_hours) + 100 * h);
}

}  // namespace lunavex
