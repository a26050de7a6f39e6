// The CLB page driven by CDU keys and read off the screen, its EXEC, and the climb prediction
// with the T/C it sends to the gauge module.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "aero/turns.h"
#include "fmc/core/kit/config.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/climb_model.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_clear.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/perf/perf_page_test_support.h"
#include "runtime/format.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using runtime::kTrue16;
using testing::Cockpit;
using testing::Column;

// KAAA at 0N 0E, N1 60 NM north, KBBB 150 NM north.
void write_northbound_route(Fmc& fmc) { testing::write_northbound_route(fmc, "N1", 1.0f, 2.5f); }

class ClbPage : public testing::PerfPageTest {
 protected:
  ClbPage() {
    use_perf_page_settings();
    set_default_state(fmc());
    sim().height_agl = 0;
    sim().altitude = 0;
    c.show_page(page::kPerfInit);
    enter("350", "1R");
    enter("80", "5L");
    c.press("CLB");
  }
  ClimbPageData& page() { return fmc().perf.clb_mod_copy; }
  // The climb to FL310 at 280 kt and M.80 predicted from (`lat`, `lon`) at 20000 ft on the
  // route's first leg: the NM shown on the page.
  double climb_on_route(float lat, float lon, float heading) {
    recompute_legs(fmc());
    airborne(20000);
    sim().lat = lat;
    sim().lon = lon;
    sim().true_heading = heading;
    data().clb_tgt_point = kCruiseTargetPoint;
    data().clb_tgt_altitude = 31000;
    page().speed = 280;
    page().mach = 0.80f;
    fmc().core.link.incoming.change.current_point = 1;
    const std::string text = dist_time_climb(fmc(), kCruiseTargetPoint);
    return std::stod(text.substr(text.find('/') + 1));
  }
  // In the air at `altitude`, 50 % fuel, calm, 14:00, heading north.
  void airborne(float altitude) {
    sim().altitude = altitude;
    sim().height_agl = altitude;
    sim().fuel_percent = 50;
    sim().ias = 280;  // at the climb speed the tests enter
    sim().hour = 14;
    sim().minute = 0;
    sim().true_heading = 0;
  }
};

TEST_F(ClbPage, TheEconClimbOnTheGround) {
  EXPECT_EQ(c.page(), 900);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "ECON CLB");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.label(1, Column::Left), "CRZ ALT");
  EXPECT_EQ(left(1), "FL350");
  EXPECT_EQ(left(2), "311 / .762");
  EXPECT_EQ(left(3), "250 / 10000");
  EXPECT_EQ(left(4), "<nothing>");
  EXPECT_EQ(left(5), "< MAX RATE");
  EXPECT_EQ(left(6), "< MAX ANGLE");
  EXPECT_EQ(screen.label(2, Column::Right), "TO T/C");
  EXPECT_EQ(right(2), "---- Z / --.- NM");
  EXPECT_EQ(right(1), "<nothing>");
  const auto lines = c.screen().drawn_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(c.exec_lit());
}

