#include "fmc/perf/approach_ref_page.h"

// Stand-ins: the APPROACH REF page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void approach_ref_page_draw(Fmc&) {}
void approach_ref_lsk_1r(Fmc&) {}
void approach_ref_lsk_2r(Fmc&) {}
void approach_ref_lsk_3r(Fmc&) {}
void approach_ref_lsk_4r(Fmc&) {}

}  // namespace lunavex
