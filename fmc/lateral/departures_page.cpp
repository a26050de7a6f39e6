/*
 * Draws the departures page and turns its keys into choices of SID, transition and runway, each of
 * which can narrow the other lists. Left keys 1 to 5 go to the shared procedure code, right keys 1
 * to 5 to runway_key, which chooses or drops a runway by dep_rwy_state: 0 is none, 1 selected,
 * anything else is shown but not dropped. Rows are worked out from the page id, so drawing and
 * keys must use the same arithmetic.
 */
#include "fmc/lateral/departures_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/procedure_pages.h"
#include "fmc/model/plan/runway_setup.h"
#include "fmc/navdb/procedures.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr bool kDeparture = true;

int page_index(const Fmc& fmc) { return fmc.core.pages.page_id - page::kDeparturesFirst; }

void show_first_page(Fmc& fmc) { fmc.core.pages.page_id = page::kDeparturesFirst; }

// SID and transition keys: line n (1 to 5) on page p.
void sid_key(Fmc& fmc, int n) {
  // Page 1 returns because a choice can shorten the list: picking FOXT1 on page 2 of the test data
  // leaves a single page.
  if (procedure_key(fmc, kDeparture, n, page_index(fmc))) show_first_page(fmc);
}

// Runway row `r`: the runway is exported (the origin moves to its far end) and chosen; the
// transitions or, without a SID, the SIDs narrow to it. The runway list stays as it is.
bool choose_runway(Fmc& fmc, int r) {
  // r counts from 0. With four runways, 5R on page 1 gives r = 4, past the last index 3; the empty
  // row changes nothing but still counts as done.
  if (r > shown_runway_count(fmc, kDeparture) - 1) return true;
  FlightDataRecord& data = fmc.perf.flight_data;
  // A copy, so the record stays valid whatever the steps below do to the list.
  const RunwayRecord runway = fmc.navdb.departure_runways[static_cast<std::size_t>(r)];
  ProcedureKeyUndo undo(fmc, kDeparture);
  if (!reader_ok(fmc, narrow_to_runway(fmc, kDeparture, runway))) return undo.refuse();
  // Set before the setup call, which receives only fmc and no row number.
  data.dep_rwy_index = static_cast<std::int16_t>(r);
  if (!setup_departure_runway(fmc)) return undo.refuse();
  // State and name are written last, so a refusal above leaves the runway unchosen.
  data.dep_rwy_state = 1;
  data.dep_rwy = runway.ident.view();
  return true;
}

// 1R on a selected runway: a selected SID goes first (as by 1L); then the runway, and the whole
// runway and SID lists return unless a SID is still chosen.
bool deselect_runway(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  if (data.sid_state == 1 && !deselect_procedure(fmc, kDeparture)) return false;
  ProcedureKeyUndo undo(fmc, kDeparture);
  const std::int16_t state = data.dep_rwy_state;
  // The state is 0 while the lists are read again; the failure path puts the saved value back, and
  // the name is cleared only on success.
  data.dep_rwy_state = 0;
  bool read = reload_full_runways(fmc, kDeparture);
  // A failed runway read skips the SID read. An active SID passes the check above and keeps its
  // list, unless that list is empty.
  if (read && (fmc.navdb.sids.procedure_count == 0 || data.sid_state == 0))
    read = reader_ok(fmc, get_sids(fmc.navdb, procedure_side(fmc, kDeparture).airport));
  if (!read) {
    data.dep_rwy_state = state;
    return undo.refuse();
  }
  data.dep_rwy = "";
  return true;
}

void runway_key(Fmc& fmc, int n) {
  const FlightDataRecord& data = fmc.perf.flight_data;
  bool done = true;
  // On the second page 3R gives 1 * 5 + 3 - 1 = 7, the eighth runway. A chosen runway is drawn on
  // row 1 alone, so only 1R can drop it.
  if (data.dep_rwy_state == 0) done = choose_runway(fmc, page_index(fmc) * 5 + n - 1);
  else if (n == 1 && data.dep_rwy_state == 1) done = deselect_runway(fmc);
  if (done) show_first_page(fmc);
}

}  // namespace

void departures_page_draw(Fmc& fmc, std::string& procedure_side) {
  const int p = page_index(fmc);
  if (procedure_side == "Dept") {
    // Paging uses this stored count, so it is renewed at each such draw. In the test data seven
    // SIDs take 2 pages, and ALPHA1's nine transitions, four to a page, take 3.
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
    // With no record found, the mark is drawn alone.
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

void departures_lsk_6l(Fmc& fmc) { erase_or_index_key(fmc, kDeparture); }

void departures_lsk_1r(Fmc& fmc) { runway_key(fmc, 1); }
void departures_lsk_2r(Fmc& fmc) { runway_key(fmc, 2); }
void departures_lsk_3r(Fmc& fmc) { runway_key(fmc, 3); }
void departures_lsk_4r(Fmc& fmc) { runway_key(fmc, 4); }
void departures_lsk_5r(Fmc& fmc) { runway_key(fmc, 5); }

void draw_departures(Fmc& fmc) { departures_page_draw(fmc, fmc.lateral.procedure_side); }

void departures_page_step(Fmc& fmc, PageStep step) {
  // Steps stop at the stored count without wrapping: with 2 pages, NEXT on the second stays there.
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
