#include "gauges/systems/gpws.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/frame/sounds.h"
#include "platform/os.h"
#include "platform/win/system.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr double kFeetPerMetre = 3.280839895013123;
constexpr double kFlapsLanding = 12200.0;  // flap position of the landing flaps
constexpr double kGearDown = 16380.0;

// Simulator variables the steps read.
namespace var {
constexpr std::int32_t ground_altitude = 0x02, glide_slope_deviation = 0x29, glide_slope_flag = 0x2C,
                       on_ground = 0x3C, airspeed = 0x3D, vertical_speed = 0x41, altitude_m = 0x49,
                       altitude_ft = 0x4A, flaps = 0x149, gear = 0x14D, windshear = 0x15B, engine1 = 0x270,
                       engine2 = 0x283;
}

std::int32_t whole(double value) { return runtime::truncate_to_int32(value); }

constexpr double kHeightLimitFt = 1e8;

// One radio-altitude callout: armed again at or above `arm`, made strictly inside the window.
struct Callout {
  SoundId sound;
  std::int32_t arm, low, high;
};
constexpr std::array<Callout, 8> kCallouts{{
    {SoundId::callout_400, 450, 397, 405},
    {SoundId::callout_300, 350, 297, 305},
    {SoundId::callout_200, 230, 197, 205},
    {SoundId::callout_100, 130, 97, 105},
    {SoundId::callout_50, 60, 49, 55},
    {SoundId::callout_30, 40, 29, 35},
    {SoundId::callout_20, 30, 19, 25},
    {SoundId::retard, 20, 9, 15},
}};

// The ground's rise is measured over at least this long (ms), so that the frames' steps of the
// elevation do not make it jump.
constexpr std::int64_t kGroundRiseSpanMs = 1000;

// What one GPWS step reads of the simulator.
struct Reading {
  std::int32_t h = 0;  // feet above the ground
  double v = 0;        // vertical speed, 1/256 m/s
  double closure = 0;  // the vertical speed less the ground's rise under the aircraft, the same unit
  double airspeed = 0, flaps = 0, gear = 0, engine1 = 0, engine2 = 0, gs_flag = 0, gs_deviation = 0;
};

class Step {
 public:
  explicit Step(Module& m) : m_(m), s_(m.systems), heard_(m.state.gpws_sys && m.options.Callouts) {}

  void run() {
    s_.gpws_alert_code = gpws_mode::none;
    if (m_.panel.variable(var::on_ground) != 0) {
      s_.gpws_takeoff_mode = true;
      s_.gpws_config_armed = false;
      s_.gpws_ground_sampled = false;
      return;
    }
    read();
    takeoff_entry();
    dont_sink_repeat();
    sink_rate();
    terrain_closure();
    terrain_closure_flaps();
    altitude_loss();
    configuration();
    glide_slope();
    windshear();
    callouts();
  }

 private:
  void read() {
    PanelCalls& p = m_.panel;
    // Clamped far beyond any flight, so the modes' limits computed from it stay within 32 bits
    // whatever the variables read (a NaN reads as 0).
    r_.h = whole(std::clamp((p.variable(var::altitude_m) - p.variable(var::ground_altitude) / 256.0) * kFeetPerMetre,
                            -kHeightLimitFt, kHeightLimitFt));
    r_.v = p.variable(var::vertical_speed);
    r_.airspeed = p.variable(var::airspeed);
    r_.flaps = p.variable(var::flaps);
    r_.gear = p.variable(var::gear);
    r_.engine1 = p.variable(var::engine1);
    r_.engine2 = p.variable(var::engine2);
    r_.gs_flag = p.variable(var::glide_slope_flag);
    r_.gs_deviation = p.variable(var::glide_slope_deviation);
    r_.closure = r_.v - ground_rise();
  }

