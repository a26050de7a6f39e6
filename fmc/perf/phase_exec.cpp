/*
 * Helpers that turn a phase's status into its EXEC light and title prefix, format its speed title,
 * and send the flight plan out again after an EXEC.
 */
#include "fmc/perf/phase_exec.h"

#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "runtime/format.h"

namespace lunavex {

namespace {
constexpr float kMachTitleAltitude = 26000;  // ft: an entered target is titled by its Mach from here
}

void light_while_pending(Fmc& fmc, std::int16_t status, std::uint8_t bit) {
  auto& pending = fmc.core.pages.pending_modifications;
  // Only ever sets the bit, so other pages' bits survive and clearing it is left to the caller's
  // side.
  if (status == 0 || status == 2) pending = static_cast<std::uint8_t>(pending | bit);
}

std::string phase_status_prefix(std::int16_t status) {
  if (status == 2) return "MOD ";
  if (status == 3) return "ACT ";
  return "";
}

std::string entered_speed_title(const Fmc& fmc, std::int16_t speed, float mach) {
  // Exactly 26000 ft already gives the Mach form.
  if (fmc.core.link.sim_state.altitude < kMachTitleAltitude) return runtime::format_number(speed, "000") + " KT ";
  return "M" + format_entry_number(mach, ".000") + " ";
}

void resend_flight_plan(Fmc& fmc) {
  // Recomputed before it is queued, so the new plan is what goes out.
  if (fmc.perf.flight_data.route_entered != 0) recalc_flight_plan(fmc);
  queue(fmc, fmlink::fltplan::all);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

}  // namespace lunavex
