#include "fmc/perf/n1_limit_page.h"

// Stand-ins: the N1 LIMIT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void n1_limit_page_draw(Fmc&) {}
void n1_limit_lsk_1l(Fmc&) {}
void n1_limit_lsk_2l(Fmc&) {}
void n1_limit_lsk_3l(Fmc&) {}
void n1_limit_lsk_4l(Fmc&) {}
void n1_limit_lsk_6l(Fmc&) {}
void n1_limit_lsk_1r(Fmc&) {}
void n1_limit_lsk_2r(Fmc&) {}
void n1_limit_lsk_3r(Fmc&) {}
void n1_limit_lsk_4r(Fmc&) {}
void n1_limit_lsk_6r(Fmc&) {}

}  // namespace lunavex
