// The pitch and trim guidance: its steps as tables on the test panel with the aircraft's state
// set as the feed step leaves it, and the FM_Autopilot modes, TO/GA and a go-around flown in
// closed loop by the simulator stand-in's aircraft, whose pitch follows the elevator trim.
#include "gauges/autoflight/pitch_trim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_test_panel.h"
#include "gauges/autoflight/managed_speeds.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;

class PitchSteps : public testing::GuidancePanel {
 protected:
  PitchGuidance& pg() { return m().autoflight.pitch; }

  // The aircraft steady at a vertical speed: the pitch-on-V/S step's smoothing holds it as is.
  void steady_vs(float vs) {
    feed().vertical_speed = vs;
    pg().vs_step = {vs, vs};
  }
  // The step's every third call, which is the one that acts.
  void pitch_on_vs(float wanted) {
    for (int i = 0; i < 3; ++i) fmgs_pitch_on_vs_step(m(), wanted);
  }
  // The trim events sent since the last call, as (id, value).
  std::vector<std::pair<std::int32_t, std::int32_t>> trim_events() { return take_events({kElevatorTrimSet, kAfterTrimSet}); }
};

TEST_F(PitchSteps, PitchOnVsStepsByTheErrorOutsideAFiveFootDeadBand) {
  const struct {
    float wanted, vs, change;
  } cases[] = {
      {1000, 1005, -0.02f}, {1000, 1004, 0},   {1000, 995, 0.02f},  {1000, 996, 0},
      {1000, 1249, -0.02f}, {1000, 1250, -0.05f}, {1000, 1499, -0.05f}, {1000, 1500, -0.1f},
      {0, -600, 0.1f},      {-1000, -1300, 0.05f},
  };
  for (const auto& c : cases) {
    feed().pitch = 3;
    pg().pitch_target = 3;
    steady_vs(c.vs);
    pitch_on_vs(c.wanted);
    EXPECT_NEAR(pg().pitch_target, 3 + c.change, 1e-5) << c.wanted << " at " << c.vs;
    EXPECT_EQ(change().FltDir_Vertical, pg().pitch_target);
  }
}

TEST_F(PitchSteps, PitchOnVsActsEveryThirdCallAndOnlyNearTheTarget) {
  feed().pitch = 3;
  pg().pitch_target = 3;
  steady_vs(1500);
  fmgs_pitch_on_vs_step(m(), 0);
  fmgs_pitch_on_vs_step(m(), 0);
  EXPECT_EQ(pg().pitch_target, 3);
  fmgs_pitch_on_vs_step(m(), 0);
  EXPECT_NEAR(pg().pitch_target, 2.9, 1e-5);

  // 2.5 degrees off the target is still near; beyond it the target waits for the pitch.
  for (const auto& [pitch, moves] : {std::pair{5.4f, true}, std::pair{5.41f, false}}) {
    pg().pitch_target = 2.9f;
    feed().pitch = pitch;
    steady_vs(1500);
    pitch_on_vs(0);
    EXPECT_EQ(pg().pitch_target != 2.9f, moves) << pitch;
  }
}

TEST_F(PitchSteps, ThePitchTargetIsKeptWithinMinusFiveAndTwenty) {
  const struct {
    float from, vs, want;
  } cases[] = {
      {20, 1000, 20}, {-5, 1000, -5}, {20.1f, 1000, 20}, {-5.1f, 1000, -5},  // no step: only the limits
      {19.95f, 0, 20}, {-4.95f, 2000, -5},                                  // a step to beyond them
  };
  for (const auto& c : cases) {
    pg().pitch_target = c.from;
    feed().pitch = c.from;
    steady_vs(c.vs);
    pitch_on_vs(1000);
    EXPECT_FLOAT_EQ(pg().pitch_target, c.want) << c.from << " at " << c.vs;
    EXPECT_FLOAT_EQ(change().FltDir_Vertical, c.want);
  }
}

