#pragma once
// STAND-IN until the performance model is built: the ECON speeds from the cost index.

#include <cmath>

#include "fmc/core/link_blocks.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace lunavex {

// Cruise Mach, descent speed and descent Mach from the cost index (80 when none was entered),
// sent to the gauge module. Not built yet: the cruise speed from the Mach and the climb speed
// are not computed.
inline void compute_econ_speeds(Fmc& fmc) {
  auto& fd = fmc.perf.flight_data;
  const double ci = runtime::from_bool16(fmc.perf.entry_flags.cost_index_entered) ? fd.cost_index : 80;
  const double l = std::log(ci / 20.0 + 1.0);
  fd.crzmach = static_cast<float>(0.0328 * l + 0.7078);
  fd.desspd = static_cast<std::int16_t>(runtime::truncate_toward_zero(40.918 * l + 233.17));
  fd.desmach = static_cast<float>(0.0373 * l + 0.7009);
  auto& perf = fmc.core.link.staging.perf;
  perf.crzspd = fd.crzspd;
  perf.crzmach = fd.crzmach;
  perf.desspd = fd.desspd;
  perf.desmach = fd.desmach;
  fmc.core.link.staging.change.perf_change = fmlink::kChangedByFmc;
  for (auto f : {"crzspd", "crzmach", "desspd", "desmach"}) queue_change(fmc, "PERF", f);
  queue_change(fmc, "CHNG", "perf_change");
}

}  // namespace lunavex