  // The ground's rise under the aircraft, 1/256 m/s (variable 0x02 is in 1/256 m), between
  // samples at least kGroundRiseSpanMs apart; 0 until two have been taken.
  double ground_rise() {
    if (m_.os.win == nullptr) return 0;
    const double ground = m_.panel.variable(var::ground_altitude);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(m_.os.win->now()).count();
    if (!s_.gpws_ground_sampled) {
      s_.gpws_ground_sampled = true;
      s_.gpws_ground_rise = 0;
    } else if (now - s_.gpws_ground_ms >= kGroundRiseSpanMs) {
      const double rise = (ground - s_.gpws_ground) * 1000.0 / static_cast<double>(now - s_.gpws_ground_ms);
      s_.gpws_ground_rise = std::isfinite(rise) ? rise : 0;
    } else {
      return s_.gpws_ground_rise;
    }
    s_.gpws_ground = ground;
    s_.gpws_ground_ms = now;
    return s_.gpws_ground_rise;
  }

  void play(SoundId id) {
    if (heard_) snd_play(m_, sound_of(m_, id), 0);
  }

  // Plays the alert's file when it may sound (`also`: its own further condition), raises the
  // hold and records the mode.
  void raise(SoundId id, std::int32_t mode, bool also = true) {
    if (also) play(id);
    hold(kAlertHoldTicks);
    s_.gpws_alert_code = mode;
    raised_ = true;
  }

  void hold(std::uint32_t ticks) {
    m_.CalloutHold = true;
    m_.CalloutHoldTicks = ticks;
  }

  // 3. Take-off thrust low over the ground starts the take-off phase (a go-around too).
  void takeoff_entry() {
    if (!s_.gpws_takeoff_mode && r_.h <= 200 && (r_.engine1 >= 90.0 || r_.engine2 >= 90.0))
      s_.gpws_takeoff_mode = true;
  }

  // 4. Above 1333 ft the take-off phase ends; below it a DON'T SINK is repeated until the climb
  // resumes, and a take-off climb through 701..709 ft arms the gear and flap modes.
  void dont_sink_repeat() {
    if (r_.h > 1333) {
      s_.gpws_takeoff_mode = false;
      s_.gpws_dont_sink_latch = false;
      return;
    }
    if (s_.gpws_dont_sink_latch) {
      if (r_.v > 0) {
        s_.gpws_dont_sink_latch = false;
        s_.gpws_takeoff_mode = false;
      } else {
        if (r_.h > 20) play(SoundId::dont_sink);
        hold(kAlertHoldTicks);
        raised_ = true;  // the repetition keeps the alert code as it is
      }
    }
    if (s_.gpws_takeoff_mode && r_.h >= 701 && r_.h <= 709) s_.gpws_config_armed = true;
  }

  // 5. Mode 1, whatever step 4 did.
  void sink_rate() {
    const std::int32_t h = r_.h;
    if (h < 30 || h > 2450) return;
    if (h > 284) {
      if (r_.v < -1000 - whole(1.65 * h)) raise(SoundId::sinkrate, gpws_mode::sink_rate);
    } else if (r_.v < -1482 - 44 * ((h - 30) / 50)) {
      raise(SoundId::pullup, gpws_mode::sink_rate);
    }
  }

  // 6. Mode 2, flaps up: the closure limit grows with the height, up to a ceiling set by the
  // airspeed. The closure is the vertical speed less the ground's rise: over rising ground it
  // warns in level flight.
  void terrain_closure() {
    const std::int32_t h = r_.h;
    if (raised_ || h <= 30 || h >= 2450 || !(r_.flaps < kFlapsLanding)) return;
    const std::int32_t upper = gpws_terrain_ceiling(r_.airspeed);
    std::int32_t c = 0;
    if (h > 1219 && h < upper)
      c = 3400 - whole(h * -5.25);
    else if (h < 1220)
      c = 2000 - whole(h * -1.177);
    else
      return;
    if (r_.closure < -100 - c)
      raise(SoundId::pullup, gpws_mode::terrain_closure);
    else if (r_.closure > -100 - c && r_.closure < -c)
      raise(SoundId::terrain, gpws_mode::terrain_closure);
  }

  // 7. Mode 3, landing flaps.
  void terrain_closure_flaps() {
    const std::int32_t h = r_.h;
    if (raised_ || h <= 200 || h >= 789 || !(r_.flaps >= kFlapsLanding)) return;
    const std::int32_t c = 2000 - whole(h * -1.177);
    if (r_.closure < -c) raise(h > 600 ? SoundId::terrain : SoundId::pullup, gpws_mode::terrain_closure_flaps);
  }

