// The EFIS control panel.
#include "gauges/panels/dctl.h"

#include <array>
#include <cmath>

#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace var {
constexpr std::int32_t altimeter_inhg = 0x4C;
constexpr std::int32_t altimeter_hpa = 0x4B;
constexpr std::int32_t flight_director = 0x318;
}  // namespace var

namespace event {
constexpr std::int32_t set_altimeter = 0x101F8;  // hectopascals x 16
constexpr std::int32_t flight_director = 0x102F0;
}  // namespace event

// Standard pressure, 1013.125 hPa x 16.
constexpr std::int32_t kStandardPressure = 16210;
// Inches of mercury into hectopascals x 16.
constexpr double kInhgToHpa16 = 541.82224304;
constexpr double kBaroStep = 0.01;

constexpr std::array<std::int32_t, 6> kRanges = {10, 20, 40, 80, 160, 320};

// BaroMode's values; the unit knob's pictures: 0 turned up to "inHg", 1 down to "hPa".
constexpr std::int32_t kHectopascalMode = 0, kInchMode = 1;
constexpr std::int32_t kKnobInches = 0, kKnobHectopascals = 1;
constexpr std::int32_t kLsLit = 0, kLsDark = -1;

// A map option's button: a lit option goes dark; a dark one lights and the other three go dark.
void map_option(Module& m, bool StateStore::*option) {
  request_click(m, ClickSound::Quiet);
  StateStore& s = m.state;
  if (s.*option) {
    s.*option = false;
    return;
  }
  s.nd_DisplayWPT = s.nd_DisplayVORD = s.nd_DisplayNDB = s.nd_DisplayARPT = false;
  s.*option = true;
}

void source_step(Module& m, std::int32_t& source, bool up) {
  select(m, source, 0, 2, up, Power::None, ClickSound::Normal);
}

// One step from the simulator's setting in the window's unit, sent as hectopascals x 16: a
// hundredth of an inch, or a whole hectopascal from the setting rounded to one (so the window,
// which shows whole hectopascals, changes at every click).
void baro_step(Module& m, double by) {
  request_click(m, ClickSound::Normal);
  if (m.state.BaroMode == kHectopascalMode) {
    const double hpa = std::round(m.panel.variable(var::altimeter_hpa)) + (by > 0 ? 1.0 : -1.0);
    m.panel.send_key_event(event::set_altimeter, runtime::truncate_to_int32(hpa * 16.0));
    return;
  }
  const double inches = m.panel.variable(var::altimeter_inhg) + by;
  m.panel.send_key_event(event::set_altimeter, runtime::truncate_to_int32(inches * kInhgToHpa16));
}

// The unit selector sets the one baro unit the EFIS panel's window and the PFD both read
// (BaroMode: 0 hectopascals, any other value inches of mercury).
void baro_unit(Module& m, std::int32_t to) {
  std::int32_t& mode = m.state.BaroMode;
  if ((mode == kHectopascalMode) == (to == kHectopascalMode)) return;
  mode = to;
  request_click(m, ClickSound::Normal);
}

double option_bar(bool shown) { return single_image(shown); }

}  // namespace

void dctl_wpt_button_click(Module& m) { map_option(m, &StateStore::nd_DisplayWPT); }
void dctl_vord_button_click(Module& m) { map_option(m, &StateStore::nd_DisplayVORD); }
void dctl_ndb_button_click(Module& m) { map_option(m, &StateStore::nd_DisplayNDB); }
void dctl_arpt_button_click(Module& m) { map_option(m, &StateStore::nd_DisplayARPT); }

void dctl_nd_mode_knob_click(Module& m, std::uint32_t flags) {
  select_by_button(m, m.state.nd_DisplayMode, 0, 3, flags, Power::None, ClickSound::Normal);
}

void dctl_nd_range_knob_click(Module& m, std::uint32_t flags) {
  StateStore& s = m.state;
  select_by_button(m, s.dctl_Range, 0, 5, flags, Power::None, ClickSound::Normal);
  // Every click sets the display's range again, moved or not.
  if (s.dctl_Range >= 0 && s.dctl_Range <= 5) s.nd_DisplayRange = kRanges[static_cast<std::size_t>(s.dctl_Range)];
}

