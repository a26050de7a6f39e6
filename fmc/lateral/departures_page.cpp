#include "fmc/lateral/departures_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the DEPARTURES pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void departures_page_draw(Fmc&, std::string&) {}
void departures_lsk_1l(Fmc&) {}
void departures_lsk_2l(Fmc&) {}
void departures_lsk_3l(Fmc&) {}
void departures_lsk_4l(Fmc&) {}
void departures_lsk_5l(Fmc&) {}
void departures_lsk_6l(Fmc&) {}
void departures_lsk_1r(Fmc&) {}
void departures_lsk_2r(Fmc&) {}
void departures_lsk_3r(Fmc&) {}
void departures_lsk_4r(Fmc&) {}
void departures_lsk_5r(Fmc&) {}

void draw_departures(Fmc& fmc) { departures_page_draw(fmc, fmc.lateral.procedure_side); }

void departures_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kDeparturesFirst, fmc.lateral.departures_page_count);
}

constinit const PageDescriptor kDeparturesPage{
    .name = "DEPARTURES",
    .ids = page::kDepartures,
    .draw = draw_departures,
    .line_keys = {handler(departures_lsk_1l), handler(departures_lsk_2l), handler(departures_lsk_3l), handler(departures_lsk_4l), handler(departures_lsk_5l), handler(departures_lsk_6l),
                  handler(departures_lsk_1r), handler(departures_lsk_2r), handler(departures_lsk_3r), handler(departures_lsk_4r), handler(departures_lsk_5r), go_to(page::kRteFirst)},
    .page_step = departures_page_step,
    .help = {"Departures", "Dept"},
};

}  // namespace lunavex
