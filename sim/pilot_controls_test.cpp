// The pilot's keys and game controller on the headless simulator without a module: a held key
// moves its control at a steady rate and its release centres it; the levers, flaps, gear, brakes
// and speed brake act as the panels' levers do; a game controller's sticks, triggers and buttons
// (the window system's controller, as a test holds it) move the same controls; and a program's
// axis stands while the pilot leaves the controls alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "aero/stations.h"
#include "platform/fsuipc/offsets.h"
#include "platform/win/scan_codes.h"
#include "sim/headless.h"
#include "sim/key_events.h"
#include "sim/model.h"
#include "sim/model_test_support.h"
#include "sim/pilot_controls.h"
#include "testkit/testkit.h"

namespace simhost {
namespace {

using namespace std::chrono_literals;
namespace offsets = platform::fsuipc::offsets;
namespace scan = platform::win::scan;
namespace shift_bit = platform::win::shift_bit;
namespace button = platform::win::controller_button;

constexpr int kF1 = scan::f1, kF2 = scan::f1 + 1, kF3 = scan::f1 + 2, kF4 = scan::f1 + 3, kF6 = scan::f1 + 5,
              kF7 = scan::f1 + 6, kG = 34;

std::string one_airport() {
  aero::Stations s;
  s.airports.push_back({"XORG", 50.0, 0.0, 0, {{"09", 50.0, -0.03, 90, 9000, 0}}});
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

class Pilot : public ::testing::Test {
 protected:
  Pilot() { testkit::write_file(root / "SCENERY/stations.txt", one_airport()); }
  std::unique_ptr<Headless> start(const std::string& text = "start runway XORG 09\nengines running\n") {
    return testing::start_scenario(root, text);
  }
  static std::int16_t axis(Headless& sim, offsets::Offset o) { return sim.host().offsets.get<std::int16_t>(o.at); }
  static void down(Headless& sim, int code, int shift = 0) { EXPECT_TRUE(sim.host().pilot.key_down(code, shift)); }
  static void up(Headless& sim, int code) { sim.host().pilot.key_up(code, 0); }
  static void press(Headless& sim, int code, int shift = 0) {
    down(sim, code, shift);
    up(sim, code);
    sim.advance(55ms);
  }
  static double lever(Headless& sim, int i) { return sim.key_events().controls().throttle[i]; }

  testkit::TempFolder root{"pilot_controls"};
};

TEST(PilotKeys, AKeyWithModifiersTakesTheActionThatAsksForThemAndOthersAreNotThePilots) {
  const struct {
    int code, shift;
    std::optional<PilotAction> want;
  } cases[] = {{scan::up, 0, PilotAction::PitchDown},
               {scan::down, shift_bit::shift, PilotAction::PitchUp},
               {scan::full_stop, 0, PilotAction::Brakes},
               {scan::full_stop, shift_bit::ctrl, PilotAction::ParkingBrake},
               {scan::full_stop, shift_bit::ctrl | shift_bit::shift, PilotAction::ParkingBrake},
               {scan::slash, 0, PilotAction::SpeedBrake},
               {scan::slash, shift_bit::shift, PilotAction::SpoilersArm},
               {scan::a, 0, std::nullopt},
               {scan::tab, 0, std::nullopt},
               {scan::scroll_lock, 0, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(pilot_action_of(c.code, c.shift), c.want) << c.code << " " << c.shift;
  // Every action has a key, and the list names every key it lists.
  const std::string text = pilot_keys_text();
  for (int a = 0; a < kPilotActions; ++a) {
    bool listed = false;
    for (const PilotKey& k : pilot_keys())
      if (static_cast<int>(k.action) == a && k.key[0] != '\0') listed = text.find(k.what) != std::string::npos;
    EXPECT_TRUE(listed) << "action " << a;
  }
}

TEST_F(Pilot, AHeldStickKeyMovesTheStickAtItsRateAndItsReleaseCentresIt) {
  auto sim = start();
  down(*sim, scan::down);
  sim->advance(275ms);  // five frames
  const double moved = axis(*sim, offsets::kElevatorAxis) / 16383.0;
  EXPECT_NEAR(moved, 5 * kModelStep * kStickRate, 0.01) << "back at a steady rate";
  EXPECT_EQ(axis(*sim, offsets::kElevatorInput), axis(*sim, offsets::kElevatorAxis)) << "the input is the stick's";
  // The keyboard's own repeat of the held key changes nothing.
  down(*sim, scan::down);
  sim->advance(2s);
  EXPECT_EQ(axis(*sim, offsets::kElevatorAxis), 16383) << "held, to the stop";
  EXPECT_GT(sim->host().aircraft.model.flight().elevator, 20) << "the elevator follows";
  up(*sim, scan::down);
  sim->advance(110ms);
  EXPECT_NEAR(axis(*sim, offsets::kElevatorAxis) / 16383.0, 1 - 2 * kModelStep * kCentreRate, 0.01);
  sim->advance(400ms);
  EXPECT_EQ(axis(*sim, offsets::kElevatorAxis), 0) << "let go, back to the centre";
  // Roll and rudder alike; both keys of a pair held cancel out.
  down(*sim, scan::left);
  down(*sim, scan::keypad_enter);
  sim->advance(2s);
  EXPECT_EQ(axis(*sim, offsets::kAileronAxis), -16383);
  EXPECT_EQ(axis(*sim, offsets::kRudderInput), 16383);
  down(*sim, scan::right);
  sim->advance(1s);
  EXPECT_EQ(axis(*sim, offsets::kAileronAxis), 0);
}

TEST_F(Pilot, AProgramsAxisStandsWhileThePilotLeavesTheControlsAlone) {
  auto sim = start();
  sim->host().offsets.set(offsets::kElevatorAxis.at, std::int16_t{5000});
  sim->host().offsets.set(offsets::kElevatorInput.at, std::int16_t{5000});
  sim->advance(1s);
  EXPECT_EQ(axis(*sim, offsets::kElevatorAxis), 5000);
  // Once the pilot moves the stick it is the pilot's.
  down(*sim, scan::up);
  sim->advance(55ms);
  up(*sim, scan::up);
  sim->advance(1s);
  EXPECT_EQ(axis(*sim, offsets::kElevatorAxis), 0);
}

TEST_F(Pilot, TheThrustKeysMoveBothLeversAndTheTakeOffDetentEngagesToGaOnTheGround) {
  auto sim = start();
  down(*sim, kF3);
  sim->advance(1100ms);
  up(*sim, kF3);
  EXPECT_NEAR(lever(*sim, 0), 20 * kModelStep * kLeverRate * kLeverFull, 50) << "forward at a steady rate";
  EXPECT_EQ(lever(*sim, 0), lever(*sim, 1));
  press(*sim, kF1);
  EXPECT_EQ(lever(*sim, 0), 0) << "idle";
  // Held back on the ground, the levers go into reverse.
  down(*sim, kF2);
  sim->advance(2s);
  up(*sim, kF2);
  EXPECT_EQ(lever(*sim, 1), -4096);
  press(*sim, kF4);
  sim->advance(55ms);
  EXPECT_EQ(lever(*sim, 0), kLeverFull);
  EXPECT_EQ(sim->get(0x7C), 1) << "TO/GA from the take-off detent";

  // In the air a lever held back stops at idle.
  auto air = start("start air 50.0 0.0 5000 90 250\nengines running\n");
  down(*air, kF2);
  air->advance(8s);
  EXPECT_EQ(lever(*air, 0), 0);
  EXPECT_EQ(lever(*air, 1), 0);
}

TEST_F(Pilot, FlapsGearParkingBrakeAndSpeedBrakeActOnceAPressAsTheirLeversDo) {
  auto sim = start();
  const auto detent = [&] { return std::lround(sim->get(0x148) * 5 / 16384); };
  // On the ground the lever's first position is the take-off setting's detent 2.
  press(*sim, kF7);
  EXPECT_EQ(detent(), 2);
  down(*sim, kF7);
  sim->advance(550ms);  // a held key acts once
  up(*sim, kF7);
  EXPECT_EQ(detent(), 3);
  press(*sim, kF6);
  EXPECT_EQ(detent(), 2);
  press(*sim, kF6);
  press(*sim, kF6);  // already up: nothing further
  EXPECT_EQ(detent(), 0);

  EXPECT_EQ(sim->get(0x14B), 1) << "the gear lever down";
  press(*sim, kG);
  EXPECT_EQ(sim->get(0x14B), 0);

  EXPECT_NE(sim->get(0x143), 0) << "the parking brake set at the start";
  press(*sim, scan::full_stop, shift_bit::ctrl);
  EXPECT_EQ(sim->get(0x143), 0);

  press(*sim, scan::slash);
  EXPECT_EQ(sim->get(0x145), 0x4000) << "the speed brake out";
  press(*sim, scan::slash);
  EXPECT_EQ(sim->get(0x145), 0);
  press(*sim, scan::slash, shift_bit::shift);
  EXPECT_EQ(sim->get(0x144), 1) << "the ground spoilers armed";
  press(*sim, scan::slash);
  EXPECT_EQ(sim->get(0x144), 0) << "the speed brake taken out of ARM";
  EXPECT_EQ(sim->get(0x145), 0x4000);
}

TEST_F(Pilot, TheBrakeKeysHoldTheBrakesWhileHeld) {
  auto sim = start();
  down(*sim, scan::full_stop);
  sim->advance(550ms);
  EXPECT_EQ(axis(*sim, offsets::kLeftBrake), 16383);
  EXPECT_EQ(axis(*sim, offsets::kRightBrake), 16383);
  up(*sim, scan::full_stop);
  down(*sim, scan::f11);
  sim->advance(550ms);
  EXPECT_EQ(axis(*sim, offsets::kLeftBrake), 16383);
  EXPECT_EQ(axis(*sim, offsets::kRightBrake), 0);
  sim->host().pilot.release_all();  // the window lost the keyboard
  sim->advance(55ms);
  EXPECT_EQ(axis(*sim, offsets::kLeftBrake), 0);
}

TEST_F(Pilot, AGameControllersSticksTriggersAndButtonsMoveTheSameControls) {
  auto sim = start();
  platform::win::ControllerState pad;
  pad.left_y = 0.5;    // pulled half back
  pad.left_x = -0.25;  // a little left
  pad.right_x = 0.04;  // within the dead band
  pad.left_trigger = 0.6;
  sim->win().set_game_controller(pad);
  sim->advance(55ms);
  EXPECT_NEAR(axis(*sim, offsets::kElevatorAxis), 8192, 1);
  EXPECT_NEAR(axis(*sim, offsets::kAileronAxis), -4096, 1);
  EXPECT_EQ(axis(*sim, offsets::kRudderInput), 0);
  EXPECT_NEAR(axis(*sim, offsets::kLeftBrake), 0.6 * 16383, 1);
  EXPECT_EQ(axis(*sim, offsets::kRightBrake), 0);
  // The right stick forward advances the levers at a rate; let go, they stay.
  pad = {};
  pad.right_y = -1.0;
  sim->win().set_game_controller(pad);
  sim->advance(1100ms);
  pad.right_y = 0;
  sim->win().set_game_controller(pad);
  sim->advance(1s);
  EXPECT_NEAR(lever(*sim, 0), 20 * kModelStep * kLeverRate * kLeverFull, 50);
  EXPECT_EQ(axis(*sim, offsets::kElevatorAxis), 0) << "the stick let go";
  // A button held over many frames acts once; pressed again, once more.
  const double parked = sim->get(0x143);
  pad.buttons = 1u << button::b;
  sim->win().set_game_controller(pad);
  sim->advance(550ms);
  EXPECT_NE(sim->get(0x143) != 0, parked != 0) << "the parking brake released";
  pad.buttons = 0;
  sim->win().set_game_controller(pad);
  sim->advance(55ms);
  pad.buttons = (1u << button::b) | (1u << button::a) | (1u << button::dpad_down);
  sim->win().set_game_controller(pad);
  sim->advance(110ms);
  EXPECT_EQ(sim->get(0x143) != 0, parked != 0) << "and set again";
  EXPECT_EQ(axis(*sim, offsets::kRightBrake), 16383) << "A: both brakes";
  EXPECT_EQ(std::lround(sim->get(0x148) * 5 / 16384), 2) << "the pad's down: the flap lever";
  // A controller unplugged leaves the controls to the keys.
  sim->win().set_game_controller(std::nullopt);
  sim->advance(55ms);
  EXPECT_EQ(axis(*sim, offsets::kRightBrake), 0);
}

}  // namespace
}  // namespace simhost
