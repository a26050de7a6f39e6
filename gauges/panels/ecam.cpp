// The ECAM control panels.
#include "gauges/panels/ecam.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/dbrt.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"

namespace pellwick {

namespace {

// The lowest brightness and the step between two knob pictures, in percent. Only brightness_image
// uses them, so they have to agree with the values display_brightness_step leaves in the store: 35
// gives picture 0, 70 gives 7 and 100 gives 13.
constexpr std::int32_t kDimmest = 35, kBrightnessStep = 5;

// One path for all four selector knobs: the position is passed by reference, so select_by_button
// moves the stored value itself, between 0 and 2. Power::None keeps the knobs working on a dead
// bus.
void selector(Module& m, std::int32_t& position, std::uint32_t flags) {
  select_by_button(m, position, 0, 2, flags, Power::None, ClickSound::Loud);
}

// Compares before it writes, so pressing the button of the page already shown changes nothing and
// makes no sound. Both panels work on the same sd_Mode, so a press on one moves the bars of the
// other too.
void page(Module& m, std::int32_t page) {
  std::int32_t& shown = m.state.sd_Mode;
  if (shown == page) return;
  shown = page;
  request_click(m, ClickSound::Quiet);
}

// A brightness knob's picture: one for each 5 percent from 35.
double brightness_image(std::int32_t percent) { return static_cast<double>((percent - kDimmest) / kBrightnessStep); }

double ewd_knob(const Module& m) { return brightness_image(m.state.EWDLights); }
double sd_knob(const Module& m) { return brightness_image(m.state.SDLights); }
double att_knob(const Module& m) { return position_image(m.state.ecam_att_pos); }
double air_knob(const Module& m) { return position_image(m.state.ecam_air_pos); }
double eis_knob(const Module& m) { return position_image(m.state.ecam_eis_pos); }
double ecam_knob(const Module& m) { return position_image(m.state.ecam_ecam_pos); }

// The page is a template parameter because image_callback takes its image function as a template
// argument, and a plain function pointer has no room for a page number.
template <std::int32_t Page>
double page_bar(const Module& m) {
  return ecam_page_bar(m, Page);
}

}  // namespace

// Neither brightness knob asks for a click sound here, unlike the selectors and page buttons.
void ecam_ewd_brightness_click(Module& m, std::uint32_t flags) { display_brightness_step(m.state.EWDLights, flags); }
void ecam_sd_brightness_click(Module& m, std::uint32_t flags) { display_brightness_step(m.state.SDLights, flags); }

void ecam_att_knob_click(Module& m, std::uint32_t flags) { selector(m, m.state.ecam_att_pos, flags); }
void ecam_air_knob_click(Module& m, std::uint32_t flags) { selector(m, m.state.ecam_air_pos, flags); }
void ecam_eis_knob_click(Module& m, std::uint32_t flags) { selector(m, m.state.ecam_eis_pos, flags); }
void ecam_ecam_knob_click(Module& m, std::uint32_t flags) { selector(m, m.state.ecam_ecam_pos, flags); }

// These numbers tie each button to its bar: button n stores n in sd_Mode, and the bar instantiated
// for n lights on that value. Renumbering a page means changing both.
void ecam_page_engine_click(Module& m) { page(m, 0); }
void ecam_page_bleed_click(Module& m) { page(m, 1); }
void ecam_page_press_click(Module& m) { page(m, 2); }
void ecam_page_elec_click(Module& m) { page(m, 3); }
void ecam_page_hyd_click(Module& m) { page(m, 4); }
void ecam_page_fuel_click(Module& m) { page(m, 5); }
void ecam_page_apu_click(Module& m) { page(m, 6); }
void ecam_page_cond_click(Module& m) { page(m, 7); }
void ecam_page_door_click(Module& m) { page(m, 8); }
void ecam_page_wheel_click(Module& m) { page(m, 9); }
void ecam_page_fctl_click(Module& m) { page(m, 10); }

// The light test comes first and needs no bus, so it lights the bars even without power.
// Otherwise, with sd_Mode at 4 and DC ESS on, bar 4 returns 0 and bar 5 returns -1.
double ecam_page_bar(const Module& m, std::int32_t page) {
  const StateStore& s = m.state;
  return single_image(s.LightTest || (s.DCEssBus && s.sd_Mode == page));
}

double ecam_ewd_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&ewd_knob>(e); }
double ecam_sd_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&sd_knob>(e); }
double ecam_att_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&att_knob>(e); }
double ecam_air_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&air_knob>(e); }
double ecam_eis_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&eis_knob>(e); }
double ecam_ecam_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&ecam_knob>(e); }

template <std::int32_t Page>
double ecam_page_bar_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&page_bar<Page>>(e);
}
// The header only declares the template, so other files can link only to the pages instantiated
// here. A new page needs its own line, or its callback is an unresolved symbol.
template double ecam_page_bar_callback<0>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<1>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<2>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<3>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<4>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<5>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<6>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<7>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<8>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<9>(platform::fsapi::ElementHeader*);
template double ecam_page_bar_callback<10>(platform::fsapi::ElementHeader*);

}  // namespace pellwick