  // 8. Mode 4, altitude lost in the take-off phase; latched until the climb resumes.
  void altitude_loss() {
    const std::int32_t h = r_.h;
    if (raised_ || !s_.gpws_takeoff_mode || h > 1333) return;
    if (r_.v < whole((h - 30) * -0.09209799226376865)) {
      raise(SoundId::dont_sink, gpws_mode::altitude_loss, h > 20);
      s_.gpws_dont_sink_latch = true;
    }
  }

  // 9. Modes 5 and 6, armed by the take-off climb: gear up, or gear down without landing flaps.
  void configuration() {
    const std::int32_t h = r_.h;
    if (raised_ || !s_.gpws_config_armed) return;
    const double kt = r_.airspeed;
    if (r_.gear < kGearDown) {
      if (h <= 500)
        raise(SoundId::too_low_gear, gpws_mode::gear);
      else if (h < 500 - whole((kt - 190) * -8.3333) && h <= 1000 && m_.state.gpws_flaps)
        raise(SoundId::too_low_terrain, gpws_mode::gear);
    } else if (r_.gear > kGearDown && r_.flaps < kFlapsLanding) {
      if (h <= 245)
        raise(SoundId::too_low_flaps, gpws_mode::flaps, m_.state.gpws_flaps);
      else if (h < 245 - whole((kt - 159) * -8.2967))
        raise(SoundId::too_low_terrain, gpws_mode::flaps);
    }
  }

  // 10. Mode 7, below the glide slope.
  void glide_slope() {
    const std::int32_t h = r_.h;
    if (r_.gs_flag == 0 || raised_) return;
    const double d = r_.gs_deviation;
    const bool below = (h > 150 && h <= 1000 && d < -64.0) || (h >= 30 && h < 150 && d < -64 - whole(h * 0.3333333333333333));
    if (below) raise(SoundId::glideslope, gpws_mode::glide_slope, m_.state.gpws_gs);
  }

  // 11. Mode 8.
  void windshear() {
    if (raised_ || r_.h > 1000) return;
    if (m_.panel.variable(var::windshear) < -10.0) raise(SoundId::windshear, gpws_mode::windshear);
  }

  // 12. and 13. Arming at each callout's height; while descending or level and no alert was
  // raised, the armed callout whose window holds the height is made once.
  void callouts() {
    for (std::size_t i = 0; i < kCallouts.size(); ++i)
      if (r_.h >= kCallouts[i].arm) s_.gpws_callout_armed[i] = true;
    if (r_.v > 0 || raised_) return;
    bool made = false;
    for (std::size_t i = 0; i < kCallouts.size(); ++i) {
      const Callout& c = kCallouts[i];
      if (r_.h > c.low && r_.h < c.high && s_.gpws_callout_armed[i]) {
        play(c.sound);
        s_.gpws_callout_armed[i] = false;
        m_.CalloutHoldTicks = kCalloutHoldTicks;
        made = true;
      }
    }
    if (made) m_.CalloutHold = true;
  }

  Module& m_;
  SystemsState& s_;
  const bool heard_;
  Reading r_{};
  bool raised_ = false;
};

}  // namespace

std::int32_t gpws_terrain_ceiling(double kt) {
  if (kt > 220.0 && kt < 310.0) return 1650 - whole((kt - 220) * -8.89);
  return kt < 220.0 ? 30 : 2450;
}

void gpws_step(Module& m) { Step(m).run(); }

void alt_alert_step(Module& m) {
  if (!m.state.DCEssBus || m.state.aplt_AltSel == 0) return;
  const double away = std::abs(m.panel.variable(var::altitude_ft) - m.state.aplt_AltSel);
  bool& in_band = m.systems.altalert_in_band;
  if (away > 250 && away < 1000) {
    if (!in_band) ++m.sound_requests.altalert;
    in_band = true;
  } else if (away < 250 || away > 1000) {
    // The altitude reached, or left.
    if (in_band) ++m.sound_requests.altalert;
    in_band = false;
  }
}

}  // namespace pellwick
