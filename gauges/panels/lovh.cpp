// The lower overhead panel.
#include "gauges/panels/lovh.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// Each exterior light: the simulator's variable that tells it on and the event that toggles it.
struct ExteriorLight {
  std::int32_t variable, event;
};
// Each pair serves both directions: the click sends the event and the picture callback reads the
// variable. Both uses must name the same constant, or a switch would follow a light that it does
// not toggle.
constexpr ExteriorLight kStrobe{0x0B, 0x10018}, kBeacon{0x170, 0x102BF}, kWing{0x26D, 0x1034A},
    kNav{0x26B, 0x1034B}, kTaxi{0x171, 0x102C0}, kLanding{0x0E, 0x100D7};

// These values are also the image numbers the switch is drawn with, so their order must match the
// pictures.
constexpr std::int32_t kSpringUp = 0, kSpringMiddle = 1, kSpringDown = 2;
constexpr std::int32_t kSpringIdle = -1, kSpringHold = 8;  // it returns at the ninth update
constexpr std::int32_t kLdgElevHigh = 18, kThreeWayHigh = 2;

// Moves one step within 0..2. At either end the value stays and there is no click: up from 2
// leaves 2.
void step_switch(Module& m, std::int32_t& value, bool up) {
  select(m, value, 0, kThreeWayHigh, up, Power::None, ClickSound::Normal);
}

void flip(Module& m, std::int32_t& value) { toggle(m, value, Power::None, ClickSound::Normal); }

// A cabin sign one step up or down: the chime when it passes between 0 and 1, and the sign's
// own value on while the switch is off 0.
void cabin_sign(Module& m, std::int32_t& position, bool& sign, bool up) {
  // The result of select matters: a down click at 0 leaves the position at 0, which would pass the
  // second test and chime without any movement. Going up only the arrival at 1 counts and going
  // down only the arrival at 0, so 1 to 2 and 2 to 1 are silent apart from the click.
  if (select(m, position, 0, kThreeWayHigh, up, Power::None, ClickSound::Normal) &&
      position == (up ? 1 : 0))
    ++m.sound_requests.ding;
  // Runs on every click, moved or not, so the sign always agrees with the position afterwards; 1
  // and 2 both count as on.
  sign = position > 0;
}

void spring_deflect(Module& m, std::int32_t to) {
  // While deflected the switch ignores both directions, so a further click can neither restart the
  // count nor throw it straight from up to down.
  if (m.panels.lovh_spring_switch != kSpringMiddle) return;
  m.panels.lovh_spring_switch = to;
  // Leaving the idle value of -1 is what starts the count in lovh_spring_step.
  m.panels.lovh_spring_timer = 0;
  request_click(m, ClickSound::Normal);
}

void exterior_light_click(Module& m, std::int32_t& value, const ExteriorLight& light) {
  // The switch moves with or without power, ahead of the event.
  flip(m, value);
  // The event toggles and carries no wanted state. With power the next picture takes the
  // simulator's value, so the switch keeps its new position only if the light has followed.
  // Without power nothing is sent, and the position holds until the bus returns.
  if (m.state.DCEssBus) m.panel.send_key_event(light.event, 0);
}

double anti_ice_light(const Module& m, std::int32_t value) {
  // One live AC bus is enough. With both dead the upper legend shows whatever the switch position;
  // pushbutton_light still darkens it without DC ESS and lights both legends under the light test.
  const bool ac = m.state.ACBus1 || m.state.ACBus2;
  return pushbutton_light(m, ac ? value : pushbutton::upper);
}

// The field comes as a pointer to member because the module, and so its state, is known only once
// current_module has been asked. Without a module the answer is -1, the image number the
// single-image lights use for nothing drawn.
double exterior_light_callback(std::int32_t StateStore::*value, const ExteriorLight& light) {
  Module* m = current_module();
  return m != nullptr ? lovh_exterior_light(*m, m->state.*value, light.variable) : -1.0;
}

}  // namespace

