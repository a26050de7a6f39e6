// The left lower overhead side panel.
#include "gauges/panels/lloh.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"

namespace pellwick {

namespace {

// Flips an OFF pushbutton and sets its mode enabled while it is not off; false without power.
bool gpws_switch(Module& m, std::int32_t& position) {
  // The quiet click sounds even when power refuses the press; position and mode then stay as they
  // were.
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return false;
  // Needs a position of exactly 0 or 1, where 1 means OFF.
  position = 1 - position;
  return true;
}

void gpws_mode(Module& m, std::int32_t& position, bool& enabled) {
  // Written only after an accepted press, so a refused one cannot change the mode. From 0 the
  // position goes to 1 and the mode becomes false.
  if (gpws_switch(m, position)) enabled = position == 0;
}

// The light test comes before the bus check, so OFF lights even with the bus dead. The position
// itself serves as the image number: 0 dark, 1 OFF.
double two_image_off(const Module& m, std::int32_t position) {
  if (m.state.LightTest) return pushbutton::lower;
  if (!m.state.DCEssBus) return pushbutton::dark;
  return position;
}

// The request is a counter, so each powered press adds one instead of setting a flag.
void chime(Module& m, std::uint32_t& word) {
  if (power_allows(m, Power::Silent, ClickSound::None)) ++word;
}

}  // namespace

void lloh_gpws_sys_click(Module& m) { gpws_mode(m, m.state.lloh_gpws_sys_pos, m.state.gpws_sys); }
void lloh_gpws_gs_click(Module& m) { gpws_mode(m, m.state.lloh_gpws_gs_pos, m.state.gpws_gs); }
void lloh_gpws_flap_click(Module& m) { gpws_mode(m, m.state.lloh_gpws_flap_pos, m.state.gpws_flaps); }
// Only the position changes here; this button has no mode flag to write.
void lloh_gpws_ldg_click(Module& m) { gpws_switch(m, m.state.lloh_gpws_ldg_pos); }
void lloh_wiper_click(Module& m, std::uint32_t flags) {
  select_by_button(m, m.state.lloh_wiper, 0, 2, flags, Power::None, ClickSound::Loud);
}
void lloh_call_dingdong_click(Module& m) { chime(m, m.sound_requests.dingdong); }
void lloh_call_ground_click(Module& m) { chime(m, m.sound_requests.groundcall); }

double lloh_gpws_sys_light(const Module& m) { return pushbutton_light(m, m.state.lloh_gpws_sys_pos); }
double lloh_gpws_gs_light(const Module& m) { return two_image_off(m, m.state.lloh_gpws_gs_pos); }
double lloh_gpws_flap_light(const Module& m) { return two_image_off(m, m.state.lloh_gpws_flap_pos); }
double lloh_gpws_ldg_light(const Module& m) { return two_image_off(m, m.state.lloh_gpws_ldg_pos); }
double lloh_wiper_image(const Module& m) { return position_image(m.state.lloh_wiper); }
double lloh_test_legend(const Module& m) { return single_image(m.state.LightTest); }

}  // namespace pellwick
