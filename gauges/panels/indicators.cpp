// The panels' indicator images.
#include "gauges/panels/indicators.h"

#include "gauges/module/module.h"

namespace pellwick {

double pushbutton_light(const Module& m, int lit) {
  if (m.state.LightTest) return pushbutton::both;
  if (!m.state.DCEssBus) return pushbutton::dark;
  return lit;
}

}  // namespace pellwick
