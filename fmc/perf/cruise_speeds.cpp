#include "fmc/perf/cruise_speeds.h"

#include <cmath>
#include <cstdint>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"

// Stand-in until the performance model is built: the cruise Mach and the descent speed and
// Mach follow the cost index; the Vmax reduction of the Mach, the cruise speed in knots
// (which needs the standard atmosphere) and the ECON climb speed are not computed, so
// crzspd and the climb targets keep their values.

namespace lunavex {

void compute_econ_speeds(Fmc& fmc) {
  if (fmc.perf.entry_flags.cost_index_entered == 0) return;
  auto& data = fmc.perf.flight_data;
  const double ci = data.cost_index;
  if (ci < 0) return;  // no logarithm of a negative cost index; the entry refuses one anyway

  const double mach_0 = 0.7078;
  const double mach_200 = 0.0328 * std::log(200.0 / 20.0 + 1.0) + 0.7078;
  data.crzmach = static_cast<float>(mach_0 + ci * (mach_200 - mach_0) / 200.0);

  send(fmc, fmlink::perf::crzspd, data.crzspd);
  send(fmc, fmlink::perf::crzmach, data.crzmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);

  const double l = std::log(ci / 20.0 + 1.0);
  data.desspd = static_cast<std::int16_t>(std::trunc(40.918 * l + 233.17));
  data.desmach = static_cast<float>(0.0373 * l + 0.7009);
  send(fmc, fmlink::perf::desspd, data.desspd);
  send(fmc, fmlink::perf::desmach, data.desmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
}

}  // namespace lunavex
