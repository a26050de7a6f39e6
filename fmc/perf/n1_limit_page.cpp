#include "fmc/perf/n1_limit_page.h"

#include "fmc/fmc.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the N1 LIMIT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void n1_limit_page_draw(Fmc&) {}
void n1_limit_lsk_1l(Fmc&) {}
void n1_limit_lsk_2l(Fmc&) {}
void n1_limit_lsk_3l(Fmc&) {}
void n1_limit_lsk_4l(Fmc&) {}
void n1_limit_lsk_6l(Fmc&) {}
void n1_limit_lsk_1r(Fmc&) {}
void n1_limit_lsk_2r(Fmc&) {}
void n1_limit_lsk_3r(Fmc&) {}
void n1_limit_lsk_4r(Fmc&) {}
void n1_limit_lsk_6r(Fmc&) {}

// EXEC: the selected ratings are confirmed and become the active ones; the gauge module gets
// the take-off rating's engine rating, the climb rating and the thrust reduction altitude.
void exec_n1_limit(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  fmc.perf.entry_flags.to_rating_executed = runtime::kTrue16;
  fmc.perf.entry_flags.clb_rating_executed = runtime::kTrue16;
  data.clb_rating = data.clb_rating_sel;
  data.to_rating = data.to_rating_sel;
  if (data.to_rating >= 0 && data.to_rating <= 2)
    send(fmc, fmlink::perf::eng_rating, fmlink::kEngineRatings[static_cast<std::size_t>(data.to_rating)]);
  else
    queue(fmc, fmlink::perf::eng_rating);
  send(fmc, fmlink::perf::clbtype, data.clb_rating);
  send(fmc, fmlink::perf::tr_alt, data.thr_red_alt);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::N1Limit;
}

constinit const PageDescriptor kN1LimitPage{
    .name = "N1 LIMIT",
    .ids = page::kN1LimitFamily,
    .draw = n1_limit_page_draw,
    .line_keys = {handler(n1_limit_lsk_1l), handler(n1_limit_lsk_2l), handler(n1_limit_lsk_3l), handler(n1_limit_lsk_4l), kNoKey, handler(n1_limit_lsk_6l),
                  handler(n1_limit_lsk_1r), handler(n1_limit_lsk_2r), handler(n1_limit_lsk_3r), handler(n1_limit_lsk_4r), kNoKey, handler(n1_limit_lsk_6r)},
    .exec = exec_n1_limit,
    .exec_bit = PendingModifications::N1Limit,
    .exec_image = true,
    .help = {"N1 Limits", "N1"},
};

}  // namespace lunavex
