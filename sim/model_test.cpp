// The aircraft model flown by the headless simulator: tracks on the sphere, wind, the
// simulator's own autopilot holds, engines, flaps, pause, pins and the ILS approach.
#include "sim/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <tuple>

#include "aero/climb.h"
#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"
#include "gauges/testing/egll_ils.h"
#include "platform/fsuipc/client.h"
#include "sim/headless.h"
#include "sim/model_frame.h"
#include "sim/model_test_support.h"
#include "testkit/testkit.h"

namespace simhost {
namespace {

using namespace std::chrono_literals;

constexpr aero::LatLon kThreshold27L{51.46495, -0.434078};
constexpr double kCourse27L = 269.711;

// EGLL with runway 27L and its ILS (109.50), as navdata stations places them.
std::string egll_stations() {
  aero::Stations s;
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, 83, {{"27L", kThreshold27L.lat, kThreshold27L.lon, kCourse27L, 12016, 83}}});
  aero::RadioStation loc;
  loc.kind = aero::StationKind::localizer;
  loc.ident = "ILL";
  const aero::LatLon antenna = aero::destination(kThreshold27L, kCourse27L, 13016 / aero::kFeetPerNm);
  const aero::LatLon glide = aero::destination(kThreshold27L, kCourse27L, 1000 / aero::kFeetPerNm);
  loc.lat = antenna.lat, loc.lon = antenna.lon, loc.frequency = 109.5, loc.course = kCourse27L, loc.elevation_ft = 83;
  loc.gs_lat = glide.lat, loc.gs_lon = glide.lon, loc.gs_angle = 3, loc.dme = true;
  s.radios.push_back(loc);
  const aero::LatLon outer = aero::destination(kThreshold27L, kCourse27L - 180, 4.5);
  s.markers.push_back({'O', outer.lat, outer.lon});
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

class ModelFlight : public ::testing::Test {
 protected:
  ModelFlight() { testkit::write_file(root / "SCENERY/stations.txt", egll_stations()); }

  // A headless simulator (no module) with the scenario `text`.
  std::unique_ptr<Headless> start(const std::string& text) { return testing::start_scenario(root, text); }
  static void event(Headless& sim, std::int32_t id, std::int32_t value = 0) { testing::send_event(sim, id, value); }
  static double feet(Headless& sim) { return sim.get(0x4A); }
  static double pitch(Headless& sim) { return -sim.get(0x4E); }
  static double vs_fpm(Headless& sim) { return sim.get(0x41) / 256.0 / 0.3048 * 60.0; }
  static aero::LatLon here(Headless& sim) { return {sim.host().aircraft.latitude, sim.host().aircraft.longitude}; }
  // Autopilot master, autothrottle armed and the airspeed hold at `kt`.
  static void hold_speed(Headless& sim, int kt) {
    event(sim, 0x10100);
    event(sim, 0x10144);
    event(sim, 0x101F5, kt);
    event(sim, 0x1022D);
  }

