#include "fmc/perf/init_ref_page.h"

// Stand-ins: the INIT/REF INDEX page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void init_ref_page_draw(Fmc&) {}

}  // namespace lunavex
