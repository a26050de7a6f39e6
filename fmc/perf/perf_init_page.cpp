#include "fmc/perf/perf_init_page.h"

// Stand-ins: the PERF INIT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void perf_init_page_draw(Fmc&) {}
void perf_init_lsk_1l(Fmc&) {}
void perf_init_lsk_3l(Fmc&) {}
void perf_init_lsk_4l(Fmc&) {}
void perf_init_lsk_5l(Fmc&) {}
void perf_init_lsk_1r(Fmc&) {}
void perf_init_lsk_2r(Fmc&) {}
void perf_init_lsk_4r(Fmc&) {}
void perf_init_lsk_5r(Fmc&) {}

}  // namespace lunavex
