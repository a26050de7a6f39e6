/*
 * Derives landing reference speeds from the gross weight and keeps the gauge module's value in
 * step. update_Vref refreshes the three stored speeds before it picks one through stored_vref, so
 * a new weight takes effect in the same run; with no weight entered, the stored speeds stay as
 * they were.
 */
#include "fmc/model/aircraft/landing_speeds.h"

#include <cmath>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace lunavex {

std::int16_t stored_vref(const FlightDataRecord& data, std::int16_t flap) {
  switch (flap) {
    case 15: return data.vref15;
    case 30: return data.vref30;
    case 40: return data.vref40;
    default: return 0;
  }
}

std::int16_t vref_for_flap(float gross_weight, std::int16_t flap) {
  const auto t = static_cast<float>(gross_weight / 2.204622622);
  // x is 1 at 70 t and grows by 1 per 5 t: 60 t gives x = 3, and flaps 30 then yield 147.43, cut
  // to 147.
  const auto x = static_cast<float>(std::fabs(t - 70.0) / 5 + 1);
  const double xx = static_cast<double>(x) * x;
  double vref = 0;
  switch (flap) {
    case 15: vref = -0.2202 * xx - 5.744 * x + 183.09; break;
    case 30: vref = -0.2024 * xx - 5.0595 * x + 164.43; break;
    case 40: vref = -0.1369 * xx - 5.3274 * x + 160.34; break;
    default: return 0;
  }
  return runtime::to_int16(runtime::truncate_toward_zero(static_cast<float>(vref)));
}

void update_Vref(Fmc& fmc) {
  run_periodic(fmc, "update_Vref", [&] {
    auto& data = fmc.perf.flight_data;
    if (fmc.perf.entry_flags.gw_entered != 0) {
      data.vref15 = vref_for_flap(data.gw, 15);
      data.vref30 = vref_for_flap(data.gw, 30);
      data.vref40 = vref_for_flap(data.gw, 40);
    }
    std::int16_t vref = data.vref_manual;
    if (vref == 0) {
      if (data.vref_flap != 15 && data.vref_flap != 30 && data.vref_flap != 40) return;
      vref = stored_vref(data, data.vref_flap);
    }
    // Comparing with the value the gauge module reported keeps an unchanged speed from being
    // queued on every run.
    if (vref == fmc.core.link.incoming.panel.vref) return;
    send(fmc, fmlink::panel::vref, vref);
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
  });
}

}  // namespace lunavex
