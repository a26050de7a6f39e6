// The aircraft on and near the ground, as the simulator gives it without the module: the ground
// under the aircraft from the airports of the world, the wheel brakes, the autobrake, the ground
// spoilers, reverse thrust and nosewheel steering; the autothrottle's disarm and TO/GA; the
// engines' EGT against the displays' red line; a flame-out for want of fuel and the glide after.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "aero/earth.h"
#include "aero/stations.h"
#include "platform/fsuipc/offsets.h"
#include "sim/aircraft.h"
#include "sim/headless.h"
#include "sim/key_events.h"
#include "sim/model.h"
#include "sim/model_test_support.h"
#include "testkit/testkit.h"

namespace simhost {
namespace {

using namespace std::chrono_literals;
namespace offsets = platform::fsuipc::offsets;

// Two airports 19 NM apart: LOWA at sea level, HIGA 620 ft up with runway 09.
constexpr aero::LatLon kLow{50.0, 0.0}, kHigh{50.0, 0.5};
constexpr double kHighFt = 620;

std::string two_airports() {
  aero::Stations s;
  s.airports.push_back({"LOWA", kLow.lat, kLow.lon, 0, {{"09", kLow.lat, kLow.lon - 0.02, 90, 8000, 0}}});
  s.airports.push_back({"HIGA", kHigh.lat, kHigh.lon, kHighFt, {{"09", kHigh.lat, kHigh.lon - 0.02, 90, 8000, kHighFt}}});
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

class Ground : public ::testing::Test {
 protected:
  Ground() { testkit::write_file(root / "SCENERY/stations.txt", two_airports()); }
  std::unique_ptr<Headless> start(const std::string& text) { return testing::start_scenario(root, text); }
  static void event(Headless& sim, std::int32_t id, std::int32_t value = 0) { testing::send_event(sim, id, value); }
  static Flight& flight(Headless& sim) { return sim.host().aircraft.model.flight(); }
  static double radio_ft(Headless& sim) { return sim.get(0x266) / 0.3048; }
  static double ground_ft(Headless& sim) { return sim.get(0x02) / 256.0 / 0.3048; }
  static double kt(Headless& sim) { return sim.get(0x340) / 0.514444; }
  static void pedals(Headless& sim, double share) {
    const auto v = static_cast<std::int16_t>(std::lround(share * 16383));
    sim.host().offsets.set(offsets::kLeftBrake.at, v);
    sim.host().offsets.set(offsets::kRightBrake.at, v);
  }
  // Rolls on the runway end of LOWA at `knots` with the engines at idle and the parking brake
  // off; the levers are the pilot's.
  std::unique_ptr<Headless> rolling(double knots) {
    auto sim = start("start runway LOWA 09\nengines running\n");
    event(*sim, 0x100D8);  // parking brake off
    flight(*sim).tas_kt = knots;
    sim->advance(55ms);
    return sim;
  }
  // The simulator's autopilot descending at 300 ft/min below sea level.
  static void descend(Headless& sim) {
    event(sim, 0x10100);
    event(sim, 0x1024C, -1000);
    event(sim, 0x101F4, -300);
    event(sim, kAltitudeHoldEvent, 1);
  }
  // Seconds until the aircraft stands still, at most `limit`.
  static double seconds_to_stop(Headless& sim, double limit = 120) {
    double t = 0;
    for (; t < limit && kt(sim) > 0.1; t += 0.055) sim.advance(55ms);
    return t;
  }

  testkit::TempFolder root{"ground"};
};

// The ground is the elevation of the airport the aircraft is at or nearest to, within 5 NM,
// falling to sea level over 5 NM more; the radio height and the ground altitude measure from it.
TEST_F(Ground, TheGroundIsTheNearestAirportsElevationAndSeaLevelAwayFromThem) {
  auto sim = start("start air 50.0 0.0 3000 90 250\nengines running\n");
  const struct {
    double east_nm;  // from LOWA along the parallel
    double ground;
  } cases[] = {{0, 0},      {9.5, 0},  // nearer LOWA
               {19.28 - 7.5, kHighFt / 2}, {19.28 - 3, kHighFt}, {19.28, kHighFt}, {30, 0}};
  for (const auto& c : cases) {
    const aero::LatLon at = aero::destination(kLow, 90, c.east_nm);
    EXPECT_NEAR(ground_elevation(sim->host().aircraft, at.lat, at.lon), c.ground, 25) << c.east_nm;
  }
  // Flown: over HIGA the radio height and the ground altitude are HIGA's.
  sim->host().aircraft.latitude = kHigh.lat, sim->host().aircraft.longitude = kHigh.lon;
  sim->advance(110ms);
  EXPECT_NEAR(ground_ft(*sim), kHighFt, 5);
  EXPECT_NEAR(radio_ft(*sim), 3000 - kHighFt, 10);
}

// An aircraft started on a ground the world does not know (no airport there) stays on it.
TEST_F(Ground, TheScenariosFieldElevationHoldsAtTheStart) {
  testkit::write_file(root / "SCENERY/stations.txt", "");
  auto sim = start("start air 10 10 1400 0 160\nengines running\n");
  sim->host().aircraft.start_ground.elevation_ft = 1000;  // as a scenario of a high field gives it
  sim->advance(110ms);
  EXPECT_NEAR(radio_ft(*sim), 400, 15);
}

// A descent onto HIGA touches down at HIGA's elevation, not the start's sea level.
TEST_F(Ground, ADescentTouchesDownOnTheDestinationsGround) {
  auto sim = start("start air 50.0 0.45 1500 90 160\nengines running\n");
  event(*sim, 0x10100);
  event(*sim, 0x1024C, 0);
  event(*sim, 0x101F4, -600);
  event(*sim, kAltitudeHoldEvent, 1);
  for (int i = 0; i < 600 && !flight(*sim).on_ground; ++i) sim->advance(550ms);
  ASSERT_TRUE(flight(*sim).on_ground);
  EXPECT_NEAR(sim->get(0x4A) - kHighFt, 0, 1) << "on the ground at HIGA's elevation";
  EXPECT_NEAR(radio_ft(*sim), 0, 1);
  EXPECT_EQ(sim->get(0x3C), 1);
}

// The wheel brakes by the pedals and by the brake key, reverse thrust and the autobrake each
// stop the aircraft sooner than rolling out at idle.
TEST_F(Ground, BrakesReverseAndAutobrakeStopTheAircraft) {
  double free_roll = 0;
  {
    auto sim = rolling(100);
    free_roll = seconds_to_stop(*sim, 300);
    EXPECT_GT(free_roll, 60) << "idle thrust against rolling friction alone";
  }
  {
    auto sim = rolling(100);
    pedals(*sim, 1.0);
    EXPECT_LT(seconds_to_stop(*sim), 15) << "full pedals";
  }
  {
    auto sim = rolling(100);
    double t = 0;
    for (; t < 120 && kt(*sim) > 0.1; t += 0.055) {
      event(*sim, kBrakesEvent);  // the key held
      sim->advance(55ms);
    }
    EXPECT_LT(t, 15) << "the brake key";
  }
  {
    auto sim = rolling(100);
    event(*sim, 0x1011C, -4096);
    event(*sim, 0x1011D, -4096);
    sim->advance(5s);
    EXPECT_EQ(sim->get(0x281), 1.0) << "engine 1's reverser deployed";
    EXPECT_GT(sim->get(0x270), 50) << "reverse N1";
    const double reversing = 5 + seconds_to_stop(*sim, 300);
    EXPECT_LT(reversing, free_roll * 0.6) << "reverse thrust decelerates more than idle";
  }
}

// With the autobrake on MED or MAX the touchdown at idle starts the setting's steady deceleration
// and lights DECEL (0x142) until the pilot's pedals take over; off, the aircraft rolls on.
TEST_F(Ground, TheAutobrakeBrakesFromTouchdownUntilThePilotBrakes) {
  for (const int setting : {1, 3, 4}) {
    auto sim = start("start air 50.0 0.0 20 90 140 LOWA\nengines running\n");
    for (int i = 0; i < setting; ++i) event(*sim, 0x102FA);
    ASSERT_EQ(sim->get(0x2E7), setting);
    event(*sim, 0x10022);  // the gear lever; the scenario's air start has it up
    event(*sim, 0x1011C, 0);  // the levers to idle for the touchdown
    event(*sim, 0x1011D, 0);
    descend(*sim);
    for (int i = 0; i < 200 && !flight(*sim).on_ground; ++i) sim->advance(55ms);
    ASSERT_TRUE(flight(*sim).on_ground) << setting;
    sim->advance(110ms);
    const double at_touchdown = kt(*sim);
    sim->advance(2s);
    const double decel = (at_touchdown - kt(*sim)) / 2.0;
    if (setting == 1) {
      EXPECT_LT(decel, 2.0) << "no autobrake";
      EXPECT_EQ(sim->get(0x142), 0);
      continue;
    }
    EXPECT_NEAR(decel, setting == 3 ? kAutobrakeMedium : kAutobrakeMax, 0.5) << setting;
    EXPECT_EQ(sim->get(0x142), 1) << "DECEL while it brakes";
    pedals(*sim, 0.05);  // a touch of the pedals: the pilot takes over
    sim->advance(1s);
    pedals(*sim, 0.2);
    sim->advance(110ms);
    EXPECT_EQ(sim->get(0x142), 0) << "the pilot's brakes end it";
  }
}

// Armed ground spoilers deploy at touchdown (the lever to full, the spoilers after it); the
// lever retracted stows them. Unarmed, they stay stowed.
TEST_F(Ground, ArmedGroundSpoilersDeployAtTouchdown) {
  for (const bool armed : {true, false}) {
    auto sim = start("start air 50.0 0.0 20 90 140 LOWA\nengines running\n");
    if (armed) event(*sim, 0x1013D);
    descend(*sim);
    sim->advance(1s);
    EXPECT_EQ(sim->get(0x146), 0) << "stowed in the air";
    for (int i = 0; i < 200 && !flight(*sim).on_ground; ++i) sim->advance(55ms);
    ASSERT_TRUE(flight(*sim).on_ground);
    sim->advance(1500ms);
    EXPECT_EQ(sim->get(0x146), armed ? 16384 : 0) << armed;
    if (!armed) continue;
    event(*sim, 0x10210);  // the autoland's clean-up disarms them: the lever stays
    sim->advance(1s);
    EXPECT_EQ(sim->get(0x146), 16384);
    event(*sim, 0x100FA, 0);  // the lever to RET
    sim->advance(1500ms);
    EXPECT_EQ(sim->get(0x146), 0);
  }
}

// Below taxi speed the rudder steers the nosewheel, the turn's rate growing with the speed; above
// it the rudder steers nothing on the ground.
TEST_F(Ground, TheRudderSteersTheNosewheelBelowTaxiSpeed) {
  for (const double speed : {8.0, 15.0, 60.0}) {
    auto sim = rolling(speed);
    sim->host().offsets.set(offsets::kRudderInput.at, static_cast<std::int16_t>(8000));
    const double before = flight(*sim).heading;
    sim->advance(1s);
    const double turned = aero::angle_difference(flight(*sim).heading, before);
    if (speed < kTaxiSpeedKt) {
      EXPECT_GT(turned, speed * 0.4) << speed << " kt: a right turn";
    } else {
      EXPECT_EQ(turned, 0.0) << speed;
    }
  }
}

// The id 0x7B disarms the autothrottle and ends TO/GA; the autoland's flare (airspeed hold off,
// then 0x7B) retards the levers to idle all the same, and they stay there after touchdown.
TEST_F(Ground, TheFlaresDisarmLeavesTheLeversAtIdleThroughTheRollout) {
  auto sim = start("start air 50.0 0.0 45 90 140 LOWA\nengines running\n");
  event(*sim, 0x10100);
  event(*sim, 0x10144);
  event(*sim, 0x101F5, 140);
  event(*sim, 0x1022D);
  sim->advance(1s);
  ASSERT_GT(sim->get(0x80), 1000) << "the speed hold's thrust";
  descend(*sim);
  event(*sim, 0x1022E);
  event(*sim, 0x7B);
  EXPECT_EQ(sim->get(0x7B), 0) << "disarmed";
  for (int i = 0; i < 400 && !flight(*sim).on_ground; ++i) sim->advance(55ms);
  ASSERT_TRUE(flight(*sim).on_ground);
  sim->advance(10s);
  EXPECT_EQ(sim->get(0x80), 0) << "lever 1 at idle";
  EXPECT_EQ(sim->get(0xA3), 0);
  EXPECT_NEAR(sim->get(0x270), kIdleN1, 0.5) << "N1 at idle through the rollout";
}

// TO/GA: a lever in the take-off detent engages it on the ground;
// in the air its event does, and the autothrottle holds the levers at full; a speed hold engaged
// or the disarm ends it.
TEST_F(Ground, ToGaHoldsGoAroundThrustUntilASpeedHoldOrTheDisarm) {
  {
    auto sim = start("start runway LOWA 09\nengines running\n");
    event(*sim, 0x1011C, 16383);
    event(*sim, 0x1011D, 16383);
    sim->advance(110ms);
    EXPECT_EQ(sim->get(0x7C), 1) << "the take-off detent";
    event(*sim, 0x10144);
    event(*sim, 0x7B);
    EXPECT_EQ(sim->get(0x7B), 0);
    EXPECT_EQ(sim->get(0x7C), 0) << "the disarm ends it";
  }
  auto sim = start("start air 50.0 0.0 3000 90 200\nengines running\n");
  event(*sim, 0x10144);
  event(*sim, 0x10145);
  sim->advance(10s);
  EXPECT_EQ(sim->get(0x80), kLeverFull);
  EXPECT_GT(sim->get(0x270), 90) << "go-around thrust";
  event(*sim, 0x1022D);
  EXPECT_EQ(sim->get(0x7C), 0) << "the speed hold takes over";
  event(*sim, 0x10145);
  event(*sim, 0x1022D);  // on already: changes nothing
  EXPECT_EQ(sim->get(0x7C), 1);
  event(*sim, 0x10144);
  EXPECT_EQ(sim->get(0x7C), 0) << "disarmed";
}

// EGT at full thrust: below the displays' red line (700 C) on a standard day at sea level and in
// the climb, above it on a 45 C day.
TEST_F(Ground, EgtStaysBelowTheRedLineOnAStandardDayAtFullThrust) {
  const struct {
    const char* scenario;
    bool red;
  } cases[] = {{"start runway LOWA 09\nengines running\n", false},
               {"start air 50 0 10000 90 250\nengines running\n", false},
               {"start runway LOWA 09\nengines running\ntemperature 45\n", true}};
  for (const auto& c : cases) {
    auto sim = start(c.scenario);
    event(*sim, 0x1011C, 16383);
    event(*sim, 0x1011D, 16383);
    sim->advance(20s);
    const double egt_c = (sim->get(0x237) - 491.67) / 1.8;
    EXPECT_GT(sim->get(0x270), 97) << c.scenario;
    EXPECT_EQ(egt_c > 700, c.red) << c.scenario << egt_c;
  }
}

// Dry tanks stop the engines, and the aircraft glides on at flying speed instead of hanging in
// the air on the altitude hold.
TEST_F(Ground, DryTanksFlameOutTheEnginesAndTheAircraftGlides) {
  auto sim = start("start air 50 0 10000 90 250\nengines running\nfuel 20 20 10\n");
  event(*sim, 0x10100);
  event(*sim, 0x1024C, 10000);
  event(*sim, kAltitudeHoldEvent, 1);
  double dry_at = -1, lowest_ias = 1e9;
  for (int second = 0; second < 600; ++second) {
    sim->advance(1s);
    if (dry_at < 0 && sim->get(0x130) + sim->get(0x12F) + sim->get(0x131) == 0) dry_at = second;
    if (dry_at >= 0 && second > dry_at + 30) lowest_ias = std::min(lowest_ias, sim->get(0x3D));
  }
  ASSERT_GE(dry_at, 0) << "the tanks ran dry";
  EXPECT_LT(sim->get(0x270), 15) << "flamed out";
  EXPECT_EQ(sim->get(0x27E), 0);
  EXPECT_GT(lowest_ias, sim->host().aircraft.model.stall_warning_speed() - 15)
      << "the speed holds about the stall warning's";
  EXPECT_LT(sim->get(0x4A), 9000) << "a glide: the altitude hold cannot keep the level";
}

}  // namespace
}  // namespace simhost