  testkit::TempFolder root{"model"};
};

TEST_F(ModelFlight, TenMinutesAt300KtEastFromTheOriginEnd50NmEast) {
  auto sim = start("start air 0 0 10000 90 300\nengines running\n");
  sim->advance(600s);
  const aero::LatLon end = here(*sim);
  EXPECT_NEAR(aero::distance_nm({0, 0}, end), 50.0, 0.1);
  EXPECT_NEAR(end.lat, 0.0, 1e-3);
  EXPECT_NEAR(feet(*sim), 10000, 50) << "trimmed level (the fuel burnt lightens it a little)";
  EXPECT_NEAR(sim->get(0x340) / 0.514444, 300, 0.5);
}

TEST_F(ModelFlight, AHeadWindTakesItsSpeedOffTheGroundSpeed) {
  auto sim = start("start air 0 0 10000 90 300\nengines running\n");
  sim->pin(0x157, 25.72);  // 50 kt
  sim->pin(0x158, 90);
  sim->advance(60s);
  EXPECT_NEAR(sim->get(0x340) / 0.514444, 250, 0.5);
  const aero::LatLon end = here(*sim);
  EXPECT_NEAR(aero::distance_nm({0, 0}, end), 250.0 / 60.0, 0.05);
  // The scenario's wind table, without a pin: 30 kt from the north at this altitude drifts
  // the aircraft south.
  auto windy = start("start air 0 0 10000 90 300\nengines running\nwind 0 360 10\nwind 20000 360 50\n");
  windy->advance(60s);
  EXPECT_NEAR(windy->get(0x157) / 0.514444, 30, 0.5);
  EXPECT_LT(here(*windy).lat, -0.005);
}

TEST_F(ModelFlight, AHeadingHoldTurnsAtStandardRateAndLevelsOnTheHeading) {
  auto sim = start("start air 0 0 5000 0 160\nengines running\n");
  event(*sim, 0x10100);
  event(*sim, 0x101FA, 90);
  event(*sim, 0x1010F);
  double reached = -1, most_bank = 0;
  for (int i = 1; i <= 1200; ++i) {  // 60 s in frames
    sim->advance(55ms);
    most_bank = std::max(most_bank, std::fabs(sim->get(0x4F)));
    // The rudder coordinates the turn: 0.1 degree per degree of bank, right positive where
    // 0x4F is left wing down positive. The standby attitude's 0x50 is the same bank right wing
    // down positive.
    ASSERT_NEAR(sim->get(0x312), -0.1 * sim->get(0x4F) * std::numbers::pi / 180.0, 1e-12);
    ASSERT_EQ(sim->get(0x50), -sim->get(0x4F));
    // Turning right, the director asks for a right bank: below zero in 0x4F's sign.
    if (i == 10) EXPECT_LT(sim->get(0x31A), -20.0);
    if (reached < 0 && std::fabs(aero::angle_difference(sim->get(0x56), 90)) < 1.0) reached = i * 0.055;
  }
  EXPECT_GT(reached, 25);
  EXPECT_LT(reached, 40);
  EXPECT_NEAR(sim->get(0x56), 90, 1.0);
  EXPECT_LE(most_bank, 25.0 + 1e-9);
  EXPECT_GT(most_bank, 20.0) << "standard rate at 160 kt asks for about 24 degrees";
  EXPECT_NEAR(sim->get(0x312), 0.0, 1e-6) << "level again";
}

TEST_F(ModelFlight, TheAltitudeHoldClimbsAtItsVerticalSpeedAndLevels) {
  auto sim = start("start air 51 0 8000 0 250\nengines running\n");
  hold_speed(*sim, 250);
  event(*sim, 0x1024C, 10000);
  event(*sim, 0x101F4, 1800);
  event(*sim, kAltitudeHoldEvent, 1);
  double most_vs = 0;
  for (int i = 0; i < 120; ++i) {
    sim->advance(1s);
    most_vs = std::max(most_vs, vs_fpm(*sim));
  }
  EXPECT_NEAR(most_vs, 1800, 60);
  EXPECT_NEAR(feet(*sim), 10000, 20);
  sim->advance(60s);
  EXPECT_NEAR(feet(*sim), 10000, 20);
  EXPECT_NEAR(sim->get(0x3D), 250, 2);
  // Switched off, pitch is the trim's again.
  event(*sim, kAltitudeHoldEvent, 0);
  EXPECT_FALSE(sim->key_events().controls().altitude_hold);
}

TEST_F(ModelFlight, TheAirspeedHoldSetsTheLeversAndThrottleEventsMoveNothing) {
  auto sim = start("start air 51 0 9000 0 260\nengines running\n");
  event(*sim, 0x10100);
  event(*sim, 0x1024C, 9000);
  event(*sim, kAltitudeHoldEvent, 1);
  hold_speed(*sim, 250);
  sim->advance(90s);
  double low = 1e9, high = 0;
  for (int i = 0; i < 60; ++i) {
    sim->advance(1s);
    low = std::min(low, sim->get(0x3D));
    high = std::max(high, sim->get(0x3D));
  }
  EXPECT_GT(low, 248);
  EXPECT_LT(high, 252);
  const double lever = sim->get(0x80);
  EXPECT_GT(lever, 1000) << "the hold set the levers";
  sim->key_events().clear_log();
  sim->key_events().send(0x1011C, 0, EventSource::module);
  ASSERT_EQ(sim->key_events().log().size(), 1u);
  EXPECT_EQ(sim->key_events().log()[0].id, 0x1011C);
  EXPECT_DOUBLE_EQ(sim->key_events().controls().throttle[0], lever) << "the autothrust's event moved no lever";
  sim->advance(55ms);
  EXPECT_NEAR(sim->get(0x80), lever, 200);
  // The pilot's hand takes the levers from the hold until it engages again.
  event(*sim, 0x1011C, 2000);
  event(*sim, 0x1011D, 2000);
  sim->advance(2s);
  EXPECT_DOUBLE_EQ(sim->get(0x80), 2000) << "the pilot's lever";
  event(*sim, 0x1022E);
  sim->advance(55ms);
  event(*sim, 0x1022D);
  sim->advance(2s);
  EXPECT_GT(std::fabs(sim->get(0x80) - 2000), 500) << "the hold switched on again sets them";
  // With the autothrottle off the levers are the events' again.
  event(*sim, 0x10144);
  sim->advance(55ms);
  sim->key_events().send(0x1011C, 0, EventSource::module);
  EXPECT_DOUBLE_EQ(sim->key_events().controls().throttle[0], 0);
}

TEST_F(ModelFlight, ATrimStepUpRaisesPitchThenVerticalSpeed) {
  auto sim = start("start air 51 0 10000 0 250\nengines running\n");
  sim->advance(2s);
  const double pitch0 = pitch(*sim), vs0 = vs_fpm(*sim);
  EXPECT_NEAR(vs0, 0, 20);
  const double trim = sim->get(0x30F) * 46945.5587;
  event(*sim, 0x100AA, static_cast<std::int32_t>(trim + 1000));
  sim->advance(110ms);
  const double pitch1 = pitch(*sim), vs1 = vs_fpm(*sim);
  EXPECT_GT(pitch1, pitch0 + 0.05);
  sim->advance(3s);
  EXPECT_GT(pitch(*sim), pitch1);
  EXPECT_GT(vs_fpm(*sim), vs1 + 300);
  EXPECT_GT(vs_fpm(*sim), 300);
}

TEST_F(ModelFlight, IdleLeversBringN1ToIdle) {
  auto sim = start("start air 51 0 10000 0 250\nengines running\n");
  EXPECT_GT(sim->get(0x270), 40);
  event(*sim, 0x1011C, 0);
  event(*sim, 0x1011D, 0);
  sim->advance(20s);
  // In the air idle lies above the ground idle, the more the higher and faster.
  const double idle = idle_n1(sim->get(0x4A), sim->get(0x40) / 20480.0);
  EXPECT_GT(idle, kIdleN1 + 15) << "at about 10,000 ft and 250 kt";
  EXPECT_NEAR(sim->get(0x270), idle, 0.5);
  EXPECT_NEAR(sim->get(0x283), idle, 0.5);
}

// Oil pressure, oil temperature and vibration follow each engine's N1: 0.6 PSI, 0.9 degrees C
// above the outside air and 0.008 units per percent; nothing with the engine stopped.
TEST_F(ModelFlight, OilAndVibrationFollowN1) {
  auto sim = start("start gate EGLL 51.4707 -0.4550 180\nengines cold\n");
  const double outside_rankine = (sim->get(0x155) + 273.15) * 1.8;
  EXPECT_EQ(sim->get(0x232), 0);
  EXPECT_EQ(sim->get(0x295), 0);
  EXPECT_NEAR(sim->get(0x231), outside_rankine, 1e-6);

  auto running = start("start air 51 0 10000 0 250\nengines running\n");
  for (const auto& [n1, pressure, temperature, vibration] :
       {std::tuple{0x270, 0x232, 0x231, 0x282}, std::tuple{0x283, 0x23C, 0x23B, 0x295}}) {
    const double n = running->get(n1), air = running->get(0x155);
    ASSERT_GT(n, 40);
    EXPECT_NEAR(running->get(pressure) * 0.0048828125, 0.6 * n, 1e-9);
    EXPECT_NEAR(running->get(temperature), (air + 0.9 * n + 273.15) * 1.8, 1e-9);
    EXPECT_NEAR(running->get(vibration), 0.008 * n, 1e-12);
  }
  EXPECT_EQ(running->get(0x320), running->get(0x155)) << "the static air temperature";
}

// The battery master (and with it the display power) is off only in a cold and dark start.
TEST_F(ModelFlight, TheBatteryMasterIsOffOnlyWhenColdAndDark) {
  const struct {
    const char* engines;
    double battery;
  } cases[] = {{"", 1}, {"engines cold\n", 0}, {"engines running\n", 1}};
  for (const auto& c : cases) {
    auto sim = start(std::string("start gate EGLL 51.4707 -0.4550 180\n") + c.engines);
    EXPECT_EQ(sim->get(0x16C), c.battery) << c.engines;
    EXPECT_EQ(sim->get(0x2F3), c.battery) << c.engines;
  }
}

TEST_F(ModelFlight, ColdAndDarkTheStarterAndFuelTakeTheEngineToIdle) {
  auto sim = start("start gate EGLL 51.4707 -0.4550 180\nengines cold\n");
  EXPECT_EQ(sim->get(0x270), 0);
  // Without the master lever the starter turns the engine but it does not light.
  for (int i = 0; i < 40; ++i) {
    event(*sim, 0x102FC);
    sim->advance(250ms);
  }
  EXPECT_GT(sim->get(0x271), 20);
  EXPECT_LT(sim->get(0x270), 10);
  EXPECT_EQ(sim->get(0x27E), 0);
  sim->advance(30s);
  EXPECT_LT(sim->get(0x271), 1);
  // The engine start step: the event every 250 ms while N1 is below 5, master lever on.
  sim->set(0x230, 1);
  double last_n1 = 0, last_egt = 0, last_flow = 0;
  bool rising = true, passed_five = false, fell_back = false;
  for (int i = 0; i < 240; ++i) {
    if (sim->get(0x270) < 5.0) event(*sim, 0x102FC);
    sim->advance(250ms);
    const double n1 = sim->get(0x270), egt = sim->get(0x237), flow = sim->get(0x27E);
    fell_back = fell_back || (passed_five && n1 < 5.0);
    passed_five = passed_five || n1 >= 5.0;
    if (n1 > 6.0 && (n1 < last_n1 || egt < last_egt || flow < last_flow)) rising = false;
    last_n1 = n1, last_egt = egt, last_flow = flow;
  }
  EXPECT_TRUE(rising) << "EGT and fuel flow rise with N1";
  EXPECT_FALSE(fell_back) << "after the last request the starter carries the engine to light-off";
  EXPECT_NEAR(sim->get(0x270), kIdleN1, 0.01);
  EXPECT_NEAR(sim->get(0x271), 60, 0.01);
  EXPECT_GT(sim->get(0x237), 518.67 + 390 * 1.8 * 0.9);
  EXPECT_GT(sim->get(0x27E), 400);
  EXPECT_EQ(sim->get(0x283), 0) << "engine 2 stays cold";
  // Fuel flows out of the tanks.
  const double tanks = sim->get(0x12F) + sim->get(0x130) + sim->get(0x131);
  sim->advance(60s);
  EXPECT_LT(sim->get(0x12F) + sim->get(0x130) + sim->get(0x131), tanks - 1.0);
  // The master lever off: the engine runs down.
  sim->set(0x230, 0);
  sim->advance(30s);
  EXPECT_LT(sim->get(0x270), 1);
  EXPECT_EQ(sim->get(0x27E), 0);
}

TEST_F(ModelFlight, TheTanksAreTheLeftRightAndCentreWordsAndTheSelectedOneFeeds) {
  // The scenario's tanks in its order (left, right, centre) land in 0x130, 0x12F and 0x131.
  auto sim = start("start air 0 0 10000 90 300\nengines running\nfuel 500 700 300\n");
  EXPECT_EQ(sim->get(0x130), 500);
  EXPECT_EQ(sim->get(0x12F), 700);
  EXPECT_EQ(sim->get(0x131), 300);
  // Each selection event burns its own tank only.
  const struct {
    std::int32_t event, burning;
  } cases[] = {{0x101A5, 0x130}, {0x101A6, 0x12F}, {0x101A9, 0x131}};
  for (const auto& c : cases) {
    event(*sim, c.event);
    std::map<std::int32_t, double> before;
    for (const std::int32_t tank : {0x130, 0x12F, 0x131}) before[tank] = sim->get(tank);
    sim->advance(60s);
    for (const std::int32_t tank : {0x130, 0x12F, 0x131}) {
      if (tank == c.burning) {
        EXPECT_LT(sim->get(tank), before[tank] - 1.0) << std::hex << c.event;
      } else {
        EXPECT_EQ(sim->get(tank), before[tank]) << std::hex << c.event << " " << tank;
      }
    }
  }
}

TEST_F(ModelFlight, FlapEventsMoveTheHandleAndTheFlaps) {
  struct Case {
    const char* what;
    std::int32_t before_handle_event, before_value;  // 0: none
    double handle_set;                               // handle pinned before the event (-1: none)
    std::int32_t id, value;
    double handle, flaps;
  };
  const Case cases[] = {
      {"set 0x1800", 0, 0, -1, 0x100A2, 0x1800, 6553, 6144},
      {"set 0x4CC", 0, 0, -1, 0x100A2, 0x4CC, 3276, 1228},
      {"set 16000", 0, 0, -1, 0x100A2, 16000, 16384, 16384},
      {"one detent back from 6553", 0x100A2, 0x1800, -1, 0x100DF, 0, 3276, 1228},
      {"one entry in at 6144, handle 3276", 0x100A2, 0x1800, 3276, 0x1003B, 0, 3276, 1228},
      {"one entry out at 1228", 0x100A2, 0x4CC, -1, 0x100DE, 0, 3276, 6144},
  };
  for (const Case& c : cases) {
    auto sim = start("start gate EGLL 51.4707 -0.4550 180\n");
    if (c.before_handle_event != 0) {
      event(*sim, c.before_handle_event, c.before_value);
      sim->advance(30s);
    }
    if (c.handle_set >= 0) sim->set(0x148, c.handle_set);
    event(*sim, c.id, c.value);
    EXPECT_EQ(sim->get(0x148), c.handle) << c.what;
    sim->advance(1s);
    const double moving = sim->get(0x149);
    sim->advance(30s);
    EXPECT_EQ(sim->get(0x149), c.flaps) << c.what;
    EXPECT_NE(moving, c.flaps) << c.what << ": the flaps move at a finite rate";
  }
}

TEST_F(ModelFlight, TheGearFollowsItsLeverInTenSeconds) {
  auto sim = start("start gate EGLL 51.4707 -0.4550 180\n");
  event(*sim, 0x10022);
  EXPECT_EQ(sim->get(0x14B), 0);
  sim->advance(5s);
  EXPECT_GT(sim->get(0x14C), 4000);
  EXPECT_LT(sim->get(0x14C), 12000);
  sim->advance(6s);
  for (int g : {0x14C, 0x14D, 0x14E}) EXPECT_EQ(sim->get(g), 0);
}

TEST_F(ModelFlight, PauseAndSlewFreezeTheModelAndAPinHoldsWhileItRuns) {
  auto sim = start("start air 51 0 10000 0 250\nengines running\n");
  sim->advance(1s);
  const aero::LatLon before = here(*sim);
  set_paused(sim->host(), true);
  sim->advance(10s);
  EXPECT_EQ(here(*sim).lat, before.lat);
  set_paused(sim->host(), false);
  sim->host().aircraft.slew = true;
  sim->advance(10s);
  EXPECT_EQ(here(*sim).lat, before.lat);
  sim->host().aircraft.slew = false;
  const double ias = sim->get(0x3D);
  sim->pin(0x3D, 100);
  sim->pin(0x4A, 33000);
  sim->advance(10s);
  EXPECT_EQ(sim->get(0x3D), 100);
  EXPECT_EQ(sim->get(0x4A), 33000);
  EXPECT_GT(here(*sim).lat, before.lat + 0.01) << "the model ran on (0.69 NM in 10 s)";
  sim->release(0x3D);
  sim->advance(55ms);
  EXPECT_NEAR(sim->get(0x3D), ias, 1);
}

// A client may set the attitude through its offsets; under slew it stands, and so do the
// control inputs written, until the model flies again and takes them.
TEST_F(ModelFlight, AWrittenAttitudeAndInputsStandWhileSlewing) {
  auto sim = start("start air 51 0 10000 0 250\nengines running\n");
  platform::fsuipc::Client client(sim->host().offsets);
  platform::fsuipc::Result result;
  ASSERT_TRUE(client.open(platform::fsuipc::kSimulator2004, result));
  auto write = [&](std::uint32_t offset, auto value) {
    client.write(offset, sizeof value, &value, result);
    ASSERT_TRUE(client.process(result));
  };
  auto read_word = [&](std::uint32_t offset) { return sim->host().offsets.get<std::uint32_t>(offset); };
  write(0x05DC, std::int16_t{1});
  write(0x0578, std::uint32_t{0xF8E38E39});  // 10 degrees nose up: the word counts nose down
  write(0x057C, std::uint32_t{0xF1C71C72});  // -20 degrees: left wing down
  write(0x0BB2, std::int16_t{-1024});
  EXPECT_NEAR(pitch(*sim), 10, 1e-6);
  EXPECT_NEAR(sim->get(0x4F), 20, 1e-6) << "the primary display's bank, left wing down positive";
  sim->advance(1s);
  EXPECT_EQ(read_word(0x0578), 0xF8E38E39u);
  EXPECT_EQ(read_word(0x057C), 0xF1C71C72u);
  EXPECT_EQ(sim->host().offsets.get<std::int16_t>(0x0BB2), -1024);
  EXPECT_NEAR(pitch(*sim), 10, 1e-6);

  write(0x05DC, std::int16_t{0});
  sim->advance(55ms);
  EXPECT_EQ(sim->host().inputs.elevator, -1024);
  EXPECT_EQ(sim->host().offsets.get<std::int16_t>(0x0BB2), 0);
  EXPECT_LT(pitch(*sim), 10) << "the push lowers the nose";
}

TEST_F(ModelFlight, PushbackMovesTheAircraftTailFirstUntilStopped) {
  auto sim = start("start gate EGLL 51.4707 -0.4550 180\nengines cold\n");
  platform::fsuipc::Client client(sim->host().offsets);
  platform::fsuipc::Result result;
  ASSERT_TRUE(client.open(platform::fsuipc::kSimulator2004, result));
  auto command = [&](std::int32_t value) {
    client.write(0x31F4, 4, &value, result);
    client.process(result);
  };
  const aero::LatLon gate = here(*sim);
  command(0);
  EXPECT_EQ(sim->host().offsets.get<std::int32_t>(0x31F0), 0);
  sim->advance(20s);
  const aero::LatLon pushed = here(*sim);
  EXPECT_NEAR(aero::distance_nm(gate, pushed) * 1852, 20, 1);
  EXPECT_NEAR(aero::course_to(gate, pushed), 0, 1) << "tail first, the nose south";
  command(1);
  sim->advance(10s);
  EXPECT_NEAR(sim->get(0x56), 210, 1) << "tail left: the nose swings right";
  command(3);
  EXPECT_EQ(sim->host().offsets.get<std::int32_t>(0x31F0), 3);
  const aero::LatLon stopped = here(*sim);
  sim->advance(10s);
  EXPECT_EQ(here(*sim).lat, stopped.lat);
}

TEST_F(ModelFlight, TheApproachHoldTracksTheLocalizerAndDescendsOnTheGlideSlope) {
  // 12 NM out on 27L, 0.6 NM left of the course, heading 250, 2000 ft below the glide slope's
  // 12 NM height; full flaps and 150 kt on the autothrottle.
  const aero::LatLon start_at = aero::destination(aero::destination(kThreshold27L, kCourse27L - 180, 12), kCourse27L - 90, 0.6);
  std::ostringstream scenario;
  scenario.precision(9);
  scenario << "start air " << start_at.lat << ' ' << start_at.lon << " 2500 250 180 EGLL\nengines running\nnav1 109.50\n";
  auto sim = start(scenario.str());
  event(*sim, 0x100A2, 16384);
  event(*sim, 0x10022);  // gear down
  hold_speed(*sim, 150);
  event(*sim, 0x1024C, 2500);
  event(*sim, kAltitudeHoldEvent, 1);
  event(*sim, 0x10113);
  event(*sim, 0x10110);
  sim->advance(1s);
  EXPECT_EQ(sim->get(0x31), 1) << "NAV1 receives the localizer";
  EXPECT_EQ(static_cast<int>(sim->get(0x2E)) & 0x80, 0x80);
  EXPECT_EQ(sim->variables().text(0x2F), "ILL");
  // Below the glide slope and left of the course: the glide slope's deviation negative and the
  // localizer's positive, as the displays and the ground proximity warning read them.
  EXPECT_LT(sim->get(0x29), -10);
  EXPECT_GT(sim->get(0x28), 10);
  bool captured = false, marker = false;
  double worst_loc = 0, worst_gs = 0;
  for (int i = 0; i < 1200 && sim->get(0x266) / 0.3048 > 50; ++i) {
    sim->advance(1s);
    const double loc = std::fabs(sim->get(0x28)), gs = std::fabs(sim->get(0x29));
    if (!captured && loc < 10 && sim->host().aircraft.model.flight().glide_slope_captured) captured = true;
    if (captured) worst_loc = std::max(worst_loc, loc), worst_gs = std::max(worst_gs, gs);
    marker = marker || sim->get(0x162) == 1;
  }
  ASSERT_TRUE(captured);
  EXPECT_LE(sim->get(0x266) / 0.3048, 50) << "down to 50 ft radio height";
  EXPECT_LT(worst_loc, 63.5) << "within one dot of the localizer";
  EXPECT_LT(worst_gs, 63.5) << "within one dot of the glide slope";
  EXPECT_TRUE(marker) << "over the outer marker";
  EXPECT_LT(aero::distance_nm(here(*sim), kThreshold27L), 0.5);
}

// The marker beacon is heard inside its cone (0.2 NM across low down) and nowhere else, north,
// south, east or west of it.
TEST_F(ModelFlight, AMarkerIsHeardInsideItsConeOnly) {
  const aero::LatLon outer = aero::destination(kThreshold27L, kCourse27L - 180, 4.5);
  const struct {
    double course, nm;
    int heard;
  } cases[] = {{0, 0.15, 1}, {0, 0.25, 0}, {180, 0.15, 1}, {180, 0.25, 0}, {90, 0.15, 1}, {270, 0.25, 0}};
  for (const auto& c : cases) {
    const aero::LatLon at = aero::destination(outer, c.course, c.nm);
    std::ostringstream scenario;
    scenario.precision(10);
    scenario << "start air " << at.lat << ' ' << at.lon << " 1000 150 90 EGLL\n";
    auto sim = start(scenario.str());
    sim->advance(55ms);
    EXPECT_EQ(sim->get(0x162), c.heard) << c.nm << " NM on " << c.course << " from the outer marker";
  }
}

// Both ends of one runway with localizers on one frequency, as 27L and 09R share 109.50: on the
// final of 27L and over the runway after passing 09R's antenna (at the 27L threshold), NAV1
// receives 27L's localizer, whose course the aircraft flies; heading east, 09R's.
TEST_F(ModelFlight, OfTwoLocalizersOnOneFrequencyTheRunwayApproachedIsReceived) {
  aero::Stations s;
  const aero::LatLon threshold09r{51.46479, -0.48251557};
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, 83, {}});
  for (const auto& [ident, at, course] : {std::tuple{"ILL", kThreshold27L, kCourse27L},
                                          std::tuple{"IBB", threshold09r, 89.66965}}) {
    aero::RadioStation loc;
    loc.kind = aero::StationKind::localizer;
    loc.ident = ident;
    const aero::LatLon antenna = aero::destination(at, course, 13016 / aero::kFeetPerNm);
    const aero::LatLon glide = aero::destination(at, course, 1000 / aero::kFeetPerNm);
    loc.lat = antenna.lat, loc.lon = antenna.lon, loc.frequency = 109.5, loc.course = course, loc.elevation_ft = 83;
    loc.gs_lat = glide.lat, loc.gs_lon = glide.lon, loc.gs_angle = 3, loc.dme = true;
    s.radios.push_back(loc);
  }
  std::ostringstream file;
  aero::write_stations(file, s);
  testkit::write_file(root / "SCENERY/stations.txt", file.str());
  const struct {
    double from_threshold_nm;  // east of 27L's threshold, negative west of it (over the runway)
    double heading;
    const char* received;
  } cases[] = {{6, kCourse27L, "ILL"}, {0.05, kCourse27L, "ILL"}, {-0.3, kCourse27L, "ILL"}, {-1.5, kCourse27L, "ILL"},
               {-1.5, 89.7, "IBB"}};
  for (const auto& c : cases) {
    const aero::LatLon at = aero::destination(kThreshold27L, c.from_threshold_nm > 0 ? 89.7 : kCourse27L,
                                              std::fabs(c.from_threshold_nm));
    std::ostringstream scenario;
    scenario.precision(10);
    scenario << "start air " << at.lat << ' ' << at.lon << " 300 " << c.heading << " 140 EGLL\nnav1 109.50\n";
    auto sim = start(scenario.str());
    sim->advance(55ms);
    EXPECT_EQ(sim->variables().text(0x2F), c.received) << c.from_threshold_nm << " NM, heading " << c.heading;
    if (std::string(c.received) == "ILL") EXPECT_LT(std::fabs(sim->get(0x28)), 20) << "on its course";
  }
}

