// The clock and the chronometer.
#include "gauges/panels/clck.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// A click moves the chronometer through its three states and sets the count and the remembered
// second to suit; the counting itself is left to the systems' clock step. The rest only reads: the
// clock shows the simulator's three time variables, while the chronometer's text and needle split
// clck_seconds between them.
constexpr std::int32_t kHours = 0x06, kMinutes = 0x07, kSeconds = 0x05;
constexpr std::int32_t kStopped = 0, kRunning = 1, kReset = 2;
constexpr std::int32_t kNoSecond = -1;

// Cuts the fraction off instead of rounding, so 7.9 shows as 07 and no unit appears early.
std::int32_t whole(const Module& m, std::int32_t var) { return runtime::truncate_to_int32(m.panel.variable(var)); }

}  // namespace

void chrono_button_click(Module& m) {
  request_click(m, ClickSound::Normal);
  StateStore& s = m.state;
  switch (s.clck_timer) {
    case kStopped:
      s.clck_oldsecond = kNoSecond;
      // A stopped count cannot be resumed: this click clears it, and the next one starts from
      // zero.
      s.clck_timer = kReset;
      s.clck_seconds = 0;
      break;
    case kRunning:
      // Stopped: the elapsed time stays shown until the next click resets it.
      s.clck_oldsecond = kNoSecond;
      s.clck_timer = kStopped;
      break;
    case kReset:
      // Counting starts from the simulator's second now.
      s.clck_oldsecond = whole(m, kSeconds);
      s.clck_seconds = 0;
      s.clck_timer = kRunning;
      break;
    default: break;
  }
}

void clck_clock_text(const Module& m, char* text, int size) {
  format_text(text, size, "%02d:%02d:%02d", whole(m, kHours), whole(m, kMinutes), whole(m, kSeconds));
}

void clck_chrono_text(const Module& m, char* text, int size) {
  const std::int32_t seconds = m.state.clck_seconds;
  // For 3725 s, 3725 / 3600 is 1 and 62 % 60 is 2, so 01:02. The hours do not wrap at 24.
  format_text(text, size, "%02d:%02d", seconds / 3600, seconds / 60 % 60);
}

double clck_chrono_needle(const Module& m) { return m.state.clck_seconds % 60; }

double clck_clock_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&clck_clock_text>(e); }
double clck_chrono_window_callback(platform::fsapi::ElementHeader* e) {
  return readout_callback<&clck_chrono_text>(e);
}
double clck_chrono_needle_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&clck_chrono_needle>(e);
}

}  // namespace pellwick