TEST_F(PitchSteps, TheTrimHoldMovesTheTrimOnlyWithTheMasterAtOneAndWithinItsLimits) {
  const struct {
    std::int32_t master, trim;
    float target;
    std::int32_t want;  // the trim command after the step
    bool sent;
  } cases[] = {
      {1, 0, 3.2f, 20, true},         // 0.2 degrees below: 20 up
      {1, 0, 2.0f, -50, true},        // a degree above: at most MaxTrimAmount
      {1, 16370, 4, 16383, true},     // within the limits
      {1, -16370, 2, -16383, true},
      {0, 100, 4, 100, false},        // the master off: computed, not moved
      {2, 100, 4, 100, false},
  };
  for (const auto& c : cases) {
    panel.clear_key_events();
    feed().var_67 = c.master;
    feed().pitch = 3;
    pg().trim_hold = {3, 3};  // steady at 3 degrees
    pg().pitch_unchanged_flag = 0;
    pg().trim_command = c.trim;
    pg().pitch_target = c.target;
    fmgs_trim_hold_step(m());
    EXPECT_EQ(pg().trim_command, c.want) << c.master << " " << c.trim << " " << c.target;
    const auto events = trim_events();
    if (c.sent) {
      const std::vector<std::pair<std::int32_t, std::int32_t>> want = {{kElevatorTrimSet, c.want}, {kAfterTrimSet, 0}};
      EXPECT_EQ(events, want);
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

// A step the pitch does not follow (the trim stepped back to the one the pitch already stands
// at) is waited for a second of calls, then the trim steps again: the climb once froze its pitch
// 2.5 degrees above its target, and the speed fell 40 kt.
TEST_F(PitchSteps, TheTrimWaitsASecondAtMostForAPitchThatDoesNotMove) {
  feed().var_67 = 1;
  feed().pitch = 3;
  pg().trim_hold = {3, 3};
  pg().pitch_target = 4;
  fmgs_trim_hold_step(m());
  ASSERT_EQ(pg().trim_command, 50);
  for (int call = 1; call <= 18; ++call) {
    fmgs_trim_hold_step(m());
    ASSERT_EQ(pg().trim_command, 50) << "still waiting at call " << call;
  }
  fmgs_trim_hold_step(m());
  EXPECT_GT(pg().trim_command, 50) << "the wait is over";
}

TEST_F(PitchSteps, TheTrimStepsOncePerUnchangedPitchAndNotAtTheTarget) {
  feed().var_67 = 1;
  feed().pitch = 3;
  pg().trim_hold = {3, 3};
  pg().pitch_target = 4;
  fmgs_trim_hold_step(m());
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, 50) << "once for the unchanged pitch";
  feed().pitch = 3.01f;  // smoothed with its trend: 3.605, still below
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, 50 + 39) << "a moved pitch steps again";
  const std::int32_t before = pg().trim_command;
  pg().pitch_target = feed().pitch = 3.7f;
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, before) << "at the target";
  // A step that moved nothing does not count: with the pitch steady 0.005 degrees below the
  // target (a step of 0), the target moved away is still trimmed toward.
  feed().pitch = 3;
  pg().trim_hold = {3, 3};
  pg().pitch_unchanged_flag = 0;
  pg().pitch_target = 3.005f;
  pg().trim_command = 0;
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, 0);
  pg().pitch_target = 3.2f;
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, 20);
  const std::int32_t moved = pg().trim_command;
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, moved) << "then once only";
  pg().trim_command = before;
  // Holding the captured altitude the step is 27 at most.
  ap().vertical_mode = 1;
  feed().pitch = 3;
  pg().trim_hold = {3, 3};
  pg().pitch_unchanged_flag = 0;
  pg().pitch_target = 4;
  fmgs_trim_hold_step(m());
  EXPECT_EQ(pg().trim_command, before + 27);
}

