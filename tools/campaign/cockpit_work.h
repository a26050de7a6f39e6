#pragma once
// What the campaign's pilot does with the CDU and the FCU, as a pilot does it: pages found by
// their titles, rows by the texts they show, the FCU's windows read and its knobs clicked step by
// step. Each returns whether the cockpit took the entry; a refusal leaves the scratchpad's
// message in `why`.

#include <string>

#include "tools/campaign/pilot.h"
#include "tools/campaign/plan.h"

namespace campaign {

// The FMC started by a click on its gauge with the aircraft powered.
bool start_fmc(Pilot& p, std::string& why);

// The route of the plan on the RTE and DEP/ARR pages, the reference airport on POS INIT, the
// weights, cost index and cruise altitude on PERF INIT, then ACTIVATE and EXEC.
bool enter_flight_plan(Pilot& p, const Region& region, const FlightPlan& plan, std::string& why);

// DIRECT TO the route's point `ident` on LEGS, executed.
bool direct_to(Pilot& p, const std::string& ident, std::string& why);

// The FCU: the altitude window turned to `feet` by its knob's steps.
void set_fcu_altitude(Pilot& p, int feet);
// The selected speed window turned to `knots` (the speed knob pulled first when managed).
void set_fcu_speed(Pilot& p, int knots);
// The selected heading turned to `degrees`.
void set_fcu_heading(Pilot& p, int degrees);
// The V/S window turned to `fpm`.
void set_fcu_vs(Pilot& p, int fpm);
// Managed guidance: the heading, altitude and speed knobs pushed, A/THR and AP1 engaged.
void engage_managed(Pilot& p);

// The scratchpad, emptied of any message first; then the page `key` shown and its title.
std::string show_page(Pilot& p, const std::string& key);
// The row (1..6) whose left or right data begins with `text` on the page as shown; 0 for none.
int row_showing(const cdutool::ShownScreen& s, const std::string& text, bool right);

}  // namespace campaign
