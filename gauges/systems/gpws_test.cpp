// The ground proximity warnings and the altitude alert on the test panel: the thresholds of the
// alert modes with the simulator's variables held, the DON'T SINK repeated after each callout
// hold, the gear mode armed only by a take-off, the callouts silenced by the option, and the
// altitude alert's band.
#include <gtest/gtest.h>

#include <limits>

#include "gauges/module/module.h"
#include "gauges/frame/sounds.h"
#include "gauges/systems/gpws.h"
#include "gauges/testing/panel.h"
#include "platform/sound/recording.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
namespace snd = platform::sound;

constexpr double kFeetPerMetre = 3.280839895013123;
constexpr auto kFrame = 55ms;

// The test panel in the air over ground at sea level, every GPWS input held.
class Gpws {
 public:
  explicit Gpws(PanelSetup setup = {}) : panel(with_air_held(std::move(setup))) {}

  Module& m() { return panel.module(); }

  // The height above the ground the step computes, in whole feet.
  void height(int feet) { panel.pin(0x49, (feet + 0.5) / kFeetPerMetre); }
  void vertical_speed(double v) { panel.pin(0x41, v); }
  void on_ground(bool ground) { panel.pin(0x3C, ground ? 1 : 0); }

  // One GPWS step at `feet` and vertical speed `v`, with every sound stopped first so that a
  // play shows whatever played before.
  void step(int feet, double v) {
    height(feet);
    vertical_speed(v);
    silence();
    gpws_step(m());
  }

  // The plays of a sound so far.
  std::size_t plays(SoundId id) {
    const SoundObject* object = sound_of(m(), id);
    if (object == nullptr) return 0;
    std::size_t n = 0;
    for (const auto& e : panel.sim().sound().events_of(snd::SoundEventKind::Play))
      if (e.buffer == object->buffers.front()) ++n;
    return n;
  }
  std::vector<std::chrono::milliseconds> play_times(SoundId id) {
    std::vector<std::chrono::milliseconds> at;
    const SoundObject* object = sound_of(m(), id);
    for (const auto& e : panel.sim().sound().events_of(snd::SoundEventKind::Play))
      if (object != nullptr && e.buffer == object->buffers.front()) at.push_back(e.at);
    return at;
  }
  std::size_t all_plays() { return panel.sim().sound().events_of(snd::SoundEventKind::Play).size(); }

  void silence() {
    for (const auto& object : m().sounds.sounds)
      if (object)
        for (auto b : object->buffers) panel.sim().sound().stop(b);
  }

  Panel panel;

 private:
  static PanelSetup with_air_held(PanelSetup setup) {
    setup.pinned.insert(setup.pinned.end(), {{0x3C, 0}, {0x02, 0}, {0x41, 0}, {0x3D, 140}, {0x149, 0}, {0x14D, 16383},
                                             {0x270, 60}, {0x283, 60}, {0x2C, 0}, {0x15B, 0}});
    return setup;
  }
};

TEST(Gpws, SinkRateThresholdsPullUpLowAndSinkRateAbove284Feet) {
  Gpws g;
  ASSERT_TRUE(g.m().state.gpws_sys);
  ASSERT_TRUE(g.m().options.Callouts);
  struct Case {
    int feet;
    double v;
    SoundId sound;  // the alert's callout
    bool raised;
  };
  const Case cases[] = {
      {100, -1527, SoundId::pullup, true},    {100, -1526, SoundId::pullup, false},
      {284, -1703, SoundId::pullup, true},    {284, -1702, SoundId::pullup, false},
      {285, -1471, SoundId::sinkrate, true},  {285, -1470, SoundId::sinkrate, false},
      {2450, -6000, SoundId::sinkrate, true}, {2451, -6000, SoundId::sinkrate, false},
      {29, -3000, SoundId::pullup, false},
  };
  for (const Case& c : cases) {
    g.m().systems.gpws_takeoff_mode = false;
    g.m().systems.gpws_callout_armed.fill(false);
    g.m().CalloutHold = false;
    const std::size_t before = g.plays(c.sound);
    g.step(c.feet, c.v);
    EXPECT_EQ(g.m().systems.gpws_alert_code, c.raised ? gpws_mode::sink_rate : gpws_mode::none) << c.feet << " " << c.v;
    EXPECT_EQ(g.plays(c.sound) - before, c.raised ? 1u : 0u) << c.feet << " " << c.v;
    EXPECT_EQ(g.m().CalloutHold, c.raised) << c.feet << " " << c.v;
    if (c.raised) {
      EXPECT_EQ(g.m().CalloutHoldTicks, kAlertHoldTicks);
    }
  }
}