TEST_F(PitchSteps, TheClimbAndDescentTrimStepsNudgeTheTargetByTheVerticalSpeed) {
  const struct {
    bool climb;
    float altitude, vs, nudge;
  } cases[] = {
      {true, 14999, 999, 0.04f},  {true, 14999, 1000, 0},  {true, 15000, 499, 0.04f}, {true, 24999, 500, 0},
      {true, 25000, 249, 0.04f},  {true, 25000, 250, 0},   {false, 9000, -249, -0.04f}, {false, 9000, -250, 0},
      {false, 9000, -4001, 0.04f}, {false, 9000, -4000, 0},
  };
  for (const auto& c : cases) {
    feed().var_67 = 0;
    feed().altitude = c.altitude;
    feed().vertical_speed = c.vs;
    feed().pitch = 2;
    TrimStepMemory steady{{c.vs, c.vs}, {1, 1}};
    pg().climb_trim = pg().descent_trim = steady;
    pg().pitch_target = 2;
    if (c.climb)
      fmgs_climb_trim_step(m(), 1);
    else
      fmgs_descent_trim_step(m(), 1);
    EXPECT_NEAR(pg().pitch_target, 2 + c.nudge, 1e-5) << c.climb << " " << c.altitude << " " << c.vs;
  }

  // The trim toward the target, 48 from half a degree off and 30 nearer, only with the master.
  const struct {
    float pitch, target;
    std::int32_t master, want;
  } trims[] = {{2, 2.5f, 1, 48}, {2, 2.49f, 1, 30}, {2, 1.5f, 1, -48}, {2, 1.6f, 1, -30}, {2, 2.5f, 0, 0}};
  for (const auto& c : trims) {
    feed().var_67 = c.master;
    feed().altitude = 9000;
    feed().vertical_speed = 2000;
    feed().pitch = c.pitch;
    pg().climb_trim = {{2000, 2000}, {c.pitch, c.pitch}};
    pg().pitch_unchanged_flag = 0;
    pg().pitch_target = c.target;
    pg().trim_command = 0;
    fmgs_climb_trim_step(m(), 1);
    EXPECT_EQ(pg().trim_command, c.want) << c.pitch << " " << c.target;
  }
}

TEST_F(PitchSteps, TheVsFromTheAltitudeErrorUsesTheBandOfTheError) {
  auto& s = m().fmc_link.guidance;
  s = GuidanceSettings{};
  pg().hold_altitude = 10000;
  const struct {
    float altitude;
    std::int32_t mode;
    float want;
  } cases[] = {
      {9975, 6, 100},      // exactly Rate1AltDiff below: x 4.0
      {9975.1f, 6, 62.25f}, // just inside: x 2.5
      {10010, 6, -25},     // exactly Rate2AltDiff above: x 2.5, down
      {10009, 6, -9},      // below Rate2AltDiff: the error itself
      {10000, 6, 0},
      {9900, 1, 200},      // halved while holding
  };
  for (const auto& c : cases) {
    feed().altitude = c.altitude;
    ap().vertical_mode = c.mode;
    EXPECT_NEAR(fmgs_vs_from_alt_error(m()), c.want, 0.01) << c.altitude << " mode " << c.mode;
  }
}

