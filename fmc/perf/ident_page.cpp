#include "fmc/perf/ident_page.h"

// Stand-ins: the IDENT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void ident_page_draw(Fmc&) {}
void ident_lsk_5r(Fmc&) {}

}  // namespace lunavex
