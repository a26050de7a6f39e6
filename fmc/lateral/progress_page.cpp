#include "fmc/lateral/progress_page.h"

#include "fmc/core/kit/page.h"

// Stand-ins: the PROGRESS page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void progress_page_draw(Fmc&) {}
void calc_progress(Fmc&) {}

constinit const PageDescriptor kProgressPage{
    .name = "PROGRESS",
    .ids = page::kProgressFamily,
    .draw = progress_page_draw,
    .help = {"Progress", "Prog"},
};

}  // namespace lunavex
