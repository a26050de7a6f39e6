#include "fmc/perf/clb_page.h"

// Stand-ins: the CLB page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void clb_page_draw(Fmc&) {}
void clb_lsk_1l(Fmc&) {}
void clb_lsk_2l(Fmc&) {}
void clb_lsk_3l(Fmc&) {}
void clb_lsk_4l(Fmc&) {}
void clb_lsk_5l(Fmc&) {}
void clb_lsk_6l(Fmc&) {}

}  // namespace lunavex