void dctl_source1_dec_click(Module& m) { source_step(m, m.state.dctl_Source1, false); }
void dctl_source1_inc_click(Module& m) { source_step(m, m.state.dctl_Source1, true); }
void dctl_source2_dec_click(Module& m) { source_step(m, m.state.dctl_Source2, false); }
void dctl_source2_inc_click(Module& m) { source_step(m, m.state.dctl_Source2, true); }

void dctl_baro_std_click(Module& m) {
  request_click(m, ClickSound::Normal);
  m.panel.send_key_event(event::set_altimeter, kStandardPressure);
}
void dctl_baro_dec_click(Module& m) { baro_step(m, -kBaroStep); }
void dctl_baro_inc_click(Module& m) { baro_step(m, kBaroStep); }

void dctl_baro_inhg_click(Module& m) { baro_unit(m, kInchMode); }
void dctl_baro_hpa_click(Module& m) { baro_unit(m, kHectopascalMode); }

void dctl_fd_button_click(Module& m) { event_button(m, event::flight_director, Power::None, ClickSound::Normal); }

void dctl_ls_button_click(Module& m) {
  request_click(m, ClickSound::Normal);
  std::int32_t& light = m.panels.dctl_ls_light;
  if (light == kLsLit) {
    light = kLsDark;
    m.state.dctl_ILS = 0;
  } else {
    light = kLsLit;
    m.state.dctl_ILS = 1;
  }
}

void dctl_baro_text(const Module& m, char* text, int size) {
  PanelCalls& panel = m.panel;
  // The standard setting reads "STD", as the PFD does.
  if (baro_is_standard(panel.variable(var::altimeter_hpa))) {
    format_text(text, size, "%s", "STD");
  } else if (m.state.BaroMode == kHectopascalMode) {
    format_text(text, size, "%04d", runtime::truncate_to_int32(std::round(panel.variable(var::altimeter_hpa))));
  } else {
    format_text(text, size, "%5.2f", panel.variable(var::altimeter_inhg));
  }
}

double dctl_baro_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&powered_text<&dctl_baro_text>>(e); }

namespace {
double wpt_bar(const Module& m) { return option_bar(m.state.nd_DisplayWPT); }
double vord_bar(const Module& m) { return option_bar(m.state.nd_DisplayVORD); }
double ndb_bar(const Module& m) { return option_bar(m.state.nd_DisplayNDB); }
double arpt_bar(const Module& m) { return option_bar(m.state.nd_DisplayARPT); }
double mode_knob(const Module& m) { return position_image(m.state.nd_DisplayMode); }
double range_knob(const Module& m) { return position_image(m.state.dctl_Range); }
double source1(const Module& m) { return position_image(m.state.dctl_Source1); }
double source2(const Module& m) { return position_image(m.state.dctl_Source2); }
double unit_knob(const Module& m) {
  return position_image(m.state.BaroMode == kHectopascalMode ? kKnobHectopascals : kKnobInches);
}
double fd_bar(const Module& m) {
  return single_image(m.panel.variable(var::flight_director) != 0);
}
double ls_bar(const Module& m) { return m.panels.dctl_ls_light; }
}  // namespace

double dctl_wpt_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&wpt_bar>>(e); }
double dctl_vord_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&vord_bar>>(e); }
double dctl_ndb_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&ndb_bar>>(e); }
double dctl_arpt_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&arpt_bar>>(e); }
double dctl_nd_mode_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&mode_knob>(e); }
double dctl_range_knob_callback(platform::fsapi::ElementHeader* e) { return image_callback<&range_knob>(e); }
double dctl_source1_callback(platform::fsapi::ElementHeader* e) { return image_callback<&source1>(e); }
double dctl_source2_callback(platform::fsapi::ElementHeader* e) { return image_callback<&source2>(e); }
double dctl_baro_unit_callback(platform::fsapi::ElementHeader* e) { return image_callback<&unit_knob>(e); }
double dctl_fd_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&fd_bar>>(e); }
double dctl_ls_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&ls_bar>>(e); }

}  // namespace pellwick