TEST_F(PitchSteps, TheBlockStepTakesTheModesReferencesAndWritesTheMasterState) {
  feed().var_67 = 2;
  feed().pitch = 4;
  feed().trim_units = 1234.7f;
  feed().altitude = 12349;
  ap().vertical_mode = 0;
  fmgs_autopilot_block_step(m());
  EXPECT_EQ(ap().ap_engaged, 1);
  EXPECT_EQ(pg().last_vertical_mode, 0);

  ap().vertical_mode = 4;
  fmgs_autopilot_block_step(m());
  EXPECT_EQ(pg().pitch_target, 4) << "the references taken coming from mode 0";
  EXPECT_EQ(pg().trim_command, 1234);
  EXPECT_EQ(pg().hold_altitude, 12300);
  feed().altitude = 12350;
  fmgs_autopilot_block_step(m());
  EXPECT_EQ(pg().hold_altitude, 12300) << "taken on entering the mode only";
  ap().vertical_mode = 2;
  fmgs_autopilot_block_step(m());
  ap().vertical_mode = 4;
  fmgs_autopilot_block_step(m());
  EXPECT_EQ(pg().hold_altitude, 12400) << "50 rounds up";

  feed().var_67 = 0;
  ap().vertical_mode = 7;
  pg().pitch_target = 9;
  fmgs_autopilot_block_step(m());
  EXPECT_EQ(ap().ap_engaged, 0);
  EXPECT_EQ(pg().pitch_target, 9) << "the speed steps' mode is left to them";
}

TEST_F(PitchSteps, AnAltitudeHoldFiftyFeetOffTurnsIntoACapture) {
  const struct {
    std::int32_t mode;
    float altitude;
    std::int32_t target_vs, want_mode, want_vs;
  } cases[] = {
      {1, 12050, 0, 1, 0},       // 50 ft: still held
      {1, 12051, 0, 6, -1000},   // above: down at 1000 ft/min
      {9, 11949, 0, 8, 1000},    // after a VNAV capture: a VNAV capture again
      {9, 11949, 700, 8, 700},   // a vertical speed already set is kept
  };
  for (const auto& c : cases) {
    pg().last_vertical_mode = c.mode;
    pg().hold_altitude = 12000;
    ap().vertical_mode = c.mode;
    ap().target_altitude = 12000;
    ap().target_vs = c.target_vs;
    feed().altitude = c.altitude;
    fmgs_autopilot_block_step(m());
    EXPECT_EQ(ap().vertical_mode, c.want_mode) << c.mode << " at " << c.altitude;
    EXPECT_EQ(ap().target_vs, c.want_vs) << c.mode << " at " << c.altitude;
  }
}

TEST_F(PitchSteps, AVsTrackHandsOverToTheCaptureAtTheMargin) {
  // 1500 ft/min toward 11000 ft (at or below 15000 ft the margin is three quarters of it).
  const struct {
    std::int32_t mode;
    float altitude, vs;
    std::int32_t want;
  } cases[] = {
      {3, 9800, 1500, 3},  {3, 9875.1f, 1500, 6}, {3, 9875, 1500, 3},  // exactly at the limit: nothing
      {10, 10500, 1500, 10},                                           // mode 10 stays
      {3, 12200, -1500, 3}, {3, 12124, -1500, 6},                        // from above
  };
  for (const auto& c : cases) {
    pg().last_vertical_mode = c.mode;
    ap().vertical_mode = c.mode;
    ap().target_altitude = 11000;
    ap().target_vs = static_cast<std::int32_t>(c.vs);
    feed().altitude = c.altitude;
    feed().vertical_speed = c.vs;
    fmgs_autopilot_block_step(m());
    EXPECT_EQ(ap().vertical_mode, c.want) << c.mode << " at " << c.altitude;
  }
  // Inside the margin VNAV's track (10), whose capture VNAV begins itself and may keep waiting,
  // goes on flying its vertical speed: here 0 ft/min from 1500 down, nose up.
  pg().last_vertical_mode = ap().vertical_mode = 10;
  ap().target_altitude = 11000;
  ap().target_vs = 0;
  feed().altitude = 12000;  // within 1500 x 0.75 above 11000 ft
  feed().pitch = pg().pitch_target = -2;
  steady_vs(-1500);
  for (int i = 0; i < 3; ++i) fmgs_autopilot_block_step(m());
  EXPECT_GT(pg().pitch_target, -2);
  EXPECT_EQ(ap().vertical_mode, 10);
}

