#pragma once
// What the CLB, CRZ and DES pages' EXECs share.

#include <cstdint>
#include <string>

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

// An edit on a CLB, CRZ or DES page: an active phase (3) turns modified (2), the gauge module
// told through the status field; anything else turns not executed (0). The flight data's status
// follows the copy's.
template <class Field>
void mark_phase_modified(Fmc& fmc, std::int16_t& page_status, std::int16_t& flight_data_status,
                         const Field& export_status) {
  if (page_status == 3) {
    page_status = 2;
    send(fmc, export_status, 2);
  } else {
    page_status = 0;
  }
  flight_data_status = page_status;
}

// The page's EXEC bit lit while its copy waits for an EXEC (status 0 or 2).
void light_while_pending(Fmc& fmc, std::int16_t status, std::uint8_t bit);

// The start of a CLB, CRZ or DES title: "MOD " while modified, "ACT " while active.
std::string phase_status_prefix(std::int16_t status);

// The title of an entered target speed: the speed and " KT " below 26000 ft, above it "M" and
// the Mach.
std::string entered_speed_title(const Fmc& fmc, std::int16_t speed, float mach);

// The end of a CLB, CRZ or DES EXEC: the plan is recomputed (with a route) and sent again.
void resend_flight_plan(Fmc& fmc);

}  // namespace lunavex
