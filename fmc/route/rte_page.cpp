#include "fmc/route/rte_page.h"

#include "fmc/fmc.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the RTE pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void rte_page_draw(Fmc&) {}
void rte_lsk_1l(Fmc&) {}
void rte_lsk_2l(Fmc&) {}
void rte_lsk_3l(Fmc&) {}
void rte_lsk_4l(Fmc&) {}
void rte_lsk_5l(Fmc&) {}
void rte_lsk_6l(Fmc&) {}
void rte_lsk_1r(Fmc&) {}
void rte_lsk_2r(Fmc&) {}
void rte_lsk_3r(Fmc&) {}
void rte_lsk_4r(Fmc&) {}
void rte_lsk_5r(Fmc&) {}
void rte_lsk_6r(Fmc&) {}

void rte_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kRteFirst, fmc.route.rte_page_count);
}

void promote_procedure_selections(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;  // a packed record: its fields are read and written by value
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
}

// EXEC on an RTE page: the route becomes active and the page offers neither ERASE nor ACTIVATE.
void exec_rte(Fmc& fmc) {
  activate_route(fmc);
  fmc.route.erase_offered = false;
  fmc.route.activate_armed = false;
}

constinit const PageDescriptor kRtePage{
    .name = "RTE",
    .ids = page::kRte,
    .draw = rte_page_draw,
    .line_keys = {handler(rte_lsk_1l), handler(rte_lsk_2l), handler(rte_lsk_3l), handler(rte_lsk_4l), handler(rte_lsk_5l), handler(rte_lsk_6l),
                  handler(rte_lsk_1r), handler(rte_lsk_2r), handler(rte_lsk_3r), handler(rte_lsk_4r), handler(rte_lsk_5r), handler(rte_lsk_6r)},
    .page_step = rte_page_step,
    .exec = exec_rte,
    .exec_bit = PendingModifications::Route,
    .exec_image = true,
    .help = {"Route", "Rte"},
};

}  // namespace lunavex
