// The take-off/go-around button.
#include "gauges/panels/toga.h"

#include "gauges/autoflight/fmc_link_sync.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"

namespace pellwick {

namespace {

constexpr std::int32_t kAutothrottleArm = 0x7B, kOnGround = 0x3C;
constexpr std::int32_t kArmAutothrottle = 0x10144;
constexpr std::int32_t kNone = 0, kTakeOff = 1, kGoAround = 2;

}  // namespace

void toga_button_click(Module& m) {
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  if (m.panel.variable(kAutothrottleArm) == 0) m.panel.send_key_event(kArmAutothrottle, 0);
  fmlink::FM_Panel* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  if (panel != nullptr && panel->toga != kNone) {
    panel->toga = kNone;
  } else {
    m.state.aplt_AThr = true;
    const std::int32_t request = m.panel.variable(kOnGround) != 0 ? kTakeOff : kGoAround;
    if (panel != nullptr) panel->toga = request;
  }
  if (panel != nullptr) m.fmc_blocks.view(fmlink::BlockId::Panel).flush();
  fmc_link_sync(m);
}

}  // namespace pellwick
