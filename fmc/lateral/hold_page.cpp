#include "fmc/lateral/hold_page.h"

#include "fmc/fmc.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the HOLD pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void build_hold(Fmc&, std::int16_t&) {}
void hold_page_draw(Fmc&) {}
void hold_lsk_1l(Fmc&) {}
void hold_lsk_2l(Fmc&) {}
void hold_lsk_3l(Fmc&) {}
void hold_lsk_4l(Fmc&) {}
void hold_lsk_5l(Fmc&) {}
void hold_lsk_6l(Fmc&) {}
void hold_lsk_1r(Fmc&) {}
void hold_lsk_6r(Fmc&) {}

// EXEC on a HOLD page: the hold it shows is executed and built. A page past the holds there
// are executes nothing.
void exec_hold(Fmc& fmc) {
  std::int16_t n = static_cast<std::int16_t>(fmc.core.pages.page_id - page::kHoldFirst);
  if (n < 0 || n >= fmc.lateral.hold_count || n >= kHoldSlots) return;
  fmc.lateral.hold_table[static_cast<std::size_t>(n)].executed = runtime::kTrue16;
  fmc.core.pages.pending_modifications -= PendingModifications::Hold;
  fmc.perf.entry_flags.hold_exists = runtime::kTrue16;
  build_hold(fmc, n);
}

constinit const PageDescriptor kHoldPage{
    .name = "HOLD",
    .ids = page::kHold,
    .draw = hold_page_draw,
    .line_keys = {handler(hold_lsk_1l), handler(hold_lsk_2l), handler(hold_lsk_3l), handler(hold_lsk_4l), handler(hold_lsk_5l), handler(hold_lsk_6l),
                  handler(hold_lsk_1r), kNoKey, kNoKey, kNoKey, kNoKey, handler(hold_lsk_6r)},
    .exec = exec_hold,
    .exec_bit = PendingModifications::Hold,
    .exec_image = true,
    .help = {"Route Hold", "RteHold"},
};

}  // namespace lunavex
