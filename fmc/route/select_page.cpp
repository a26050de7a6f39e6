#include "fmc/route/select_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the selection list page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void select_page_draw(Fmc&, std::string&) {}
void select_lsk_1l(Fmc&) {}
void select_lsk_2l(Fmc&) {}
void select_lsk_3l(Fmc&) {}
void select_lsk_4l(Fmc&) {}
void select_lsk_5l(Fmc&) {}
void select_lsk_6l(Fmc&) {}

// The selection page gets a copy of the mode text.
void draw_selection_list(Fmc& fmc) {
  std::string mode = fmc.core.pages.selection_mode;
  select_page_draw(fmc, mode);
}

void select_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kSelectFirst, fmc.route.select_page_count);
}

constinit const PageDescriptor kSelectPage{
    .name = "SELECT DESIRED WPT",
    .ids = page::kSelect,
    .draw = draw_selection_list,
    .line_keys = {handler(select_lsk_1l), handler(select_lsk_2l), handler(select_lsk_3l), handler(select_lsk_4l), handler(select_lsk_5l), handler(select_lsk_6l),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .page_step = select_page_step,
    .help = {"Select Desired Waypoint", "SelWaypoint"},
};

}  // namespace lunavex
