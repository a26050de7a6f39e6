// The standby altimeter; the airspeed and attitude indicators need no callback.
#include "gauges/panels/standby.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/element_callbacks.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr std::int32_t kAltitudeFeet = 0x4A;

std::int32_t whole_altitude(const Module& m) { return runtime::truncate_to_int32(m.panel.variable(kAltitudeFeet)); }

}  // namespace

void salt_altitude_text(const Module& m, char* text, int size) {
  const std::int32_t v = whole_altitude(m);
  // Below zero the altitude shows whole: taking the hundreds there would need the remainder
  // of a negative number, which reads as the wrong figure.
  format_text(text, size, "%05d", v < 0 ? v : v - v % 100);
}

double salt_needle_value(const Module& m) { return whole_altitude(m) % 1000; }

double salt_altitude_window_callback(platform::fsapi::ElementHeader* e) {
  return readout_callback<&salt_altitude_text>(e);
}
double salt_needle_callback(platform::fsapi::ElementHeader* e) { return image_callback<&salt_needle_value>(e); }

}  // namespace pellwick
