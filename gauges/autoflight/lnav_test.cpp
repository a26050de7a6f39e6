// The lateral guidance: its great-circle routines against an independent haversine, its steps
// on the test panel with the FMC program's plan written into the shared blocks and the
// aircraft's state set as the feed step sets it, and a direct leg flown in a crosswind by the
// simulator stand-in's aircraft.
#include "gauges/autoflight/lnav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/guidance_test_panel.h"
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

// The same sphere as the guidance's, computed another way.
constexpr double kPi = 3.14159, kRadius = 3437.749674527867;
struct Haversine {
  double distance, course;
};
Haversine haversine(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double p1 = lat1 * r, p2 = lat2 * r, dp = (lat2 - lat1) * r, dl = (lon2 - lon1) * r;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  const double distance = 2 * kRadius * std::asin(std::sqrt(h));
  double course = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / r;
  if (course < 0) course += 360;
  return {distance, course};
}
double angle_between(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(GreatCircle, AgreesWithAnIndependentHaversineNorthAndSouth) {
  const struct {
    float lat1, lon1, lat2, lon2;
  } cases[] = {
      {51.47f, -0.46f, 52.31f, 4.76f},    {50, 0, 50, 10},         {-50, 0, -50, 10},
      {-33.95f, 151.18f, -37.67f, 144.84f}, {10, -20, -5, -10},    {-10, 20, 5, 30},
      {40.64f, -73.78f, 51.47f, -0.46f},  {0, 0, 0, 5},            {-0.5f, 100, -0.4f, 101},
      {60, 170, 61, -175},                {-45, 170, -44, -179},  {35, 10, 30, 10},
  };
  for (const auto& c : cases) {
    const GreatCircle gc = fmgs_great_circle(c.lat1, c.lon1, c.lat2, c.lon2);
    const Haversine want = haversine(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(gc.distance, want.distance, 0.01) << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
    EXPECT_NEAR(fmgs_great_circle_distance(c.lat1, c.lon1, c.lat2, c.lon2), gc.distance, 1e-9) << "the distance alone";
    EXPECT_LT(angle_between(gc.course, want.course), 0.01) << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2
                                                           << ": " << gc.course << " want " << want.course;
  }
  EXPECT_NEAR(fmgs_great_circle(-50, 0, -50, 10).course, 93.83, 0.01) << "the southern course, not its mirror";
}

TEST(GreatCircle, PointsCloserThanTheNudgeStillGiveFiniteValues) {
  const float cases[][4] = {{51, 0, 51.0001f, 0.0001f}, {51, 0, 51, 0}, {0, 0, 0.0001f, 0}, {-20, 5, -20.0002f, 5.0002f}};
  for (const auto& c : cases) {
    const GreatCircle gc = fmgs_great_circle(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(std::isfinite(gc.distance)) << c[0] << "," << c[1];
    EXPECT_TRUE(std::isfinite(gc.course)) << c[0] << "," << c[1];
    EXPECT_LT(std::fabs(gc.distance), 0.1) << c[0] << "," << c[1];
  }
}

TEST(GreatCircle, TheDestinationLiesAtTheDistanceAlongTheCourse) {
  const struct {
    float lat, lon, course, distance;
  } cases[] = {{50, 0, 45, 100}, {-30, 150, 200, 250}, {10, 179.5f, 90, 60}, {51, -1, 0, 30}, {51, -1, 270, 12}};
  for (const auto& c : cases) {
    const double lat = fmgs_dest_latitude(c.lat, c.course, c.distance);
    const double lon = fmgs_dest_longitude(c.lat, c.lon, c.course, static_cast<float>(lat), c.distance);
    const Haversine back = haversine(c.lat, c.lon, lat, lon);
    EXPECT_NEAR(back.distance, c.distance, 0.05) << c.course;
    EXPECT_LT(angle_between(back.course, c.course), 0.05) << c.course;
    EXPECT_GT(lon, -180.0);
    EXPECT_LE(lon, 180.0);
  }
  EXPECT_EQ(fmgs_dest_longitude(51, -1, 0, 51.5f, 30), -1.0) << "due north keeps the longitude";
}

TEST(Lnav, SequencingDistanceFollowsTheTrueAirspeedWithinItsLimits) {
  const std::pair<double, double> cases[] = {{0, 2.25}, {100, 2.25}, {275, 3.0}, {300, 3.25}, {475, 5.0}, {600, 5.25}};
  for (auto [tas, want] : cases) EXPECT_NEAR(fmgs_sequencing_distance(tas), want, 1e-12) << tas;
}

// The test panel with a three-point route north-east of 50N written as the FMC program writes
// it, LNAV engaged, and the aircraft's state set as the feed step leaves it: on the first leg,
// a little past the origin.
class LnavStep : public testing::GuidancePanel {
 protected:
  LnavStep() {
    auto& plan = this->plan();
    plan.dept_lat = 50, plan.dept_lon = 0;
    const float points[][2] = {{50.5f, 0.5f}, {51, 1}, {51.5f, 1.5f}};
    for (int i = 0; i < 3; ++i) {
      plan.wpt[i].lat = points[i][0], plan.wpt[i].lon = points[i][1];
      plan.wpt[i].direct = 0;
    }
    plan.num_wpt = 2;
    plan.current_point = change().current_point = 0;
    fm_panel().lnav = fmlink::kModeEngaged;
    fm_panel().vnav = fmlink::kModeEngaged;
    auto& v = feed();
    v.height_agl = 3000;
    v.lat = 50.02f, v.lon = 0.02f;
    v.tas = 250, v.ias = 230, v.ground_speed = 250;
    v.mag_var = 0, v.mag_heading = 0;
    v.wind_speed = 0.01f, v.wind_direction = 0;
  }

  LnavState& st() { return m().autoflight.lnav; }

  // One LNAV step with a fresh write-back record, as the tick gives it.
  LinkWriteBack step() {
    m().fmc_link.write_back = {};
    fmgs_lnav_step(m());
    return m().fmc_link.write_back;
  }
};

bool untouched(const LinkWriteBack& wb) {
  return !wb.flight_plan_dirty && !wb.panel_dirty && !wb.performance_dirty && !wb.change_dirty &&
         wb.pending_fltplan_change == 0 && wb.pending_panel_change == 0 && wb.pending_perf_change == 0;
}

TEST_F(LnavStep, WritesNothingAt100FtOrWithThePlanIndexesOutOfItsTable) {
  const struct {
    float height;
    std::int32_t current_point, num_wpt;
  } cases[] = {{100, 0, 2}, {99, 0, 2}, {3000, 150, 2}, {3000, -1, 2}, {3000, 0, -3}, {3000, 0, 99}};
  for (const auto& c : cases) {
    feed().height_agl = c.height;
    change().current_point = c.current_point;
    plan().num_wpt = c.num_wpt;
    const auto before = image();
    const LnavState state_before = st();
    EXPECT_TRUE(untouched(step())) << c.height << " " << c.current_point << " " << c.num_wpt;
    EXPECT_TRUE(image() == before) << c.height << " " << c.current_point << " " << c.num_wpt;
    EXPECT_EQ(std::memcmp(&st(), &state_before, sizeof state_before), 0);
  }
  // Just above 100 ft with a sound plan it guides.
  feed().height_agl = 100.5f;
  change().current_point = 0;
  plan().num_wpt = 2;
  const LinkWriteBack wb = step();
  EXPECT_TRUE(wb.performance_dirty);
  EXPECT_EQ(perf().hdg_hold, 1);
  EXPECT_EQ(st().lnav_was_engaged, 1);
}

// A position of the plan that is no number reaches neither the course deviation nor the lead
// point the FMC and the displays read: both keep what they held.
TEST_F(LnavStep, APlanPositionThatIsNoNumberIsNotExported) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::int32_t active;
    float* field;
  } cases[] = {
      {"origin latitude", 0, &plan().dept_lat},  {"origin longitude", 0, &plan().dept_lon},
      {"active latitude", 0, &plan().wpt[0].lat}, {"active longitude", 1, &plan().wpt[1].lon},
      {"previous latitude", 1, &plan().wpt[0].lat},
  };
  for (const auto& c : cases) {
    const float kept = *c.field;
    *c.field = nan;
    change().current_point = plan().current_point = c.active;
    st().leg_started = 0;
    plan().vpt[4] = 50.1f, plan().vpt[5] = 0.1f;
    change().crs_deviation = 1.25f;
    step();
    EXPECT_EQ(change().crs_deviation, 1.25f) << c.name;
    EXPECT_EQ(plan().vpt[4], 50.1f) << c.name;
    EXPECT_EQ(plan().vpt[5], 0.1f) << c.name;
    *c.field = kept;
  }
  // The same plan with its numbers back exports both.
  st().leg_started = 0;
  step();
  EXPECT_NE(change().crs_deviation, 1.25f);
  EXPECT_NE(plan().vpt[4], 50.1f);
}

TEST_F(LnavStep, TheFirstLegStartsAtTheOriginWithItsLeadPointAhead) {
  feed().lat = 50, feed().lon = 0;  // over the origin
  const LinkWriteBack wb = step();
  const Haversine leg = haversine(50, 0, 50.5, 0.5);
  const Haversine origin_to_lead = haversine(50, 0, plan().vpt[4], plan().vpt[5]);
  EXPECT_NEAR(origin_to_lead.distance, fmgs_sequencing_distance(250), 0.01) << "2.75 NM";
  EXPECT_LT(angle_between(origin_to_lead.course, leg.course), 0.5) << "along the leg from the origin";
  EXPECT_EQ(wb.pending_fltplan_change, fmlink::kChangedByGauge);
  EXPECT_EQ(wb.pending_perf_change, fmlink::kChangeAcknowledged);
  EXPECT_TRUE(wb.flight_plan_dirty && wb.change_dirty && wb.performance_dirty);
  EXPECT_NEAR(perf().hdg_var, leg.course, 1.0) << "straight at the lead point on the leg";
  EXPECT_EQ(perf().hdg_var, std::trunc(perf().hdg_var)) << "whole degrees";
  EXPECT_NEAR(change().crs, leg.course, 1.0);
  EXPECT_NEAR(change().crs_deviation, 0.0f, 0.01f);

  // 1 NM right of the leg; the course output measures from the origin as the point before.
  const double right = (leg.course + 90) * kPi / 180;
  feed().lat = static_cast<float>(50 + std::cos(right) / 60);
  feed().lon = static_cast<float>(std::sin(right) / (60 * std::cos(50 * kPi / 180)));
  step();
  EXPECT_NEAR(change().crs_deviation, 1.0f, 0.02f);
  EXPECT_LT(perf().hdg_var, leg.course - 10) << "back toward the lead point, left of the leg's course";
}

TEST_F(LnavStep, AHeadingThatRoundsTo360WrapsToZeroAndTheVariationIsTakenOff) {
  // The lead point 2.6 NM ahead, a quarter of a degree west of north of the aircraft: 359.7
  // rounds to 360.
  st().lnav_was_engaged = st().leg_started = 1;
  feed().lon = 0.0003f;
  st().lead_lat = feed().lat + 2.6f / 60, st().lead_lon = 0;
  step();
  ASSERT_NEAR(haversine(feed().lat, feed().lon, st().lead_lat, st().lead_lon).course, 359.7, 0.1);
  EXPECT_EQ(perf().hdg_var, 0.0f);
  const std::pair<float, float> variations[] = {{-3.4f, 3}, {2, 358}, {0, 0}};
  for (auto [variation, want] : variations) {
    feed().mag_var = variation;
    step();
    EXPECT_EQ(perf().hdg_var, want) << variation;
  }
}

TEST_F(LnavStep, ALegIsSequencedWhenItsLeadPointReachesTheActivePointAndTheRouteEnds) {
  // The aircraft and its lead point at the first point, the aircraft where the (straight)
  // continuation is led: within half a mile.
  st().lnav_was_engaged = 1;
  st().leg_started = 1;
  st().lead_lat = 50.4990f, st().lead_lon = 0.499f;
  feed().lat = 50.497f, feed().lon = 0.497f;
  const LinkWriteBack wb = step();
  EXPECT_EQ(change().current_point, 1);
  EXPECT_EQ(plan().current_point, 1);
  EXPECT_EQ(wb.pending_fltplan_change, fmlink::kChangedByGauge);
  const Haversine leg = haversine(50.5, 0.5, 51, 1);
  const Haversine lead = haversine(50.5, 0.5, plan().vpt[4], plan().vpt[5]);
  EXPECT_LT(angle_between(lead.course, leg.course), 0.5) << "the lead point moved onto the next leg";
  EXPECT_NEAR(change().crs, static_cast<std::int32_t>(leg.course), 1);

  // The last point: the guidance ends and LNAV and VNAV are disengaged.
  perf().alt_hold = perf().spd_hold = perf().mach_hold = perf().hdg_hold = 1;
  perf().alt_var = 9000, perf().vvi_var = -1500, perf().spd_var = 250;
  perf().mach_var = 0.7f, perf().vnav_mode = 3, perf().hdg_var = 45;
  change().current_point = plan().current_point = 2;
  st().lead_lat = 51.4990f, st().lead_lon = 1.499f;
  feed().lat = 51.497f, feed().lon = 1.497f;
  const LinkWriteBack end = step();
  EXPECT_EQ(change().current_point, 2);
  EXPECT_EQ(fm_panel().lnav, 0);
  EXPECT_EQ(fm_panel().vnav, 0);
  const fmlink::FM_Performance& p = perf();
  for (double word : {double(p.alt_hold), double(p.spd_hold), double(p.mach_hold), double(p.alt_var), double(p.vvi_var),
                      double(p.spd_var), double(p.mach_var), double(p.vnav_mode), double(p.hdg_hold), double(p.hdg_var)})
    EXPECT_EQ(word, 0.0);
  EXPECT_EQ(end.pending_panel_change, fmlink::kChangedByGauge);
  EXPECT_EQ(end.pending_perf_change, fmlink::kChangeAcknowledged);
  EXPECT_TRUE(end.panel_dirty && end.performance_dirty && end.change_dirty);

  // Disengaged: the next step does nothing but forget the engagement.
  EXPECT_TRUE(untouched(step()));
  EXPECT_EQ(st().lnav_was_engaged, 0);
}

TEST_F(LnavStep, TheLeadPointCatchesUpInBoundedPasses) {
  // A lead point 20 NM behind the aircraft on a long leg: it moves up in 0.25 NM passes. The
  // route goes on nearly straight from the point (a large turn there would lead further).
  plan().wpt[0].lat = 52, plan().wpt[0].lon = 0.1f;
  plan().wpt[1].lat = 53, plan().wpt[1].lon = 0.15f;
  feed().lat = 50.5f, feed().lon = 0.025f;
  st().lnav_was_engaged = 1;
  st().leg_started = 1;
  st().lead_lat = 50.5f - 20.0f / 60, st().lead_lon = 0.02f;
  step();
  EXPECT_NEAR(haversine(feed().lat, feed().lon, plan().vpt[4], plan().vpt[5]).distance, fmgs_sequencing_distance(250), 0.3);
  // A point without a position never lets the lead point arrive: the tick still ends.
  plan().wpt[0].lat = std::nanf("");
  const LinkWriteBack wb = step();
  EXPECT_EQ(change().current_point, 0);
  EXPECT_FALSE(wb.performance_dirty) << "no heading from it";
}

TEST_F(LnavStep, OtherDirectValuesNeitherSteerNorReport) {
  plan().wpt[0].direct = 2;
  const auto before = image();
  EXPECT_TRUE(untouched(step()));
  EXPECT_TRUE(image() == before);
  EXPECT_EQ(st().lnav_was_engaged, 1) << "engaged all the same";
}

TEST_F(LnavStep, HoldingHandsTheStepToTheHoldAndReportsNoCourse) {
  perf().holding = 1;
  st().hold_started = 1;
  const auto before = image();
  EXPECT_TRUE(untouched(step()));
  EXPECT_TRUE(image() == before);
  EXPECT_EQ(st().hold_started, 0) << "chosen afresh when LNAV was not engaged";
  EXPECT_EQ(st().lnav_was_engaged, 1);
}

TEST_F(LnavStep, TheWindTrackDriftsWithTheWindAboveAHundredKnots) {
  const struct {
    float ias, heading, wind_from, wind, variation;
    bool fs2002;
    double want;
  } cases[] = {
      {250, 0, 90, 40, 0, false, 360 - std::atan2(40.0, 250.0) * 180 / kPi},  // from the right: drifts left
      {250, 0, 270, 40, 0, false, std::atan2(40.0, 250.0) * 180 / kPi},
      {250, 0, 90, 80, 0, true, 360 - std::atan2(40.0, 250.0) * 180 / kPi},  // FS2002 halves the wind
      {250, 90, 90, 40, 0, false, 90},                                      // head wind: no drift
      {250, 0, 95, 40, 5, false, 360 - std::atan2(40.0, 250.0) * 180 / kPi},  // the wind made magnetic
      {99, 37, 90, 40, 0, false, 37},                                       // slow: the heading
  };
  for (const auto& c : cases) {
    feed().ias = c.ias, feed().mag_heading = c.heading, feed().wind_direction = c.wind_from;
    feed().wind_speed = c.wind, feed().mag_var = c.variation, feed().ground_speed = 250;
    m().fmc_link.Fs2002Present = c.fs2002;
    EXPECT_LT(angle_between(fmgs_wind_track(m()), c.want), 0.05) << c.heading << " wind " << c.wind_from;
  }
}

TEST_F(LnavStep, ADirectLegSkipsHeadingChangesWithinTheMinimum) {
  plan().wpt[0].direct = 1;
  m().fmc_link.guidance.MinHdgChange = 0.5;
  st().last_heading_sent = 0;
  step();
  const double first = perf().hdg_var;
  EXPECT_EQ(st().last_heading_sent, first);
  EXPECT_EQ(change().crs_deviation, 0.0f);
  EXPECT_EQ(change().crs, static_cast<std::int32_t>(haversine(50, 0, feed().lat, feed().lon).course));
  // A heading 0.5 from the last one sent is not sent; 1 away is.
  const struct {
    double last_sent;
    bool sent;
  } cases[] = {{first - 0.5, false}, {first + 0.5, false}, {first - 1, true}, {first + 1.5, true}};
  for (const auto& c : cases) {
    st().last_heading_sent = static_cast<float>(c.last_sent);
    perf().hdg_var = -1;
    const LinkWriteBack wb = step();
    EXPECT_EQ(perf().hdg_var != -1.0f, c.sent) << c.last_sent;
    EXPECT_EQ(wb.performance_dirty, c.sent) << c.last_sent;
  }
  // Below 100 kt indicated no drift correction: the heading is the course to the target.
  feed().ias = 90, feed().wind_speed = 40, feed().wind_direction = 90, feed().mag_heading = 20;
  st().last_heading_sent = -10;
  step();
  EXPECT_EQ(perf().hdg_var, first);
}

TEST_F(LnavStep, ADirectLegSequencesWithinTheSequencingDistance) {
  plan().wpt[0].direct = 1;
  feed().lat = 50.5f - 2.0f / 60, feed().lon = 0.5f;  // 2 NM short at 250 kt TAS (2.75 NM)
  const LinkWriteBack wb = step();
  EXPECT_EQ(change().current_point, 1);
  EXPECT_EQ(plan().current_point, 1);
  EXPECT_EQ(wb.pending_fltplan_change, fmlink::kChangedByGauge);
  EXPECT_EQ(st().leg_started, 0);
}

TEST_F(LnavStep, ALegShorterThanTheLeadAfterADirectLegIsNotPassedOverAtOnce) {
  // A direct leg to the first point, sequenced at the sequencing distance (2.75 NM at 250 kt),
  // then a leg of 1.5 NM: its lead point starts within the leg, so the point after it stays
  // active until the aircraft comes to it.
  plan().wpt[0].direct = 1;
  plan().wpt[1].lat = 50.5f + 1.5f / 60, plan().wpt[1].lon = 0.5f;
  plan().wpt[2].lat = 50.5f + 11.5f / 60, plan().wpt[2].lon = 0.5f;
  feed().lat = 50.5f - 2.5f / 60, feed().lon = 0.5f;
  step();
  ASSERT_EQ(change().current_point, 1) << "the direct leg sequenced";
  for (int tick = 0; tick < 5; ++tick) step();
  EXPECT_EQ(change().current_point, 1) << "the short leg's point is still ahead, 4 NM away";
  const double lead_from_leg_start = haversine(50.5, 0.5, plan().vpt[4], plan().vpt[5]).distance;
  EXPECT_LT(lead_from_leg_start, 1.5) << "the lead point lies within the leg";
}

// A direct leg 60 NM north across a 40 kt wind from the east, flown by the simulator's aircraft
// at 5000 ft and 250 kt true on its heading and altitude holds, the FCU in NAV.
TEST(LnavFlight, ADirectLegInACrosswindHeadsIntoTheWindAndTracksTheCourse) {
  testkit::TempFolder folder{"lnav-flight"};
  testkit::write_file(folder.path() / "scenario.txt", "start air 50 0 5000 0 250\nengines running\nwind 0 90 40\n");
  Panel panel(PanelSetup{.root = folder.path(), .scenario = folder.path() / "scenario.txt"});
  panel.advance(55ms);
  Module& m = panel.module();
  auto& plan = m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  auto& change = m.fmc_blocks.as<fmlink::FM_Change>();
  plan.dept_lat = 49.9f, plan.dept_lon = 0;
  plan.wpt[0].lat = 51, plan.wpt[0].lon = 0, plan.wpt[0].direct = 1;
  plan.wpt[1].lat = 52, plan.wpt[1].lon = 0;
  plan.num_wpt = 1;
  plan.current_point = change.current_point = 0;
  m.fmc_blocks.as<fmlink::FM_Panel>().lnav = fmlink::kModeAvailable;
  m.state.elec_bat_switch_1_pos = m.state.elec_bat_switch_2_pos = true;
  m.state.aplt_HMode = 3;
  m.state.aplt_AP1 = 0;
  panel.sim().key_events().send(0x10100, 0);  // the master
  panel.sim().key_events().send(0x1FF01, 1);  // the simulator's altitude hold, at 5000 ft
  panel.sim().key_events().send(0x1024C, 5000);
  panel.advance(60s);
  ASSERT_EQ(m.fmc_blocks.as<fmlink::FM_Panel>().lnav, fmlink::kModeEngaged);
  const double wind_angle = std::asin(40.0 / 250.0) * 180 / kPi;  // 9.2 degrees
  EXPECT_NEAR(m.fmc_blocks.as<fmlink::FM_Performance>().hdg_var, wind_angle, 1.0);
  EXPECT_NEAR(panel.variable(0x51), wind_angle, 1.0) << "the aircraft's heading";

  // Over the next two minutes the ground track points at the target.
  const auto& aircraft = panel.sim().host().aircraft;
  for (int i = 0; i < 4; ++i) {
    const double lat = aircraft.latitude, lon = aircraft.longitude;
    panel.advance(30s);
    const double track = haversine(lat, lon, aircraft.latitude, aircraft.longitude).course;
    const double to_target = haversine(aircraft.latitude, aircraft.longitude, 51, 0).course;
    EXPECT_LT(angle_between(track, to_target), 1.0) << "track " << track << " target " << to_target;
  }
}

}  // namespace
}  // namespace pellwick