TEST_F(ClbPage, AnEnteredSpeedWaitsForExecAndFollowsTheGaugesPhase) {
  enter("280", "2L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(2), "280 / .691");
  EXPECT_EQ(title(), "280 KT CLB");
  EXPECT_EQ(left(4), "< ECON");
  EXPECT_TRUE(c.exec_lit());
  EXPECT_EQ(std::int16_t(data().clbspd), 311) << "nothing active before EXEC";

  clear_queue();
  c.press("EXEC");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF crz_altitude", "PERF clbspd", "PERF clbmach", "CHNG perf_change",
                                                  "CHNG climb_status", "FLTP ALL", "CHNG fltplan_change"}));
  const auto& out = fmc().core.link.staging;
  EXPECT_EQ(out.perf.clbspd, 280);
  EXPECT_NEAR(out.perf.clbmach, 0.6908f, 1e-4);
  EXPECT_EQ(out.perf.crz_altitude, 35000.0f);
  EXPECT_EQ(out.change.climb_status, 0);
  EXPECT_EQ(out.change.fltplan_change, 2);
  EXPECT_EQ(std::int16_t(data().clb_spd_mode), 3);
  EXPECT_FALSE(c.exec_lit());
  EXPECT_EQ(title(), "280 KT CLB");

  // The gauge module climbs: the climb becomes active at the next update.
  fmc().core.link.incoming.change.climb_status = 1;
  update_ClimbStatus(fmc());
  EXPECT_EQ(title(), "ACT 280 KT CLB");
  EXPECT_TRUE(c.screen().data_text(2, Column::Left)->opaque) << "an active target is drawn opaque";

  clear_queue();
  enter("290", "2L");
  EXPECT_EQ(title(), "MOD 290 KT CLB");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"CHNG climb_status"}));
  EXPECT_EQ(fmc().core.link.staging.change.climb_status, 2);
  EXPECT_TRUE(c.exec_lit());

  // Above 26000 ft an entered climb is titled by its Mach.
  sim().altitude = 27000;
  EXPECT_EQ(title(), "MOD M.714 CLB");
}

