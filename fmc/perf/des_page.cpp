#include "fmc/perf/des_page.h"

// Stand-ins: the DES page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void des_page_draw(Fmc&) {}
void des_lsk_2l(Fmc&) {}
void des_lsk_3l(Fmc&) {}
void des_lsk_5l(Fmc&) {}
void des_lsk_5r(Fmc&) {}
void des_lsk_6r(Fmc&) {}

}  // namespace lunavex
