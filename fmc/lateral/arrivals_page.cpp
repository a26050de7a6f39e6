#include "fmc/lateral/arrivals_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/route/rte_page.h"

// Stand-ins: the ARRIVALS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void arrivals_page_draw(Fmc&, std::string&) {}
void arrivals_lsk_1l(Fmc&) {}
void arrivals_lsk_2l(Fmc&) {}
void arrivals_lsk_3l(Fmc&) {}
void arrivals_lsk_4l(Fmc&) {}
void arrivals_lsk_5l(Fmc&) {}
void arrivals_lsk_6l(Fmc&) {}
void arrivals_lsk_1r(Fmc&) {}
void arrivals_lsk_2r(Fmc&) {}
void arrivals_lsk_3r(Fmc&) {}
void arrivals_lsk_4r(Fmc&) {}
void arrivals_lsk_5r(Fmc&) {}

void draw_arrivals(Fmc& fmc) { arrivals_page_draw(fmc, fmc.lateral.procedure_side); }

void arrivals_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kArrivalsFirst, fmc.lateral.arrivals_page_count);
}

// EXEC on the first ARRIVALS page activates a modified route that is not active yet.
void exec_arrivals(Fmc& fmc) {
  if (fmc.perf.flight_data.route_status == 1) return;
  activate_route(fmc);
}

constinit const PageDescriptor kArrivalsPage{
    .name = "ARRIVALS",
    .ids = page::kArrivals,
    .draw = draw_arrivals,
    .line_keys = {handler(arrivals_lsk_1l), handler(arrivals_lsk_2l), handler(arrivals_lsk_3l), handler(arrivals_lsk_4l), handler(arrivals_lsk_5l), handler(arrivals_lsk_6l),
                  handler(arrivals_lsk_1r), handler(arrivals_lsk_2r), handler(arrivals_lsk_3r), handler(arrivals_lsk_4r), handler(arrivals_lsk_5r), go_to(page::kRteFirst)},
    .page_step = arrivals_page_step,
    .exec = exec_arrivals,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Route,
    .exec_light_on = On::First,
    .help = {"Arrivals", "Arr"},
};

}  // namespace lunavex
