/*
 * Makes the route in the plan the active one and keeps a copy of it for ERASE. activate_route sets
 * the status, tells the gauge module and drops the pending route change, then promotes the
 * procedure selections. The backups come last, so that they hold the promoted selections and the
 * raised route_executed flag.
 */
#include "fmc/model/plan/route_activation.h"

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/page_state.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "link/protocol.h"
#include "runtime/fixed_text.h"

namespace lunavex {

void take_rte_backups(Fmc& fmc) {
  fmc.route.rte_backup.plan = fmc.route.flight_plan;
  backup_flight_data(fmc);
  fmc.route.rte_backup.taken = true;
}

void promote_procedure_selections(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;  // a packed record: its fields are read and written by value
  // A state of 1 becomes 2 and other values pass unchanged, so a second activation alters nothing
  // here.
  const auto promoted = [](std::int16_t state) { return state == 1 ? std::int16_t{2} : state; };
  data.sid_state = promoted(data.sid_state);
  data.sid_trans_state = promoted(data.sid_trans_state);
  data.dep_rwy_state = promoted(data.dep_rwy_state);
  data.star_state = promoted(data.star_state);
  data.star_trans_state = promoted(data.star_trans_state);
  data.arr_rwy_state = promoted(data.arr_rwy_state);
}

void activate_route(Fmc& fmc) {
  fmc.perf.flight_data.route_status = 1;
  send(fmc, fmlink::change::route_status, 1);
  fmc.core.pages.pending_modifications -= PendingModifications::Route;
  fmc.perf.entry_flags.route_executed = runtime::kTrue16;
  promote_procedure_selections(fmc);
  take_rte_backups(fmc);  // ERASE goes back to the route executed last
}

}  // namespace lunavex
