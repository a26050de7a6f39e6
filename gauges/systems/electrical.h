#pragma once
// The electrical network on the systems tick: two batteries with charge counters, the engine
// generators, the APU with its start and generator, the emergency generator, the static
// inverter, external power, and the buses these sources feed. Each step reads the switch
// positions the panels set and writes source and bus states into the panel state.

namespace pellwick {

struct Module;

// Events that keep the simulator's battery master, avionics master and electrical switch in
// step with the batteries, and the ground power unit shown while external power is on line.
namespace elec_event {
inline constexpr int battery_master_toggle = 0x102C1;
inline constexpr int avionics_master_toggle = 0x102F5;
inline constexpr int electrical_switch_on = 0x10218;
inline constexpr int ground_power_unit_1 = 0x10355;  // sent first
inline constexpr int ground_power_unit_2 = 0x10003;  // then this one
}  // namespace elec_event

// A battery's charge counter is full at this many.
inline constexpr int kBatteryFullLoad = 30;

// The charge counters move once per clock minute; `Battery1`/`Battery2` follow switch and
// counter; the simulator's battery and avionics masters are toggled to agree with them.
void elec_battery_step(Module& m);
// The APU's status and exhaust temperature through its start, run and shut-down; `APUAvail`.
void apu_step(Module& m);
// The engine generators, APU generator, emergency generator and static inverter.
void elec_generator_step(Module& m);
// Ground power availability, external power on line, and the ground power unit's picture.
void elec_ext_power_step(Module& m);
// Every bus from the sources of this tick.
void elec_bus_step(Module& m);

}  // namespace pellwick
