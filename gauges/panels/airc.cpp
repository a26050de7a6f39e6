// The overhead air-conditioning and bleed panel.
#include "gauges/panels/airc.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

namespace {

// Keeps the panel's switch positions in the module state and derives its pictures from them.
// Clicks go through the selector, toggle or guarded switch helpers, all with no power condition,
// so the controls also move on a dead bus; power, bleed and APU supply matter only when the lights
// are worked out. Selectors run from 0 up to one of these two limits.
constexpr std::int32_t kSelectorHigh = 2, kTemperatureHigh = 6;

// The reference lets one helper serve all five selectors. With a limit of 6, a right click at 6
// leaves the value and makes no sound, while a left click gives 5.
void selector(Module& m, std::int32_t& value, std::int32_t high, std::uint32_t flags) {
  select_by_button(m, value, 0, high, flags, Power::None, ClickSound::Quiet);
}
void toggle_switch(Module& m, bool& value) { toggle(m, value, Power::None, ClickSound::Normal); }

// A pack switched off: OFF while its bleed side is supplied, FAULT while it is not.
double pack_light(const Module& m, bool off, bool supplied) {
  // A pack that is running stays dark whatever its bleed side does; supply only chooses between
  // the two legends once it is off.
  if (!off) return pushbutton_light(m, pushbutton::dark);
  return pushbutton_light(m, supplied ? pushbutton::lower : pushbutton::upper);
}

}  // namespace

void airc_ram_air_click(Module& m, std::uint32_t flags) {
  // Guard and switch share one integer. From 1 (guard open) a left click gives 3, and a right
  // click then closes the guard and leaves 2, with the switch still on.
  guarded_switch(m, m.state.airc_ram_air_pos, flags, Power::None, ClickSound::Quiet);
}
void airc_xbleed_click(Module& m, std::uint32_t flags) { selector(m, m.state.airc_xbleed_pos, kSelectorHigh, flags); }
void airc_pack_flow_click(Module& m, std::uint32_t flags) { selector(m, m.state.airc_pack_pos, kSelectorHigh, flags); }
void airc_ckpt_temp_click(Module& m, std::uint32_t flags) {
  selector(m, m.state.airc_ctmp_pos, kTemperatureHigh, flags);
}
void airc_fwd_temp_click(Module& m, std::uint32_t flags) {
  selector(m, m.state.airc_ftmp_pos, kTemperatureHigh, flags);
}
void airc_aft_temp_click(Module& m, std::uint32_t flags) {
  selector(m, m.state.airc_atmp_pos, kTemperatureHigh, flags);
}
void airc_bleed1_click(Module& m) { toggle_switch(m, m.state.airc_bleed1); }
void airc_bleed2_click(Module& m) { toggle_switch(m, m.state.airc_bleed2); }
void airc_apu_bleed_click(Module& m) { toggle_switch(m, m.state.airc_apubleed); }
void airc_pack1_click(Module& m) { toggle_switch(m, m.state.airc_pack1); }
void airc_pack2_click(Module& m) { toggle_switch(m, m.state.airc_pack2); }
void airc_hot_air_click(Module& m) { toggle_switch(m, m.state.airc_hotair_pos); }

// The guard by bit 0 of the position; the ON legend (bit 1) lit while switched on with the bus
// alive, and under the light test.
double airc_ram_air_image(const Module& m) {
  const std::int32_t position = m.state.airc_ram_air_pos;
  const bool lit = m.state.LightTest || (m.state.DCEssBus && (position & 2) != 0);
  // Bit 1 is rebuilt from the legend, not copied: position 3 on a dead bus draws 1, and position 1
  // under the light test draws 3.
  return position_image((position & 1) | (lit ? 2 : 0));
}
double airc_xbleed_image(const Module& m) { return position_image(m.state.airc_xbleed_pos); }
double airc_pack_flow_image(const Module& m) { return position_image(m.state.airc_pack_pos); }
double airc_ckpt_temp_image(const Module& m) { return position_image(m.state.airc_ctmp_pos); }
double airc_fwd_temp_image(const Module& m) { return position_image(m.state.airc_ftmp_pos); }
double airc_aft_temp_image(const Module& m) { return position_image(m.state.airc_atmp_pos); }
// Here true means the bleed is on, so OFF lights on false, the reverse of the pack flags.
double airc_bleed1_light(const Module& m) { return off_light(m, m.state.airc_bleed1); }
double airc_bleed2_light(const Module& m) { return off_light(m, m.state.airc_bleed2); }
double airc_apu_bleed_light(const Module& m) {
  if (!m.state.airc_apubleed) return pushbutton_light(m, pushbutton::dark);
  return pushbutton_light(m, m.state.APUAvail ? pushbutton::lower : pushbutton::upper);
}
double airc_pack1_light(const Module& m) {
  // Returning before the shared light logic means that even the light test draws nothing here on a
  // dead bus.
  if (!m.state.DCEssBus) return -1;
  return pack_light(m, m.state.airc_pack1, m.state.BleedL);
}
double airc_pack2_light(const Module& m) { return pack_light(m, m.state.airc_pack2, m.state.BleedR); }
double airc_hot_air_light(const Module& m) { return off_light(m, m.state.airc_hotair_pos); }

}  // namespace pellwick
