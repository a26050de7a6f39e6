#pragma once
// The CLB, CRZ and DES keys and what the three pages' EXECs share.

#include <cstdint>

namespace lunavex {

struct Fmc;

// A phase status at EXEC: 0 (never executed) becomes 1 and 2 (modified) becomes 3, each
// telling the gauge module through the status field (staged 0); 1 and 3 stay.
void execute_phase_status(Fmc& fmc, std::int16_t& status, std::int32_t& export_status, const char* field);

// The end of a CLB, CRZ or DES EXEC: the plan is recomputed (with a route) and sent again.
void resend_flight_plan(Fmc& fmc);

}  // namespace lunavex