TEST(Gpws, TerrainClosureCeilingFollowsTheAirspeed) {
  const std::pair<double, int> cases[] = {{250, 1916}, {221, 1658}, {309.5, 2445}, {219.9, 30}, {310, 2450}, {400, 2450}};
  for (auto [kt, feet] : cases) EXPECT_EQ(gpws_terrain_ceiling(kt), feet) << kt;
}

// Modes 2 and 3 see the closure to the ground: level flight over ground rising toward the
// aircraft warns as a descent at that rate over level ground does, and level flight over level
// ground warns of nothing.
TEST(Gpws, TerrainClosureWarnsOfRisingGroundInLevelFlight) {
  const struct {
    int feet;
    double flaps;
    double rise_fpm;  // the ground's rise under the aircraft
    std::int32_t alert;
  } cases[] = {{1000, 0, 0, gpws_mode::none},
               {1000, 0, 3000, gpws_mode::terrain_closure},
               {500, 16384, 0, gpws_mode::none},
               {500, 16384, 2500, gpws_mode::terrain_closure_flaps}};
  for (const auto& c : cases) {
    Gpws g;
    g.panel.pin(0x149, c.flaps);
    g.vertical_speed(0);
    double ground_m = 0;
    std::int32_t alert = gpws_mode::none;
    for (int i = 0; i < 30 && alert == gpws_mode::none; ++i) {
      g.panel.advance(100ms);
      ground_m += c.rise_fpm * 0.3048 / 600.0;
      g.panel.pin(0x02, ground_m * 256.0);
      g.panel.pin(0x49, ground_m + (c.feet + 0.5) / kFeetPerMetre);
      g.m().CalloutHold = false;
      gpws_step(g.m());
      alert = g.m().systems.gpws_alert_code;
    }
    EXPECT_EQ(alert, c.alert) << c.feet << " ft, ground rising " << c.rise_fpm << " ft/min";
  }
}

TEST(Gpws, DontSinkAfterTakeOffRepeatsAfterEachHoldUntilTheClimbResumes) {
  Gpws g;
  g.on_ground(true);
  g.panel.advance(kFrame * 2);
  ASSERT_TRUE(g.m().systems.gpws_takeoff_mode);
  g.on_ground(false);
  g.height(500);
  g.vertical_speed(-10);  // above trunc(470 x -0.092) = -43
  g.panel.advance(kFrame * 3);
  EXPECT_EQ(g.plays(SoundId::dont_sink), 0u);
  EXPECT_FALSE(g.m().CalloutHold);

  g.vertical_speed(-50);
  g.panel.advance(kFrame);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::altitude_loss);
  EXPECT_TRUE(g.m().systems.gpws_dont_sink_latch);
  // The hold of 45 ends after 44 advances of the tick counter, one a frame; the step runs again
  // at the frame after.
  g.panel.advance(kFrame * 46 * 3);
  const auto at = g.play_times(SoundId::dont_sink);
  ASSERT_EQ(at.size(), 4u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], kFrame * 46) << i;

  g.vertical_speed(5);
  g.panel.advance(kFrame * 50);
  EXPECT_FALSE(g.m().systems.gpws_dont_sink_latch);
  EXPECT_FALSE(g.m().systems.gpws_takeoff_mode);
  EXPECT_EQ(g.plays(SoundId::dont_sink), 4u);
}

TEST(Gpws, TooLowGearNeedsATakeOffClimbThrough701To709Feet) {
  // With the take-off climb through the arming heights, and with one that jumps past them.
  for (const bool through_arming : {true, false}) {
    Gpws g;
    g.on_ground(true);
    g.step(0, 0);
    g.on_ground(false);
    g.m().systems.gpws_callout_armed.fill(false);
    for (int feet : {300, through_arming ? 705 : 699, 720, 1500}) g.step(feet, 800);
    EXPECT_EQ(g.m().systems.gpws_config_armed, through_arming);
    EXPECT_FALSE(g.m().systems.gpws_takeoff_mode);
    g.panel.pin(0x14D, 0);  // gear up
    g.step(420, -100);
    EXPECT_EQ(g.m().systems.gpws_alert_code, through_arming ? gpws_mode::gear : gpws_mode::none) << through_arming;
    EXPECT_EQ(g.plays(SoundId::too_low_gear), through_arming ? 1u : 0u);
  }
}