TEST_F(ClbPage, TargetSpeedEntries) {
  const struct {
    const char* entry;
    const char* shown;
  } accepted[] = {{"/.78", "319 / .780"}, {"300/.80", "300 / .800"}, {"280.9", "280 / .691"}};
  for (const auto& k : accepted) {
    enter(k.entry, "2L");
    EXPECT_EQ(c.scratchpad(), "") << k.entry;
    EXPECT_EQ(left(2), k.shown) << k.entry;
  }
  for (const char* refused : {"200", "350", "/.38", "/.83", "280/.90", "ABC", "280/", "/"}) {
    enter(refused, "2L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << refused;
    EXPECT_EQ(left(2), "280 / .691") << refused;
  }
  // DELETE goes back to ECON with its speeds.
  enter("DELETE", "2L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(2), "311 / .762");
  EXPECT_EQ(title(), "ECON CLB");
}

TEST_F(ClbPage, CruiseAltitudeEntries) {
  fmc().route.flight_plan.origin.elevation = 500;
  for (const char* refused : {"37500", "FL350", "375", "00500", "35"}) {
    clear_queue();
    enter(refused, "1L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << refused;
    EXPECT_EQ(left(1), "FL350") << refused;
    EXPECT_EQ(title(), "ECON CLB") << refused;
    EXPECT_FALSE(c.exec_lit()) << refused;
  }
  data().clb_tgt_point = kCruiseTargetPoint;
  enter("370", "1L");
  EXPECT_EQ(left(1), "FL370");
  EXPECT_EQ(data().clb_tgt_altitude, 37000);
  EXPECT_EQ(title(), "311 KT CLB");
  EXPECT_TRUE(c.exec_lit());
  EXPECT_EQ(data().crz_altitude, 35000) << "the active cruise altitude waits for EXEC";

  // Format A turns to a flight level at the transition altitude, format B above it.
  enter("18000", "1L");
  EXPECT_EQ(left(1), "FL180");
  enter("17900", "1L");
  EXPECT_EQ(left(1), "17900");
  write_northbound_route(fmc());
  data().clb_tgt_point = 1;
  data().clb_tgt_altitude = 18000;
  EXPECT_EQ(c.screen().label(1, Column::Right), "AT N1");
  EXPECT_EQ(right(1), "18000");
  EXPECT_EQ(c.screen().label(2, Column::Right), "TO N1");
  data().clb_tgt_altitude = 18100;
  EXPECT_EQ(right(1), "FL181");
}

TEST_F(ClbPage, TheSpeedRestrictionTakesEffectAtOnce) {
  write_northbound_route(fmc());
  auto& plan = fmc().route.flight_plan;
  plan.altitude1[1] = 11000;
  plan.path_altitude[1] = 11000;  // where the climb is predicted to pass N1
  fmc().perf.vnav_profile.tc_distance = 100;  // N1 lies in the climb
  data().clbspd = 300;
  clear_queue();
  enter("240/12000", "3L");
  EXPECT_EQ(left(3), "240 / 12000");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"CHNG spd_alt_rest"}));
  EXPECT_EQ(fmc().core.link.staging.change.spd_alt_rest, 240120);
  EXPECT_EQ(plan.speed[1], 240) << "the waypoint speeds follow";
  EXPECT_FALSE(c.exec_lit());

  enter("230", "3L");
  EXPECT_EQ(left(3), "230 / 12000");
  enter("/9000", "3L");
  EXPECT_EQ(left(3), "230 / 09000");
  EXPECT_EQ(fmc().core.link.staging.change.spd_alt_rest, 230090);
  EXPECT_EQ(plan.speed[1], 300);
  for (const char* refused : {"200", "/999", "/100000", "250/500", "X"}) {
    enter(refused, "3L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << refused;
    EXPECT_EQ(left(3), "230 / 09000") << refused;
  }

  enter("DELETE", "3L");
  EXPECT_EQ(left(3), "250 / 10000");
  EXPECT_EQ(fmc().core.link.staging.change.spd_alt_rest, 250100);
  EXPECT_EQ(c.scratchpad(), "");
}

TEST_F(ClbPage, MaxRateAndMaxAngleFollowTheWeight) {
  fmc().perf.entry_flags.gw_entered = kTrue16;
  data().gw = 125.0f;  // the middle of 90 .. 160
  c.press("5L");
  EXPECT_EQ(title(), "MAX RATE CLB");
  EXPECT_EQ(left(2), "280 / .691");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(left(4), "< ECON");
  EXPECT_TRUE(c.exec_lit());
  data().gw = 125.1f;
  c.press("5L");
  EXPECT_EQ(left(2), "290 / .714");
  c.press("6L");
  EXPECT_EQ(title(), "MAX ANGLE CLB");
  EXPECT_EQ(left(2), "240 / .597");
  c.press("4L");
  EXPECT_EQ(left(2), "311 / .762");
}

TEST_F(ClbPage, TheClimbToTheTopOfClimb) {
  airborne(20000);
  data().clb_tgt_point = kCruiseTargetPoint;
  data().clb_tgt_altitude = 31000;
  page().speed = 280;
  page().mach = 0;  // no Mach: the climb holds 280 kt (with one, it blends toward the Mach's speed)
  // 324 one-second steps (5.4 min) and 36.7 NM.
  EXPECT_EQ(right(2), "1405 Z / 36.7 NM");

  // The same distance by an integral over the altitude: TAS / rate for each foot climbed.
  double nm = 0;
  for (int h = 20000; h < 31000; h += 10) {
    const double rate = climb_descent_rate(50, h + 5, 0, 280);  // ft/min
    nm += true_airspeed(280, h + 5) * (10 / rate) / 60;
  }
  EXPECT_NEAR(nm, 36.7, 0.1);
}

TEST(TimeOfDay, MinutesCarryIntoTheHourAndTheDay) {
  const struct {
    int hour;
    double minute;
    bool whole_minute;
    double time;
    const char* text;
  } cases[] = {{14, 59.7, true, 1500, "1500"},   {14, 59.4, true, 1459, "1459"}, {23, 59.6, true, 0, "0000"},
               {23, 60.0, false, 0, "0000"},     {14, 62.5, false, 1502.5, "1502"}, {9, 125, true, 1105, "1105"},
               {14, 59.5, true, 1500, "1500"},   {14, 58.5, true, 1458, "1458"}};
  for (const auto& k : cases) {
    EXPECT_NEAR(time_of_day(k.hour, k.minute, k.whole_minute), k.time, 1e-9) << k.hour << ":" << k.minute;
    EXPECT_EQ(time_of_day_text(k.hour, k.minute), k.text) << k.hour << ":" << k.minute;
  }
}

TEST_F(ClbPage, ToAConstraintPointTheRouteTimeIsAdded) {
  write_northbound_route(fmc());
  auto& plan = fmc().route.flight_plan;
  airborne(8000);
  sim().lat = 0.5f;
  plan.elapsed_time[1] = 10;
  plan.elapsed_time[2] = 30;
  data().clb_tgt_point = 2;
  data().clb_tgt_altitude = 9000;
  page().speed = 280;
  // 30 NM to N1, the 90 NM leg after it; 20 route minutes and the minute of the climb.
  const std::string text = right(2);
  EXPECT_EQ(text, "1420 Z / 120.0 NM");

  // A target beyond the destination is a fault: the page draws without the prediction.
  data().clb_tgt_point = 7;
  EXPECT_EQ(right(2), "");
  EXPECT_EQ(c.screen().label(2, Column::Right), "TO ");
}

// With the gauge module's blocks.
class ClbWithGauge : public testing::GaugeCockpitTest {
 protected:
  // The climb to 31000 ft at 280 kt entered; the aircraft at 0.1N climbing through 20000 ft at it,
  // 50 % fuel, 14:00, the gauge module's active point 1 and its target the cruise altitude.
  fmlink::FM_FS2K& climbing_to_31000(Fmc& fmc) {
    fmc.perf.flight_data.crz_altitude = 31000;
    fmc.perf.entry_flags.crz_altitude_entered = kTrue16;
    fmc.perf.clb_mod_copy.speed = 280;
    auto& fs2k = gauge<fmlink::FM_FS2K>();
    fs2k.altitude = 20000;
    fs2k.height_agl = 20000;
    fs2k.fuel_percent = 50;
    fs2k.ias = 280;
    fs2k.lat = 0.1f;
    fs2k.hour = 14;
    gauge<fmlink::FM_Change>().current_point = 1;
    gauge<fmlink::FM_Performance>().tgt_altitude = 31000;
    return fs2k;
  }
};

TEST_F(ClbWithGauge, TheTopOfClimbReachesTheGaugeAndGoesAtTheCruiseAltitude) {
  Cockpit& c = start("clb-tc");
  Fmc& fmc = c.fmc();
  write_northbound_route(fmc);
  fmc.perf.flight_data.route_entered = kTrue16;
  auto& fs2k = climbing_to_31000(fmc);
  auto& plan_block = gauge<fmlink::FM_Flight_Plan>();

  // Each cycle with the simulator's seconds moving predicts the climb and sends the T/C.
  for (int s = 1; s <= 3; ++s) {
    fs2k.second = s;
    c.advance(500ms);
  }
  ASSERT_EQ(fmc.perf.flight_data.clb_tgt_point, kCruiseTargetPoint);
  ASSERT_EQ(fmc.perf.flight_data.clb_tgt_altitude, 31000);
  EXPECT_NEAR(plan_block.vpt[0], 0.1 + 36.7 / 60, 0.002);
  EXPECT_NEAR(plan_block.vpt[1], 0, 0.003);
  EXPECT_EQ(gauge<fmlink::FM_Change>().fltplan_change, 2);

  // Within 500 ft of the cruise altitude the T/C goes, once.
  fs2k.altitude = 30600;
  gauge<fmlink::FM_Change>().fltplan_change = 1;
  fs2k.second = 4;
  c.advance(500ms);
  EXPECT_EQ(plan_block.vpt[0], -90.0f);
  EXPECT_EQ(plan_block.vpt[1], 0.0f);
  EXPECT_EQ(gauge<fmlink::FM_Change>().fltplan_change, 2);
  EXPECT_TRUE(fmc.perf.tc_passed);
  gauge<fmlink::FM_Change>().fltplan_change = 1;
  fs2k.second = 5;
  c.advance(500ms);
  EXPECT_EQ(gauge<fmlink::FM_Change>().fltplan_change, 1) << "sent once";

  // Dashes until the route is cleared, even back below the cruise altitude.
  fs2k.altitude = 25000;
  c.show_page(page::kClbFirst);
  EXPECT_EQ(c.screen().data(2, Column::Right), "---- Z / --.- NM");
  std::string which = "DEPT";
  clear_route(fmc, which);
  EXPECT_FALSE(fmc.perf.tc_passed);
}

// A route changed in the climb sends its own T/D beside the T/C it places; after the next
// re-read of the block the CRZ page counts to that T/D.
TEST_F(ClbWithGauge, ARouteChangedInTheClimbSendsItsNewTopOfDescent) {
  Cockpit& c = start("clb-td");
  Fmc& fmc = c.fmc();
  testing::write_northbound_route(fmc, "N1", 2.5f, 5.0f);  // 300 NM
  auto& fs2k = climbing_to_31000(fmc);
  recalc_flight_plan(fmc);
  const auto& plan_block = gauge<fmlink::FM_Flight_Plan>();
  const auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      fs2k.second = (fs2k.second + 1) % 60;
      c.advance(500ms);
    }
  };
  ticks(3);
  const VnavProfile& vnav = fmc.perf.vnav_profile;
  const float first_td = vnav.td_lat;
  ASSERT_GT(plan_block.vpt[0], 0.1f);  // the T/C is placed
  EXPECT_EQ(plan_block.vpt[2], first_td);

  // The destination moves 60 NM on, and the T/D with it.
  testing::write_northbound_route(fmc, "N1", 2.5f, 6.0f);
  recalc_flight_plan(fmc);
  ASSERT_NEAR(vnav.td_lat, first_td + 1.0f, 0.01f);
  ticks(21);
  EXPECT_EQ(plan_block.vpt[2], vnav.td_lat);
  EXPECT_EQ(plan_block.vpt[3], vnav.td_lon);
  EXPECT_EQ(fmc.core.link.incoming.fltplan.vpt[2], vnav.td_lat) << "read back from the block";

  // At the cruise altitude: TO T/D on the CRZ page is the distance to the new T/D.
  fs2k.altitude = 31000;
  fs2k.height_agl = 31000;
  fs2k.ias = 280;
  fs2k.true_heading = 0;
  c.press("CRZ");
  ticks(1);
  const double to_new_td = (vnav.td_lat - fs2k.lat) * 60;
  EXPECT_NEAR(fmc.perf.flight_data.tod_distance, to_new_td, 0.5);
  const std::string shown = c.screen().data(2, Column::Right);
  EXPECT_TRUE(shown.ends_with(runtime::format_number(fmc.perf.flight_data.tod_distance, "000") + " NM")) << shown;
}

