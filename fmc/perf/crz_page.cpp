#include "fmc/perf/crz_page.h"

// Stand-ins: the CRZ page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void crz_page_draw(Fmc&) {}
void crz_lsk_1l(Fmc&) {}
void crz_lsk_2l(Fmc&) {}
void crz_lsk_5l(Fmc&) {}
void crz_lsk_6l(Fmc&) {}
void crz_lsk_1r(Fmc&) {}

}  // namespace lunavex
