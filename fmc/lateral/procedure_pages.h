#pragma once
// What the procedure pages share. The opening of DEPARTURES (DEP/ARR INDEX 1L, TAKEOFF REF 5R,
// RTE page 1) and what DEPARTURES and ARRIVALS share: the three choices of a side (procedure, transition,
// runway) in the flight data, the page count, the marks, the procedure and transition column,
// the runway list as the page shows it, and a key's way back when one of its steps fails.
//
// A chosen runway is held by its ident: every change of the side's runway list finds its index
// again; a runway the list no longer holds has index -1, shows no ident and narrows nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fmc/lateral/open.h"
#include "fmc/model/plan/flight_plan.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/navdb/nav_database.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct Fmc;
struct ProcedureResult;
struct ProcedureSide;

// The opening of DEPARTURES page 1 with the plan's snapshot; the message box for a procedure
// file the readers refused.
void open_departures(Fmc& fmc);
// Loads the runways of the origin (departure) or the destination for its page. A list that
// cannot be read (a runway range outside the runway file) shows no runways rather than the
// last airport's, and the scratchpad says so (false).
bool load_side_runways(Fmc& fmc, bool departure);
void report_procedure_file(Fmc& fmc, const ProcedureResult& result);

// The choices of one side, in the flight data. States: 0 none, 1 selected, 2 active.
struct ProcedureChoice {
  std::int16_t& procedure_state;
  std::int16_t& transition_state;
  std::int16_t& runway_state;
  std::int16_t& procedure_index;
  std::int16_t& transition_index;
  std::int16_t& runway_index;
  runtime::FixedText<28>& procedure_name;
  runtime::FixedText<5>& transition_name;
  runtime::FixedText<5>& runway;
};

// The origin's SIDs and departure runways (departure) or the destination's STARs and arrival
// runways.
ProcedureChoice procedure_choice(Fmc& fmc, bool departure);
ProcedureLists& side_procedures(Fmc& fmc, bool departure);
std::vector<RunwayRecord>& side_runways(Fmc& fmc, bool departure);
PlanAirport& side_airport(Fmc& fmc, bool departure);

// The runways the page lists: the airport's listed count, never past the loaded entries.
int shown_runway_count(Fmc& fmc, bool departure);
// The chosen runway's entry of the list; none when nothing is chosen or it is not listed.
const RunwayRecord* chosen_runway(Fmc& fmc, bool departure);
// Finds the chosen runway's index again after the list changed.
void refind_chosen_runway(Fmc& fmc, bool departure);
// The airport's whole runway list, its listed count the full count, the chosen runway found
// again. False when the runway file cannot be read (the list is then empty).
bool reload_full_runways(Fmc& fmc, bool departure);

// The pages a side needs: the largest of the procedure column (five a page), the transition
// column (four a page) and the runway column (five a page); a chosen item needs one page.
int procedure_page_count(Fmc& fmc, bool departure);

// " <SEL>" or " <ACT>" behind a left-column item, "<SEL> " or "<ACT> " before a right one.
std::string left_mark(std::int16_t state);
std::string right_mark(std::int16_t state);
// A transition as the page lists it: its name in capitals, then " - " and its runway unless
// that is "ALL".
std::string transition_text(const ProcedureTransition& transition);

// Rows 1 to 5 of the left column and the "TRANS" label on page `page` (0 the first).
void draw_procedure_column(Fmc& fmc, bool departure, int page);
// "< ERASE" while any choice is active, else "< INDEX".
bool any_choice_active(Fmc& fmc, bool departure);
// 6L: "< INDEX" (nothing active) opens DEP/ARR INDEX; "< ERASE" makes every active choice
// selected again and leaves the route as it is.
void erase_or_index_key(Fmc& fmc, bool departure);

// The procedure and transition keys 1L-5L: line n on page `page` (0 the first). With no
// procedure chosen a procedure row chooses it; with none of its transitions chosen a row 2-5
// chooses that transition and brings its fixes into the route; 1L deselects a selected
// procedure (its transition and points with it), 2L a selected transition. False when a step
// failed ("INVALID ENTRY", nothing changed); the page then stays where it is.
bool procedure_key(Fmc& fmc, bool departure, int n, int page);
// A selected procedure deselected (also by the runway key of DEPARTURES).
bool deselect_procedure(Fmc& fmc, bool departure);
// The chosen procedure's whole name, by which its file records are found.
std::string chosen_procedure(Fmc& fmc, bool departure);
// A runway about to be chosen: a selected procedure without transition lists only the
// transitions for it (and "ALL"); without a procedure the procedures narrow to it.
ProcedureResult narrow_to_runway(Fmc& fmc, bool departure, const RunwayRecord& runway);

// A reader's result: its failure shows the report (message box); true when it completed.
bool reader_ok(Fmc& fmc, const ProcedureResult& result);

// The deselections recalculate the plan only while a route has been entered.
void recalc_if_route_entered(Fmc& fmc);

// What a key of these pages may change before one of its steps fails: the side's lists, its
// listed runway count, the chosen runway's index, and the route with its holds. `put_back`
// restores them; the route only when `with_route` was asked for.
class ProcedureKeyUndo {
 public:
  ProcedureKeyUndo(Fmc& fmc, bool departure, bool with_route = false);
  void put_back();
  // The key fails: put_back, and "INVALID ENTRY" (the user's text kept for CLR). False.
  bool refuse();

 private:
  Fmc& fmc_;
  bool departure_;
  ProcedureLists procedures_;
  std::vector<RunwayRecord> runways_;
  std::int32_t listed_;
  std::int16_t runway_index_;
  runtime::FixedText<5> transition_name_;
  bool with_route_;
  FlightPlanRecord plan_{};
  std::array<HoldRecord, kHoldSlots> holds_{};
  std::int16_t hold_count_ = 0;
  std::int16_t hold_exists_ = 0;
};

}  // namespace lunavex
