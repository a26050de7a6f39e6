// The key events' effects.
#include "sim/key_events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "sim/bcd.h"
#include "sim/model.h"

namespace simhost {

namespace {


// A radio's frequency in kHz from 100 MHz, kept within [low, high] MHz: the whole knob steps
// the MHz, wrapping within the band; the fraction knob steps 50 kHz, wrapping within the MHz.
struct Band {
  int low, high;
};
constexpr Band kCom{118, 136}, kNav{108, 117};

int step_whole(int bcd, Band band, int step) {
  const int n = bcd_to_int(bcd);  // e.g. 1095: 110.95
  int mhz = 100 + n / 100;
  const int fraction = n % 100;
  mhz += step;
  if (mhz > band.high) mhz = band.low;
  if (mhz < band.low) mhz = band.high;
  return int_to_bcd((mhz - 100) * 100 + fraction);
}
int step_fraction(int bcd, int step) {
  const int n = bcd_to_int(bcd);
  const int mhz = n / 100;
  const int fraction = ((n % 100) / 5 * 5 + step * 5 + 100) % 100;
  return int_to_bcd(mhz * 100 + fraction);
}
// One decimal digit (0 thousands .. 3 units) of a BCD word up or down, wrapping within `base`.
int step_digit(int bcd, int digit, int step, int base) {
  const int shift = (3 - digit) * 4;
  const int d = ((bcd >> shift) & 0xF);
  const int next = (d + step + base) % base;
  return (bcd & ~(0xF << shift)) | (next << shift);
}

}  // namespace

double elevator_trim_of(std::int32_t value) {
  // The quotient may fall a shade short of the value when multiplied back; it is moved out to
  // the next double until the product truncates to the value itself.
  double trim = value / kElevatorTrimUnits;
  const double outward = value < 0 ? -HUGE_VAL : HUGE_VAL;
  for (int i = 0; i < 4 && std::trunc(trim * kElevatorTrimUnits) != value; ++i) trim = std::nextafter(trim, outward);
  return trim;
}

void KeyEvents::set_flap_detent(std::size_t detent) {
  detent = std::min(detent, kFlapPositions.size() - 1);
  vars_.set(var::flap_handle, static_cast<double>(static_cast<int>(detent * 16384 / 5)));
  controls_.flap_target = kFlapPositions[detent];
}

KeyEvents::KeyEvents(Variables& variables, const platform::win::System* clock)
    : vars_(variables), clock_(clock) {
  auto toggle = [this](std::int32_t var) {
    return [this, var](std::int32_t) { vars_.set(var, vars_.get(var) != 0.0 ? 0.0 : 1.0); };
  };
  auto put = [this](std::int32_t var, double value) {
    return [this, var, value](std::int32_t) { vars_.set(var, value); };
  };
  auto take = [this](std::int32_t var) {
    return [this, var](std::int32_t value) { vars_.set(var, value); };
  };
  auto& e = effects_;

  // Switches that toggle.
  e[0x102C1] = toggle(var::battery_master);
  e[0x102F5] = toggle(var::avionics_master);
  e[0x102F0] = toggle(0x318);  // flight director
  e[0x10356] = toggle(0x362);  // pushback
  // The autothrottle: armed or disarmed; its TO/GA mode ends with it. The id 0x7B disarms.
  e[0x10144] = [this](std::int32_t) {
    const bool arm = vars_.get(0x7B) == 0.0;
    vars_.set(0x7B, arm ? 1.0 : 0.0);
    if (!arm) vars_.set(0x7C, 0.0);
  };
  e[0x7B] = [this](std::int32_t) {
    vars_.set(0x7B, 0.0);
    vars_.set(0x7C, 0.0);
  };
  e[0x10145] = toggle(0x7C);  // TO/GA
  e[kBrakesEvent] = [this](std::int32_t) { controls_.brake_key = true; };
  e[0x1013D] = toggle(0x144);  // spoiler arming
  // The parking brake's handle: set or released; the model shows its position (0x143).
  e[0x100D8] = [this](std::int32_t) { controls_.parking_brake = !controls_.parking_brake; };
  e[0x100D6] = [this](std::int32_t) { controls_.panel_lights = !controls_.panel_lights; };
  // The lights.
  e[0x10018] = toggle(0x0B);   // strobe
  e[0x102BF] = toggle(0x170);  // beacon
  e[0x1034A] = toggle(0x26D);  // wing
  e[0x1034B] = toggle(0x26B);  // navigation
  e[0x102C0] = toggle(0x171);  // taxi
  e[0x100D7] = toggle(0x0E);   // landing
  e[0x10348] = toggle(0x26C);
  e[0x10349] = toggle(0x26E);
  // The audio control panel's buttons.
  const std::int32_t audio[][2] = {{0x1039F, 0x36A}, {0x103A0, 0x36B}, {0x103A1, 0x36C}, {0x10132, 0x36D},
                                   {0x10133, 0x36E}, {0x10134, 0x36F}, {0x10136, 0x370}, {0x103AD, 0x371}};
  for (const auto& a : audio) e[a[0]] = toggle(a[1]);
  // The gear lever; the aircraft model moves the gear after it.
  e[0x10022] = [this](std::int32_t) { vars_.set(0x14B, vars_.get(0x14B) != 0.0 ? 0.0 : 1.0); };

  // Sets.
  // The speed brake lever; the model moves the spoilers after it (0x146).
  e[0x100FA] = [this](std::int32_t value) { vars_.set(0x145, value); };
  // The rudder trim, a tenth of a degree a click, left or right, within 20 degrees.
  for (const auto& [id, step] : {std::pair{0x102E6, -1.0}, std::pair{0x102E7, 1.0}}) {
    e[id] = [this, step = step](std::int32_t) {
      constexpr double kStep = 0.1 * std::numbers::pi / 180.0, kMost = 20.0 * std::numbers::pi / 180.0;
      vars_.set(var::rudder_trim, std::clamp(vars_.get(var::rudder_trim) + step * kStep, -kMost, kMost));
    };
  }
  // Flaps: the handle stands on the detent (fifths of 16384) of the position-table entry nearest
  // the value, the flaps going to that entry; one detent back takes the flaps with it; one
  // entry out or in moves the flaps from where they stand and leaves the handle.
  e[0x100A2] = [this](std::int32_t value) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < kFlapPositions.size(); ++i)
      if (std::abs(kFlapPositions[i] - value) < std::abs(kFlapPositions[nearest] - value)) nearest = i;
    set_flap_detent(nearest);
  };
  e[0x100DF] = [this](std::int32_t) {
    const auto detent = static_cast<std::size_t>(std::lround(vars_.get(var::flap_handle) * 5.0 / 16384.0));
    set_flap_detent(detent == 0 ? 0 : detent - 1);
  };
  e[0x100DE] = [this](std::int32_t) {
    const double at = vars_.get(var::flap_position);
    for (double entry : kFlapPositions)
      if (entry > at) {
        controls_.flap_target = entry;
        return;
      }
  };
  e[0x1003B] = [this](std::int32_t) {
    const double at = vars_.get(var::flap_position);
    for (auto it = kFlapPositions.rbegin(); it != kFlapPositions.rend(); ++it)
      if (*it < at) {
        controls_.flap_target = *it;
        return;
      }
  };
  for (const auto& [id, lever] : {std::pair{0x1011C, 0}, std::pair{0x1011D, 1}}) {
    e[id] = [this, lever = lever](std::int32_t value) {
      // The detent on the ground engages TO/GA over the holds. A lever the autothrottle holds
      // does not move for the module's autothrust; the pilot's hand takes it from the
      // autothrottle.
      if (value >= 16383) controls_.lever_to_detent = true;
      if (controls_.levers_held) {
        if (sending_ != EventSource::pilot) return;
        controls_.pilot_levers = true;
      }
      controls_.throttle[lever] = std::clamp(value, -4096, 16383);
      vars_.set(lever == 0 ? 0x80 : 0xA3, controls_.throttle[lever]);
    };
  }
  // The engine master switches: on, off.
  e[0x101BF] = put(0x230, 1.0);
  e[0x101C3] = put(0x230, 0.0);
  e[0x101C4] = put(0x23A, 1.0);
  e[0x101C8] = put(0x23A, 0.0);
  // Engine start (each event turns the starter for a moment) and the fuel selector.
  e[0x102FC] = [this](std::int32_t) { ++controls_.start_requests[0]; };
  e[0x102FD] = [this](std::int32_t) { ++controls_.start_requests[1]; };
  const std::pair<std::int32_t, int> selector[] = {{0x101A4, 4}, {0x101A5, 1}, {0x101A6, 3}, {0x101A9, 2}};
  for (const auto& [id, tanks] : selector) e[id] = [this, tanks = tanks](std::int32_t) { controls_.fuel_selector = tanks; };
  e[kAltitudeHoldEvent] = [this](std::int32_t value) { controls_.altitude_hold = value != 0; };
  e[0x100AA] = [this](std::int32_t value) { vars_.set(var::elevator_trim, elevator_trim_of(value)); };
  e[0x100AC] = take(0x18);  // NAV1, BCD
  e[0x100AD] = take(0x1B);  // NAV2, BCD
  e[0x100B4] = take(0x2D);  // NAV1 course
  e[0x101F8] = [this](std::int32_t value) {  // altimeter, hPa x 16
    vars_.set(0x4B, value / 16.0);
    vars_.set(0x4C, value / 16.0 * 0.0295299830714);
  };
  e[0x102FA] = [this](std::int32_t) { vars_.set(0x2E7, std::min(vars_.get(0x2E7) + 1.0, 4.0)); };
  e[0x102FB] = [this](std::int32_t) { vars_.set(0x2E7, std::max(vars_.get(0x2E7) - 1.0, 0.0)); };
  e[0x10218] = put(0x0D, 1.0);
  // The crossfeed valve: shut, or open feeding from the right or the left tank.
  e[0x1015F] = put(0x134, 0.0);
  e[0x10160] = put(0x134, 1.0);
  e[0x10161] = put(0x134, 1.0);

  // The autopilot: switches and holds, references.
  e[0x10100] = put(0x67, 1.0);
  e[0x100FF] = put(0x67, 0.0);
  // The lateral holds exclude each other: the heading hold ends the localizer and approach
  // holds (the approach hold's glide slope with it).
  e[0x1010F] = [this](std::int32_t) {
    vars_.set(0x6A, 1.0);
    vars_.set(0x70, 0.0);
    controls_.localizer_hold = false;
  };
  e[0x10113] = [this](std::int32_t) { controls_.localizer_hold = true; };
  e[0x10110] = put(0x70, 1.0);
  e[0x1010E] = put(0x70, 1.0);
  e[0x10116] = [this](std::int32_t) {
    vars_.set(0x70, 0.0);
    controls_.localizer_hold = false;
  };
  // A speed hold switched on ends the autothrottle's TO/GA mode: the speed mode takes over.
  for (const auto& [id, hold] : {std::pair{0x1022D, 0x73}, std::pair{0x10230, 0x75}}) {
    e[id] = [this, hold = hold](std::int32_t) {
      if (vars_.get(hold) == 0.0) vars_.set(0x7C, 0.0);
      vars_.set(hold, 1.0);
    };
  }
  e[0x1022E] = put(0x73, 0.0);
  e[0x10231] = put(0x75, 0.0);
  e[0x10210] = put(0x144, 0.0);
  e[0x101FA] = [this](std::int32_t v) { controls_.heading_ref = v; };
  e[0x1024C] = [this](std::int32_t v) { controls_.altitude_ref = v; };
  e[0x101F4] = [this](std::int32_t v) { controls_.vertical_speed_ref = v; };
  e[0x101F5] = [this](std::int32_t v) { controls_.speed_ref = v; };
  e[0x101F6] = [this](std::int32_t v) { controls_.mach_ref = v; };

  // Radio knobs: rows of active and standby frequency (COM1, COM2, NAV1, NAV2); the swap
  // exchanges them, the knobs step the standby one.
  struct Row {
    std::int32_t active, standby;
    Band band;
    std::int32_t swap, whole_up, whole_down, fraction_up, fraction_down;
  };
  const Row rows[] = {{0x17, 0x269, kCom, 0x10344, 0x10064, 0x10065, 0x10066, 0x10067},
                      {0x366, 0x367, kCom, 0x1038C, 0x10384, 0x10385, 0x10386, 0x10388},
                      {0x18, 0x368, kNav, 0x10390, 0x10068, 0x10069, 0x1006A, 0x1006B},
                      {0x1B, 0x369, kNav, 0x10394, 0x1006C, 0x1006D, 0x1006E, 0x1006F}};
  for (const Row& r : rows) {
    e[r.swap] = [this, r](std::int32_t) {
      const double a = vars_.get(r.active);
      vars_.set(r.active, vars_.get(r.standby));
      vars_.set(r.standby, a);
    };
    for (const auto& [id, step] : {std::pair{r.whole_up, 1}, std::pair{r.whole_down, -1}}) {
      e[id] = [this, r, step = step](std::int32_t) {
        vars_.set(r.standby, step_whole(static_cast<int>(vars_.get(r.standby)), r.band, step));
      };
    }
    for (const auto& [id, step] : {std::pair{r.fraction_up, 1}, std::pair{r.fraction_down, -1}}) {
      e[id] = [this, r, step = step](std::int32_t) {
        vars_.set(r.standby, step_fraction(static_cast<int>(vars_.get(r.standby)), step));
      };
    }
  }
  // ADF digits (hundreds, tens, units of 0x10) and the transponder's four octal digits (0x26).
  const std::int32_t adf[][3] = {{0x10082, 0x10070, 1}, {0x10083, 0x10071, 2}, {0x1039D, 0x1039E, 3}};
  for (const auto& a : adf) {
    const int digit = a[2];
    e[a[0]] = [this, digit](std::int32_t) { vars_.set(0x10, step_digit(static_cast<int>(vars_.get(0x10)), digit, 1, 10)); };
    e[a[1]] = [this, digit](std::int32_t) { vars_.set(0x10, step_digit(static_cast<int>(vars_.get(0x10)), digit, -1, 10)); };
  }
  const std::int32_t squawk_up[] = {0x10397, 0x10398, 0x10399, 0x1039A};
  const std::int32_t squawk_down[] = {0x10073, 0x10074, 0x10075, 0x10076};
  for (int digit = 0; digit < 4; ++digit) {
    e[squawk_up[digit]] = [this, digit](std::int32_t) { vars_.set(0x26, step_digit(static_cast<int>(vars_.get(0x26)), digit, 1, 8)); };
    e[squawk_down[digit]] = [this, digit](std::int32_t) { vars_.set(0x26, step_digit(static_cast<int>(vars_.get(0x26)), digit, -1, 8)); };
  }
}

void KeyEvents::send(std::int32_t id, std::int32_t value, EventSource source) {
  log_.push_back({id, value, clock_ != nullptr ? clock_->now() : platform::win::Duration{0}});
  sending_ = source;
  auto it = effects_.find(id);
  if (it != effects_.end()) it->second(value);
  sending_ = EventSource::pilot;
}

}  // namespace simhost
