/*
 * Copies the state of the autopilot and panels into the blocks shared with the FMC program.
 * fmc_link_sync writes CDU power first and stops there when the DC essential bus is dead; with
 * power it goes on to lighting, LNAV and VNAV, the selected altitude and the heading events. Both
 * functions rely on the same engaged flags.
 */
#include "gauges/autoflight/fmc_link_sync.h"

#include <cstdint>

#include "gauges/autoflight/guidance.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/module/module.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

using fmlink::BlockId;
using fmlink::FM_Panel;
using fmlink::FM_Performance;

constexpr std::int32_t kEventHeadingHoldOn = 0x1010F;
constexpr std::int32_t kEventHeadingReference = 0x101FA;


}  // namespace

void fmc_link_vnav_given_up(Module& m) {
  // Cleared before the panel check, so it holds even with no block mapped; left set, the next
  // fmc_link_sync would write VNAV as engaged again.
  m.autoflight.fcu_vnav_engaged = false;
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  if (panel == nullptr || panel->vnav == fmlink::kModeNotAvailable) return;
  panel->vnav = fmlink::kModeAvailable;
  fmc_link_flush(m, BlockId::Panel);
}

void fmc_link_sync(Module& m) {
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  if (panel == nullptr) return;
  const StateStore& st = m.state;
  // Without power the modes, altitude and heading are left untouched.
  if (!st.DCEssBus) {
    if (panel->cdu_power_2 != 0) {
      panel->cdu_power_1 = panel->cdu_power_2 = 0;
      fmc_link_flush(m, BlockId::Panel);
    }
    return;
  }
  if (panel->cdu_power_2 == 0) {
    panel->cdu_power_1 = panel->cdu_power_2 = 1;
    fmc_link_flush(m, BlockId::Panel);
  }
  if (st.Panellights) {
    if (panel->lts != 2) {
      panel->lts = 2;
      fmc_link_flush(m, BlockId::Panel);
    }
  } else if (panel->lts == 2) {
    // Only the value 2 is taken back to 0; any other value stays.
    panel->lts = 0;
    fmc_link_flush(m, BlockId::Panel);
  }
  fmc_link_remap(m, BlockId::Change);
  const auto& af = m.autoflight;
  // At the end of the route nothing engages LNAV or VNAV again.
  const bool ended = fmgs_route_ended(m);
  // A mode marked not available is never overwritten here.
  if (panel->lnav != fmlink::kModeNotAvailable) {
    panel->lnav = af.fcu_lnav_engaged && !ended ? fmlink::kModeEngaged : fmlink::kModeAvailable;
    fmc_link_flush(m, BlockId::Panel);
  }
  if (panel->vnav != fmlink::kModeNotAvailable) {
    panel->vnav = af.fcu_vnav_engaged && !ended ? fmlink::kModeEngaged : fmlink::kModeAvailable;
    fmc_link_flush(m, BlockId::Panel);
  }
  FM_Performance* perf = fmc_link_mapped<FM_Performance>(m);
  if (perf != nullptr) perf->mcp_altitude = static_cast<float>(st.aplt_Alt);
  fmc_link_remap(m, BlockId::Change);
  if (af.fcu_lnav_engaged && !ended && perf != nullptr) {
    m.panel.send_key_event(kEventHeadingHoldOn, 0);
    // The fraction is dropped: 123.9 is sent as 123.
    m.panel.send_key_event(kEventHeadingReference, runtime::truncate_to_int32(perf->hdg_var));
  }
  panel->nav1 = panel->nav2 = m.options.Autotune ? 1 : 0;
}

}  // namespace pellwick
