#include "fmc/model/plan/route_clear.h"

#include <cstring>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/fix_info_reset.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/saved_plans.h"
#include "fmc/navdb/loaders.h"
#include "runtime/strings.h"

namespace lunavex {

void clear_flight_plan_record(Fmc& fmc) { fmc.route.flight_plan = FlightPlanRecord(); }
void clear_vnav_results(Fmc& fmc) { std::memset(static_cast<void*>(&fmc.perf.vnav_profile), 0, sizeof(VnavProfile)); }
void clear_route_line_index(Fmc& fmc) { fmc.route.route_line_index = RouteLineIndex(); }
void clear_legs_list(Fmc& fmc) { fmc.route.legs_list = LegsList(); }
void clear_progress_record(Fmc& fmc) {
  std::memset(static_cast<void*>(&fmc.lateral.progress_record), 0, sizeof(ProgressRecord));
}

namespace {

// Point `index` becomes the airport entry, connected and without a VIA.
void make_airport_point(FlightPlanRecord& plan, int index, const PlanAirport& airport) {
  set_airport_point(plan, index, airport);
  plan.connected[static_cast<std::size_t>(index)] = runtime::kTrue16;
  plan.via[static_cast<std::size_t>(index)] = "";
}

// Every RTE display line blank, nothing armed and nothing for ERASE to blank.
void blank_route_lines(Fmc& fmc) {
  RouteLines& lines = fmc.route.route_lines;
  for (auto& via : lines.via) via = "";
  for (auto& to : lines.to) to = "";
  lines.backup_line_end = 0;
  fmc.route.activate_armed = false;
}

void reload_arrival_runways(Fmc& fmc) {
  PlanAirport& dest = fmc.route.flight_plan.dest;
  dest.runways_listed = dest.runway_count;
  load_arrival_runways(fmc.navdb, dest.runway_position, dest.runway_count);
}

// The first point of type "RWY" from the origin to the destination; -1 when there is none.
int first_runway_point(const FlightPlanRecord& plan) {
  for (int i = 0; i <= last_plan_point(plan); ++i)
    if (plan.type[static_cast<std::size_t>(i)].view() == "RWY") return i;
  return -1;
}

// Keeps the origin alone.
void clear_departure_side(Fmc& fmc) {
  const PlanAirport origin = fmc.route.flight_plan.origin;
  clear_flight_plan_record(fmc);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan.origin = origin;
  make_airport_point(plan, 0, origin);
  plan.dest_index = 0;

  clear_vnav_results(fmc);
  clear_fix_info(fmc);
  clear_route_line_index(fmc);
  clear_legs_list(fmc);
  reset_route_flight_data(fmc);
  reset_route_entry_flags(fmc);
  clear_progress_record(fmc);
  // The holds went with their fixes.
  holds_follow_plan(fmc);
  fmc.perf.tc_passed = false;
  blank_route_lines(fmc);
}

// Keeps the route up to the arrival procedure; the destination point is made again.
void clear_arrival_side(Fmc& fmc) {
  clear_arrival_procedure(fmc);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  make_airport_point(plan, last_plan_point(plan), plan.dest);
  clear_route_line_index(fmc);
  clear_legs_list(fmc);
  clear_progress_record(fmc);
  blank_route_lines(fmc);
}

}  // namespace

void remove_runway_waypoints(Fmc& fmc) {
  // Each deletion moves the later points down: look again from the origin until none is left.
  for (int i = first_runway_point(fmc.route.flight_plan); i >= 0; i = first_runway_point(fmc.route.flight_plan)) {
    const std::int16_t before = fmc.route.flight_plan.dest_index;
    delete_waypoint(fmc, 0, static_cast<std::int16_t>(i));
    if (fmc.route.flight_plan.dest_index == before) break;  // a point that cannot go ends the walk
  }
}

void clear_arrival_procedure(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  data.star_state = 0;
  data.star_name = "";
  data.star_trans_state = 0;
  data.star_trans = "";
  reload_arrival_runways(fmc);
  remove_star_waypoints(fmc);
  data.arr_rwy_state = 0;
  data.arr_rwy = "";
  reload_arrival_runways(fmc);
  remove_runway_waypoints(fmc);
  fmc.perf.entry_flags.rwy_ext_entered = runtime::kFalse16;
  data.rwy_ext = 0;
  recalc_flight_plan(fmc);
  reset_arrival_flight_data(fmc);
}

namespace {

// Everything: the stored empty plan replaces the whole state. While linked, the gauge module
// gets the empty plan's blocks with the active point 7777 (it then restores its own defaults),
// and the pop-up state and CDU lighting it held before go back to it a few ticks later. They
// are read before the empty plan's images overwrite them in the block.
void clear_everything(Fmc& fmc) {
  const bool linked = all_blocks_linked(fmc);
  if (linked) file_map(fmc, kFileMapRead, "Panel");
  const fmlink::FM_Panel panel = fmc.core.link.incoming.panel;
  if (!load_empty_plan(fmc)) return;
  fmc.perf.tc_passed = false;
  // A cleared route offers neither ERASE nor ACTIVATE and has nothing to go back to.
  fmc.route.erase_offered = false;
  fmc.route.activate_armed = false;
  fmc.route.rte_backup = RteBackup();
  if (!linked) return;

  CycleState& cycle = fmc.core.cycle;
  cycle.resend_fmc_visible = panel.fmc_visible;
  cycle.resend_lts = panel.lts;
  cycle.resend_wait = 0;
  cycle.popup_resend_pending = true;
  fmc.core.link.outgoing.change.current_point = fmlink::kRouteCleared;
  send_plan_blocks(fmc);
}

}  // namespace

void clear_route(Fmc& fmc, std::string& which) {
  const std::string extent = runtime::upper(runtime::trim(which));
  if (extent == "DEPT")
    clear_departure_side(fmc);
  else if (extent == "DEST")
    clear_arrival_side(fmc);
  else
    clear_everything(fmc);
}

}  // namespace lunavex
