#include "fmc/perf/clb_page.h"

#include "fmc/fmc.h"
#include "fmc/perf/phase_exec.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the CLB page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void clb_page_draw(Fmc&) {}
void clb_lsk_1l(Fmc&) {}
void clb_lsk_2l(Fmc&) {}
void clb_lsk_3l(Fmc&) {}
void clb_lsk_4l(Fmc&) {}
void clb_lsk_5l(Fmc&) {}
void clb_lsk_6l(Fmc&) {}

// EXEC: the CLB page's values become the active climb, the gauge module is told and the
// plan is sent again.
void exec_clb(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.clb_mod_copy;
  data.clb_spd_mode = page.speed_mode;
  data.clbmach = page.mach;
  data.clbspd = page.speed;
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::perf::clbspd, data.clbspd);
  send(fmc, fmlink::perf::clbmach, data.clbmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Clb;
  execute_phase_status(fmc, page.status, fmlink::change::climb_status);
  data.climb_status = page.status;
  resend_flight_plan(fmc);
}

constinit const PageDescriptor kClbPage{
    .name = "CLB",
    .ids = page::kClb,
    .draw = clb_page_draw,
    .line_keys = {handler(clb_lsk_1l), handler(clb_lsk_2l), handler(clb_lsk_3l), handler(clb_lsk_4l), handler(clb_lsk_5l), handler(clb_lsk_6l),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .line_keys_on = On::First,
    .exec = exec_clb,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Clb,
    .exec_light_on = On::First,
    .help = {"Climb", "Clb"},
    .help_on = On::First,
};

}  // namespace lunavex
