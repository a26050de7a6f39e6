#include "fmc/perf/des_page.h"

#include "fmc/fmc.h"
#include "fmc/perf/phase_exec.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the DES page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void des_page_draw(Fmc&) {}
void des_lsk_2l(Fmc&) {}
void des_lsk_3l(Fmc&) {}
void des_lsk_5l(Fmc&) {}
void des_lsk_5r(Fmc&) {}
void des_lsk_6r(Fmc&) {}

// EXEC: the DES page's values become the active descent; an armed descent capture is sent.
void exec_des(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.des_mod_copy;
  data.des_spd_mode = page.speed_mode;
  data.destype = page.destype;
  data.desspd = page.speed;
  data.desmach = page.mach;
  send(fmc, fmlink::perf::destype, data.destype);
  send(fmc, fmlink::perf::desspd, data.desspd);
  send(fmc, fmlink::perf::desmach, data.desmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Des;
  execute_phase_status(fmc, page.status, fmlink::change::descent_status);
  data.descent_status = page.status;
  if (fmc.perf.descent_capture_armed) send(fmc, fmlink::change::descent_capture, fmlink::kDescentNowRequested);
  resend_flight_plan(fmc);
}

constinit const PageDescriptor kDesPage{
    .name = "DES",
    .ids = page::kDes,
    .draw = des_page_draw,
    .line_keys = {kNoKey, handler(des_lsk_2l), handler(des_lsk_3l), kNoKey, handler(des_lsk_5l), kNoKey,
                  kNoKey, kNoKey, kNoKey, kNoKey, handler(des_lsk_5r), handler(des_lsk_6r)},
    .line_keys_on = On::First,
    .exec = exec_des,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Des,
    .exec_light_on = On::First,
    .help = {"Descent", "Des"},
    .help_on = On::First,
};

}  // namespace lunavex
