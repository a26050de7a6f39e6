#include "fmc/lateral/legs_page.h"

#include "fmc/fmc.h"
#include "fmc/route/rte_page.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the RTE LEGS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void legs_page_draw(Fmc&) {}
void legs_lsk_1l(Fmc&) {}
void legs_lsk_2l(Fmc&) {}
void legs_lsk_3l(Fmc&) {}
void legs_lsk_4l(Fmc&) {}
void legs_lsk_5l(Fmc&) {}
void legs_lsk_6l(Fmc&) {}
void legs_lsk_1r(Fmc&) {}
void legs_lsk_2r(Fmc&) {}
void legs_lsk_3r(Fmc&) {}
void legs_lsk_4r(Fmc&) {}
void legs_lsk_5r(Fmc&) {}
void legs_lsk_6r(Fmc&) {}

namespace {

// In map centre mode PREV and NEXT move the map centre point by a page's five points, when
// it is one of the five this page shows.
void map_centre_step(Fmc& fmc, PageStep step) {
  if (!fmc.lateral.map_plan_mode) return;
  auto& data = fmc.perf.flight_data;
  const int first_shown = (fmc.core.pages.page_id - page::kLegsFirst) * 5 + 1;
  int point = data.legs_step_index;
  if (point < first_shown || point > first_shown + 4) return;
  const int dest_index = fmc.route.flight_plan.dest_index;
  if (step == PageStep::Prev) {
    point -= 5;
    if (point < 1) point = 1;
  } else {
    point += 5;
    if (point >= dest_index) point = dest_index - 1;
  }
  data.legs_step_index = static_cast<std::int16_t>(point);
}

void legs_page_step(Fmc& fmc, PageStep step) {
  map_centre_step(fmc, step);
  step_in_family(fmc.core.pages.page_id, step, page::kLegsFirst, fmc.lateral.legs_page_count);
}

// EXEC on a LEGS page activates a route that is not active yet and ends the direct-to and
// intercept edit; with the route already active the bit stays.
void exec_legs(Fmc& fmc) {
  if (fmc.perf.flight_data.route_status == 1) return;
  activate_route(fmc);
  fmc.perf.entry_flags.legs_edit_state = 0;
  fmc.lateral.intc_course_entered = false;
}

// The LEGS help follows the page's mode: HOLD AT, then RTE DATA.
HelpText legs_help(const Fmc& fmc) {
  if (fmc.perf.entry_flags.hold_at_pending != 0) return {"(Route Legs) Hold At", "LegsHold"};
  if (fmc.perf.flight_data.legs_data_mode == 1) return {"Route Data", "RteData"};
  return {};
}

}  // namespace


constinit const PageDescriptor kLegsPage{
    .name = "RTE LEGS",
    .ids = page::kLegs,
    .draw = legs_page_draw,
    .line_keys = {handler(legs_lsk_1l), handler(legs_lsk_2l), handler(legs_lsk_3l), handler(legs_lsk_4l), handler(legs_lsk_5l), handler(legs_lsk_6l),
                  handler(legs_lsk_1r), handler(legs_lsk_2r), handler(legs_lsk_3r), handler(legs_lsk_4r), handler(legs_lsk_5r), handler(legs_lsk_6r)},
    .page_step = legs_page_step,
    .exec = exec_legs,
    .exec_bit = PendingModifications::Route,
    .exec_image = true,
    .help = {"Route Legs", "Legs"},
    .help_variant = legs_help,
};

}  // namespace lunavex
