#pragma once
// The systems simulation on its 250 ms timer.
//
// Stand-in: the tick does nothing yet; the systems issue brings the real steps under this name.

namespace pellwick {

struct Module;

// One tick of the systems: electrical, APU, bleed, hydraulics, fuel, engine start, autopilot
// mode logic, flaps, pushback and brakes, clock, in that order.
void systems_timer_proc(Module& m);

}  // namespace pellwick
