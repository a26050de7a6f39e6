#include "fmc/perf/perf_limits_page.h"

// Stand-ins: the PERF LIMITS page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void perf_limits_page_draw(Fmc&) {}
void perf_limits_lsk_2l(Fmc&) {}
void perf_limits_lsk_3l(Fmc&) {}
void perf_limits_lsk_4l(Fmc&) {}
void perf_limits_lsk_2r(Fmc&) {}
void perf_limits_lsk_3r(Fmc&) {}
void perf_limits_lsk_4r(Fmc&) {}

}  // namespace lunavex
