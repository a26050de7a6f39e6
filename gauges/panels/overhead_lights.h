#pragma once
// What the overhead panels' pushbutton lights share: a lower legend (OFF, ON, ALTN, MAN, OVRD,
// ALIGN) lit by a switch, under the lights' rules for the light test and DC ESS power.

#include "gauges/panels/indicators.h"

namespace pellwick {

// OFF while the switch is off, dark while it is on.
inline double off_light(const Module& m, bool on) {
  return pushbutton_light(m, on ? pushbutton::dark : pushbutton::lower);
}

// The lower legend while the switch is on, dark while it is off.
inline double lower_light(const Module& m, bool on) {
  return pushbutton_light(m, on ? pushbutton::lower : pushbutton::dark);
}

}  // namespace pellwick
