#include "gauges/systems/electrical.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/readings.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr int kEventValue = 0;  // every electrical event goes with 0

// One battery's counter on a minute of the clock. Charging counts up once per new minute to
// full; discharging counts down once per new minute, but only after a minute was remembered,
// so a battery that has not charged since the module loaded keeps its counter.
void step_battery_counter(std::int32_t& load, std::int32_t& remembered, bool charging, std::int32_t minute) {
  if (charging) {
    if (load >= kBatteryFullLoad) {
      remembered = -1;
    } else if (remembered == -1) {
      remembered = minute;
    } else if (remembered != minute) {
      ++load;
      remembered = minute;
    }
    return;
  }
  if (remembered <= 0) {
    remembered = -1;
  } else if (remembered != minute) {
    // An empty battery stays empty: a counter below 0 would read as charge again.
    if (load > 0) --load;
    remembered = minute;
  }
}

// Toggles a simulator switch that disagrees with whether any battery is on line.
void keep_switch_in_step(Module& m, std::int32_t variable, std::int32_t toggle_event, bool battery_on_line) {
  const bool on = sim_flag(m, variable);
  if (on != battery_on_line) m.panel.send_key_event(toggle_event, kEventValue);
}

}  // namespace

void elec_battery_step(Module& m) {
  StateStore& s = m.state;
  // A reading that is no minute moves no counter; the next good minute counts as usual.
  if (const auto minute = clock_minute(m)) {
    if (s.elec_bat_switch_1_pos)
      step_battery_counter(s.Battery1Load, m.systems.battery_minute[0], s.Battery1Chrg, *minute);
    if (s.elec_bat_switch_2_pos)
      step_battery_counter(s.Battery2Load, m.systems.battery_minute[1], s.Battery2Chrg, *minute);
  }
  s.Battery1 = s.elec_bat_switch_1_pos && s.Battery1Load != 0;
  s.Battery2 = s.elec_bat_switch_2_pos && s.Battery2Load != 0;

  const bool battery_on_line = s.Battery1 || s.Battery2;
  keep_switch_in_step(m, sim_var::battery_master, elec_event::battery_master_toggle, battery_on_line);
  keep_switch_in_step(m, sim_var::avionics_master, elec_event::avionics_master_toggle, battery_on_line);
  if (m.panel.variable(sim_var::electrical_switch) == 0.0)
    m.panel.send_key_event(elec_event::electrical_switch_on, kEventValue);
}

void apu_step(Module& m) {
  StateStore& s = m.state;
  auto cool = [&s] {
    if (s.APUEGT > 0) --s.APUEGT;
  };
  const bool start_pressed = s.lovh_apu_start_pos != 0;
  const bool fed = m.systems.fuel_apu_feed;
  const bool master_on = s.lovh_apu_master_pos == 1;

  if (s.DCBatBus && master_on) {
    switch (s.APUStatus) {
      case 0:
        if (start_pressed && fed)
          s.APUStatus = 1;
        else
          cool();
        break;
      case 1:
        if (start_pressed && fed) {
          ++s.APUEGT;
          if (s.APUEGT > 75) {
            s.APUStatus = 2;
            s.lovh_apu_start_pos = 0;
          }
        } else {
          s.APUStatus = 0;
          cool();
        }
        break;
      case 2:
        if (!fed) {
          s.APUStatus = 0;
          cool();
        } else if (s.APUBleed) {
          if (s.APUEGT < 89) ++s.APUEGT;
        } else {
          if (s.APUEGT > 76) --s.APUEGT;
        }
        break;
      default:
        break;
    }
  } else if (s.DCBatBus || s.lovh_apu_master_pos == 0) {
    // Master off with DC BAT powered, or both off: a stopped APU cools, a turning one stops.
    if (s.APUStatus == 0)
      cool();
    else if (s.APUStatus == 1 || s.APUStatus == 2)
      s.APUStatus = 0;
  }
  // DC BAT unpowered with the master on: the APU's state stands still.
  s.APUAvail = s.APUEGT >= 70 && s.APUStatus != 0;
}

void elec_generator_step(Module& m) {
  StateStore& s = m.state;
  // A generator needs its engine above 10 % in whole percent: 10.9 % is not enough.
  auto engine_turns_generator = [&m](std::int32_t id) {
    const auto speed = engine_speed(m, id);
    return speed && runtime::truncate_to_int32(*speed) > 10;
  };
  s.Gen1Power = s.elec_gen1_pos && engine_turns_generator(sim_var::engine1_speed);
  s.Gen2Power = s.elec_gen2_pos && engine_turns_generator(sim_var::engine2_speed);
  s.APUGen = s.APUAvail && s.elec_apu_pos;
  const double airspeed = m.panel.variable(sim_var::indicated_airspeed);
  s.EmerGen = s.airc_ram_air_pos >= 2 && airspeed >= 100.0;
  s.StatInv = airspeed > 50.0;
}

void elec_ext_power_step(Module& m) {
  StateStore& s = m.state;
  s.GPUAvail = sim_flag(m, sim_var::on_ground) && sim_flag(m, sim_var::ground_power_condition) &&
               m.panel.variable(sim_var::ground_speed) < 2.0;
  s.ExtPwr = s.GPUAvail && s.elec_gpu_pos;
  if (s.ExtPwr != s.gpu_visible) {
    m.panel.send_key_event(elec_event::ground_power_unit_1, kEventValue);
    m.panel.send_key_event(elec_event::ground_power_unit_2, kEventValue);
    s.gpu_visible = s.ExtPwr;
  }
}

void elec_bus_step(Module& m) {
  StateStore& s = m.state;
  s.HotBus1 = s.Battery1;
  s.HotBus2 = s.Battery2;
  s.ACBus1 = s.Gen1Power || (s.elec_bus_tie_pos && (s.ExtPwr || s.APUGen || s.Gen2Power));
  s.ACBus2 = s.Gen2Power || (s.elec_bus_tie_pos && (s.ExtPwr || s.APUGen || s.Gen1Power));
  const bool dc = s.Battery1 || s.Battery2 || s.ACBus1 || s.ACBus2;
  s.DCBatBus = s.DCBus1 = s.DCBus2 = dc;
  s.DCEssBus = s.DCBatBus || s.EmerGen;
  s.ACEssBus = s.StatInv || (s.ACBus1 && !s.elec_ess_pos) || (s.ACBus2 && s.elec_ess_pos);
}

}  // namespace pellwick
