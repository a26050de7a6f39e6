#pragma once
// What the overhead panels' pushbuttons share: a switch toggled with DC ESS power, and a lower
// legend (OFF, ON, ALTN, MAN, OVRD, ALIGN) lit by a switch, under the lights' rules for the light
// test and DC ESS power.

#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"

namespace pellwick {

// Toggles the switch with DC ESS power; the click sounds in any case.
inline void toggle_gated(Module& m, bool& value) { toggle(m, value, Power::Gated, ClickSound::Normal); }

// OFF while the switch is off, dark while it is on.
inline double off_light(const Module& m, bool on) {
  return pushbutton_light(m, on ? pushbutton::dark : pushbutton::lower);
}

// The lower legend while the switch is on, dark while it is off.
inline double lower_light(const Module& m, bool on) {
  return pushbutton_light(m, on ? pushbutton::lower : pushbutton::dark);
}

}  // namespace pellwick