// The T/C walk along the route from the gauge module's active point.
TEST_F(ClbPage, TheTopOfClimbIsPlacedAlongTheRouteOrNotAtAll) {
  write_northbound_route(fmc());
  airborne(20000);
  sim().lat = 0.1f;
  data().clb_tgt_point = kCruiseTargetPoint;
  data().clb_tgt_altitude = 31000;
  page().speed = 280;
  page().mach = 0;  // 280 kt all the way, as the climb above
  auto& in = fmc().core.link.incoming;
  auto& out = fmc().core.link.staging.fltplan.vpt;
  in.fltplan.vpt[2] = 1.5f;  // the gauge module's T/D as last read: the FMC's own goes out
  fmc().perf.vnav_profile.td_lat = 4.25f;
  fmc().perf.vnav_profile.td_lon = 0.5f;
  struct {
    std::int32_t active;
    float lat;  // the aircraft's
    bool placed;
    double tc_lat;
  } cases[] = {
      {1, 0.1f, true, 0.1 + 36.7 / 60},    // on the active leg
      {1, 0.8f, true, 0.8 + 36.7 / 60},    // beyond N1: walked on to the leg toward KBBB
      {2, 2.0f, false, 0},                 // the destination comes first
      {0, 0.1f, false, 0},                 // no active leg
      {3, 0.1f, false, 0},                 // beyond the destination
  };
  for (const auto& k : cases) {
    out[0] = 99;
    in.change.current_point = k.active;
    sim().lat = k.lat;
    dist_time_climb(fmc(), kCruiseTargetPoint);
    if (k.placed) {
      EXPECT_NEAR(out[0], k.tc_lat, 0.002) << k.active << " " << k.lat;
      EXPECT_NEAR(out[1], 0, 0.003) << k.active << " " << k.lat;
      EXPECT_EQ(out[2], 4.25f);
      EXPECT_EQ(out[3], 0.5f);
    } else EXPECT_EQ(out[0], 99.0f) << k.active << " " << k.lat;
  }
}

