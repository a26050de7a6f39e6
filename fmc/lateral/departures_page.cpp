#include "fmc/lateral/departures_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/hold_table.h"
#include "fmc/lateral/procedure_pages.h"
#include "fmc/lateral/runway_setup.h"
#include "fmc/navdb/procedures.h"
#include "fmc/route/procedure_points.h"
#include "fmc/route/recalc.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr bool kDeparture = true;

int page_index(const Fmc& fmc) { return fmc.core.pages.page_id - page::kDeparturesFirst; }

void show_first_page(Fmc& fmc) { fmc.core.pages.page_id = page::kDeparturesFirst; }

// A step failed: the key's changes go back and the scratchpad says so; the page stays.
void refuse(Fmc& fmc, ProcedureKeyUndo& undo) {
  undo.put_back();
  reject(fmc, FmcMessage::InvalidEntry);
}

// The chosen SID's whole name, by which its file records are found.
std::string chosen_sid(Fmc& fmc) { return selected_full_name(fmc.navdb.sids, procedure_side(fmc, kDeparture)); }

void recalc_if_route_entered(Fmc& fmc) {
  if (runtime::from_bool16(fmc.perf.flight_data.route_entered)) recalc_flight_plan(fmc);
}

// SID row `s`: the SID is chosen; the runways narrow to those its transitions serve (only the
// chosen runway's and "ALL" ones while a runway is chosen) and its transitions are listed.
bool choose_sid(Fmc& fmc, int s) {
  ProcedureLists& sids = fmc.navdb.sids;
  if (s >= sids.procedure_count || s >= static_cast<int>(sids.procedures.size())) return true;
  const ProcedureName entry = sids.procedures[static_cast<std::size_t>(s)];
  ProcedureKeyUndo undo(fmc, kDeparture);
  PlanAirport& origin = fmc.route.flight_plan.origin;
  const ProcedureSide side = procedure_side(fmc, kDeparture);
  origin.runways_listed = origin.runway_count;
  if (!reader_ok(fmc, filter_departure_runways_by_sid(fmc.navdb, side, entry.full_name.view(), origin.runways_listed)) ||
      !reader_ok(fmc, get_transition_sid(fmc.navdb, side, entry.full_name.view()))) {
    refuse(fmc, undo);
    return false;
  }
  FlightDataRecord& data = fmc.perf.flight_data;
  data.sid_index = static_cast<std::int16_t>(s);
  data.sid_state = 1;
  data.sid_name = entry.name.view();
  refind_chosen_runway(fmc, kDeparture);
  return true;
}

// Transition row `t`: the SID's fixes for it go into the route after the origin and the runways
// narrow to the transition's. A transition whose fixes do not fit is refused, nothing changed.
bool choose_transition(Fmc& fmc, int t) {
  ProcedureLists& sids = fmc.navdb.sids;
  if (t < 0 || t >= sids.transition_count || t >= static_cast<int>(sids.transitions.size())) return true;
  const ProcedureTransition transition = sids.transitions[static_cast<std::size_t>(t)];
  ProcedureKeyUndo undo(fmc, kDeparture, true);
  const ProcedureSide side = procedure_side(fmc, kDeparture);
  bool found = false;
  const std::string key = transition.transition.trimmed() + "." + transition.runway.trimmed();
  if (!reader_ok(fmc, get_sid_segments(fmc.navdb, side, key, found))) {
    refuse(fmc, undo);
    return false;
  }
  rebuild_legs_list(fmc);
  if (!insert_sid_waypoints(fmc)) {
    refuse(fmc, undo);
    return false;
  }
  recalc_flight_plan(fmc);
  PlanAirport& origin = fmc.route.flight_plan.origin;
  origin.runways_listed = origin.runway_count;
  if (!reader_ok(fmc, restrict_departure_runways(fmc.navdb, side, transition.runway.view(), origin.runways_listed))) {
    refuse(fmc, undo);
    recalc_flight_plan(fmc);
    return false;
  }
  FlightDataRecord& data = fmc.perf.flight_data;
  data.sid_trans_index = static_cast<std::int16_t>(t);
  data.sid_trans_state = 1;
  data.sid_trans = transition.transition.view();
  refind_chosen_runway(fmc, kDeparture);
  return true;
}

