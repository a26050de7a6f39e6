/*
 * Resets fields of the shared Fmc state in place; start_tutorial runs it after clearing the route
 * and redraws the CDU later, once the step table is filled.
 */
#include "fmc/extras/start_values.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/fix_info_reset.h"

namespace lunavex {

void set_page_and_cycle_start_values(Fmc& fmc) {
  auto& screen = fmc.core.screen;

  // Page and screen.
  fmc.core.pages.page_id = page::kIdent;
  fmc.core.pages.scratchpad.clear();
  screen.face_drawn = false;
  screen.knob_position = 0;
  // Deliberately unequal to knob_position (1 against 0), so the knob counts as not yet drawn where
  // it stands.
  screen.knob_drawn_position = 1;
  fmc.lateral.map_plan_mode = false;
  fmc.lateral.procedure_side = "Dept";
  clear_fix_info(fmc);
  fmc.perf.flight_data.co_route = "";
  for (auto& name : fmc.route.latlon_waypoint_names) name = "     ";
  screen.fs_lit = false;

  // Update cycle.
  fmc.core.cycle.update_tick_counter = -1;
  fmc.lateral.hold_count = 0;
  for (auto& block : fmc.core.link.blocks) block.remap_on_next_read = true;
}

}  // namespace lunavex
