// The take-off/go-around button.
#include "gauges/panels/toga.h"

#include "gauges/autoflight/autopilot_logic.h"
#include "gauges/autoflight/fmc_link_sync.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "link/protocol.h"

namespace pellwick {

namespace {

constexpr std::int32_t kAutothrottleArm = 0x7B, kOnGround = 0x3C;
constexpr std::int32_t kArmAutothrottle = 0x10144;
constexpr std::int32_t kNone = fmlink::kTogaNone, kTakeOff = fmlink::kTogaTakeOff, kGoAround = fmlink::kTogaGoAround;

}  // namespace

void toga_button_click(Module& m) {
  // The power check also requests the quiet click, so the button is heard even when the function
  // returns here for want of power.
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  // Sent before the request is looked at, so a click that only cancels a standing request still
  // arms the autothrottle if the variable reads 0.
  if (m.panel.variable(kAutothrottleArm) == 0) m.panel.send_key_event(kArmAutothrottle, 0);
  fmlink::FM_Panel* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  if (panel != nullptr && panel->toga != kNone) {
    panel->toga = kNone;
  } else {
    m.state.aplt_AThr = true;
    const bool in_air = m.panel.variable(kOnGround) == 0;
    if (panel != nullptr) panel->toga = in_air ? kGoAround : kTakeOff;
    // In the air a go-around: the simulator's TO/GA mode engages at once, with the autothrottle
    // just armed, and the approach's modes give way.
    if (in_air) aplt_begin_go_around(m);
  }
  // Both branches may have written `toga` in the mapped view, so one flush here covers the request
  // and the cancel alike.
  if (panel != nullptr) m.fmc_blocks.view(fmlink::BlockId::Panel).flush();
  fmc_link_sync(m);
}

void toga_lever_in_detent(Module& m) {
  if (m.panel.variable(kOnGround) != 0) return;
  fmlink::FM_Panel* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  // A standing request of either kind ends it here, so a lever held at the top and reporting again
  // does not begin a second go-around. Unlike the button, a missing block also stops everything.
  if (panel == nullptr || panel->toga != kNone) return;
  panel->toga = kGoAround;
  m.fmc_blocks.view(fmlink::BlockId::Panel).flush();
  aplt_begin_go_around(m);
  fmc_link_sync(m);
}

}  // namespace pellwick