TEST_F(PitchSteps, ACaptureEndsWithinLessThanTenFeetAndEndsTheVnavCapture) {
  const struct {
    std::int32_t mode, vnav_mode;
    float altitude;
    std::int32_t want_mode, want_vnav_mode;
  } cases[] = {
      {6, vmode::kNone, 11990, 6, vmode::kNone},  // 10 ft: not yet
      {6, vmode::kNone, 11990.1f, 1, vmode::kNone},
      {8, vmode::kClimbCapture, 12009.9f, 9, vmode::kClimbLevel},
      {8, vmode::kDescentCapture, 11995, 9, vmode::kDescentLevel},
      {8, vmode::kCruiseCaptureBelow, 11995, 9, vmode::kCruise},
      {8, vmode::kCruiseCaptureAbove, 12005, 9, vmode::kCruise},
      {8, vmode::kClimbCapture, 11989, 8, vmode::kClimbCapture},
  };
  for (const auto& c : cases) {
    pg().last_vertical_mode = c.mode;
    ap().vertical_mode = c.mode;
    ap().target_altitude = 12000;
    ap().target_vs = 800;
    m().autoflight.vnav.vnav_mode_value = c.vnav_mode;
    feed().altitude = c.altitude;
    fmgs_autopilot_block_step(m());
    EXPECT_EQ(ap().vertical_mode, c.want_mode) << c.mode << " at " << c.altitude;
    EXPECT_EQ(ap().target_vs, c.want_mode == c.mode ? 800 : 0);
    EXPECT_EQ(m().autoflight.vnav.vnav_mode_value, c.want_vnav_mode) << c.mode << " at " << c.altitude;
  }
}

TEST_F(PitchSteps, TheCaptureFliesTheScheduleWithinTheApproachLimits) {
  // 1000 ft below: 4000 ft/min by the schedule, held to 3000 x 0.75 below 15000 ft in the FCU's
  // capture (6) and to the whole 3000 in a VNAV capture (8); the pitch target steps toward the
  // wanted rate from a steady one.
  const struct {
    std::int32_t mode;
    float hold, altitude, vs_target, steady, change;
  } cases[] = {
      {6, 11000, 10000, 0, 2240, 0.02f},      // wants 2250: 10 ft/min short
      {6, 11000, 10000, 0, 2260, -0.02f},     // the 0.75 limit
      {6, 16000, 15000, 0, 2990, 0.02f},      // above 15000 ft the full 3000
      {6, 11000, 10000, 1500, 1490, 0.02f},   // the mode's own rate caps it
      {6, 11000, 10000, 1500, 1510, -0.02f},
      {6, 11000, 12000, 0, -2990, -0.02f},    // from above: -3000 (no reduction)
      {8, 11000, 10000, 4200, 2990, 0.02f},   // VNAV: the whole 3000 below 15000 ft as well
      {8, 11000, 10000, 4200, 3010, -0.02f},
      {8, 11000, 10800, 4200, 790, 0.02f},    // 200 ft below: 800 by the schedule
      {8, 11000, 10000, 2000, 2010, -0.02f},  // the capture's own rate caps it
      {8, 11000, 12000, -4200, -3010, 0.02f},  // from above: -3000
  };
  for (const auto& c : cases) {
    pg().last_vertical_mode = c.mode;
    ap().vertical_mode = c.mode;
    ap().target_altitude = static_cast<std::int32_t>(c.hold);
    ap().target_vs = static_cast<std::int32_t>(c.vs_target);
    feed().altitude = c.altitude;
    feed().pitch = 2;
    pg().pitch_target = 2;
    pg().vs_step_calls = 2;  // this call acts
    steady_vs(c.steady);
    fmgs_autopilot_block_step(m());
    EXPECT_NEAR(pg().pitch_target, 2 + c.change, 1e-5)
        << "mode " << c.mode << ": " << c.hold << " from " << c.altitude << " at " << c.steady;
  }
}

