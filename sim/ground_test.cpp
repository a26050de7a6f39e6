// The aircraft on and near the ground, as the simulator gives it without the module: the ground
// under the aircraft from the airports of the world, the wheel brakes, the autobrake, the ground
// spoilers, reverse thrust and nosewheel steering; the autothrottle's disarm and TO/GA; the
// engines' EGT against the displays' red line; a flame-out for want of fuel and the glide after.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"
#include "gauges/testing/egll_ils.h"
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
constexpr double kPi = 3.14159265358979;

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

// The ground blends the airports: at each one's runways its elevation, between them from one to
// the other without a step (measured every 0.01 NM along the line joining them), and away from
// them down toward sea level; the radio height and the ground altitude measure from it.
TEST_F(Ground, TheGroundBlendsTheAirportsWithoutSteps) {
  auto sim = start("start air 50.0 0.0 3000 90 250\nengines running\n");
  const Aircraft& a = sim->host().aircraft;
  EXPECT_NEAR(ground_elevation(a, kLow.lat, kLow.lon - 0.01), 0, 1) << "on LOWA's runway";
  EXPECT_NEAR(ground_elevation(a, kHigh.lat, kHigh.lon - 0.01), kHighFt, 1) << "on HIGA's runway";
  double previous = ground_elevation(a, kLow.lat, kLow.lon), steepest = 0;
  for (double nm = 0.01; nm < 40; nm += 0.01) {
    const aero::LatLon at = aero::destination(kLow, 90, nm);
    const double g = ground_elevation(a, at.lat, at.lon);
    steepest = std::max(steepest, std::fabs(g - previous) / 0.01);
    previous = g;
  }
  EXPECT_LT(steepest, 100) << "ft a NM at most between and beyond them";
  const aero::LatLon between = aero::destination(kLow, 90, 9.64);
  const double half_way = ground_elevation(a, between.lat, between.lon);
  EXPECT_GT(half_way, kHighFt / 5) << "half way: between the two";
  EXPECT_LT(half_way, kHighFt * 4 / 5) << "half way: between the two";
  const aero::LatLon away = aero::destination(kHigh, 90, 60);
  EXPECT_LT(ground_elevation(a, away.lat, away.lon), 1) << "60 NM beyond the last: sea level";
  // Flown: over HIGA the radio height and the ground altitude are HIGA's.
  sim->host().aircraft.latitude = kHigh.lat, sim->host().aircraft.longitude = kHigh.lon;
  sim->advance(110ms);
  EXPECT_NEAR(ground_ft(*sim), kHighFt, 5);
  EXPECT_NEAR(radio_ft(*sim), 3000 - kHighFt, 10);
}

// A high field beside an ILS final puts no ground on it: within 10 NM of the glide slope's
// antenna the ground under the final stays below half the glide path's height over the runway,
// and the ceiling rises again beside the final and beyond it without a step.
TEST_F(Ground, AHighFieldBesideAnIlsFinalStaysBelowItsGlidePath) {
  aero::Stations s;
  s.airports.push_back({"LOWA", kLow.lat, kLow.lon, 0, {{"27", kLow.lat, kLow.lon + 0.02, 270, 8000, 0}}});
  // MTNA, 3000 ft up, 6 NM beside LOWA's final 6 NM out.
  const aero::LatLon mountain = aero::destination(aero::destination({kLow.lat, kLow.lon + 0.02}, 90, 6), 0, 6);
  s.airports.push_back({"MTNA", mountain.lat, mountain.lon, 3000, {}});
  const aero::StationRunway& runway = s.airports[0].runways[0];
  s.radios.push_back(pellwick::testing::ils_localizer("ILOW", {runway.lat, runway.lon}, runway.course, runway.length_ft,
                                                      0, 110.1));
  std::ostringstream file;
  aero::write_stations(file, s);
  testkit::write_file(root / "SCENERY/stations.txt", file.str());
  auto sim = start("start air 50.5 -0.5 4000 270 160\nengines running\n");
  const Aircraft& a = sim->host().aircraft;
  const aero::LatLon threshold{kLow.lat, kLow.lon + 0.02};
  EXPECT_NEAR(ground_elevation(a, mountain.lat, mountain.lon), 3000, 2) << "MTNA itself, off the final";
  double previous = 0, steepest = 0;
  for (double nm = 0.0; nm <= 14; nm += 0.01) {
    const aero::LatLon at = aero::destination(threshold, 90, nm);
    const double g = ground_elevation(a, at.lat, at.lon);
    const double glide_path = (nm * aero::kFeetPerNm + 1000) * std::tan(3 * kPi / 180);
    if (nm <= 10) EXPECT_LE(g, glide_path / 2 + 1) << nm << " NM out";
    if (nm > 0) steepest = std::max(steepest, std::fabs(g - previous) / 0.01);
    previous = g;
  }
  EXPECT_LT(steepest, 1000) << "ft a NM at most along the final";
}

