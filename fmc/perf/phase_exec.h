#pragma once
// What the CLB, CRZ and DES pages' EXECs share.

#include <cstdint>

#include "fmc/core/kit/link_blocks.h"

namespace lunavex {

struct Fmc;

// A phase status at EXEC: 0 (never executed) becomes 1 and 2 (modified) becomes 3, each
// telling the gauge module through the status field (staged 0); 1 and 3 stay.
template <class Field>
void execute_phase_status(Fmc& fmc, std::int16_t& status, const Field& export_status) {
  if (status != 0 && status != 2) return;
  status = status == 2 ? 3 : 1;
  send(fmc, export_status, 0);
}

// The end of a CLB, CRZ or DES EXEC: the plan is recomputed (with a route) and sent again.
void resend_flight_plan(Fmc& fmc);

}  // namespace lunavex
