#include "fmc/perf/perf_init_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the PERF INIT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void perf_init_page_draw(Fmc&) {}
void perf_init_lsk_1l(Fmc&) {}
void perf_init_lsk_3l(Fmc&) {}
void perf_init_lsk_4l(Fmc&) {}
void perf_init_lsk_5l(Fmc&) {}
void perf_init_lsk_1r(Fmc&) {}
void perf_init_lsk_2r(Fmc&) {}
void perf_init_lsk_4r(Fmc&) {}
void perf_init_lsk_5r(Fmc&) {}

// NEXT leads to PERF LIMITS.
void perf_init_page_step(Fmc& fmc, PageStep step) {
  if (step == PageStep::Next) fmc.core.pages.page_id = page::kPerfLimits;
}

// EXEC: PERF INIT is complete (the TAKEOFF REF, RTE and LEGS pages and LNAV/VNAV read it).
void exec_perf_init(Fmc& fmc) {
  fmc.perf.flight_data.perf_init_complete = runtime::kTrue16;
  fmc.core.pages.pending_modifications -= PendingModifications::PerfInit;
}

constinit const PageDescriptor kPerfInitPage{
    .name = "PERF INIT",
    .ids = page::kPerfInitFamily,
    .draw = perf_init_page_draw,
    .line_keys = {handler(perf_init_lsk_1l), kNoKey, handler(perf_init_lsk_3l), handler(perf_init_lsk_4l), handler(perf_init_lsk_5l), go_to(page::kInitRef),
                  handler(perf_init_lsk_1r), handler(perf_init_lsk_2r), kNoKey, handler(perf_init_lsk_4r), handler(perf_init_lsk_5r), go_to(page::kTakeoffRef)},
    .page_step = perf_init_page_step,
    .exec = exec_perf_init,
    .exec_bit = PendingModifications::PerfInit,
    .exec_image = true,
    .help = {"Performance Initialization", "PerfInit"},
};

}  // namespace lunavex
