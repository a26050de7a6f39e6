#include "fmc/route/rte_page.h"

// Stand-ins: the RTE pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void rte_page_draw(Fmc&) {}
void rte_lsk_1l(Fmc&) {}
void rte_lsk_2l(Fmc&) {}
void rte_lsk_3l(Fmc&) {}
void rte_lsk_4l(Fmc&) {}
void rte_lsk_5l(Fmc&) {}
void rte_lsk_6l(Fmc&) {}
void rte_lsk_1r(Fmc&) {}
void rte_lsk_2r(Fmc&) {}
void rte_lsk_3r(Fmc&) {}
void rte_lsk_4r(Fmc&) {}
void rte_lsk_5r(Fmc&) {}
void rte_lsk_6r(Fmc&) {}

}  // namespace lunavex
