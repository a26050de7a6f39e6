#include "fmc/perf/perf_limits_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the PERF LIMITS page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void perf_limits_page_draw(Fmc&) {}
void perf_limits_lsk_2l(Fmc&) {}
void perf_limits_lsk_3l(Fmc&) {}
void perf_limits_lsk_4l(Fmc&) {}
void perf_limits_lsk_2r(Fmc&) {}
void perf_limits_lsk_3r(Fmc&) {}
void perf_limits_lsk_4r(Fmc&) {}

// PREV leads back to PERF INIT.
void perf_limits_page_step(Fmc& fmc, PageStep step) {
  if (step == PageStep::Prev) fmc.core.pages.page_id = page::kPerfInit;
}

constinit const PageDescriptor kPerfLimitsPage{
    .name = "PERF LIMITS",
    .ids = page::kPerfLimitsFamily,
    .draw = perf_limits_page_draw,
    .line_keys = {kNoKey, handler(perf_limits_lsk_2l), handler(perf_limits_lsk_3l), handler(perf_limits_lsk_4l), kNoKey, go_to(page::kInitRef),
                  kNoKey, handler(perf_limits_lsk_2r), handler(perf_limits_lsk_3r), handler(perf_limits_lsk_4r), kNoKey, kNoKey},
    .page_step = perf_limits_page_step,
    .help = {"Performance Limits", "PerfLimit"},
};

}  // namespace lunavex
