// The master warning and caution lights and the NAV/GPS pushbutton.
#include "gauges/panels/caut.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"

namespace pellwick {

namespace {

// The clicks go through the shared control helpers, which make the sound and hold back the action
// without DC ESS power. Both master lights follow one rule and differ only in the flag they read,
// the same flag that their click clears. The NAV/GPS light follows the simulator's variable, not
// the click, so it changes only when the simulator has switched.
constexpr std::int32_t kGpsDrivesNavigation = 0x350;
constexpr std::int32_t kNavGpsSwitch = 0x10347;

double master_light(const Module& m, bool raised) {
  // The power condition binds to the raised flag alone; the light test lights the lamp on a dead
  // bus too.
  return m.state.LightTest || (m.state.DCEssBus && raised) ? 1.0 : 0.0;
}

}  // namespace

void caut_master_warning_click(Module& m) { direct_set(m, m.state.Warning, false, Power::Gated, ClickSound::Quiet); }
void caut_master_caution_click(Module& m) { direct_set(m, m.state.Caution, false, Power::Gated, ClickSound::Quiet); }
void ngps_button_click(Module& m) { event_button(m, kNavGpsSwitch, Power::Gated, ClickSound::Quiet); }

double caut_master_warning_light(const Module& m) { return master_light(m, m.state.Warning); }
double caut_master_caution_light(const Module& m) { return master_light(m, m.state.Caution); }

double ngps_light(const Module& m) {
  if (m.state.LightTest) return 2;
  if (!m.state.DCEssBus) return -1;
  // Any value but zero counts as GPS: -3 gives 1.
  return m.panel.variable(kGpsDrivesNavigation) == 0 ? 0 : 1;
}

double caut_master_warning_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&caut_master_warning_light>(e);
}
double caut_master_caution_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&caut_master_caution_light>(e);
}
double ngps_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&ngps_light>(e); }

}  // namespace pellwick
