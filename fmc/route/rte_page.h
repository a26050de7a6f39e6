#pragma once
// The RTE pages: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kRtePage;

void rte_page_draw(Fmc& fmc);
void rte_lsk_1l(Fmc& fmc);
void rte_lsk_2l(Fmc& fmc);
void rte_lsk_3l(Fmc& fmc);
void rte_lsk_4l(Fmc& fmc);
void rte_lsk_5l(Fmc& fmc);
void rte_lsk_6l(Fmc& fmc);
void rte_lsk_1r(Fmc& fmc);
void rte_lsk_2r(Fmc& fmc);
void rte_lsk_3r(Fmc& fmc);
void rte_lsk_4r(Fmc& fmc);
void rte_lsk_5r(Fmc& fmc);
void rte_lsk_6r(Fmc& fmc);

// The RTE backups: the flight plan, the flight data and the entry flags as they stand, which
// ERASE puts back.
void take_rte_backups(Fmc& fmc);

// Steps 1 to 4 of a route EXEC (RTE, LEGS, ARRIVALS): the route becomes active, the gauge
// module is told, the route bit is cleared and the procedure selections become active; the
// RTE backups are taken of the route now active.
void activate_route(Fmc& fmc);
// Every SID, STAR, transition and runway selection that is selected becomes active.
void promote_procedure_selections(Fmc& fmc);

}  // namespace lunavex
