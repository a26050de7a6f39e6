#include "gauges/systems/air_fuel.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/readings.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr int kEventValue = 0;  // every fuel and start event goes with 0

// Cross-bleed selector positions.
constexpr int kXbleedApuOnly = 1;
constexpr int kXbleedOpen = 2;

// Below 20 % an engine-driven pump gives 150 psi per percent.
int pressure_below_full(double engine_percent) { return runtime::truncate_to_int32(engine_percent * 150.0); }

}  // namespace

void bleed_step(Module& m) {
  StateStore& s = m.state;
  auto engine_bleeds = [&m](std::int32_t id) {
    const auto speed = engine_speed(m, id);
    return speed && *speed > 10.0;
  };
  s.EngBleed_1 = s.airc_bleed1 && engine_bleeds(sim_var::engine1_speed);
  s.EngBleed_2 = s.airc_bleed2 && engine_bleeds(sim_var::engine2_speed);
  s.APUBleed = s.APUAvail && s.airc_apubleed;
  s.BleedL = s.EngBleed_1 || s.APUBleed || (s.EngBleed_2 && s.airc_xbleed_pos == kXbleedOpen);
  s.BleedR = s.EngBleed_2 || (s.APUBleed && (s.airc_xbleed_pos == kXbleedApuOnly || s.airc_xbleed_pos == kXbleedOpen)) ||
             (s.EngBleed_1 && s.airc_xbleed_pos == kXbleedOpen);
}

void hydr_step(Module& m) {
  StateStore& s = m.state;
  // An engine whose speed is a bad reading drives no pump.
  const double e1 = engine_speed(m, sim_var::engine1_speed).value_or(0.0);
  const double e2 = engine_speed(m, sim_var::engine2_speed).value_or(0.0);
  const double airspeed = m.panel.variable(sim_var::indicated_airspeed);

  const bool rat = s.airc_ram_air_pos >= 2 && airspeed >= 100.0;
  s.hydr_sys_green = s.hydr_pump_green && runtime::truncate_to_int32(e1) > 0;
  s.hydr_sys_blue = s.hydr_pump_blue && (s.ACBus1 || rat);
  s.hydr_sys_yellow = (s.hydr_pump_yellow && runtime::truncate_to_int32(e2) > 0) || (s.hydr_pump_elec && s.ACBus2);

  // Green: its own engine pump at full pressure, else the transfer unit from yellow.
  if (s.hydr_sys_green && e1 >= 20.0)
    s.hydr_press_green = kFullPressure;
  else if (s.hydr_sys_yellow && s.hydr_ptu)
    s.hydr_press_green = e2 >= 20.0 || s.hydr_pump_elec ? kFullPressure : pressure_below_full(e2);
  else
    s.hydr_press_green = 0;

  // Yellow: the transfer unit from green, the electric pump alone, or the engine pump with
  // whatever helps it to full pressure.
  if (!s.hydr_sys_yellow) {
    if (s.hydr_sys_green && s.hydr_ptu)
      s.hydr_press_yellow = e1 >= 20.0 ? kFullPressure : pressure_below_full(e1);
    else
      s.hydr_press_yellow = 0;
  } else if (!s.hydr_pump_yellow) {
    s.hydr_press_yellow = kFullPressure;
  } else if (e2 >= 20.0 || (s.hydr_sys_green && s.hydr_ptu && e1 >= 20.0) || s.hydr_pump_elec) {
    s.hydr_press_yellow = kFullPressure;
  } else {
    s.hydr_press_yellow = pressure_below_full(e2);
  }

  s.hydr_press_blue = s.hydr_sys_blue ? kFullPressure : 0;
}

namespace {

// The feed flags and the simulator's tank selection, from the pumps that are on.
void fuel_feed_and_selection(Module& m) {
  StateStore& s = m.state;
  const double centre = m.panel.variable(sim_var::centre_tank);
  const bool left = s.fuel_left_tank_1 || s.fuel_left_tank_2;
  const bool ctr = s.fuel_ctr_tank_1 || s.fuel_ctr_tank_2;
  const bool right = s.fuel_right_tank_1 || s.fuel_right_tank_2;

  const bool side1 =
      left || s.fuel_ctr_tank_1 || (s.fuel_xfeed && (s.fuel_right_tank_1 || s.fuel_right_tank_2 || s.fuel_ctr_tank_2));
  m.systems.fuel_apu_feed = m.systems.fuel_eng1_feed = side1;
  m.systems.fuel_eng2_feed =
      right || s.fuel_ctr_tank_2 || (s.fuel_xfeed && (s.fuel_left_tank_1 || s.fuel_left_tank_2 || s.fuel_ctr_tank_1));

  int event = fuel_event::centre_tank;
  int selection = 0;
  if (ctr) {
    // A centre tank at 25 gallons or less feeds from all tanks.
    if (centre > 25.0)
      event = fuel_event::centre_tank, selection = 2;
    else
      event = fuel_event::all_tanks, selection = 4;
  } else if (left && right) {
    event = fuel_event::all_tanks, selection = 4;
  } else if (left) {
    event = fuel_event::left_tank, selection = 1;
  } else if (right) {
    event = fuel_event::right_tank, selection = 3;
  }
  m.panel.send_key_event(event, kEventValue);
  s.fuel_sel_tank = selection;
}

}  // namespace

void fuel_step(Module& m) {
  StateStore& s = m.state;
  if (s.DCEssBus) fuel_feed_and_selection(m);

  const double right = m.panel.variable(sim_var::right_tank);
  const double centre = m.panel.variable(sim_var::centre_tank);
  const double left = m.panel.variable(sim_var::left_tank);
  if (!s.fuel_xfeed)
    m.panel.send_key_event(fuel_event::crossfeed_off, kEventValue);
  else
    m.panel.send_key_event(left > right ? fuel_event::crossfeed_from_left : fuel_event::crossfeed_from_right,
                           kEventValue);

  // The references only rise to the total: a total of bad readings would hold them at a value
  // no burn brings back, so it is left out.
  if (!is_tank_quantity(right) || !is_tank_quantity(centre) || !is_tank_quantity(left)) return;
  const double total = centre + left + right;
  for (std::int32_t* used : {&s.fuel_used_1, &s.fuel_used_2})
    if (*used < total) *used = runtime::truncate_to_int32(total);
}

void eng_start_step(Module& m) {
  StateStore& s = m.state;
  if (s.StarterKnob != 2 || !s.DCBatBus || !(s.BleedL || s.BleedR)) return;
  const bool master1 = sim_flag(m, sim_var::engine1_master);
  const bool master2 = sim_flag(m, sim_var::engine2_master);
  // A speed that is a bad reading sends no start: the engine may well be turning.
  auto below_start_speed = [&m](std::int32_t id) {
    const auto speed = engine_speed(m, id);
    return speed && *speed < 5.0;
  };
  if (master1 && m.systems.fuel_eng1_feed && below_start_speed(sim_var::engine1_speed))
    m.panel.send_key_event(start_event::engine1, kEventValue);
  if (master2 && m.systems.fuel_eng2_feed && below_start_speed(sim_var::engine2_speed))
    m.panel.send_key_event(start_event::engine2, kEventValue);
}

}  // namespace pellwick