TEST_F(PitchSteps, TheSpeedStepsFlyTheirBandsAndWriteTheSpeedWords) {
  const std::int32_t cas_at_26000 = fmgs_mach_to_cas(26000, 0.78f);
  const struct {
    const char* step;
    float altitude, ias, mach, change;
    std::int32_t spd_var;
    float mach_var;
  } cases[] = {
      {"climb", 10000, 280, 0.5f, 0, 280, 0},
      {"climb", 10000, 284, 0.5f, 0.05f, 280, 0},       // the upper limit: nose up, fine
      {"climb", 10000, 276, 0.5f, -0.05f, 280, 0},
      {"climb", 10000, 290, 0.5f, 0.1f, 280, 0},        // 10 kt off: the full step
      {"climb", 22000, 300, 0.7f, 0, 280 + (cas_at_26000 - 280) / 2, 0},  // halfway through the blend
      {"climb", 26000, 320, 0.79f, 0.05f, cas_at_26000, 0.78f},
      {"descent", 12000, 290, 0.5f, 0.1f, 280, 0},
      {"descent", 30000, 280, 0.769f, -0.05f, fmgs_mach_to_cas(30000, 0.78f), 0},
      {"toga", 1000, 162, 0.3f, 0.05f, 160, 0},          // +2 kt is the band's edge for TO/GA
      {"toga", 1000, 170, 0.3f, 0.05f, 160, 0},          // 10 kt is still fine
      {"toga", 1000, 171, 0.3f, 0.1f, 160, 0},
  };
  for (const auto& c : cases) {
    const std::string step = c.step;
    feed().altitude = c.altitude;
    feed().ias = c.ias;
    feed().mach = c.mach;
    feed().pitch = 3;
    pg().pitch_target = 3;
    perf().spd_var = -1;
    perf().mach_var = -1;
    const std::int32_t speed = step == "toga" ? 160 : 280;
    for (int i = 0; i < 3; ++i) {
      // Steady: the last speeds are the current ones.
      for (SpeedStepMemory* mem : {&pg().climb_speed, &pg().descent_speed, &pg().toga_speed})
        mem->last_ias = c.ias, mem->last_mach = c.mach;
      if (step == "climb") fmgs_climb_pitch_on_speed(m(), c.altitude, speed, 0.78f);
      if (step == "descent") fmgs_descent_pitch_on_speed(m(), c.altitude, speed, 0.78f);
      if (step == "toga") fmgs_toga_pitch_on_speed(m(), c.altitude, speed, 0.78f);
    }
    const std::string at = step + " at " + std::to_string(c.altitude) + " ft, " + std::to_string(c.ias) + " kt";
    EXPECT_NEAR(pg().pitch_target, 3 + c.change, 1e-5) << at;
    EXPECT_EQ(perf().spd_var, c.spd_var) << at;
    EXPECT_FLOAT_EQ(perf().mach_var, c.mach_var) << at;
    EXPECT_FLOAT_EQ(change().FltDir_Vertical, pg().pitch_target) << at;
  }
}

TEST_F(PitchSteps, TheSpeedStepPredictsTheSpeedFromItsTrend) {
  // 278 kt now, 276 kt three ticks ago: 278 + 2 x 120 is far above the band; nose up.
  feed().altitude = 10000;
  feed().pitch = 3;
  pg().pitch_target = 3;
  pg().climb_speed = {276, 0.5f, 2};
  feed().ias = 278;
  feed().mach = 0.5f;
  fmgs_climb_pitch_on_speed(m(), 10000, 280, 0.78f);
  EXPECT_NEAR(pg().pitch_target, 3.1, 1e-5);
  EXPECT_EQ(pg().climb_speed.last_ias, 278);
  // A last airspeed below 100 kt is taken as the current one: no trend.
  pg().climb_speed = {50, 0.5f, 2};
  fmgs_climb_pitch_on_speed(m(), 10000, 280, 0.78f);
  EXPECT_NEAR(pg().pitch_target, 3.1, 1e-5);
}

