#include "fmc/perf/approach_ref_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the APPROACH REF page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void approach_ref_page_draw(Fmc&) {}
void approach_ref_lsk_1r(Fmc&) {}
void approach_ref_lsk_2r(Fmc&) {}
void approach_ref_lsk_3r(Fmc&) {}
void approach_ref_lsk_4r(Fmc&) {}

// APPROACH REF needs a destination: without one the next update shows INIT/REF INDEX and
// this one draws nothing. A never-set ident (zero bytes) counts as blank.
void draw_approach_ref_or_fall_back(Fmc& fmc) {
  const auto ident = fmc.route.flight_plan.dest.ident.view();
  if (ident.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) {
    fmc.core.pages.page_id = page::kInitRef;
    return;
  }
  approach_ref_page_draw(fmc);
}

constinit const PageDescriptor kApproachRefPage{
    .name = "APPROACH REF",
    .ids = page::kApproachRefFamily,
    .draw = draw_approach_ref_or_fall_back,
    .line_keys = {kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, go_to(page::kInitRef),
                  handler(approach_ref_lsk_1r), handler(approach_ref_lsk_2r), handler(approach_ref_lsk_3r), handler(approach_ref_lsk_4r), kNoKey, kNoKey},
    .help = {"Approach Reference", "ApproachRef"},
};

}  // namespace lunavex