// 1L on a selected SID (and 1R before it deselects the runway): SID and transition go, with
// the SID's points; the runway list is whole again and, while a runway is chosen, the SIDs
// narrow to it.
bool deselect_sid(Fmc& fmc) {
  ProcedureKeyUndo undo(fmc, kDeparture);
  if (!reload_full_runways(fmc, kDeparture)) {
    refuse(fmc, undo);
    return false;
  }
  FlightDataRecord& data = fmc.perf.flight_data;
  if (data.dep_rwy_state != 0) {
    const ProcedureSide side = procedure_side(fmc, kDeparture);
    if (side.runway_selected && !reader_ok(fmc, filter_sids_by_runway(fmc.navdb, side, side.runway_ident))) {
      refuse(fmc, undo);
      return false;
    }
  }
  data.sid_state = data.sid_trans_state = 0;
  data.sid_name = "";
  data.sid_trans = "";
  remove_sid_waypoints(fmc);
  recalc_if_route_entered(fmc);
  rebuild_legs_list(fmc);
  return true;
}

// 2L on a selected transition: the route goes back to what it was when the page opened, the
// holds to their fixes, and without a runway the runways narrow to the SID's again.
bool deselect_transition(Fmc& fmc) {
  ProcedureKeyUndo undo(fmc, kDeparture);
  FlightDataRecord& data = fmc.perf.flight_data;
  const std::string sid = chosen_sid(fmc);
  PlanAirport& origin = fmc.route.flight_plan.origin;
  const std::int32_t listed = origin.runways_listed;
  if (data.dep_rwy_state == 0) {
    origin.runways_listed = origin.runway_count;
    if (!reader_ok(fmc, filter_departure_runways_by_sid(fmc.navdb, procedure_side(fmc, kDeparture), sid, origin.runways_listed))) {
      refuse(fmc, undo);
      return false;
    }
  }
  if (!reader_ok(fmc, get_transition_sid(fmc.navdb, procedure_side(fmc, kDeparture), sid))) {
    refuse(fmc, undo);
    return false;
  }
  // The runway count as the lists left it: the recalculation of the plan put back counts all.
  const std::int32_t narrowed = data.dep_rwy_state == 0 ? origin.runways_listed : listed;

  fmc.route.flight_plan = fmc.route.procedure_snapshot;
  holds_follow_plan(fmc);
  rebuild_legs_list(fmc);
  recalc_flight_plan(fmc);
  data.sid_trans_state = 0;
  data.sid_trans = "";
  remove_sid_waypoints(fmc);
  recalc_if_route_entered(fmc);
  rebuild_legs_list(fmc);
  fmc.route.flight_plan.origin.runways_listed = narrowed;
  refind_chosen_runway(fmc, kDeparture);
  return true;
}

// SID and transition keys: line n (1 to 5) on page p.
void sid_key(Fmc& fmc, int n) {
  const FlightDataRecord& data = fmc.perf.flight_data;
  const int p = page_index(fmc);
  const bool sids_listed = fmc.navdb.sids.procedure_count != 0;
  bool done = true;
  if (data.sid_state == 0 && sids_listed) done = choose_sid(fmc, p * 5 + n - 1);
  else if (n >= 2 && data.sid_trans_state == 0 && sids_listed) done = choose_transition(fmc, p * 4 + n - 2);
  else if (n == 1 && data.sid_state == 1) done = deselect_sid(fmc);
  else if (n == 2 && data.sid_trans_state == 1) done = deselect_transition(fmc);
  if (done) show_first_page(fmc);
}

// Runway row `r`: the runway is exported (the origin moves to its far end) and chosen; the
// transitions or, without a SID, the SIDs narrow to it. The runway list stays as it is.
bool choose_runway(Fmc& fmc, int r) {
  if (r > shown_runway_count(fmc, kDeparture) - 1) return true;
  FlightDataRecord& data = fmc.perf.flight_data;
  const RunwayRecord runway = fmc.navdb.departure_runways[static_cast<std::size_t>(r)];
  ProcedureKeyUndo undo(fmc, kDeparture);
  ProcedureSide side = procedure_side(fmc, kDeparture);
  side.runway_selected = true;
  side.runway_ident = runway.ident.trimmed();
  if (fmc.navdb.sids.procedure_count != 0) {
    ProcedureResult read;
    if (data.sid_state == 1 && data.sid_trans_state == 0) read = get_transition_sid(fmc.navdb, side, chosen_sid(fmc));
    else if (data.sid_state == 0) read = filter_sids_by_runway(fmc.navdb, side, side.runway_ident);
    if (!reader_ok(fmc, read)) {
      refuse(fmc, undo);
      return false;
    }
  }
  data.dep_rwy_index = static_cast<std::int16_t>(r);
  if (!setup_departure_runway(fmc)) {
    refuse(fmc, undo);
    return false;
  }
  data.dep_rwy_state = 1;
  data.dep_rwy = runway.ident.view();
  return true;
}