TEST_F(PitchSteps, TheLevelChangeFliesItsSpeedOrMach) {
  feed().altitude = 30000;
  feed().pitch = 3;
  const struct {
    std::int32_t kind;
    float ias, mach, change;
  } cases[] = {{1, 250, 0.7f, 0}, {1, 255, 0.7f, 0.05f}, {2, 250, 0.79f, 0.05f}, {2, 250, 0.76f, -0.05f}};
  for (const auto& c : cases) {
    feed().ias = c.ias;
    feed().mach = c.mach;
    pg().pitch_target = 3;
    pg().level_change_speed = {c.ias, c.mach, 2};
    perf().spd_var = 250;
    fmgs_level_change_pitch_on_speed(m(), 250, 0.78f, c.kind);
    EXPECT_NEAR(pg().pitch_target, 3 + c.change, 1e-5) << c.kind << " " << c.ias << " " << c.mach;
    EXPECT_EQ(perf().spd_var, c.kind == 2 ? fmgs_mach_to_cas(30000, 0.78f) : 250);
  }
}

// The test panel with the simulator's aircraft in the air at `altitude` ft and 250 kt, engines
// running, its autopilot master on and no hold of its own flying the pitch: the pitch follows
// the elevator trim the guidance sends.
class ClosedLoop {
 public:
  ClosedLoop(float altitude, float speed) {
    testkit::write_file(folder_.path() / "scenario.txt", "start air 50 0 " + std::to_string(altitude) + " 90 " +
                                                             std::to_string(speed) + "\nengines running\n");
    panel_.emplace(PanelSetup{.root = folder_.path(), .scenario = folder_.path() / "scenario.txt", .drawing = false});
    panel_->advance(55ms);
    m().state.elec_bat_switch_1_pos = m().state.elec_bat_switch_2_pos = true;
    panel_->sim().key_events().send(0x10100, 0);  // the master
  }
  Panel& panel() { return *panel_; }
  Module& m() { return panel_->module(); }
  fmlink::FM_Autopilot& ap() { return m().fmc_blocks.as<fmlink::FM_Autopilot>(); }
  fmlink::FM_Panel& fm_panel() { return m().fmc_blocks.as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return m().fmc_blocks.as<fmlink::FM_Performance>(); }
  const SimFeedValues& feed() { return m().fmc_link.feed.values; }
  // The FCU in V/S with its altitude and vertical speed as the block has them, so that its
  // logic hands the guidance nothing new, and in selected speed with the autothrottle: the
  // simulator's airspeed hold sets the levers.
  void fcu(std::int32_t altitude, std::int32_t vs, std::int32_t speed) {
    StateStore& s = m().state;
    s.aplt_Alt = s.aplt_AltSel = altitude;
    s.aplt_VS = s.aplt_VSSel = vs;
    s.aplt_VMode = s.aplt_OldVMode = 0;
    s.aplt_Speed = speed;
    s.aplt_SpeedSel = 0;  // sent as the reference at the logic's next tick
    s.aplt_SMode = s.aplt_OldSMode = 0;
    s.aplt_Master = s.aplt_AThr = true;
  }
  // Steps the clock until `done` holds, calling `each` every tick; whether it did within `limit`.
  template <class Done, class Each>
  bool fly_until(Done done, std::chrono::seconds limit, Each each) {
    for (auto t = 0ms; t < limit; t += 55ms) {
      if (done()) return true;
      panel_->advance(55ms);
      each();
    }
    return done();
  }
  template <class Done>
  bool fly_until(Done done, std::chrono::seconds limit) {
    return fly_until(done, limit, [] {});
  }

 private:
  testkit::TempFolder folder_{"pitch-loop"};
  std::optional<Panel> panel_;
};

