#include "fmc/lateral/procedure_pages.h"

#include <algorithm>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "platform/win/system.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr int kProceduresPerPage = 5;
constexpr int kTransitionsPerPage = 4;
constexpr int kRunwaysPerPage = 5;

// A column's pages: one while its item is chosen, else enough for the list (an empty list
// needs one).
int column_pages(std::int16_t state, int count, int per_page) {
  if (state != 0 || count <= 0) return 1;
  return (count - 1) / per_page + 1;
}

// What the twin sides read and change: the SID readers and the route's "SID" points, or the
// STAR readers and its "STR" points.
struct SideKind {
  ProcedureResult (*get_transitions)(NavDatabase&, const ProcedureSide&, std::string_view);
  ProcedureResult (*get_segments)(NavDatabase&, const ProcedureSide&, std::string_view, bool&);
  ProcedureResult (*filter_procedures)(NavDatabase&, const ProcedureSide&, std::string_view);
  ProcedureResult (*filter_runways)(NavDatabase&, const ProcedureSide&, std::string_view, std::int32_t&);
  ProcedureResult (*restrict_runways)(NavDatabase&, const ProcedureSide&, std::string_view, std::int32_t&);
  bool (*insert_points)(Fmc&);
  void (*remove_points)(Fmc&);
};

constexpr SideKind kSids{get_transition_sid,       get_sid_segments,           filter_sids_by_runway,
                         filter_departure_runways_by_sid, restrict_departure_runways, insert_sid_waypoints,
                         remove_sid_waypoints};
constexpr SideKind kStars{get_transition,          get_star_segments,          filter_stars_by_runway,
                          filter_arrival_runways_by_star, restrict_arrival_runways, insert_star_waypoints,
                          remove_star_waypoints};

const SideKind& kind_of(bool departure) { return departure ? kSids : kStars; }

// Procedure row `i`: the procedure is chosen; the runways narrow to those its transitions serve
// (only the chosen runway's and "ALL" ones while a runway is chosen) and its transitions are
// listed. Nothing enters the route yet.
bool choose_procedure(Fmc& fmc, bool departure, int i) {
  const ProcedureLists& lists = side_procedures(fmc, departure);
  if (i >= lists.procedure_count || i >= static_cast<int>(lists.procedures.size())) return true;
  const ProcedureName entry = lists.procedures[static_cast<std::size_t>(i)];
  const SideKind& kind = kind_of(departure);
  ProcedureKeyUndo undo(fmc, departure);
  PlanAirport& airport = side_airport(fmc, departure);
  const ProcedureSide side = procedure_side(fmc, departure);
  airport.runways_listed = airport.runway_count;
  if (!reader_ok(fmc, kind.filter_runways(fmc.navdb, side, entry.full_name.view(), airport.runways_listed)) ||
      !reader_ok(fmc, kind.get_transitions(fmc.navdb, side, entry.full_name.view())))
    return undo.refuse();
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  choice.procedure_index = static_cast<std::int16_t>(i);
  choice.procedure_state = 1;
  choice.procedure_name = entry.name.view();
  refind_chosen_runway(fmc, departure);
  return true;
}

// Transition row `t`: the procedure's fixes for it go into the route (a SID's after the origin,
// a STAR's before the runway points or the destination) and the runways narrow to the
// transition's. Fixes that do not fit are refused with nothing changed.
bool choose_transition(Fmc& fmc, bool departure, int t) {
  const ProcedureLists& lists = side_procedures(fmc, departure);
  if (t < 0 || t >= lists.transition_count || t >= static_cast<int>(lists.transitions.size())) return true;
  const ProcedureTransition transition = lists.transitions[static_cast<std::size_t>(t)];
  const SideKind& kind = kind_of(departure);
  ProcedureKeyUndo undo(fmc, departure, true);
  const ProcedureSide side = procedure_side(fmc, departure);
  bool found = false;
  const std::string key = transition.transition.trimmed() + "." + transition.runway.trimmed();
  if (!reader_ok(fmc, kind.get_segments(fmc.navdb, side, key, found))) return undo.refuse();
  rebuild_legs_list(fmc);
  // The points carry the label "<procedure>.<transition>": the transition is named before they go in.
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  choice.transition_name = transition.transition.view();
  if (!kind.insert_points(fmc)) return undo.refuse();
  recalc_flight_plan(fmc);
  PlanAirport& airport = side_airport(fmc, departure);
  airport.runways_listed = airport.runway_count;
  if (!reader_ok(fmc, kind.restrict_runways(fmc.navdb, side, transition.runway.view(), airport.runways_listed))) {
    undo.refuse();
    recalc_flight_plan(fmc);
    return false;
  }
  choice.transition_index = static_cast<std::int16_t>(t);
  choice.transition_state = 1;
  refind_chosen_runway(fmc, departure);
  return true;
}

