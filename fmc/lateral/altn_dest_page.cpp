#include "fmc/lateral/altn_dest_page.h"

#include "fmc/fmc.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the ALTERNATE DESTS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void altn_dest_page_draw(Fmc&) {}
void altn_dest_detail_page_draw(Fmc&) {}
void altn_dest_lsk_1l(Fmc&) {}
void altn_dest_lsk_2l(Fmc&) {}
void altn_dest_lsk_3l(Fmc&) {}
void altn_dest_lsk_4l(Fmc&) {}
void altn_dest_lsk_5l(Fmc&) {}
void altn_dest_lsk_6r(Fmc&) {}

// PREV and NEXT on ALTERNATE DESTS and the detail pages up to 1605: NEXT stops at the entered
// alternates, or at the fifth nearest airport.
void altn_dest_page_step(Fmc& fmc, PageStep step) {
  auto& id = fmc.core.pages.page_id;
  if (id > page::kAltnDetailLast - 1) return;
  const auto mode = fmc.perf.flight_data.altn_mode;
  if (step == PageStep::Prev && id > page::kAltnDest) --id;
  else if (step == PageStep::Next && ((mode == 0 && id < page::kAltnDest + fmc.lateral.altn_count) ||
                                      (mode == 1 && id < page::kAltnDetailLast - 1)))
    ++id;
}

constinit const PageDescriptor kAltnDestPage{
    .name = "ALTERNATE DESTS",
    .ids = page::kAltnDestFamily,
    .draw = altn_dest_page_draw,
    .line_keys = {handler(altn_dest_lsk_1l), handler(altn_dest_lsk_2l), handler(altn_dest_lsk_3l), handler(altn_dest_lsk_4l), handler(altn_dest_lsk_5l), kNoKey,
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, handler(altn_dest_lsk_6r)},
    .page_step = altn_dest_page_step,
};

constinit const PageDescriptor kAltnDetailPages{
    .name = "ALTERNATE DESTS detail",
    .ids = page::kAltnDetail,
    .draw = altn_dest_detail_page_draw,
    .page_step = altn_dest_page_step,
};

}  // namespace lunavex
