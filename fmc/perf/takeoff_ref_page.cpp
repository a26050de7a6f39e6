#include "fmc/perf/takeoff_ref_page.h"

// Stand-ins: the TAKEOFF REF page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void takeoff_ref_page_draw(Fmc&) {}
void takeoff_ref_lsk_1l(Fmc&) {}
void takeoff_ref_lsk_2l(Fmc&) {}
void takeoff_ref_lsk_1r(Fmc&) {}
void takeoff_ref_lsk_2r(Fmc&) {}
void takeoff_ref_lsk_3r(Fmc&) {}

}  // namespace lunavex