// 2L on a selected transition: its points go (DEPARTURES first puts back the plan as it was
// when the page opened, the holds following their fixes); the procedure stays chosen with its
// transitions listed again, and without a runway the runways narrow to it again.
bool deselect_transition(Fmc& fmc, bool departure) {
  const SideKind& kind = kind_of(departure);
  ProcedureKeyUndo undo(fmc, departure);
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const std::string procedure = chosen_procedure(fmc, departure);
  PlanAirport& airport = side_airport(fmc, departure);
  const std::int32_t listed = airport.runways_listed;
  if (choice.runway_state == 0) {
    airport.runways_listed = airport.runway_count;
    if (!reader_ok(fmc, kind.filter_runways(fmc.navdb, procedure_side(fmc, departure), procedure, airport.runways_listed)))
      return undo.refuse();
  }
  if (!reader_ok(fmc, kind.get_transitions(fmc.navdb, procedure_side(fmc, departure), procedure))) return undo.refuse();
  // The runway count as the lists left it: the recalculations count every runway again.
  const std::int32_t narrowed = choice.runway_state == 0 ? airport.runways_listed : listed;

  if (departure) {
    fmc.route.flight_plan = fmc.route.procedure_snapshot;
    holds_follow_plan(fmc);
    rebuild_legs_list(fmc);
    recalc_flight_plan(fmc);
  }
  choice.transition_state = 0;
  choice.transition_name = "";
  kind.remove_points(fmc);
  recalc_if_route_entered(fmc);
  rebuild_legs_list(fmc);
  side_airport(fmc, departure).runways_listed = narrowed;
  refind_chosen_runway(fmc, departure);
  return true;
}

}  // namespace

void open_departures(Fmc& fmc) {
  fmc.core.pages.page_id = page::kDeparturesFirst;
  fmc.route.procedure_snapshot = fmc.route.flight_plan;
  fmc.lateral.procedure_side = "Dept";
}

void show_origin_departures(Fmc& fmc) {
  open_departures(fmc);
  reload_full_runways(fmc, true);
  report_procedure_file(fmc, get_sids(fmc.navdb, runtime::trim(plan_airport_ident(fmc.route.flight_plan.origin))));
}

bool load_side_runways(Fmc& fmc, bool departure) {
  auto& nav = fmc.navdb;
  const PlanAirport& airport = departure ? fmc.route.flight_plan.origin : fmc.route.flight_plan.dest;
  const bool loaded = departure ? load_departure_runways(nav, airport.runway_position, airport.runway_count)
                                : load_arrival_runways(nav, airport.runway_position, airport.runway_count);
  if (loaded) return true;
  (departure ? nav.departure_runways : nav.arrival_runways).clear();
  reject(fmc, FmcMessage::DataNotFound);
  return false;
}

void report_procedure_file(Fmc& fmc, const ProcedureResult& result) {
  if (!result.ok() && fmc.os.win != nullptr) fmc.os.win->message_box(result.error, "Lunavex");
}

ProcedureChoice procedure_choice(Fmc& fmc, bool departure) {
  FlightDataRecord& d = fmc.perf.flight_data;
  if (departure)
    return {d.sid_state, d.sid_trans_state, d.dep_rwy_state, d.sid_index, d.sid_trans_index, d.dep_rwy_index,
            d.sid_name, d.sid_trans, d.dep_rwy};
  return {d.star_state, d.star_trans_state, d.arr_rwy_state, d.star_index, d.star_trans_index, d.arr_rwy_index,
          d.star_name, d.star_trans, d.arr_rwy};
}

ProcedureLists& side_procedures(Fmc& fmc, bool departure) { return departure ? fmc.navdb.sids : fmc.navdb.stars; }

std::vector<RunwayRecord>& side_runways(Fmc& fmc, bool departure) {
  return departure ? fmc.navdb.departure_runways : fmc.navdb.arrival_runways;
}

