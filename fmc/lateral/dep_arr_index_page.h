#pragma once
// The DEP/ARR INDEX page: drawing and line-select keys.

#include <string>

namespace lunavex {

struct Fmc;
struct PlanAirport;
struct ProcedureResult;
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
void report_procedure_file(Fmc& fmc, const ProcedureResult& result);

}  // namespace lunavex
