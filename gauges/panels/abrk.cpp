// The autobrake panel.
#include "gauges/panels/abrk.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "platform/fsapi/fsapi.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// The settings share the scale of the simulator's switch, so the follow step can compare the two
// directly. Maximum on the ground lies one step below off, maximum in the air at the far end.
constexpr std::int32_t kMaxOnGround = 0, kOff = 1, kLow = 2, kMedium = 3, kMaxInAir = 4;
constexpr std::int32_t kOnGround = 0x3C;
constexpr std::int32_t kSimulatorSwitch = 0x2E7;
constexpr std::int32_t kAutobrakeLight = 0x142, kSecondLight = 0x143;
constexpr std::int32_t kStepUp = 0x102FA, kStepDown = 0x102FB;
constexpr double kDecel = 0, kOn = 1, kBoth = 2;

bool on_ground(Module& m) { return m.panel.variable(kOnGround) != 0; }

// LO and MED: off when selected already; otherwise selected in the air and off on the ground.
void select_low_or_medium(Module& m, std::int32_t setting) {
  // Returns before the setting is touched, so a refused click leaves the selection as it was.
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  std::int32_t& s = m.state.abrk_setting;
  if (s == setting) {
    s = kOff;
  } else {
    // On the ground another setting is dropped, not swapped: with medium (3) selected, LO gives
    // off (1), while in the air it gives low (2).
    s = on_ground(m) ? kOff : setting;
  }
}

double low_or_medium_light(const Module& m, std::int32_t setting) {
  // The light test comes first, so it lights the button whatever the setting is.
  if (m.state.LightTest) return kBoth;
  if (m.state.abrk_setting != setting) return -1;
  return m.panel.variable(kAutobrakeLight) == 0 ? kOn : kDecel;
}

}  // namespace

void abrk_lo_click(Module& m) { select_low_or_medium(m, kLow); }
void abrk_med_click(Module& m) { select_low_or_medium(m, kMedium); }

void abrk_max_click(Module& m) {
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  std::int32_t& s = m.state.abrk_setting;
  // Either maximum counts as selected, because the aircraft may have left the ground or landed
  // since the click. A 0 chosen on the ground and clicked again in the air gives 1, not 4.
  if (s == kMaxInAir || s == kMaxOnGround) {
    s = kOff;
  } else {
    s = on_ground(m) ? kMaxOnGround : kMaxInAir;
  }
}

void abrk_follow_step(Module& m) {
  const std::int32_t position = runtime::truncate_to_int32(m.panel.variable(kSimulatorSwitch));
  const std::int32_t setting = m.state.abrk_setting;
  // At most one event goes out per call, and none when the two agree. From switch 1 to setting 4
  // takes three pre-updates.
  if (position < setting) m.panel.send_key_event(kStepUp, 0);
  if (position > setting) m.panel.send_key_event(kStepDown, 0);
}

void abrk_gauge_callback(platform::fsapi::GaugeHeader* /*gauge*/, std::int32_t service, std::uintptr_t /*extra*/) {
  if (service != platform::fsapi::service::pre_update) return;
  if (Module* m = current_module()) abrk_follow_step(*m);
}

double abrk_lo_light(const Module& m) { return low_or_medium_light(m, kLow); }
double abrk_med_light(const Module& m) { return low_or_medium_light(m, kMedium); }

double abrk_max_light(const Module& m) {
  if (m.state.LightTest) return kBoth;
  const std::int32_t s = m.state.abrk_setting;
  if (s != kMaxInAir && s != kMaxOnGround) return -1;
  // MAX shows DECEL only with the first light on and the second off; LO and MED look at the first
  // alone.
  return m.panel.variable(kAutobrakeLight) == 0 || m.panel.variable(kSecondLight) != 0 ? kOn : kDecel;
}

double abrk_lo_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&abrk_lo_light>(e); }
double abrk_med_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&abrk_med_light>(e); }
double abrk_max_light_callback(platform::fsapi::ElementHeader* e) { return image_callback<&abrk_max_light>(e); }

}  // namespace pellwick
