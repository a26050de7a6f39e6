// The fly-by-wire flown by a pilot on the simulator stand-in's own aircraft: nothing the cases
// check is held; the pilot moves the stick, the thrust levers and the autopilot by the
// simulator's events, and takes the hands off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/fsuipc/offsets.h"
#include "sim/host.h"
#include "sim/model.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
namespace offsets = platform::fsuipc::offsets;

constexpr std::int32_t kEventMasterOn = 0x10100, kEventMasterOff = 0x100FF;
constexpr std::int32_t kEventThrottle1 = 0x1011C, kEventThrottle2 = 0x1011D;

// The pilot's stick: its two axes, and while it is out of the middle the control inputs it
// gives, written after every frame as a joystick gives them. Centred, it gives no input: the
// inputs are then whatever the fly-by-wire writes.
class Stick {
 public:
  explicit Stick(Panel& panel) : panel_(panel) { id_ = panel.sim().add_companion([this] { give_inputs(); }); }
  ~Stick() { panel_.sim().remove_companion(id_); }
  Stick(const Stick&) = delete;
  Stick& operator=(const Stick&) = delete;

  // Positive pitch pulls the nose up, positive roll rolls right.
  void hold(std::int16_t pitch, std::int16_t roll) {
    pitch_ = pitch, roll_ = roll;
    EXPECT_TRUE(panel_.write_fsuipc(offsets::kElevatorAxis.at, pitch));
    EXPECT_TRUE(panel_.write_fsuipc(offsets::kAileronAxis.at, roll));
    give_inputs();
  }
  void release() { hold(0, 0); }

 private:
  void give_inputs() {
    if (pitch_ != 0) panel_.write_fsuipc(offsets::kElevatorInput.at, pitch_);
    if (roll_ != 0) panel_.write_fsuipc(offsets::kAileronInput.at, roll_);
  }
  Panel& panel_;
  int id_ = 0;
  std::int16_t pitch_ = 0, roll_ = 0;
};

class FlyByWireFlight : public ::testing::Test {
 protected:
  // The aircraft flying level at 10,000 ft, 250 kt true airspeed (about 3.4 degrees nose up),
  // heading north, the module loaded there with its options as they come (the FBW on).
  FlyByWireFlight() {
    testkit::write_file(folder / "air.scn", "start air 51 0 10000 0 250\nengines running\n");
    panel.emplace(PanelSetup{.scenario = folder / "air.scn", .drawing = false});
  }

  Module& m() { return panel->module(); }
  // The bank as the fly-by-wire reads it, from its offset: right wing down positive.
  double bank() {
    const double degrees = panel->sim().host().offsets.get<std::uint32_t>(offsets::kBank.at) * (360.0 / 4294967296.0);
    return degrees > 180.0 ? degrees - 360.0 : degrees;
  }
  double pitch() { return -panel->variable(0x4E); }
  double altitude() { return panel->variable(0x4A); }
  double ias() { return panel->variable(0x3D); }
  void event(std::int32_t id, std::int32_t value = 0) { panel->sim().key_events().send(id, value); }

  // The largest departure of the bank from `held` over `duration`, sampled every 250 ms.
  double worst_bank_drift(double held, std::chrono::seconds duration) {
    double worst = 0;
    for (auto t = 0ms; t < duration; t += 250ms) {
      panel->advance(250ms);
      worst = std::max(worst, std::fabs(bank() - held));
    }
    return worst;
  }

  testkit::TempFolder folder{"fbw_flight"};
  std::optional<Panel> panel;
};

// A nudge of the stick for 100 ms, then hands off: the bank stays where the nudge left it. The
// small nudge stays inside the stick's centre band (the hold keeps the attitude it had), the
// larger one leaves it (the hold takes the attitude of the release).
TEST_F(FlyByWireFlight, HandsOffAfterARollNudgeTheBankStaysWithinTwoDegreesForAMinute) {
  for (const std::int16_t nudge : {600, -600, 4000}) {
    panel.reset();
    panel.emplace(PanelSetup{.scenario = folder / "air.scn", .drawing = false});
    Stick stick(*panel);
    panel->advance(2s);
    ASSERT_TRUE(m().options.FBW);
    stick.hold(0, nudge);
    panel->advance(100ms);
    stick.release();
    panel->advance(55ms);
    const double released = bank();
    EXPECT_GT(std::fabs(released), 0.01) << nudge << ": the nudge rolled the aircraft";
    EXPECT_LT(worst_bank_drift(released, 60s), 2.0) << nudge << ": released at " << released << ", now " << bank();
  }
}

