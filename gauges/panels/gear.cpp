// The gear lever and the gear lights.
#include "gauges/panels/gear.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"

namespace pellwick {

namespace {

// Sends the gear toggle for a lever click and picks the images of the lever and the three lights
// from simulator variables. No gear position is stored here, so the pictures follow the
// simulator's gear as it travels.
constexpr std::int32_t kGearToggle = 0x10022;
constexpr std::int32_t kLeverPosition = 0x14B;
constexpr std::int32_t kLeftGear = 0x14D, kNoseGear = 0x14C, kRightGear = 0x14E;
constexpr double kDownAndLocked = 16383.0;
constexpr double kGreenArrow = 0, kUnlocked = 1, kBoth = 2;

// The gear's variable is a template argument because image_callback accepts a function that takes
// only the module.
template <std::int32_t Gear>
double light_of(const Module& m) {
  return gind_light(m, m.panel.variable(Gear));
}

}  // namespace

void glvr_gear_lever_click(Module& m) { event_button(m, kGearToggle, Power::None, ClickSound::Loud); }

double glvr_lever_image(const Module& m) { return m.panel.variable(kLeverPosition); }

double gind_light(const Module& m, double position) {
  // Tested before the light test, so a dead bus gives -1 even while LightTest is set.
  if (!m.state.DCEssBus) return -1;
  if (m.state.LightTest) return kBoth;
  if (position == 0) return -1;
  // An exact match: 16382 and 16384 both give kUnlocked.
  return position == kDownAndLocked ? kGreenArrow : kUnlocked;
}

double glvr_lever_callback(platform::fsapi::ElementHeader* e) { return image_callback<&glvr_lever_image>(e); }
double gind_left_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&light_of<kLeftGear>>(e); }
double gind_nose_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&light_of<kNoseGear>>(e); }
double gind_right_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&light_of<kRightGear>>(e); }

}  // namespace pellwick