// Parallel runways with staggered thresholds (the left one's 1.6 NM beyond the right one's, 0.75
// NM beside it) and a higher field 8 NM away lifting the ground between them: on the right
// runway's final, where it passes abeam the left one's glide slope antenna, the left final's
// ceiling puts no steep ground under it.
TEST_F(Ground, AParallelFinalsCeilingPutsNoSteepGroundUnderTheOther) {
  constexpr double kCourse = 270;
  const aero::LatLon right_threshold{50.0, 0.0};
  const aero::LatLon left_threshold =
      aero::destination(aero::destination(right_threshold, 90, 1.6), 180, 0.75);
  aero::Stations s;
  s.airports.push_back({"LOWA", 50.0, 0.0, 0,
                        {{"27R", right_threshold.lat, right_threshold.lon, kCourse, 10000, 0},
                         {"27L", left_threshold.lat, left_threshold.lon, kCourse, 13000, 0}}});
  const aero::LatLon hill = aero::destination(right_threshold, 180, 8);
  s.airports.push_back({"HILL", hill.lat, hill.lon, 1000, {}});
  for (const auto& [ident, threshold, length] : {std::tuple{"IRR", right_threshold, 10000.0},
                                                 std::tuple{"ILL", left_threshold, 13000.0}})
    s.radios.push_back(pellwick::testing::ils_localizer(ident, threshold, kCourse, length, 0, 110.1));
  std::ostringstream file;
  aero::write_stations(file, s);
  testkit::write_file(root / "SCENERY/stations.txt", file.str());
  auto sim = start("start air 50.5 -0.5 4000 270 160\nengines running\n");
  const Aircraft& a = sim->host().aircraft;
  double previous = 0, steepest = 0, steepest_at = 0;
  for (double nm = 0.0; nm <= 10; nm += 0.01) {
    const aero::LatLon at = aero::destination(right_threshold, 90, nm);
    const double g = ground_elevation(a, at.lat, at.lon);
    if (nm > 0 && std::fabs(g - previous) / 0.01 > steepest) steepest = std::fabs(g - previous) / 0.01, steepest_at = nm;
    previous = g;
  }
  EXPECT_LT(steepest, 300) << "ft a NM at most along the final, the steepest " << steepest_at << " NM out";
}

// An air start without an airport named takes the ground there: 2 NM beyond HIGA's runway about
// its elevation, not sea level (no airport is planted at the start).
TEST_F(Ground, AnAirStartWithoutAnAirportTakesTheGroundThere) {
  const aero::LatLon near_high = aero::destination(kHigh, 90, 2.8);
  auto sim = start("start air " + std::to_string(near_high.lat) + " " + std::to_string(near_high.lon) +
                   " 4000 270 160\nengines running\n");
  sim->advance(110ms);
  EXPECT_NEAR(radio_ft(*sim), 4000 - kHighFt, 60);
  const auto refused = [&](const std::string& text) {
    testkit::write_file(root / "bad.txt", text);
    Headless other(root.path());
    std::string error;
    return !other.load_scenario(root / "bad.txt", error);
  };
  EXPECT_TRUE(refused("start air " + std::to_string(kHigh.lat) + " " + std::to_string(kHigh.lon) + " 500 90 160\n"))
      << "below HIGA's ground";
}

