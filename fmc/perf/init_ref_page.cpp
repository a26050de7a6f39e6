/*
 * Draws the index of five prompts and links keys 1L to 5L to their pages, with no state of its
 * own.
 */
#include "fmc/perf/init_ref_page.h"

#include "fmc/core/kit/page.h"

#include "fmc/core/kit/page_text.h"

namespace lunavex {

// The keys beside the prompts are the dispatch's: they show the page named.
void init_ref_page_draw(Fmc& fmc) {
  draw_page_heading(fmc, "INIT / REF INDEX", "1 / 1");
  const char* prompts[] = {"< IDENT", "< POS", "< PERF", "< TAKEOFF", "< APPROACH"};
  for (int row = 1; row <= 5; ++row) draw_row_data(fmc, row, Side::Left, prompts[row - 1]);
  draw_scratchpad_line(fmc);
}

// The first five entries must keep the order of the prompts drawn above: row 3 shows \"< PERF\",
// so the third entry goes to kPerfInit.
constinit const PageDescriptor kInitRefPage{
    .name = "INIT/REF INDEX",
    .ids = page::kInitRefFamily,
    .draw = init_ref_page_draw,
    .line_keys = {go_to(page::kIdent), go_to(page::kPosInit), go_to(page::kPerfInit), go_to(page::kTakeoffRef), go_to(page::kApproachRef), kNoKey,
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .help = {"Initialization Reference Index", "InitRefIndex"},
};

}  // namespace lunavex
