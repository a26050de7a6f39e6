// The flight control computer panel.
#include "gauges/panels/fltc.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

// Ties six pushbuttons to six booleans in the module state, with one click and one light function
// for each. The click passes its field to toggle_gated and the light passes the same field to
// off_light, so no light keeps a state of its own. A true field means that the computer is on.
void fltc_adr1_click(Module& m) { toggle_gated(m, m.state.fltc_adr1); }
void fltc_adr2_click(Module& m) { toggle_gated(m, m.state.fltc_adr2); }
void fltc_adr3_click(Module& m) { toggle_gated(m, m.state.fltc_adr3); }
void fltc_elac1_click(Module& m) { toggle_gated(m, m.state.fltc_elac1); }
void fltc_sec1_click(Module& m) { toggle_gated(m, m.state.fltc_sec1); }
void fltc_fac1_click(Module& m) { toggle_gated(m, m.state.fltc_fac1); }

double fltc_adr1_light(const Module& m) { return off_light(m, m.state.fltc_adr1); }
double fltc_adr2_light(const Module& m) { return off_light(m, m.state.fltc_adr2); }
double fltc_adr3_light(const Module& m) { return off_light(m, m.state.fltc_adr3); }
double fltc_elac1_light(const Module& m) { return off_light(m, m.state.fltc_elac1); }
double fltc_sec1_light(const Module& m) { return off_light(m, m.state.fltc_sec1); }
double fltc_fac1_light(const Module& m) { return off_light(m, m.state.fltc_fac1); }

}  // namespace pellwick
