// The audio control panel.
#include "gauges/panels/audp.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// One table gives each button the event it sends and the variable it shows, and the index into it
// is all that clicks and drawing share. A click only sends the event; the picture changes when the
// simulator's variable does. A callback receives nothing but the element header, so the index is a
// template argument and each element gets a function of its own.
struct Button {
  std::int32_t event, variable;
};
// The rows follow the buttons, not the variables: index 5 reads 0x371, while 6 and 7 read 0x36F
// and 0x370. The lights use the first three rows, so moving one changes its button and light
// together.
constexpr Button kButtons[8] = {{0x1039F, 0x36A}, {0x103A0, 0x36B}, {0x103A1, 0x36C}, {0x10132, 0x36D},
                                {0x10133, 0x36E}, {0x103AD, 0x371}, {0x10134, 0x36F}, {0x10136, 0x370}};

void press(Module& m, int n) { event_button(m, kButtons[n].event, Power::None, ClickSound::None); }

std::int32_t state_of(const Module& m, int n) { return runtime::truncate_to_int32(m.panel.variable(kButtons[n].variable)); }

// A key's lit legend: its selection, all of them under the light test, none without power.
template <int Index>
double button_image(const Module& m) {
  return pushbutton_light(m, state_of(m, Index));
}

template <int Index>
double light_image(const Module& m) {
  // The light test is asked first, so it lights the lamp without DC ESS power too.
  if (m.state.LightTest) return 0;
  if (!m.state.DCEssBus) return -1;
  // Variable 1 gives image 0, lit; variable 0 gives -1, nothing drawn.
  return state_of(m, Index) - 1;
}

}  // namespace

void audp_button1_click(Module& m) { press(m, 0); }
void audp_button2_click(Module& m) { press(m, 1); }
void audp_button3_click(Module& m) { press(m, 2); }
void audp_button4_click(Module& m) { press(m, 3); }
void audp_button5_click(Module& m) { press(m, 4); }
void audp_button6_click(Module& m) { press(m, 5); }
void audp_button7_click(Module& m) { press(m, 6); }
void audp_button8_click(Module& m) { press(m, 7); }

template <int Index>
double audp_button_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&button_image<Index>>(e);
}
// The template's body is in this source file, so each index used elsewhere must be instantiated
// here; one left out fails at link time.
template double audp_button_callback<0>(platform::fsapi::ElementHeader*);
template double audp_button_callback<1>(platform::fsapi::ElementHeader*);
template double audp_button_callback<2>(platform::fsapi::ElementHeader*);
template double audp_button_callback<3>(platform::fsapi::ElementHeader*);
template double audp_button_callback<4>(platform::fsapi::ElementHeader*);
template double audp_button_callback<5>(platform::fsapi::ElementHeader*);
template double audp_button_callback<6>(platform::fsapi::ElementHeader*);
template double audp_button_callback<7>(platform::fsapi::ElementHeader*);

template <int Index>
double audp_light_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&light_image<Index>>(e);
}
template double audp_light_callback<0>(platform::fsapi::ElementHeader*);
template double audp_light_callback<1>(platform::fsapi::ElementHeader*);
template double audp_light_callback<2>(platform::fsapi::ElementHeader*);

}  // namespace pellwick