TEST(Gpws, WithCalloutsOffNothingSoundsButTheHoldAndTheAlertCodeAct) {
  Gpws g({.options = "[A319 Options]\nCallouts=0\n"});
  ASSERT_FALSE(g.m().options.Callouts);
  g.m().systems.gpws_takeoff_mode = false;
  const std::size_t before = g.all_plays();
  g.step(460, -300);
  g.step(401, -300);  // the 400 callout's window
  EXPECT_TRUE(g.m().CalloutHold);
  EXPECT_EQ(g.m().CalloutHoldTicks, kCalloutHoldTicks);
  EXPECT_FALSE(g.m().systems.gpws_callout_armed[0]);
  g.step(100, -2000);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::sink_rate);
  EXPECT_EQ(g.m().CalloutHoldTicks, kAlertHoldTicks);
  EXPECT_EQ(g.all_plays(), before);
}

// Saturated or absurd heights (a variable at the double's ends, a NaN) give no alert and no
// arithmetic beyond 32 bits in the modes' limits; the next sane height alerts as before.
TEST(Gpws, SaturatedHeightsRaiseNothing) {
  Gpws g;
  g.m().systems.gpws_takeoff_mode = false;
  for (const double metres : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e12,
                              -1e12}) {
    SCOPED_TRACE(metres);
    for (const double v : {-std::numeric_limits<double>::max(), 0.0, std::numeric_limits<double>::max()}) {
      g.m().systems.gpws_takeoff_mode = v == 0.0;  // the take-off modes too
      g.panel.pin(0x49, metres);
      g.vertical_speed(v);
      g.silence();
      gpws_step(g.m());
    }
  }
  g.m().systems.gpws_takeoff_mode = false;
  g.step(100, -2000);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::sink_rate);
}

TEST(Gpws, GlideSlopeAndWindshearSoundBelowTheirLimits) {
  Gpws g;
  g.m().systems.gpws_takeoff_mode = false;
  g.m().systems.gpws_callout_armed.fill(false);
  g.panel.pin(0x2C, 1);
  g.panel.pin(0x29, -64);
  g.step(500, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::none);
  g.panel.pin(0x29, -65);
  g.step(500, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::glide_slope);
  // Low down the limit grows with the height: at 90 ft it is -64 - 30 = -94.
  g.panel.pin(0x29, -94);
  g.step(90, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::none);
  g.panel.pin(0x29, -95);
  g.step(90, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::glide_slope);
  EXPECT_EQ(g.plays(SoundId::glideslope), 2u);

  g.panel.pin(0x2C, 0);
  g.panel.pin(0x15B, -10.5);
  g.step(1000, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::windshear);
  g.step(1001, -200);
  EXPECT_EQ(g.m().systems.gpws_alert_code, gpws_mode::none);
  EXPECT_EQ(g.plays(SoundId::windshear), 1u);
}

TEST(Gpws, AReconnectStartsTheWarningsAfreshAndAReloadKeepsThem) {
  Gpws g;
  const auto mark = [&] {
    g.m().systems.altalert_in_band = true;
    g.m().systems.gpws_config_armed = true;
    g.m().systems.gpws_callout_armed.fill(false);
  };
  mark();
  g.panel.reload();
  EXPECT_TRUE(g.m().systems.altalert_in_band);
  EXPECT_TRUE(g.m().systems.gpws_config_armed);
  g.panel.reconnect();
  EXPECT_FALSE(g.m().systems.altalert_in_band);
  EXPECT_FALSE(g.m().systems.gpws_config_armed);
  EXPECT_TRUE(g.m().systems.gpws_callout_armed[7]);
}

TEST(AltitudeAlert, SoundsOnEnteringAndLeavingTheBand) {
  Gpws g;
  g.m().state.DCEssBus = true;
  g.m().state.aplt_AltSel = 5000;
  struct Case {
    double altitude;
    bool sounds;
  };
  const Case descent[] = {{7000, false}, {6000, false}, {5999, true}, {5300, false}, {5249, true}, {5000, false},
                          {4750, false}, {4749, true}, {4000, false}, {3999, true}, {3000, false}};
  for (const Case& c : descent) {
    const std::uint32_t before = g.m().sound_requests.altalert;
    g.panel.pin(0x4A, c.altitude);
    alt_alert_step(g.m());
    EXPECT_EQ(g.m().sound_requests.altalert - before, c.sounds ? 1u : 0u) << c.altitude;
  }
}

TEST(AltitudeAlert, SilentWithoutPowerOrASelectedAltitude) {
  Gpws g;
  g.m().state.aplt_AltSel = 5000;
  g.m().state.DCEssBus = false;
  g.panel.pin(0x4A, 5500);
  alt_alert_step(g.m());
  EXPECT_EQ(g.m().sound_requests.altalert, 0u);
  EXPECT_FALSE(g.m().systems.altalert_in_band);
  g.m().state.DCEssBus = true;
  g.m().state.aplt_AltSel = 0;
  alt_alert_step(g.m());
  EXPECT_EQ(g.m().sound_requests.altalert, 0u);
}

}  // namespace
}  // namespace pellwick