void lovh_ditching_click(Module& m, std::uint32_t flags) {
  StateStore& s = m.state;
  if (right_button(flags)) {
    // True means closed. Moving the guard leaves the switch beneath as it was, so closing it does
    // not turn ditching off.
    s.lovh_ditch_guard_pos = !s.lovh_ditch_guard_pos;
    request_click(m, ClickSound::Normal);
  } else if (!s.lovh_ditch_guard_pos) {
    // Reached only by a left click with the guard lifted; with the guard closed a left click does
    // nothing and is silent.
    s.lovh_ditch_pos = !s.lovh_ditch_pos;
    request_click(m, ClickSound::Quiet);
  }
}
void lovh_ldg_elev_click(Module& m, std::uint32_t flags) {
  // A left click steps down and a right click up, within 0..18.
  select_by_button(m, m.state.lovh_ldgelev_pos, 0, kLdgElevHigh, flags, Power::None, ClickSound::Quiet);
}
void lovh_cab_press_mode_click(Module& m) { toggle(m, m.state.lovh_cabpress_pos, Power::None, ClickSound::Quiet); }
void lovh_spring_switch_up_click(Module& m) { spring_deflect(m, kSpringUp); }
void lovh_spring_switch_down_click(Module& m) { spring_deflect(m, kSpringDown); }
void lovh_emer_exit_inc_click(Module& m) { step_switch(m, m.state.lovh_emer_pos, true); }
void lovh_emer_exit_dec_click(Module& m) { step_switch(m, m.state.lovh_emer_pos, false); }
void lovh_no_smoking_inc_click(Module& m) { cabin_sign(m, m.state.lovh_nosmoking_pos, m.state.NoSmoking, true); }
void lovh_no_smoking_dec_click(Module& m) { cabin_sign(m, m.state.lovh_nosmoking_pos, m.state.NoSmoking, false); }
void lovh_seat_belts_inc_click(Module& m) { cabin_sign(m, m.state.lovh_seatbelts_pos, m.state.SeatBelts, true); }
void lovh_seat_belts_dec_click(Module& m) { cabin_sign(m, m.state.lovh_seatbelts_pos, m.state.SeatBelts, false); }
void lovh_ann_lt_inc_click(Module& m) { step_switch(m, m.state.lovh_ann_pos, true); }
void lovh_ann_lt_dec_click(Module& m) { step_switch(m, m.state.lovh_ann_pos, false); }
void lovh_dome_inc_click(Module& m) { step_switch(m, m.state.lovh_dome_pos, true); }
void lovh_dome_dec_click(Module& m) { step_switch(m, m.state.lovh_dome_pos, false); }
void lovh_compass_light_click(Module& m) { toggle(m, m.state.lovh_compass_pos, Power::None, ClickSound::Normal); }
void lovh_ovhd_light_click(Module& m) { toggle(m, m.state.lovh_ovhd_pos, Power::None, ClickSound::Normal); }
void lovh_apu_master_click(Module& m) { flip(m, m.state.lovh_apu_master_pos); }
void lovh_apu_start_click(Module& m) {
  // Flipping first gives the click sound even when the master is off; the next line then puts the
  // button back out. With master 0 and start 0, start goes to 1 and back to 0 with one click.
  flip(m, m.state.lovh_apu_start_pos);
  if (m.state.lovh_apu_master_pos == 0) m.state.lovh_apu_start_pos = 0;
}
void lovh_wing_anti_ice_click(Module& m) { flip(m, m.state.lovh_aice_wing_pos); }
void lovh_eng1_anti_ice_click(Module& m) { flip(m, m.state.lovh_aice_eng1_pos); }
void lovh_eng2_anti_ice_click(Module& m) { flip(m, m.state.lovh_aice_eng2_pos); }
void lovh_window_heat_click(Module& m) { flip(m, m.state.lovh_aice_window_pos); }
void lovh_strobe_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_strobe_pos, kStrobe); }
void lovh_beacon_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_beacon_pos, kBeacon); }
void lovh_wing_light_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_wing_pos, kWing); }
void lovh_nav_light_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_nav_pos, kNav); }
void lovh_taxi_light_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_taxi_pos, kTaxi); }
void lovh_landing_light_click(Module& m) { exterior_light_click(m, m.state.lovh_extl_land_pos, kLanding); }
// The nose light is a three-position switch of the panel alone: it sends no event and does not
// follow a simulator variable.
void lovh_nose_light_next_click(Module& m) { step_switch(m, m.state.lovh_extl_nose_pos, true); }
void lovh_nose_light_prev_click(Module& m) { step_switch(m, m.state.lovh_extl_nose_pos, false); }

void lovh_spring_step(Module& m) {
  std::int32_t& timer = m.panels.lovh_spring_timer;
  // Must come before the increment, or a resting switch would count up from -1 and click by
  // itself.
  if (timer == kSpringIdle) return;
  // Deflection sets 0, so updates one to eight give 1 to 8 and return here; the ninth gives 9 and
  // goes on.
  if (++timer <= kSpringHold) return;
  request_click(m, ClickSound::Normal);
  // Switch and timer go back together: the middle position allows the next deflection, and the
  // idle value stops the count.
  m.panels.lovh_spring_switch = kSpringMiddle;
  timer = kSpringIdle;
}

