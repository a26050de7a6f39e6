// The autothrust: the N1 limits worked by hand from the engine tables, the throttle steps, and
// the sources of thrust commands on the test panel with the aircraft's state set as the feed
// step leaves it.
#include "gauges/autoflight/autothrust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_test_panel.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"

namespace pellwick {
namespace {

// Expected values are written out as polynomials in x, which is 7 at -10 deg C. The cases sit on
// or next to band edges: 9999 and 10000 ft use different curves, and at 10000 ft x is also raised
// from 1.5 to the band's floor of 2.
TEST(N1Limits, TheClimbN1ByItsBandsAndReducedClimbs) {
  const struct {
    float tat, altitude;
    std::int32_t type;
    double want;
  } cases[] = {
      {-10, 12000, 0, 94.2325},              // x = 7: -0.2098 x 49 + 1.6311 x 7 + 93.095
      {-10, 12500, 1, 94.2325 - 1.5},        // CLB-1 halfway through its taper
      {-10, 12000, 2, 94.2325 - 1.8},        // CLB-2: 6 - 7000 x 6 x 0.0001
      {-10, 4000, 1, 94.319 + 0.2901 * 7 - 0.1305 * 49 - 3},
      {-10, 4000, 2, 94.319 + 0.2901 * 7 - 0.1305 * 49 - 6},
      {-10, 16000, 1, 91.018 + 2.6123 * 7 - 0.2617 * 49},  // no reduction above 15000 ft
      {-10, 12000, 3, 94.2325},              // another climb type takes nothing off
      {45, 10000, 0, 95.518},                // [10000, 15000): x 1.5 raised to 2 at its edge
      {45, 9999, 0, 93.369 + 1.1141 * 1.5 - 0.1804 * 2.25},
      {-60, -200000, 0, 95.052 - 0.4993 * 12 - 0.0781 * 144},  // below the lowest band: its curve
      {50, 120000, 0, 72.4 + 7.8083 * 5 - 0.5155 * 25},        // above the highest: its curve
  };
  // The expected values repeat the same arithmetic in double, so the tolerance only has to absorb
  // rounding.
  for (const auto& c : cases)
    EXPECT_NEAR(fmgs_climb_n1(c.tat, c.altitude, c.type), c.want, 1e-9) << c.tat << " " << c.altitude << " " << c.type;
  // The first case again as a plain two-decimal figure, 94.2325 against 94.23, which holds even if
  // the polynomial text above were edited.
  EXPECT_NEAR(fmgs_climb_n1(-10, 12000, 0), 94.23, 0.005);
}

// Covers both ends of the temperature range, the blend between two curves and ratings without a
// row of their own. At altitude 0 the curves' variable is (0 + 1000) x 0.001 + 1 = 2.
TEST(N1Limits, TheTakeOffN1ByRatingAndTemperatureWithTheMends) {
  const double a = 2;  // sea level
  const double r20_at_50 = 90.28 + 0.2771 * a + 0.0571 * a * a;
  // Comes to about 79.519; the -40 curve below comes to about 81.246, so the halfway case at -45
  // expects about 80.383.
  const double r20_at_minus_50 = 78.27 + 0.4686 * a + 0.0949 * a * a - 0.0085 * a * a * a;
  const double r20_at_minus_40 = 80.117 + 0.3127 * a + 0.1588 * a * a - 0.0172 * a * a * a + 0.0004 * a * a * a * a;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Temperatures are held as double so that NaN and out-of-range values sit in the same table;
  // each is narrowed to float at the call.
  const struct {
    double temperature;
    std::int32_t rating;
    double want;
  } cases[] = {
      {50, 20, r20_at_50},
      {998, 20, r20_at_50},
      {1500, 20, r20_at_50},  // beyond 999: the end curve
      {-50, 20, r20_at_minus_50},
      {-60, 20, r20_at_minus_50},
      {-2000, 20, r20_at_minus_50},
      {nan, 20, r20_at_minus_50},
      {-40, 20, r20_at_minus_40},
      {-45, 20, (r20_at_minus_50 + r20_at_minus_40) / 2},  // halfway through the band
      {55, 22, 93.8},
      {55, 18, r20_at_50},  // no curve for 18: the nearest rating, 20
      {55, 21, r20_at_50},  // between two: the lower
      {55, 23, 93.8},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(fmgs_takeoff_n1(static_cast<float>(c.temperature), 0, c.rating), c.want, 1e-4)
        << c.temperature << " rating " << c.rating;
  // 26 lies nearest to 24, so both calls read the same row and the results are compared exactly.
  // The temperatures run from cold to warm, to reach different curves.
  for (float t : {-30.0f, 0.0f, 25.0f, 52.0f})
    EXPECT_EQ(fmgs_takeoff_n1(t, 2000, 26), fmgs_takeoff_n1(t, 2000, 24)) << t;
  // The assumed-temperature tables choose their row by the same rule, checked from above (26 to
  // 24) and from below (18 to 20).
  EXPECT_EQ(fmgs_takeoff_n1_assumed(10, 45, 1000, 26), fmgs_takeoff_n1_assumed(10, 45, 1000, 24));
  EXPECT_EQ(fmgs_takeoff_n1_assumed(10, 45, 1000, 18), fmgs_takeoff_n1_assumed(10, 45, 1000, 20));
  EXPECT_EQ(fmgs_takeoff_n1_assumed(10, 5000, 1000, 24), fmgs_takeoff_n1_assumed(10, 999, 1000, 24) -
                                                              (fmgs_takeoff_n1_assumed(10, 999, 1000, 24) -
                                                               fmgs_takeoff_n1_assumed(10, 5000, 1000, 24)));
}

// One set of conditions is changed a field at a time, so each expectation shows the effect of a
// single branch in fmgs_n1_target.
TEST(N1Limits, TheTargetTakesTheClimbAboveTheReductionHeightAndTheTakeOffBelow) {
  N1Conditions c{.tat = -10, .oat = 15, .assumed = fmlink::kNoAssumedTemperature, .rating = 22, .climb_type = 1,
                 .reduction_height = 1500, .altitude = 12500, .height_agl = 1501};
  // One foot above the reduction height selects the climb. The reduction at 12500 ft for climb
  // type 1 is 1.5, giving 92.7325.
  EXPECT_NEAR(fmgs_n1_target(c), 94.2325 - 1.5, 1e-9);
  // Exactly at the reduction height, which still counts as take-off.
  c.height_agl = 1500;
  c.altitude = 500;
  EXPECT_EQ(fmgs_n1_target(c), fmgs_takeoff_n1(15, 500, 22)) << "no assumed temperature: at the OAT";
  c.assumed = 40;
  EXPECT_EQ(fmgs_n1_target(c), fmgs_takeoff_n1_assumed(15, 40, 500, 22));
  EXPECT_LT(fmgs_n1_target(c), fmgs_takeoff_n1(15, 500, 22)) << "an assumed temperature takes thrust off";
  // Below the OAT of 15: no correction is taken off, and the plain take-off curve is read at 10
  // rather than at 15.
  c.assumed = 10;
  EXPECT_EQ(fmgs_n1_target(c), fmgs_takeoff_n1(10, 500, 22)) << "at or below the OAT: the curve at it";
}

// Gives the tests direct access to the thrust state and filters the panel's key events down to the
// two throttle set events.
class Autothrust : public testing::GuidancePanel {
 protected:
  ThrustState& st() { return m().autoflight.thrust; }

  // Both engines steady at `n1`.
  void steady(float n1) {
    // With the present and last N1 equal the trend is zero, so the prediction is the N1 itself and
    // a case's error is just target minus N1.
    feed().var_272 = feed().var_285 = n1;
    st().last_n1 = {n1, n1};
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> throttle_events() { return take_events({kThrottle1Set, kThrottle2Set}); }
};

TEST_F(Autothrust, TheThrottleStepsByTheErrorAndSendsTheLeverBeforeEachStep) {
  const struct {
    float n1, target_1, target_2;
    std::int32_t fine;
    float command, want_1, want_2;
  } cases[] = {
      {80, 80.5f, 80.5f, 1, 8000.4f, 8010.4f, 8010.4f},  // engine 1 0.5 off: full steps of 10
      {80, 82, 82, 1, 8000, 8002.5f, 8002.5f},          // 2 off: quarter steps
      {80, 82, 80.5f, 1, 8000, 8002.5f, 8002.5f},       // engine 2 takes engine 1's factor
      {80, 82, 82, 0, 8000, 8010, 8010},
      {80, 85, 95, 0, 8000, 8050, 8100},                 // 5 and 15 off: 50 and 100
      {80, 74, 60, 0, 8000, 7950, 7900},                 // above: down
      {80, 95, 95, 0, 16300, 16300, 16300},              // not raised beyond 16300
      {80, 95, 95, 0, 16250, 16300, 16300},
      {80, 60, 60, 0, 50, 0, 0},                         // not below 0
  };
  for (const auto& c : cases) {
    // Needed for every row: the step before has stored its own N1s and moved the commands.
    steady(c.n1);
    st().throttle_command = {c.command, c.command};
    panel.clear_key_events();
    fmgs_throttle_step(m(), c.target_1, c.target_2, c.fine);
    EXPECT_FLOAT_EQ(st().throttle_command[0], c.want_1) << c.target_1 << " fine " << c.fine;
    EXPECT_FLOAT_EQ(st().throttle_command[1], c.want_2) << c.target_2 << " fine " << c.fine;
    // The event carries the command from before the step, cut to a whole number: 8000.4 is sent as
    // 8000 while the state goes on to 8010.4.
    const std::int32_t sent = static_cast<std::int32_t>(c.command);
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {{kThrottle1Set, sent}, {kThrottle2Set, sent}};
    EXPECT_EQ(throttle_events(), want) << "the lever where it stood";
    EXPECT_EQ(fm_panel().n1_1, c.target_1);
    EXPECT_EQ(fm_panel().n1_2, c.target_2);
  }
  EXPECT_TRUE(m().fmc_link.write_back.panel_dirty);
  EXPECT_EQ(m().fmc_link.write_back.pending_panel_change, fmlink::kChangedByGauge);

  // At the target nothing is sent; a rising N1 is predicted 90 steps ahead.
  steady(80);
  // Prediction and target are exactly equal, so neither the raising nor the lowering branch runs.
  fmgs_throttle_step(m(), 80, 80, 0);
  EXPECT_TRUE(throttle_events().empty());
  st().throttle_command = {8000, 8000};
  // A small rise since the last step. The engine stands at 80, short of 84, yet the lever comes
  // down by 50 because of where the N1 is heading.
  st().last_n1 = {79.9f, 79.9f};
  fmgs_throttle_step(m(), 84, 84, 0);  // 80 + 0.1 x 90 = 89: 5 above the target
  EXPECT_FLOAT_EQ(st().throttle_command[0], 7950);
}

// Runs each source alone through a whole autothrust step and checks the published targets and the
// VNAV mode left behind. The height of 9000 ft is well above the 1500 ft reduction height, so the
// computed limit is the climb N1 in all the table's cases.
TEST_F(Autothrust, TheSourcesAndTheirTargets) {
  perf().oat = 15, perf().sel = fmlink::kNoAssumedTemperature, perf().eng_rating = 24, perf().clbtype = 0;
  perf().tr_alt = 1500;
  // Splits the two level-change cases: 9000 ft is above it and descends at 36 %, while 5000 ft
  // equals it and counts as a climb.
  perf().mcp_altitude = 5000;
  feed().tat = -10;
  feed().height_agl = 9000;
  feed().var_7b = 1;
  feed().var_67 = 1;
  // Different values for the two engines, here and in the manual N1s, so that a swap of engines
  // would show.
  fm_panel().max_ga_1 = 91, fm_panel().max_ga_2 = 92;
  fm_panel().Man_n1_1 = 70, fm_panel().Man_n1_2 = 71;
  auto& vnav_mode = m().autoflight.vnav.vnav_mode_value;
  // Narrowed to float as the autothrust step does with its limit, so both sides carry the same
  // rounding.
  const float climb_9000 = static_cast<float>(fmgs_climb_n1(-10, 9000, 0));
  const float climb_15000 = static_cast<float>(fmgs_climb_n1(-10, 15000, 0));
  const struct {
    const char* what;
    float altitude;
    std::int32_t vnav, mode, hold, lvl_change, toga, master;
    float want_1, want_2;
    std::int32_t want_mode;
  } cases[] = {
      {"VNAV climb", 9000, 1, vmode::kClimb, 0, 0, 0, 1, climb_9000, climb_9000, vmode::kClimb},
      {"VNAV descent", 15000, 1, vmode::kDescent, 0, 0, 0, 1, 40.0f, 40.0f, vmode::kDescent},
      {"VNAV descent low", 9999, 1, vmode::kDescent, 0, 0, 0, 1, 24.3f, 24.3f, vmode::kDescent},
      {"VNAV descent high", 20000, 1, vmode::kDescent, 0, 0, 0, 1, 50.0f, 50.0f, vmode::kDescent},
      {"level-change descent", 9000, 0, vmode::kLevelChangeDescent, 0, 1, 0, 1, 36.0f, 36.0f, vmode::kLevelChangeDescent},
      {"level-change climb", 5000, 0, vmode::kLevelChangeClimb, 0, 1, 0, 1, static_cast<float>(fmgs_climb_n1(-10, 5000, 0)),
       static_cast<float>(fmgs_climb_n1(-10, 5000, 0)), vmode::kLevelChangeClimb},
      {"manual N1 hold", 15000, 0, vmode::kNone, 1, 0, 0, 1, 70, 71, vmode::kClimb},
      {"computed N1 hold", 15000, 0, vmode::kNone, 2, 0, 0, 1, climb_15000, climb_15000, vmode::kClimb},
      {"go-around above the reduction height", 15000, 0, vmode::kNone, 0, 0, 2, 0, climb_15000, climb_15000,
       vmode::kToga},
      {"take-off", 15000, 0, vmode::kNone, 0, 0, 1, 0, climb_15000, climb_15000, vmode::kClimb},
  };
  for (const auto& c : cases) {
    feed().altitude = c.altitude;
    feed().var_67 = c.master;
    fm_panel().vnav = c.vnav, fm_panel().N1_hold = c.hold, fm_panel().lvl_change = c.lvl_change, fm_panel().toga = c.toga;
    // No source gives -1, so a target left over from the case before can't make this one pass.
    fm_panel().n1_1 = fm_panel().n1_2 = -1;
    vnav_mode = c.mode;
    fmgs_autothrust_step(m());
    EXPECT_FLOAT_EQ(fm_panel().n1_1, c.want_1) << c.what;
    EXPECT_FLOAT_EQ(fm_panel().n1_2, c.want_2) << c.what;
    // The N1 hold and TO/GA overwrite the mode, whereas VNAV and the level change leave it as it
    // was set.
    EXPECT_EQ(vnav_mode, c.want_mode) << c.what;
  }

  // The go-around at or below the reduction height: the FMC's maximum go-around N1.
  feed().height_agl = 1500;
  fm_panel().vnav = 0, fm_panel().N1_hold = 0, fm_panel().lvl_change = 0, fm_panel().toga = 2;
  // The master is still 0 from the last case, which TO/GA doesn't mind. At 1500 ft the height
  // equals the reduction height, so the panel's 91 and 92 are used and not the computed limit.
  fmgs_autothrust_step(m());
  EXPECT_EQ(fm_panel().n1_1, 91);
  EXPECT_EQ(fm_panel().n1_2, 92);
}

// All four sources ask for thrust at the start, so silence can only come from the arming check.
TEST_F(Autothrust, NoThrustCommandWithoutTheAutothrottleOrPermission) {
  feed().altitude = 9000;
  feed().height_agl = 9000;
  fm_panel().vnav = 1, fm_panel().N1_hold = 1, fm_panel().lvl_change = 1, fm_panel().toga = 2;
  m().autoflight.vnav.vnav_mode_value = vmode::kClimb;
  feed().var_67 = 1;
  // Only the value 1 counts as armed; 2 has to behave like 0.
  for (std::int32_t armed : {0, 2}) {
    feed().var_7b = armed;
    panel.clear_key_events();
    fmgs_autothrust_step(m());
    EXPECT_TRUE(throttle_events().empty()) << armed;
  }
  // Armed without the master: only TO/GA commands thrust; with the older simulator every source.
  feed().var_7b = 1;
  feed().var_67 = 0;
  fm_panel().toga = 0;
  // VNAV, the N1 hold and the level change are still engaged here, but without the master none of
  // them may step.
  fmgs_autothrust_step(m());
  EXPECT_TRUE(throttle_events().empty());
  fm_panel().toga = 1;
  fmgs_autothrust_step(m());
  // One source, one event for each engine.
  EXPECT_EQ(throttle_events().size(), 2u);
  fm_panel().toga = 0;
  m().fmc_link.Fs2002Present = true;
  fmgs_autothrust_step(m());
  // Three sources step in the same tick and each sends both levers: 3 x 2 = 6.
  EXPECT_EQ(throttle_events().size(), 6u) << "VNAV, the N1 hold and the level change";
}

// Follows the started flag of VNAV over four ticks: the first reads the levers, the second goes on
// from the stored command, cruise clears the flag, and the last reads the levers again.
TEST_F(Autothrust, ASourceStartsFromTheLeversWhereTheyStand) {
  feed().var_7b = 1;
  feed().var_67 = 1;
  feed().altitude = 15000;
  feed().height_agl = 15000;
  feed().var_80 = 9000, feed().var_a3 = 9100;
  steady(60);
  // A stale command that the first step must replace with the 9000 and 9100 of the feed; kept, it
  // would end at 0 after a step of 100 down.
  st().throttle_command = {100, 100};
  fm_panel().vnav = 1;
  m().autoflight.vnav.vnav_mode_value = vmode::kDescent;
  fmgs_autothrust_step(m());  // 40 %: 20 below, down by 100
  // The descent N1 at 15000 ft is 40 and the engines stand at 60, an error of 20, so each lever
  // drops by 100 from the feed's value.
  EXPECT_FLOAT_EQ(st().throttle_command[0], 8900);
  EXPECT_FLOAT_EQ(st().throttle_command[1], 9000);
  fmgs_autothrust_step(m());
  // The feed still says 9000, so reading it again would give 8900 once more.
  EXPECT_FLOAT_EQ(st().throttle_command[0], 8800) << "then from its own command";
  m().autoflight.vnav.vnav_mode_value = vmode::kCruise;
  fmgs_autothrust_step(m());  // nothing in cruise: the next descent starts afresh
  m().autoflight.vnav.vnav_mode_value = vmode::kDescent;
  fmgs_autothrust_step(m());
  // 9000 - 100 from the feed again; going on from the stored 8800 would have given 8700.
  EXPECT_FLOAT_EQ(st().throttle_command[0], 8900);
}

}  // namespace
}  // namespace pellwick