// A descent onto HIGA touches down at HIGA's elevation, not the start's sea level.
TEST_F(Ground, ADescentTouchesDownOnTheDestinationsGround) {
  auto sim = start("start air 50.0 0.47 800 90 160\nengines running\n");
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

// Armed ground spoilers deploy at touchdown with the thrust levers at idle (the lever to full,
// the spoilers after it); the lever retracted stows them. Unarmed, they stay stowed.
TEST_F(Ground, ArmedGroundSpoilersDeployAtTouchdown) {
  for (const bool armed : {true, false}) {
    auto sim = start("start air 50.0 0.0 20 90 140 LOWA\nengines running\n");
    if (armed) event(*sim, 0x1013D);
    event(*sim, 0x1011C, 0);
    event(*sim, 0x1011D, 0);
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

// TO/GA: a lever in the take-off detent engages it on the ground; in the air its event does, and
// with the autothrottle armed the levers go full forward; a speed hold engaged or the disarm
// ends it.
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

// EGT at full thrust, the engines flat-rated to ISA+30: below the displays' red line (700 C) on a
// standard day at sea level and in the climb, and on a day 30 C warmer (45 C at sea level); on a
// day warmer still full thrust's N1 is held to the rating's EGT, a little lower.
TEST_F(Ground, EgtStaysBelowTheRedLineAtFullThrustUpToIsaPlus30) {
  const struct {
    const char* scenario;
    bool lapsed;
  } cases[] = {{"start runway LOWA 09\nengines running\n", false},
               {"start air 50 0 10000 90 250\nengines running\n", false},
               {"start runway LOWA 09\nengines running\ntemperature 45\n", false},
               {"start runway LOWA 09\nengines running\ntemperature 60\n", true}};
  double standard_n1 = 0;
  for (const auto& c : cases) {
    auto sim = start(c.scenario);
    event(*sim, 0x1011C, 16383);
    event(*sim, 0x1011D, 16383);
    sim->advance(20s);
    const double egt_c = (sim->get(0x237) - 491.67) / 1.8;
    const double n1 = sim->get(0x270);
    if (standard_n1 == 0) standard_n1 = n1;
    EXPECT_GT(n1, 97) << c.scenario;
    EXPECT_LE(egt_c, 700) << c.scenario;
    EXPECT_GT(egt_c, 600) << c.scenario;
    if (c.lapsed) EXPECT_LT(n1, standard_n1 - 0.3) << "full thrust held to the rating";
  }
}

// A rejected take-off: with the autobrake at MAX on the ground (its switch at 0) and the ground
// spoilers armed, TO/GA by the levers, both levers brought back to idle at 110 kt: the autobrake
// brakes at MAX's rate, DECEL lights, the spoilers deploy, and TO/GA ends with the autothrottle
// disarmed. Below 72 kt, or with the autobrake off, the levers to idle leave the brakes to the
// pilot.
TEST_F(Ground, LeversToIdleAbove72KtWithMaxRejectTheTakeOff) {
  const struct {
    double kt;
    int setting;
    bool rejects;
  } cases[] = {{110, 0, true}, {60, 0, false}, {110, 1, false}};
  for (const auto& c : cases) {
    auto sim = start("start runway LOWA 09\nengines running\n");
    for (int i = 0; i < 4 && sim->get(0x2E7) != c.setting; ++i) event(*sim, c.setting > sim->get(0x2E7) ? 0x102FA : 0x102FB);
    ASSERT_EQ(sim->get(0x2E7), c.setting);
    event(*sim, 0x1013D);  // the ground spoilers armed
    event(*sim, 0x100D8);  // the parking brake off
    event(*sim, 0x10144);  // the autothrottle armed
    event(*sim, 0x1011C, 16383);
    event(*sim, 0x1011D, 16383);
    for (int i = 0; i < 2000 && kt(*sim) < c.kt; ++i) sim->advance(55ms);
    ASSERT_GE(kt(*sim), c.kt);
    ASSERT_EQ(sim->get(0x7C), 1) << "TO/GA by the levers";
    event(*sim, 0x1011C, 0);
    event(*sim, 0x1011D, 0);
    sim->advance(1s);
    const double from = kt(*sim);
    sim->advance(2s);
    const double decel = (from - kt(*sim)) / 2;
    if (c.rejects) {
      EXPECT_NEAR(decel, kAutobrakeMax, 0.7) << c.kt;
      EXPECT_EQ(sim->get(0x142), 1) << "DECEL";
      EXPECT_GT(sim->get(0x146), 8000) << "the ground spoilers deploying";
    } else {
      EXPECT_LT(decel, 3.0) << c.kt << " kt, setting " << c.setting;
      EXPECT_EQ(sim->get(0x142), 0);
      EXPECT_EQ(sim->get(0x146), 0);
    }
    EXPECT_EQ(sim->get(0x7C), 0) << "TO/GA ends with the levers at idle on the ground";
    EXPECT_EQ(sim->get(0x7B), 0) << "and the autothrottle with it";
  }
}

// A touch-and-go: the ground spoilers deployed at touchdown stow as soon as a thrust lever is
// advanced past idle, and stay stowed into the climb.
TEST_F(Ground, GroundSpoilersStowWhenALeverIsAdvanced) {
  auto sim = start("start air 50.0 0.0 20 90 140 LOWA\nengines running\n");
  event(*sim, 0x1013D);
  event(*sim, 0x1011C, 0);
  event(*sim, 0x1011D, 0);
  descend(*sim);
  for (int i = 0; i < 200 && !flight(*sim).on_ground; ++i) sim->advance(55ms);
  ASSERT_TRUE(flight(*sim).on_ground);
  sim->advance(1500ms);
  ASSERT_EQ(sim->get(0x146), 16384) << "deployed at touchdown";
  event(*sim, 0x1011D, 16383);
  sim->advance(1500ms);
  EXPECT_EQ(sim->get(0x145), 0) << "the lever stowed";
  EXPECT_EQ(sim->get(0x146), 0) << "the spoilers with it";
}

// The reversers: either lever below idle on the ground deploys them (0x281, which the engine
// display's REV reads); in the air a lever below idle gives idle thrust and no reverser moves.
TEST_F(Ground, EitherLeverBelowIdleDeploysTheReversersOnTheGroundOnly) {
  const struct {
    const char* scenario;
    int lever1, lever2;
    double deployed;
  } cases[] = {{"start runway LOWA 09\nengines running\n", -4096, 0, 1},
               {"start runway LOWA 09\nengines running\n", 0, -4096, 1},
               {"start runway LOWA 09\nengines running\n", 0, -2048, 0.5},
               {"start air 50 0 1500 90 160\nengines running\n", -4096, -4096, 0}};
  for (const auto& c : cases) {
    auto sim = start(c.scenario);
    event(*sim, 0x1011C, c.lever1);
    event(*sim, 0x1011D, c.lever2);
    sim->advance(110ms);
    EXPECT_DOUBLE_EQ(sim->get(0x281), c.deployed) << c.scenario << c.lever1 << " " << c.lever2;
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