// Two runways of one airport with localizers on one frequency, the second's antenna the nearer
// from either final: parallel (730 ft apart, the second 3,000 ft further on and shorter), and
// converging (4 degrees apart, the second's line crossing the first's final 1.3 NM out). On
// each final, far out, short of the threshold and (converging) just past the crossing 100 ft
// toward the other line, NAV1 receives the localizer of the runway approached, centred.
TEST_F(ModelFlight, OfLocalizersOnOneFrequencyAtOneAirportTheRunwayApproachedIsReceived) {
  constexpr double kCourse = 225.0;
  const aero::LatLon first_threshold{50.6477, 5.4605};
  struct Geometry {
    const char* what;
    aero::LatLon second_threshold;
    double second_course;
  };
  const aero::LatLon crossing = aero::destination(first_threshold, kCourse + 180, 1.3);
  const Geometry geometries[] = {
      {"parallel",
       aero::destination(aero::destination(first_threshold, kCourse, 3000 / aero::kFeetPerNm), kCourse + 90,
                         730 / aero::kFeetPerNm),
       kCourse},
      {"converging", aero::destination(crossing, kCourse + 4, 1.3 + 500 / aero::kFeetPerNm), kCourse + 4},
  };
  for (const Geometry& g : geometries) {
    aero::Stations s;
    s.airports.push_back({"EBXX", 50.6381, 5.4431, 645, {}});
    s.radios.push_back(pellwick::testing::ils_localizer("IFS", first_threshold, kCourse, 10789, 645, 109.35));
    s.radios.push_back(pellwick::testing::ils_localizer("ISC", g.second_threshold, g.second_course, 7662, 645, 109.35));
    std::ostringstream file;
    aero::write_stations(file, s);
    testkit::write_file(root / "SCENERY/stations.txt", file.str());
    const struct {
      const char* runway;
      double out_nm, beside_ft;  // beside: toward the other runway's line
    } cases[] = {{"IFS", 8, 0}, {"IFS", 1, 0}, {"IFS", 0.9, 100}, {"ISC", 8, 0}, {"ISC", 1, 0}};
    for (const auto& c : cases) {
      const bool first = std::string(c.runway) == "IFS";
      const double course = first ? kCourse : g.second_course;
      const aero::LatLon on_line = aero::destination(first ? first_threshold : g.second_threshold, course + 180, c.out_nm);
      const aero::LatLon at = aero::destination(on_line, course + 90, c.beside_ft / aero::kFeetPerNm);
      std::ostringstream scenario;
      scenario.precision(10);
      scenario << "start air " << at.lat << ' ' << at.lon << " 2000 " << course << " 140 EBXX\nnav1 109.35\n";
      auto sim = start(scenario.str());
      sim->advance(55ms);
      EXPECT_EQ(sim->variables().text(0x2F), c.runway) << g.what << ", " << c.out_nm << " NM out";
      if (c.beside_ft == 0)
        EXPECT_LT(std::fabs(sim->get(0x28)), 10) << g.what << ", " << c.runway << " " << c.out_nm << " NM out: on its course";
    }
  }
}

