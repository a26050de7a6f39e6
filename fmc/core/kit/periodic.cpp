/*
 * Shows an overflow notice for a routine, storing its name first so that repeats return early,
 * even when os.win is null.
 */
#include "fmc/core/kit/periodic.h"

#include <string>

namespace lunavex {

void report_overflow_once(Fmc& fmc, std::string_view routine) {
  if (!fmc.core.cycle.reported_faults.insert(std::string(routine)).second) return;
  if (fmc.os.win)
    fmc.os.win->notice_box("Runtime Error 6 in Sub " + std::string(routine), "Lunavex");
}

}  // namespace lunavex
