// The ADIRS panel.
#include "gauges/panels/adir.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/overhead_lights.h"

namespace pellwick {

namespace {
// Turns mouse clicks into changes of the module state and that state back into picture numbers.
// The click functions write the selector position and the three IR flags; the image and light
// functions only read, so the state is the one link between a click and what is drawn.
void ir_click(Module& m, bool& ir) { toggle(m, ir, Power::Gated, ClickSound::Quiet); }
}  // namespace

void adir_data_selector_click(Module& m, std::uint32_t flags) {
  // The position stays within 0 to 2: from 2, a left click gives 1 and a right click changes
  // nothing.
  select_by_button(m, m.state.adir_data, 0, 2, flags, Power::None, ClickSound::Normal);
}
void adir_ir1_click(Module& m) { ir_click(m, m.state.adir_ir1); }
void adir_ir2_click(Module& m) { ir_click(m, m.state.adir_ir2); }
void adir_ir3_click(Module& m) { ir_click(m, m.state.adir_ir3); }

double adir_data_selector_image(const Module& m) { return position_image(m.state.adir_data); }
double adir_ir1_light(const Module& m) { return lower_light(m, m.state.adir_ir1); }
double adir_ir2_light(const Module& m) { return lower_light(m, m.state.adir_ir2); }
double adir_ir3_light(const Module& m) { return lower_light(m, m.state.adir_ir3); }
double adir_on_bat_light(const Module& m) { return single_image(m.state.LightTest); }

}  // namespace pellwick