PlanAirport& side_airport(Fmc& fmc, bool departure) {
  return departure ? fmc.route.flight_plan.origin : fmc.route.flight_plan.dest;
}

int shown_runway_count(Fmc& fmc, bool departure) {
  const auto listed = static_cast<std::size_t>(std::max(side_airport(fmc, departure).runways_listed, 0));
  return static_cast<int>(std::min(listed, side_runways(fmc, departure).size()));
}

const RunwayRecord* chosen_runway(Fmc& fmc, bool departure) {
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const int index = choice.runway_index;
  if (choice.runway_state == 0 || index < 0 || index >= shown_runway_count(fmc, departure)) return nullptr;
  return &side_runways(fmc, departure)[static_cast<std::size_t>(index)];
}

void refind_chosen_runway(Fmc& fmc, bool departure) {
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  if (choice.runway_state == 0) return;
  choice.runway_index = static_cast<std::int16_t>(
      listed_runway_index(side_runways(fmc, departure), shown_runway_count(fmc, departure), choice.runway.view()));
}

bool reload_full_runways(Fmc& fmc, bool departure) {
  PlanAirport& airport = side_airport(fmc, departure);
  airport.runways_listed = airport.runway_count;
  const bool loaded = load_side_runways(fmc, departure);
  refind_chosen_runway(fmc, departure);
  return loaded;
}

int procedure_page_count(Fmc& fmc, bool departure) {
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const ProcedureLists& lists = side_procedures(fmc, departure);
  return std::max({column_pages(choice.procedure_state, lists.procedure_count, kProceduresPerPage),
                   column_pages(choice.transition_state, lists.transition_count, kTransitionsPerPage),
                   column_pages(choice.runway_state, shown_runway_count(fmc, departure), kRunwaysPerPage)});
}

std::string left_mark(std::int16_t state) { return state == 2 ? " <ACT>" : " <SEL>"; }
std::string right_mark(std::int16_t state) { return state == 2 ? "<ACT> " : "<SEL> "; }

std::string transition_text(const ProcedureTransition& transition) {
  const std::string runway = transition.runway.trimmed();
  const std::string name = runtime::upper(transition.transition.trimmed());
  return runway == "ALL" ? name : name + " - " + runway;
}

void draw_procedure_column(Fmc& fmc, bool departure, int page) {
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const ProcedureLists& lists = side_procedures(fmc, departure);
  const int count = std::min<int>(lists.procedure_count, static_cast<int>(lists.procedures.size()));
  const int transitions = std::min<int>(lists.transition_count, static_cast<int>(lists.transitions.size()));
  if (count <= 0) {
    draw_row_data(fmc, 1, Side::Left, "- NONE -");
    return;
  }
  if (choice.procedure_state == 0) {
    for (int row = 1; row <= kProceduresPerPage; ++row) {
      const int i = page * kProceduresPerPage + row - 1;
      if (i < count) draw_row_data(fmc, row, Side::Left, runtime::upper(lists.procedures[static_cast<std::size_t>(i)].name.trimmed()));
    }
    return;
  }
  // The chosen procedure by its name: a list read again later may hold it at another index.
  draw_row_data(fmc, 1, Side::Left, runtime::upper(choice.procedure_name.trimmed()) + left_mark(choice.procedure_state));
  draw_row_label(fmc, 2, Side::Left, "TRANS");
  if (choice.transition_state != 0) {
    const int t = choice.transition_index;
    const std::string text = t >= 0 && t < transitions ? transition_text(lists.transitions[static_cast<std::size_t>(t)])
                                                       : runtime::upper(choice.transition_name.trimmed());
    draw_row_data(fmc, 2, Side::Left, text + left_mark(choice.transition_state));
    return;
  }
  for (int row = 2; row <= kTransitionsPerPage + 1; ++row) {
    const int t = page * kTransitionsPerPage + row - 2;
    if (t < transitions) draw_row_data(fmc, row, Side::Left, transition_text(lists.transitions[static_cast<std::size_t>(t)]));
  }
}

bool any_choice_active(Fmc& fmc, bool departure) {
  const ProcedureChoice c = procedure_choice(fmc, departure);
  return c.procedure_state == 2 || c.transition_state == 2 || c.runway_state == 2;
}