// The lateral holds exclude each other: the heading hold engaged ends the approach hold (and its
// glide slope) and the localizer hold, as the FCU's APPR pushed off in the air asks.
TEST_F(ModelFlight, TheHeadingHoldEndsTheApproachAndLocalizerHolds) {
  auto sim = start("start air 51.47 0 3000 270 160 EGLL\nengines running\n");
  event(*sim, 0x10100);
  event(*sim, 0x10113);
  event(*sim, 0x10110);
  ASSERT_EQ(sim->get(0x70), 1);
  ASSERT_TRUE(sim->key_events().controls().localizer_hold);
  event(*sim, 0x101FA, 270);
  event(*sim, 0x1010F);
  EXPECT_EQ(sim->get(0x70), 0) << "the approach hold ended";
  EXPECT_FALSE(sim->key_events().controls().localizer_hold);
  EXPECT_EQ(sim->get(0x6A), 1);
}

// TO/GA engaged in the air is a go-around: the approach hold ends and, with the autothrottle
// armed, the levers go into the detent, over the airspeed hold and the autothrust's throttle
// events; the pilot's hand takes them from there.
TEST_F(ModelFlight, ToGaInTheAirEndsTheApproachHoldAndHoldsTheLeversInTheDetent) {
  auto sim = start("start air 51.47 0 1500 270 150 EGLL\nengines running\n");
  hold_speed(*sim, 150);
  event(*sim, 0x10110);
  sim->advance(2s);
  ASSERT_LT(sim->get(0x80), 14000) << "the speed hold's thrust";
  event(*sim, 0x10145);
  sim->advance(110ms);
  EXPECT_EQ(sim->get(0x7C), 1);
  EXPECT_EQ(sim->get(0x70), 0) << "the approach hold ended";
  EXPECT_EQ(sim->get(0x80), kLeverFull) << "in the detent";
  sim->key_events().send(0x1011C, 14000, EventSource::module);
  sim->advance(8s);
  EXPECT_EQ(sim->get(0x80), kLeverFull) << "not moved by the autothrust";
  EXPECT_GT(sim->get(0x272), 95) << "go-around thrust within 8 s";
  event(*sim, 0x1011C, 12000);
  event(*sim, 0x1011D, 12000);
  sim->advance(110ms);
  EXPECT_EQ(sim->get(0x80), 12000) << "the pilot's levers";
  EXPECT_EQ(sim->get(0x7C), 1);
}

