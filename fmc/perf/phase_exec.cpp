#include "fmc/perf/phase_exec.h"

#include "fmc/fmc.h"
#include "fmc/route/recalc.h"

namespace lunavex {

void resend_flight_plan(Fmc& fmc) {
  if (fmc.perf.flight_data.route_entered != 0) recalc_flight_plan(fmc);
  queue(fmc, fmlink::fltplan::all);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

}  // namespace lunavex