void erase_or_index_key(Fmc& fmc, bool departure) {
  if (!any_choice_active(fmc, departure)) {
    fmc.core.pages.page_id = page::kDepArrIndex;
    return;
  }
  const ProcedureChoice c = procedure_choice(fmc, departure);
  for (std::int16_t* state : {&c.procedure_state, &c.transition_state, &c.runway_state})
    if (*state == 2) *state = 1;
}

bool reader_ok(Fmc& fmc, const ProcedureResult& result) {
  report_procedure_file(fmc, result);
  return result.ok();
}

void recalc_if_route_entered(Fmc& fmc) {
  if (runtime::from_bool16(fmc.perf.flight_data.route_entered)) recalc_flight_plan(fmc);
}

ProcedureKeyUndo::ProcedureKeyUndo(Fmc& fmc, bool departure, bool with_route)
    : fmc_(fmc),
      departure_(departure),
      procedures_(side_procedures(fmc, departure)),
      runways_(side_runways(fmc, departure)),
      listed_(side_airport(fmc, departure).runways_listed),
      runway_index_(procedure_choice(fmc, departure).runway_index),
      transition_name_(procedure_choice(fmc, departure).transition_name),
      with_route_(with_route) {
  if (!with_route) return;
  plan_ = fmc.route.flight_plan;
  holds_ = fmc.lateral.hold_table;
  hold_count_ = fmc.lateral.hold_count;
  hold_exists_ = fmc.perf.entry_flags.hold_exists;
}

void ProcedureKeyUndo::put_back() {
  if (with_route_) {
    fmc_.route.flight_plan = plan_;
    fmc_.lateral.hold_table = holds_;
    fmc_.lateral.hold_count = hold_count_;
    fmc_.perf.entry_flags.hold_exists = hold_exists_;
  }
  side_procedures(fmc_, departure_) = procedures_;
  side_runways(fmc_, departure_) = runways_;
  side_airport(fmc_, departure_).runways_listed = listed_;
  procedure_choice(fmc_, departure_).runway_index = runway_index_;
  procedure_choice(fmc_, departure_).transition_name = transition_name_;
}

std::string chosen_procedure(Fmc& fmc, bool departure) {
  return selected_full_name(side_procedures(fmc, departure), procedure_side(fmc, departure));
}

bool deselect_procedure(Fmc& fmc, bool departure) {
  const SideKind& kind = kind_of(departure);
  ProcedureKeyUndo undo(fmc, departure);
  if (!reload_full_runways(fmc, departure)) return undo.refuse();
  const ProcedureSide side = procedure_side(fmc, departure);
  if (side.runway_selected && !reader_ok(fmc, kind.filter_procedures(fmc.navdb, side, side.runway_ident)))
    return undo.refuse();
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  choice.procedure_state = choice.transition_state = 0;
  choice.procedure_name = "";
  choice.transition_name = "";
  kind.remove_points(fmc);
  recalc_if_route_entered(fmc);
  rebuild_legs_list(fmc);
  return true;
}

ProcedureResult narrow_to_runway(Fmc& fmc, bool departure, const RunwayRecord& runway) {
  ProcedureSide side = procedure_side(fmc, departure);
  side.runway_selected = true;
  side.runway_ident = runway.ident.trimmed();
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const SideKind& kind = kind_of(departure);
  if (side_procedures(fmc, departure).procedure_count == 0) return {};
  if (choice.procedure_state == 1 && choice.transition_state == 0)
    return kind.get_transitions(fmc.navdb, side, chosen_procedure(fmc, departure));
  if (choice.procedure_state == 0) return kind.filter_procedures(fmc.navdb, side, side.runway_ident);
  return {};
}

bool procedure_key(Fmc& fmc, bool departure, int n, int page) {
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  const bool listed = side_procedures(fmc, departure).procedure_count != 0;
  // ARRIVALS deselects only while its STAR list is not empty.
  const bool may_deselect = departure || listed;
  if (choice.procedure_state == 0 && listed) return choose_procedure(fmc, departure, page * 5 + n - 1);
  if (n >= 2 && choice.transition_state == 0 && listed) return choose_transition(fmc, departure, page * 4 + n - 2);
  if (n == 1 && choice.procedure_state == 1 && may_deselect) return deselect_procedure(fmc, departure);
  if (n == 2 && choice.transition_state == 1 && may_deselect) return deselect_transition(fmc, departure);
  return true;
}

bool ProcedureKeyUndo::refuse() {
  put_back();
  reject(fmc_, FmcMessage::InvalidEntry);
  return false;
}

}  // namespace lunavex