// On a long leg that runs east at 50N the leg's great circle turns nearly 3 degrees: a T/C beyond the
// active point lies on that leg, at the predicted distance along the route.
TEST_F(ClbPage, ATopOfClimbOnALaterLegLiesOnThatLeg) {
  testing::write_plan(fmc().route.flight_plan, {{"KAAA", "DIRECT", "", 50, 0}, {"W1", "DIRECT", "ISC", 50, 0.5f},
                                                {"KBBB", "DIRECT", "", 50, 4}},
                      1);
  const double predicted = climb_on_route(50, 0.3f, 90);
  const auto& out = fmc().core.link.staging.fltplan.vpt;
  NavDatabase& nav = fmc().navdb;
  const double to_w1 = great_circle_distance(nav, sim().lat, sim().lon, 50, 0.5f);
  ASSERT_GT(predicted, to_w1 + 10) << "the T/C beyond W1";
  const double leg_course = (great_circle_distance(nav, 50, 0.5f, 50, 4), nav.gc_course);
  const double from_w1 = great_circle_distance(nav, 50, 0.5f, out[0], out[1]);
  const double course = nav.gc_course;
  // Off the leg W1-KBBB (NM), on a sphere of 60 NM a degree.
  const double rad = std::numbers::pi / 180, nm_per_rad = 60 / rad;
  const double off = std::asin(std::sin(from_w1 / nm_per_rad) * std::sin((course - leg_course) * rad)) * nm_per_rad;
  EXPECT_NEAR(off, 0, 0.05) << out[0] << " " << out[1];
  EXPECT_NEAR(to_w1 + from_w1, predicted, 0.1);
}