TEST(PitchLoop, ACaptureFromTenThousandFeetEndsWithinTenFeetAndHoldsFiveMinutes) {
  ClosedLoop loop(10000, 250);
  loop.fcu(11000, 1500, 250);
  loop.ap().target_altitude = 11000;
  loop.ap().target_vs = 1500;
  loop.ap().vertical_mode = 6;
  float pitch_low = 99, pitch_high = -99;
  auto pitch_range = [&] {
    pitch_low = std::min(pitch_low, loop.m().autoflight.pitch.pitch_target);
    pitch_high = std::max(pitch_high, loop.m().autoflight.pitch.pitch_target);
  };
  ASSERT_TRUE(loop.fly_until([&] { return loop.ap().vertical_mode == 1; }, 300s, pitch_range))
      << "at " << loop.feed().altitude << " ft";
  EXPECT_LT(std::fabs(loop.feed().altitude - 11000), 10);
  EXPECT_EQ(loop.ap().target_vs, 0);
  double worst = 0;
  loop.fly_until([] { return false; }, 300s, [&] {
    worst = std::max(worst, std::fabs(static_cast<double>(loop.feed().altitude) - 11000));
    pitch_range();
  });
  EXPECT_LE(worst, 50) << "held for five minutes";
  EXPECT_EQ(loop.ap().vertical_mode, 1);
  EXPECT_GE(pitch_low, kPitchTargetMin);
  EXPECT_LE(pitch_high, kPitchTargetMax);
  EXPECT_NE(loop.m().autoflight.pitch.trim_command, 0) << "flown by the trim";
}

TEST(PitchLoop, TogaOnTheGroundCommandsFifteenDegreesFromEightyKnots) {
  Panel panel;
  panel.advance(55ms);
  auto& fm_panel = panel.module().fmc_blocks.as<fmlink::FM_Panel>();
  auto& change = panel.module().fmc_blocks.as<fmlink::FM_Change>();
  fm_panel.toga = 1;
  for (const auto& [ias, pitch] : {std::pair{80.0, 15.0f}, std::pair{79.9, -10.0f}, std::pair{120.0, 15.0f}}) {
    panel.pin(0x3D, ias);
    panel.advance(165ms);
    EXPECT_EQ(change.FltDir_Vertical, pitch) << ias << " kt";
    EXPECT_EQ(panel.module().autoflight.vnav.vnav_mode_value, vmode::kToga);
  }
}

TEST(PitchLoop, AGoAroundClimbsToTheFcuAltitudeAndLevelsThere) {
  ClosedLoop loop(1500, 160);
  loop.fcu(5000, 0, 160);
  auto& perf = loop.perf();
  perf.mcp_altitude = 5000;
  perf.tgt_altitude = 0;
  perf.clbspd = 220;
  perf.tr_alt = 3000;
  loop.fm_panel().v2_plus_20 = 160;
  loop.fm_panel().max_ga_1 = loop.fm_panel().max_ga_2 = 92;
  loop.fm_panel().toga = 2;
  float lowest = 99999;
  ASSERT_TRUE(loop.fly_until([&] { return loop.ap().vertical_mode == 1; }, 600s,
                             [&] { lowest = std::min(lowest, loop.feed().altitude); }))
      << "at " << loop.feed().altitude << " ft, mode " << loop.ap().vertical_mode;
  EXPECT_GT(lowest, 1300) << "it climbed from the start";
  EXPECT_EQ(loop.fm_panel().toga, 0) << "the capture ends the go-around";
  EXPECT_LT(std::fabs(loop.feed().altitude - 5000), 10);
  double worst = 0;
  loop.fly_until([] { return false; }, 60s,
                 [&] { worst = std::max(worst, std::fabs(static_cast<double>(loop.feed().altitude) - 5000)); });
  EXPECT_LE(worst, 50);
}

}  // namespace
}  // namespace pellwick
