#include "fmc/perf/crz_page.h"

#include <cmath>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/perf/cruise_speeds.h"
#include "fmc/perf/phase_exec.h"

// Stand-ins: the CRZ page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void crz_page_draw(Fmc&) {}
void crz_lsk_1l(Fmc&) {}
void crz_lsk_2l(Fmc&) {}
void crz_lsk_5l(Fmc&) {}
void crz_lsk_6l(Fmc&) {}
void crz_lsk_1r(Fmc&) {}

// EXEC: the CRZ page's values become the active cruise; at the old cruise level a new one is
// flown as a step when the gauge module's differs.
void exec_crz(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.crz_mod_copy;
  data.cruise_status = page.status;
  data.crz_spd_mode = page.speed_mode;
  data.crzmach = page.mach;
  data.crzspd = page.speed;
  if (std::fabs(fmc.core.link.sim_state.altitude - static_cast<float>(data.crz_altitude)) < 100.0f) {
    if (all_blocks_linked(fmc)) file_map(fmc, kFileMapRead, "Performance");
    if (std::fabs(fmc.core.link.incoming.perf.crz_altitude - static_cast<float>(page.crz_altitude)) > 100.0f) {
      send(fmc, fmlink::perf::step_trigger, 1);
      send(fmc, fmlink::perf::step_altitude, page.crz_altitude);
    }
  }
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  if (page.step_to_altitude == page.crz_altitude) page.step_entered = runtime::kFalse16;
  cruise_altitude_penalty(fmc);
  send(fmc, fmlink::perf::crzspd, data.crzspd);
  send(fmc, fmlink::perf::crzmach, data.crzmach);
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Crz;
  execute_phase_status(fmc, page.status, fmlink::change::cruise_status);
  data.cruise_status = page.status;
  resend_flight_plan(fmc);
}

constinit const PageDescriptor kCrzPage{
    .name = "CRZ",
    .ids = page::kCrz,
    .draw = crz_page_draw,
    .line_keys = {handler(crz_lsk_1l), handler(crz_lsk_2l), kNoKey, kNoKey, handler(crz_lsk_5l), handler(crz_lsk_6l),
                  handler(crz_lsk_1r), kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .line_keys_on = On::First,
    .exec = exec_crz,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Crz,
    .exec_image = true,
    .help = {"Cruise", "Crz"},
    .help_on = On::First,
};

}  // namespace lunavex
