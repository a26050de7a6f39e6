#pragma once
// The DEP/ARR INDEX page: drawing and line-select keys.

#include <string>

namespace lunavex {

struct Fmc;
struct PlanAirport;
struct ProcedureResult;
struct ProcedureSide;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kDepArrIndexPage;

void dep_arr_index_page_draw(Fmc& fmc);
void dep_arr_index_lsk_4l(Fmc& fmc);
void dep_arr_index_lsk_4r(Fmc& fmc);

// What the departure keys (here and on TAKEOFF REF) share: an airport ident of the flight plan
// with zero bytes read as blanks, the opening of DEPARTURES page 1 with the plan's snapshot,
// and the message box for a procedure file the readers refused.
std::string plan_airport_ident(const PlanAirport& airport);
void open_departures(Fmc& fmc);
// DEPARTURES page 1 of the origin with its runways and SIDs listed afresh (TAKEOFF REF 5R and
// an empty RUNWAY entry on RTE page 1).
void show_origin_departures(Fmc& fmc);
// Loads the runways of the origin (departure) or the destination for its page. A list that
// cannot be read (a runway range outside the runway file) shows no runways rather than the
// last airport's, and the scratchpad says so (false).
bool load_side_runways(Fmc& fmc, bool departure);
void report_procedure_file(Fmc& fmc, const ProcedureResult& result);
// What the procedure readers use of one side (the origin's departures or the destination's
// arrivals) of the flight plan and the flight data.
ProcedureSide procedure_side(const Fmc& fmc, bool departure);

}  // namespace lunavex