// The simulator's autopilot turning at its 25-degree limit, then switched off: the fly-by-wire
// resumes and holds the bank of that moment, not the one it held before the autopilot.
TEST_F(FlyByWireFlight, AfterAnAutopilotDisconnectInATurnTheBankStaysWithinTwoDegreesForAMinute) {
  panel->advance(2s);
  m().state.aplt_Alt = 10000;  // the FCU altitude where the aircraft flies
  m().state.aplt_HdgBug = 180;  // the heading knob turned to the south
  event(kEventMasterOn);
  panel->advance(20s);
  ASSERT_NEAR(std::fabs(bank()), 25.0, 0.5) << "the autopilot turns at 25 degrees";
  event(kEventMasterOff);
  panel->advance(55ms);
  const double released = bank();
  EXPECT_LT(worst_bank_drift(released, 60s), 2.0) << "released at " << released << ", now " << bank();
  EXPECT_NEAR(m().state.SelBank, released, 0.5);
}

// Rolled to 45 degrees and the stick released: the bank protection rolls the aircraft back to
// 33 degrees and holds it there.
TEST_F(FlyByWireFlight, AStickReleasedAt45DegreesBankComesBackTo33) {
  Stick stick(*panel);
  panel->advance(1s);
  stick.hold(0, 8000);
  for (int i = 0; i < 400 && bank() < 45.0; ++i) panel->advance(55ms);
  stick.release();
  ASSERT_GE(bank(), 45.0);
  ASSERT_LT(bank(), 47.0);
  double lowest = 90;
  for (int i = 0; i < 120; ++i) {
    panel->advance(250ms);
    lowest = std::min(lowest, bank());
  }
  EXPECT_NEAR(bank(), 33.0, 0.5);
  EXPECT_GT(lowest, 32.5) << "no roll through 33";
}

// Loaded in the air nose up and left alone: the pitch hold keeps the attitude the aircraft was
// loaded with, and the altitude with it.
TEST_F(FlyByWireFlight, LoadedInTheAirAndLeftAloneItHoldsItsAltitudeForAMinute) {
  const double start_pitch = pitch(), start_altitude = altitude();
  ASSERT_GT(start_pitch, 3.0) << "loaded nose up";
  double worst = 0, worst_pitch = 0;
  for (int i = 0; i < 240; ++i) {
    panel->advance(250ms);
    worst = std::max(worst, std::fabs(altitude() - start_altitude));
    worst_pitch = std::max(worst_pitch, std::fabs(pitch() - start_pitch));
  }
  EXPECT_LT(worst, 100.0) << "now at " << altitude();
  EXPECT_LT(worst_pitch, 0.5) << "now at " << pitch();
}

// Thrust to idle and the stick held back: the speed falls until the stall warning, and the
// speed protection engages the autothrottle and TO/GA and lights the master caution.
TEST_F(FlyByWireFlight, SlowFlightTripsTheSpeedProtection) {
  Stick stick(*panel);
  panel->advance(1s);
  ASSERT_FALSE(m().state.aplt_AThr);
  ASSERT_FALSE(m().state.Caution);
  event(kEventThrottle1, 0);
  event(kEventThrottle2, 0);
  stick.hold(10000, 0);
  std::optional<double> tripped_at;
  for (int i = 0; i < 120 * 4 && !tripped_at; ++i) {
    panel->advance(250ms);
    if (m().state.aplt_AThr) tripped_at = ias();
  }
  ASSERT_TRUE(tripped_at) << "not tripped; at " << ias() << " kt";
  const double warning = panel->sim().host().aircraft.model.stall_warning_speed();
  EXPECT_LT(*tripped_at, warning + 1.0) << "at the stall warning";
  EXPECT_GT(*tripped_at, warning - 5.0);
  panel->advance(250ms);
  EXPECT_NE(panel->variable(0x7B), 0.0) << "the autothrottle armed";
  EXPECT_NE(panel->variable(0x7C), 0.0) << "TO/GA";
  EXPECT_TRUE(m().state.Caution) << "master caution";
}

}  // namespace
}  // namespace pellwick
