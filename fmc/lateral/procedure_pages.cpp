#include "fmc/lateral/procedure_pages.h"

#include <algorithm>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/procedures.h"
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

}  // namespace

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

void erase_active_choices(Fmc& fmc, bool departure) {
  const ProcedureChoice c = procedure_choice(fmc, departure);
  for (std::int16_t* state : {&c.procedure_state, &c.transition_state, &c.runway_state})
    if (*state == 2) *state = 1;
}

bool reader_ok(Fmc& fmc, const ProcedureResult& result) {
  report_procedure_file(fmc, result);
  return result.ok();
}

ProcedureKeyUndo::ProcedureKeyUndo(Fmc& fmc, bool departure, bool with_route)
    : fmc_(fmc),
      departure_(departure),
      procedures_(side_procedures(fmc, departure)),
      runways_(side_runways(fmc, departure)),
      listed_(side_airport(fmc, departure).runways_listed),
      runway_index_(procedure_choice(fmc, departure).runway_index),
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
}

}  // namespace lunavex