// The autothrottle holds the selected speed with the autopilot off, as with it on.
TEST_F(ModelFlight, TheAirspeedHoldHoldsTheSpeedWithTheAutopilotOff) {
  auto sim = start("start air 51 0 3000 0 200\nengines running\n");
  event(*sim, 0x10144);
  event(*sim, 0x101F5, 170);
  event(*sim, 0x1022D);
  ASSERT_EQ(sim->get(0x67), 0) << "no autopilot";
  sim->advance(90s);
  EXPECT_NEAR(sim->get(0x3D), 170, 6);
}

TEST_F(ModelFlight, TwoRunsOfOneScenarioAndEventsFlyOneTrack) {
  auto run = [&] {
    auto sim = start("start air 51 0 6000 45 220\nengines running\nwind 0 200 15\nwind 10000 250 40\n");
    std::string track;
    event(*sim, 0x10100);
    event(*sim, 0x101FA, 120);
    event(*sim, 0x1010F);
    for (int i = 0; i < 60; ++i) {
      if (i == 20) event(*sim, 0x1011C, 16000);
      sim->advance(1s);
      char line[160];
      std::snprintf(line, sizeof line, "%.12f %.12f %.9f %.9f\n", here(*sim).lat, here(*sim).lon, feet(*sim), sim->get(0x56));
      track += line;
    }
    return track;
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
}

TEST_F(ModelFlight, ABadScenarioIsRefusedNamingTheLineAndChangesNothing) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"start air 0 0 10000 90 300\nengines warm\n", "line 2: engines are running or cold"},
      {"start runway EGLL 09L\n", "line 1: no runway 09L at EGLL"},
      {"start runway EGKK 26L\n", "line 1: no airport EGKK"},
      {"start air 0 0 10000 90\n", "line 1:"},
      {"start air 0 0 10000 90 300\nwind 5000 90 20\nwind 1000 90 20\n", "line 3: wind altitudes must rise"},
      {"start air 0 0 10000 90 300\ntime 2026-13-01T00:00\n", "line 2: bad time"},
      {"engines running\n", "no start line"},
      {"start gate EGLL 51.47 -0.45 180\nflaps 2\n", "line 2: unknown setting \"flaps\""},
  };
  for (const auto& c : cases) {
    testkit::write_file(root / "bad.txt", c.text);
    Headless sim(root.path());
    const aero::LatLon parked = here(sim);
    std::string error;
    EXPECT_FALSE(sim.load_scenario(root / "bad.txt", error)) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_EQ(here(sim).lat, parked.lat);
  }
}