// Image 0 is the closed guard, 1 the lifted one.
double lovh_ditch_guard_image(const Module& m) { return m.state.lovh_ditch_guard_pos ? 0 : 1; }
double lovh_ditch_light(const Module& m) {
  // The light test works without the bus; the switch's own ON needs it.
  return single_image(m.state.LightTest || (m.state.DCEssBus && m.state.lovh_ditch_pos));
}
double lovh_ldg_elev_image(const Module& m) { return position_image(m.state.lovh_ldgelev_pos); }
double lovh_mode_sel_light(const Module& m) { return lower_light(m, m.state.lovh_cabpress_pos); }
double lovh_spring_switch_image(const Module& m) { return position_image(m.panels.lovh_spring_switch); }
double lovh_emer_exit_image(const Module& m) { return position_image(m.state.lovh_emer_pos); }
double lovh_emer_exit_light(const Module& m) {
  // The legend says OFF, so it lights at position 0 and not while the lights are armed or on.
  return single_image(m.state.LightTest || (m.state.DCEssBus && m.state.lovh_emer_pos == 0));
}
double lovh_no_smoking_image(const Module& m) { return position_image(m.state.lovh_nosmoking_pos); }
double lovh_seat_belts_image(const Module& m) { return position_image(m.state.lovh_seatbelts_pos); }
double lovh_ann_lt_image(const Module& m) { return position_image(m.state.lovh_ann_pos); }
double lovh_dome_image(const Module& m) { return position_image(m.state.lovh_dome_pos); }
double lovh_compass_image(const Module& m) { return m.state.lovh_compass_pos ? 0 : 1; }
double lovh_ovhd_image(const Module& m) { return m.state.lovh_ovhd_pos ? 0 : 1; }
// The APU buttons: both legends under the light test, dark while the bus is dead.
double lovh_apu_master_light(const Module& m) {
  return pushbutton_light(m, m.state.lovh_apu_master_pos == 1 ? pushbutton::lower : pushbutton::dark);
}
double lovh_apu_start_light(const Module& m) {
  const StateStore& s = m.state;
  // AVAIL takes precedence over ON, whatever the two button positions.
  if (s.APUAvail) return pushbutton_light(m, pushbutton::lower);
  // The master is tested too because its own click leaves the start position alone: start may
  // still be 1 after the master goes off, and the legend must then be dark.
  return pushbutton_light(m, s.lovh_apu_start_pos == 1 && s.lovh_apu_master_pos == 1 ? pushbutton::upper
                                                                                     : pushbutton::dark);
}
double lovh_wing_anti_ice_light(const Module& m) { return anti_ice_light(m, m.state.lovh_aice_wing_pos); }
double lovh_eng1_anti_ice_light(const Module& m) { return anti_ice_light(m, m.state.lovh_aice_eng1_pos); }
double lovh_eng2_anti_ice_light(const Module& m) { return anti_ice_light(m, m.state.lovh_aice_eng2_pos); }
// Two images, no power condition.
double lovh_window_heat_light(const Module& m) {
  if (m.state.LightTest) return pushbutton::lower;
  // The position is the image number, 0 dark and 1 ON. DC ESS is not consulted, unlike the
  // anti-ice lights.
  return m.state.ACBus1 || m.state.ACBus2 ? m.state.lovh_aice_window_pos : pushbutton::dark;
}
double lovh_nose_light_image(const Module& m) { return position_image(m.state.lovh_extl_nose_pos); }

// Drawing changes state here: value is the switch position in the store, which is why the module
// is not const.
double lovh_exterior_light(Module& m, std::int32_t& value, std::int32_t variable) {
  if (m.state.DCEssBus) {
    // The simulator's variable arrives as a floating-point number and is cut to a whole one, so
    // that it can be compared with the position.
    const std::int32_t light = runtime::truncate_to_int32(m.panel.variable(variable));
    if (light != value) {
      // A pending click is enough: if several switches move in one pass, the first asks for the
      // sound and the others stay quiet. The position is taken in either case.
      if (m.sound_requests.click == 0) request_click(m, ClickSound::Normal);
      value = light;
    }
  }
  // Without power this is the last position set by hand or taken from the simulator.
  return position_image(value);
}

double lovh_strobe_callback(platform::fsapi::ElementHeader*) {
  // The field and the constant must be the same pair that the switch's click uses, or the picture
  // would not show the effect of the event.
  return exterior_light_callback(&StateStore::lovh_extl_strobe_pos, kStrobe);
}
double lovh_beacon_callback(platform::fsapi::ElementHeader*) {
  return exterior_light_callback(&StateStore::lovh_extl_beacon_pos, kBeacon);
}
double lovh_wing_light_callback(platform::fsapi::ElementHeader*) {
  return exterior_light_callback(&StateStore::lovh_extl_wing_pos, kWing);
}
double lovh_nav_light_callback(platform::fsapi::ElementHeader*) {
  return exterior_light_callback(&StateStore::lovh_extl_nav_pos, kNav);
}
double lovh_taxi_light_callback(platform::fsapi::ElementHeader*) {
  return exterior_light_callback(&StateStore::lovh_extl_taxi_pos, kTaxi);
}
double lovh_landing_light_callback(platform::fsapi::ElementHeader*) {
  return exterior_light_callback(&StateStore::lovh_extl_land_pos, kLanding);
}

}  // namespace pellwick
