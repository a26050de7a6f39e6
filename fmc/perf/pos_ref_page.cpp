#include "fmc/perf/pos_ref_page.h"

#include "fmc/core/kit/page.h"

#include <string>

#include "fmc/fmc.h"
#include "fmc/core/kit/page_text.h"
#include "runtime/format.h"

namespace lunavex {

// The FMC and both IRSs show the one aircraft position; without the gauge module there is
// none to show.
void pos_ref_page_draw(Fmc& fmc) {
  const bool linked = fmc.perf.flight_data.panel_active != 0;
  const auto& sim = fmc.core.link.sim_state;
  const std::string position = linked ? position_text(sim.lat, sim.lon) : "NO DATA AVAILABLE";
  const std::string speed = linked ? runtime::format_number(sim.ground_speed, "##0") + "KT" : "---KT";

  draw_page_heading(fmc, "POS REF", "2 / 2");
  draw_row_label(fmc, 1, Side::Left, "FMC POS");
  draw_row_data(fmc, 1, Side::Left, position);
  draw_row_label(fmc, 2, Side::Left, "IRS L");
  draw_row_data(fmc, 2, Side::Left, position);
  draw_row_label(fmc, 4, Side::Left, "IRS R");
  draw_row_data(fmc, 4, Side::Left, position);
  draw_row_label(fmc, 1, Side::Right, "GS");
  for (int row : {1, 2, 4}) draw_row_data(fmc, row, Side::Right, speed);
  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

// PREV leads back to POS INIT.
void pos_ref_page_step(Fmc& fmc, PageStep step) {
  if (step == PageStep::Prev) fmc.core.pages.page_id = page::kPosInit;
}

constinit const PageDescriptor kPosRefPage{
    .name = "POS REF",
    .ids = page::kPosRefFamily,
    .draw = pos_ref_page_draw,
    .page_step = pos_ref_page_step,
};

}  // namespace lunavex
