#include "fmc/perf/pos_init_page.h"

// Stand-ins: the POS INIT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void pos_init_page_draw(Fmc&) {}
void pos_init_lsk_2l(Fmc&) {}

}  // namespace lunavex