// A T/C beyond a right-angled turn: the turn, led, passes route it does not fly, so the T/C lies
// further along the leg after it than the distance flown, by what the turn cuts at the speeds
// the climb has on the way.
TEST_F(ClbPage, ATopOfClimbBeyondATurnLiesWhatTheTurnCutsFurtherOn) {
  testing::write_plan(fmc().route.flight_plan, {{"KAAA", "DIRECT", "", 0, 0}, {"W1", "DIRECT", "ISC", 0.5f, 0},
                                                {"KBBB", "DIRECT", "", 0.5f, 3}},
                      1);
  const double predicted = climb_on_route(0.1f, 0, 0);
  const auto& out = fmc().core.link.staging.fltplan.vpt;
  NavDatabase& nav = fmc().navdb;
  const double to_w1 = great_circle_distance(nav, sim().lat, sim().lon, 0.5f, 0);
  ASSERT_GT(predicted, to_w1 + 10) << "the T/C beyond W1";
  EXPECT_NEAR(out[0], 0.5, 0.01) << "on the leg east from W1";
  const double from_w1 = great_circle_distance(nav, 0.5f, 0, out[0], out[1]);
  // A quarter turn cuts two leads of a radius less a quarter circle: between the radius at the
  // true airspeed now and at the T/C's (M.80 at 31000 ft, about 470 kt).
  const double share = 2 - std::numbers::pi / 2;
  EXPECT_GT(to_w1 + from_w1 - predicted, share * aero::turn_radius_nm(380) - 0.05);
  EXPECT_LT(to_w1 + from_w1 - predicted, share * aero::turn_radius_nm(475) + 0.05);
}

}  // namespace
}  // namespace lunavex
