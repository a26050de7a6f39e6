// The display brightness panel.
#include "gauges/panels/dbrt.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"

namespace pellwick {

namespace {

// Works the display brightness panel: clicks change brightness percentages, a selector and a test
// counter, and the callbacks turn that state into images. The GPWS test lives wholly in its
// counter, which is -1 when idle. A click sets it to 0, each call of dbrt_gpws_test_step counts it
// on, and the light reads it without changing it.
constexpr std::int32_t kDimmest = 35, kBrightest = 100, kBrightnessStep = 5;
constexpr std::int32_t kTestIdle = -1, kTestLength = 16;
// The GPWS step's alert codes: 1..6 a GPWS mode, 7 the glide slope.
constexpr std::int32_t kFirstGpwsMode = 1, kLastGpwsMode = 6, kGlideSlope = 7;

double selector_image(const Module& m) { return position_image(m.panels.dbrt_selector); }

}  // namespace

void display_brightness_step(std::int32_t& percent, std::uint32_t flags) {
  if (right_button(flags)) {
    // The limit is checked before the step and the result is not clamped. Multiples of 5 land
    // exactly on the ends: 95 goes to 100 and stays there.
    if (percent < kBrightest) percent += kBrightnessStep;
  } else if (percent > kDimmest) {
    percent -= kBrightnessStep;
  }
}

void dbrt_pfd_brightness_click(Module& m, std::uint32_t flags) { display_brightness_step(m.state.PFDLights, flags); }
void dbrt_nd_brightness_click(Module& m, std::uint32_t flags) { display_brightness_step(m.state.NDLights, flags); }
void dbrt_ecam_brightness_click(Module& m, std::uint32_t flags) {
  display_brightness_step(m.state.EWDLights, flags);
  display_brightness_step(m.state.SDLights, flags);
}

void dbrt_selector_dec_click(Module& m) {
  select(m, m.panels.dbrt_selector, 0, 2, false, Power::None, ClickSound::Normal);
}
void dbrt_selector_inc_click(Module& m) {
  select(m, m.panels.dbrt_selector, 0, 2, true, Power::None, ClickSound::Normal);
}

void dbrt_gpws_test_click(Module& m) {
  std::int32_t& counter = m.panels.dbrt_gpws_test_counter;
  // A click during a test must not set the counter back, or the test would run longer and call out
  // again.
  if (counter != kTestIdle) return;
  counter = 0;
  ++m.sound_requests.gpws_test;
}

void dbrt_gpws_test_step(Module& m) {
  std::int32_t& counter = m.panels.dbrt_gpws_test_counter;
  if (counter == kTestIdle) return;
  // Counts 1 to 16 keep the test running; the step that reaches 17 returns it to idle.
  if (++counter > kTestLength) counter = kTestIdle;
}

double dbrt_gpws_light(const Module& m) {
  const std::int32_t alert = m.systems.gpws_alert_code;
  int lit = pushbutton::dark;
  // The test is looked at first, so it hides any alert: code 7 during a test lights both legends.
  if (m.panels.dbrt_gpws_test_counter != kTestIdle) {
    lit = pushbutton::both;
  } else if (alert >= kFirstGpwsMode && alert <= kLastGpwsMode) {
    lit = pushbutton::lower;
  } else if (alert == kGlideSlope) {
    lit = pushbutton::upper;
  }
  // The power and light test rules are applied here, on top of the chosen legends.
  return pushbutton_light(m, lit);
}

double dbrt_selector_callback(platform::fsapi::ElementHeader* e) { return image_callback<&selector_image>(e); }
double dbrt_gpws_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&dbrt_gpws_light>(e); }

}  // namespace pellwick
