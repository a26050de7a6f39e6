/*
 * Derives two light states from bus power and switch positions each frame, telling the simulator
 * only about panel light changes.
 */
#include "gauges/systems/panel_lights.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"

namespace pellwick {

namespace {

constexpr std::int32_t kAnnunciatorTest = 2;  // the annunciator switch's test position
constexpr std::int32_t kEventPanelLightsToggle = 0x100D6;

}  // namespace

void panel_lights_step(Module& m) {
  StateStore& s = m.state;
  const bool powered = s.DCEssBus;
  s.LightTest = powered && s.lovh_ann_pos == kAnnunciatorTest;
  const bool lit = powered && s.lovh_dome_pos > 0;
  // The event carries no on or off state, so sending it unchanged would flip the simulator's
  // lights against Panellights.
  if (lit == s.Panellights) return;
  s.Panellights = lit;
  m.panel.send_key_event(kEventPanelLightsToggle, 0);
}

}  // namespace pellwick