// The airspeed shown is the calibrated airspeed, as an airspeed indicator's: the true airspeed
// at sea level, 300 kt at the crossover of 300 kt and M .78 near 29,300 ft, and at M .76 at
// FL370 about 245 kt, where the equivalent airspeed (no compressibility) would read 232.
TEST(ModelAlone, TheAirspeedShownIsTheCalibratedAirspeed) {
  struct Case {
    double altitude, mach, shown;
  };
  for (const Case c : {Case{0, 0.4, 0.4 * 661.48}, Case{29300, 0.78, 300}, Case{37000, 0.76, 245.3}}) {
    Model model;
    model.flight().altitude_ft = c.altitude;
    model.flight().on_ground = false;
    model.flight().tas_kt = c.mach * model.air().speed_of_sound_kt;
    EXPECT_NEAR(model.indicated_airspeed(), c.shown, 0.5) << c.altitude;
    EXPECT_NEAR(aero::tas_of_cas(model.air(), model.indicated_airspeed()), model.flight().tas_kt, 1e-6) << c.altitude;
  }
}

// The climb fits give the rate of a climb at climb thrust with the indicated airspeed held (the
// true airspeed growing as the air thins): the speed held by pitch as a pilot trims it, the
// aircraft climbs at the fits' rate at its altitude and speed, low and high.
TEST(ModelAlone, AtClimbThrustAndSteadySpeedItClimbsAtTheFitsRate) {
  struct Case {
    double altitude, speed;
  };
  for (const Case c : {Case{6000, 250}, Case{17000, 300}, Case{25000, 300}}) {
    AircraftConfig config;
    Model model(config);
    model.flight().tanks_gal = {800, 800, 600};
    model.flight().altitude_ft = c.altitude;
    std::array<double, 2> lever{};
    ModelInputs in;
    in.elevator_trim = model.trim_level(aero::tas_of_cas(air_at(c.altitude), c.speed), lever);
    in.master = {true, true};
    in.gear_down = false;
    in.parking_brake = false;
    model.flight().gear = 0;
    double integral = in.elevator_trim;
    for (int i = 0; i < 1200; ++i) {  // 66 s
      const double n1 = model.climb_n1();
      in.lever = {model.lever_for_n1(n1), model.lever_for_n1(n1)};
      const double error = model.indicated_airspeed() - c.speed;  // fast: nose up
      integral += 10.0 * error;
      in.elevator_trim = integral + 1000.0 * error;
      model.step(in);
    }
    const double rate = aero::climb_descent_rate(static_cast<float>(model.fuel_percent()),
                                                 static_cast<std::int32_t>(model.flight().altitude_ft), 0,
                                                 static_cast<std::int16_t>(c.speed));
    EXPECT_NEAR(model.indicated_airspeed(), c.speed, 2) << c.altitude;
    EXPECT_NEAR(model.flight().vertical_speed_fpm, rate, rate * 0.03) << c.altitude << " ft, " << c.speed << " kt";
  }
}

}  // namespace
}  // namespace simhost
