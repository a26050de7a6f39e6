// The aircraft model's answers to the fly-by-wire and the automatic landing, without the
// module: the aileron trim's sense against the aileron input's, the stall warning and the
// low-speed value from the speed and flaps, and the autothrottle's retard in the flare.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/fsuipc/offsets.h"
#include "sim/headless.h"
#include "sim/key_events.h"
#include "sim/model.h"
#include "sim/model_frame.h"
#include "sim/model_test_support.h"
#include "testkit/testkit.h"

namespace simhost {
namespace {

using namespace std::chrono_literals;
namespace offsets = platform::fsuipc::offsets;

class ModelControls : public ::testing::Test {
 protected:
  std::unique_ptr<Headless> start(const std::string& text) { return testing::start_scenario(root, text); }
  static void event(Headless& sim, std::int32_t id, std::int32_t value = 0) { testing::send_event(sim, id, value); }
  // The bank as the fly-by-wire reads it, from its offset: right wing down positive.
  static double bank(Headless& sim) {
    const double degrees = sim.host().offsets.get<std::uint32_t>(offsets::kBank.at) * (360.0 / 4294967296.0);
    return degrees > 180.0 ? degrees - 360.0 : degrees;
  }

  testkit::TempFolder root{"model_controls"};
};

// A positive aileron input rolls right, a positive aileron trim left: the bank protection's
// input against the bank and the bank hold's trim stepped against the bank error both bring the
// bank back.
TEST_F(ModelControls, TheAileronTrimRollsAgainstTheAileronInputsSense) {
  auto sim = start("start air 51 0 10000 0 250\nengines running\n");
  ASSERT_EQ(bank(*sim), 0.0);
  sim->host().offsets.set(offsets::kAileronInput.at, static_cast<std::int16_t>(8000));
  sim->advance(55ms);
  const double after_input = bank(*sim);
  EXPECT_GT(after_input, 0.1) << "input right, bank right";
  sim->advance(1s);
  EXPECT_DOUBLE_EQ(bank(*sim), after_input) << "the input lasts its frame; no trim, no roll";

  sim->host().offsets.set(offsets::kAileronTrim.at, 0.001);
  sim->advance(1s);
  EXPECT_NEAR(bank(*sim), after_input - 1.0, 0.06) << "trim 0.001: one degree a second to the left";
  sim->host().offsets.set(offsets::kAileronTrim.at, -0.002);
  sim->advance(1s);
  EXPECT_NEAR(bank(*sim), after_input + 1.0, 0.12) << "negative trim rolls right";
}

// The stall warning sounds below the speed where the angle of attack reaches its warning
// angle, lower with the flaps out; the low-speed value is 27000 at 42 kt above that speed and
// falls 205 units a knot, so the speed protection's 16384 lies about 10 kt below it. On the
// ground there is neither.
TEST_F(ModelControls, TheStallWarningAndTheLowSpeedValueFollowTheSpeedAndTheFlaps) {
  auto sim = start("start air 51 0 3000 0 250\nengines running\nweight 60000\n");
  Model& model = sim->host().aircraft.model;
  const double clean = model.stall_warning_speed();
  EXPECT_NEAR(clean, 125.0, 2.0) << "60 t, clean, alpha 10 degrees";
  model.flight().flaps = 16384;
  const double full = model.stall_warning_speed();
  // The equivalent airspeeds stand in this proportion; the calibrated ones shown add the air's
  // compressibility, about EAS (1 - pressure ratio) M^2 / 8: 0.06 kt at 125 kt and 0.03 at 99
  // here, so the proportion holds to 0.02 kt.
  EXPECT_NEAR(full, clean / std::sqrt(1.6), 0.03);
  model.flight().flaps = 0;

  struct Case {
    double above_warning;  // kt of indicated airspeed above the stall warning speed
    double warning, low_speed;
  } cases[] = {{120, 0, 32767},  // the top of the range
               {60, 0, 27000 + 205 * 18}, {42, 0, 27000}, {20, 0, 27000 - 205 * 22}, {0.5, 0, 27000 - 205 * 41.5},
               {-0.5, 1, 27000 - 205 * 42.5}, {-10, 1, 27000 - 205 * 52},
               {-100, 1, 0}};  // the bottom
  for (const Case& c : cases) {
    Flight& f = model.flight();
    const double tas = aero::tas_of_cas(model.air(), clean + c.above_warning);
    f.tas_kt = tas;
    show_model(sim->host(), sim->key_events().controls());
    EXPECT_EQ(sim->get(0x43), c.warning) << c.above_warning;
    EXPECT_NEAR(sim->get(0x15D), c.low_speed, 1.0) << c.above_warning;
    EXPECT_EQ(sim->get(0x15D) < 16384, c.above_warning < -9.8) << c.above_warning;
  }

  model.flight().on_ground = true;
  model.flight().tas_kt = 0;
  show_model(sim->host(), sim->key_events().controls());
  EXPECT_EQ(sim->get(0x43), 0.0) << "no warning on the ground";
  EXPECT_EQ(sim->get(0x15D), 32767.0);
}

// The airspeed hold switched off in the flare with the autothrottle armed retards the levers to
// idle until the autothrottle is disarmed on the ground; higher up the levers stay where they are.
TEST_F(ModelControls, TheAirspeedHoldOffInTheFlareRetardsTheThrustToIdle) {
  for (const double feet : {40.0, 400.0}) {
    auto sim = start("start air 51 0 " + std::to_string(feet) + " 0 140\nengines running\n");
    event(*sim, 0x10100);
    event(*sim, 0x10144);
    event(*sim, 0x101F5, 140);
    event(*sim, 0x1022D);
    sim->advance(2s);
    const double held = sim->get(0x80), n1 = sim->get(0x270);
    ASSERT_GT(held, 1000) << "the speed hold's thrust";
    event(*sim, 0x1022E);
    sim->advance(3s);
    if (feet < kRetardHeight) {
      EXPECT_EQ(sim->get(0x80), 0.0) << "retarded to idle";
      EXPECT_EQ(sim->get(0xA3), 0.0);
      EXPECT_LT(sim->get(0x270), n1 - 5) << "N1 on its way to idle";
      EXPECT_TRUE(sim->key_events().controls().levers_held) << "the autothrottle holds them there";
      // On the ground the retard holds until the autothrottle is disarmed (the autoland's
      // clean-up); then the levers are the pilot's again, at idle.
      sim->host().aircraft.model.flight().altitude_ft = 0;
      sim->advance(110ms);
      EXPECT_TRUE(sim->key_events().controls().levers_held);
      event(*sim, 0x7B);
      sim->advance(110ms);
      EXPECT_FALSE(sim->key_events().controls().levers_held);
      EXPECT_EQ(sim->key_events().controls().throttle[0], 0.0);
    } else {
      EXPECT_NEAR(sim->get(0x80), held, 1.0) << "not in the flare: the levers stay";
      EXPECT_FALSE(sim->key_events().controls().levers_held);
    }
  }
}

}  // namespace
}  // namespace simhost
