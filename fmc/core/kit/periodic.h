#pragma once
// The trap of the periodic routines: a run-time fault inside one ends that routine and nothing
// else. The update cycle's routines and the route's ETA refresh run their bodies in it.

#include <exception>
#include <string_view>

#include "fmc/fmc.h"
#include "runtime/rounding.h"

namespace lunavex {

// An overflow shows "Runtime Error 6 in Sub <routine>" in a notice box once per routine per
// run; later ones of the same routine are silent. The box does not wait for its answer, so the
// update cycle goes on while it is on the screen.
void report_overflow_once(Fmc& fmc, std::string_view routine);

// Runs `body`; an overflow is reported once (above), any other fault ends the body silently.
// Returns false when the body was ended by a fault.
template <class Body>
bool run_periodic(Fmc& fmc, std::string_view routine, Body&& body) {
  try {
    if (fmc.core.cycle.fault_probe) fmc.core.cycle.fault_probe(routine);
    body();
    return true;
  } catch (const runtime::Overflow&) {
    report_overflow_once(fmc, routine);
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace lunavex
