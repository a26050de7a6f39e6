#include "fmc/perf/pos_ref_page.h"

// Stand-ins: the POS REF page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void pos_ref_page_draw(Fmc&) {}

}  // namespace lunavex