// 1R on a selected runway: a selected SID goes first (as by 1L); then the runway, and the whole
// runway and SID lists return unless a SID is still chosen.
bool deselect_runway(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  if (data.sid_state == 1 && !deselect_sid(fmc)) return false;
  ProcedureKeyUndo undo(fmc, kDeparture);
  const std::int16_t state = data.dep_rwy_state;
  data.dep_rwy_state = 0;
  bool read = reload_full_runways(fmc, kDeparture);
  if (read && (fmc.navdb.sids.procedure_count == 0 || data.sid_state == 0))
    read = reader_ok(fmc, get_sids(fmc.navdb, procedure_side(fmc, kDeparture).airport));
  if (!read) {
    data.dep_rwy_state = state;
    refuse(fmc, undo);
    return false;
  }
  data.dep_rwy = "";
  return true;
}

void runway_key(Fmc& fmc, int n) {
  const FlightDataRecord& data = fmc.perf.flight_data;
  bool done = true;
  if (data.dep_rwy_state == 0) done = choose_runway(fmc, page_index(fmc) * 5 + n - 1);
  else if (n == 1 && data.dep_rwy_state == 1) done = deselect_runway(fmc);
  if (done) show_first_page(fmc);
}

}  // namespace

void departures_page_draw(Fmc& fmc, std::string& procedure_side) {
  const int p = page_index(fmc);
  if (procedure_side == "Dept") {
    fmc.lateral.departures_page_count = static_cast<std::int16_t>(procedure_page_count(fmc, kDeparture));
    const std::string origin = runtime::trim(plan_airport_ident(fmc.route.flight_plan.origin));
    draw_page_heading(fmc, origin + " DEPARTURES",
                      std::to_string(p + 1) + " / " + std::to_string(fmc.lateral.departures_page_count));
  }
  draw_row_label(fmc, 1, Side::Left, "SIDS");
  draw_row_label(fmc, 1, Side::Right, "RUNWAYS");
  draw_procedure_column(fmc, kDeparture, p);

  const FlightDataRecord& data = fmc.perf.flight_data;
  if (data.dep_rwy_state != 0) {
    const RunwayRecord* runway = chosen_runway(fmc, kDeparture);
    draw_row_data(fmc, 1, Side::Right, right_mark(data.dep_rwy_state) + (runway ? runtime::upper(runway->ident.trimmed()) : ""));
  } else {
    const int shown = shown_runway_count(fmc, kDeparture);
    for (int row = 1; row <= 5; ++row) {
      const int r = p * 5 + row - 1;
      if (r < shown)
        draw_row_data(fmc, row, Side::Right, runtime::upper(fmc.navdb.departure_runways[static_cast<std::size_t>(r)].ident.trimmed()));
    }
  }
  draw_row_data(fmc, 6, Side::Left, any_choice_active(fmc, kDeparture) ? "< ERASE" : "< INDEX");
  draw_row_data(fmc, 6, Side::Right, "ROUTE >");
  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void departures_lsk_1l(Fmc& fmc) { sid_key(fmc, 1); }
void departures_lsk_2l(Fmc& fmc) { sid_key(fmc, 2); }
void departures_lsk_3l(Fmc& fmc) { sid_key(fmc, 3); }
void departures_lsk_4l(Fmc& fmc) { sid_key(fmc, 4); }
void departures_lsk_5l(Fmc& fmc) { sid_key(fmc, 5); }

// "< INDEX" while nothing is active; "< ERASE" makes the active choices selected again.
void departures_lsk_6l(Fmc& fmc) {
  if (!any_choice_active(fmc, kDeparture)) {
    fmc.core.pages.page_id = page::kDepArrIndex;
    return;
  }
  erase_active_choices(fmc, kDeparture);
}

void departures_lsk_1r(Fmc& fmc) { runway_key(fmc, 1); }
void departures_lsk_2r(Fmc& fmc) { runway_key(fmc, 2); }
void departures_lsk_3r(Fmc& fmc) { runway_key(fmc, 3); }
void departures_lsk_4r(Fmc& fmc) { runway_key(fmc, 4); }
void departures_lsk_5r(Fmc& fmc) { runway_key(fmc, 5); }

void draw_departures(Fmc& fmc) { departures_page_draw(fmc, fmc.lateral.procedure_side); }

void departures_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kDeparturesFirst, fmc.lateral.departures_page_count);
}

constinit const PageDescriptor kDeparturesPage{
    .name = "DEPARTURES",
    .ids = page::kDepartures,
    .draw = draw_departures,
    .line_keys = {handler(departures_lsk_1l), handler(departures_lsk_2l), handler(departures_lsk_3l), handler(departures_lsk_4l), handler(departures_lsk_5l), handler(departures_lsk_6l),
                  handler(departures_lsk_1r), handler(departures_lsk_2r), handler(departures_lsk_3r), handler(departures_lsk_4r), handler(departures_lsk_5r), go_to(page::kRteFirst)},
    .page_step = departures_page_step,
    .help = {"Departures", "Dept"},
};

}  // namespace lunavex
