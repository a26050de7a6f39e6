#include "fmc/perf/clb_page.h"

#include <cmath>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/perf/cruise_speeds.h"
#include "fmc/perf/phase_exec.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

// A speed of the weight classes: `light` up to the middle of the configured weights, `heavy`
// up to their top, `overweight` above it.
std::int16_t by_weight(const Fmc& fmc, std::int16_t light, std::int16_t heavy, std::int16_t overweight) {
  const auto& config = fmc.core.config;
  const double gw = fmc.perf.flight_data.gw;
  const double top = config.max_gw_lbs;
  const double middle = (top - config.min_gw_lbs) / 2 + config.min_gw_lbs;
  if (gw <= middle) return light;
  return gw <= top ? heavy : overweight;
}

// The speed and Mach of a climb speed mode; false (nothing changed) for an entered speed or
// while the value the mode needs is not entered.
bool climb_speed_of_mode(const Fmc& fmc, std::int16_t mode, std::int16_t& speed, float& mach) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  switch (mode) {
    case 0: {
      if (flags.cost_index_entered == 0 || data.cost_index < 0) return false;
      const double l = data.cost_index / 20.0 + 1;
      const auto econ_speed = runtime::to_int16(runtime::truncate_toward_zero(-0.6222 * l * l + 13.867 * l + 257.76));
      speed = econ_speed;
      mach = static_cast<float>(0.0218 * std::log(l) + 0.7272);
      return true;
    }
    case 1:
    case 2:
      if (flags.gw_entered == 0) return false;
      speed = mode == 1 ? by_weight(fmc, 280, 290, 300) : by_weight(fmc, 230, 240, 250);
      mach = static_cast<float>(mach_from_calibrated_speed(speed, kCrossoverAltitude));
      return true;
    default: return false;
  }
}

}  // namespace

void update_climb_speed(Fmc& fmc, bool commit) {
  auto& page = fmc.perf.clb_mod_copy;
  if (!commit) {
    climb_speed_of_mode(fmc, page.speed_mode, page.speed, page.mach);
    return;
  }

  auto& data = fmc.perf.flight_data;
  std::int16_t speed = data.clbspd;
  float mach = data.clbmach;
  climb_speed_of_mode(fmc, data.clb_spd_mode, speed, mach);
  data.clbmach = mach;
  data.clbspd = speed;
  send(fmc, fmlink::perf::clbspd, speed);
  send(fmc, fmlink::perf::clbmach, mach);
  queue(fmc, fmlink::change::perf_change);  // its staged value stays as it is

  if (page.status == 1 || page.status == 3) {
    page.speed = speed;
    page.mach = mach;
  }
}

// Stand-ins: the CLB page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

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
