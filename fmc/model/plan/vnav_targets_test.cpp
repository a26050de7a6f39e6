// Waypoint speeds and the VNAV targets of the climb and the descent on small plans with a given
// profile: what is kept in the flight data and what waits for the gauge module.
#include "fmc/model/plan/vnav_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/shell/startup.h"
#include "fmc/core/testing/cockpit.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using Queue = std::vector<std::string>;

// KAAA, P1 .. P8, KBBB, 10 NM apart; the T/C 35 NM from the origin, the T/D at 50 NM.
class VnavTargets : public ::testing::Test {
 public:
  VnavTargets() {
    FlightPlanRecord& p = plan();
    p = FlightPlanRecord();
    for (int i = 0; i <= 9; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const std::string ident = i == 0 ? "KAAA" : i == 9 ? "KBBB" : "P" + std::to_string(i);
      p.ident[at] = ident;
      p.name[at] = ident;
      p.type[at] = "ISC";
      p.constraint[at] = "N";
      p.cum_distance[at] = static_cast<float>(10 * i);
    }
    p.dest_index = 9;
    p.total_distance = 90;
    p.dest.elevation = 500;
    fmc().perf.vnav_profile.tc_distance = 35;
    fmc().perf.vnav_profile.td_distance = 40;
    fd().crz_altitude = 35000;
    clear_queue();
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightDataRecord& fd() { return fmc().perf.flight_data; }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  void constrain(int i, const char* letter, std::int32_t first, std::int32_t second = 0, std::int32_t path = 0) {
    const auto at = static_cast<std::size_t>(i);
    plan().constraint[at] = letter;
    plan().altitude1[at] = first;
    plan().altitude2[at] = second;
    plan().path_altitude[at] = path;
  }
  void add_hold(std::int16_t route_index, std::int32_t altitude) {
    HoldRecord& hold = fmc().lateral.hold_table[static_cast<std::size_t>(fmc().lateral.hold_count++)];
    hold.route_index = route_index;
    hold.altitude = altitude;
  }
  void clear_queue() { fmc().core.link.queue_count = 0; }
  float staged_target() { return fmc().core.link.staging.perf.tgt_altitude; }
  std::int32_t staged_descent_point() { return fmc().core.link.staging.perf.descent_pt; }

  Cockpit cockpit;
};

TEST_F(VnavTargets, TheClimbTargetIsTheFirstLevelOffBeforeTheTopOfClimb) {
  struct Case {
    const char* what;
    void (*setup)(VnavTargets&);
    std::int16_t point;
    std::int32_t altitude;
    float exported;
  };
  const Case cases[] = {
      {"nothing", [](VnavTargets&) {}, 888, 35000, 35000},
      {"an A is passed over, the B after it counts",
       [](VnavTargets& t) {
         t.constrain(1, "A", 9000);
         t.constrain(2, "B", 12000);
       },
       2, 12000, 12000},
      {"a window's middle, rounded in the record only",
       [](VnavTargets& t) { t.constrain(2, "M", 12001, 10000); }, 2, 11000, 11000.5f},
      {"a T", [](VnavTargets& t) { t.constrain(3, "T", 14000); }, 3, 14000, 14000},
      {"a hold before the T at its point",
       [](VnavTargets& t) {
         t.constrain(2, "T", 15000);
         t.add_hold(2, 16000);
       },
       2, 16000, 16000},
      {"a B after the T/C is no target", [](VnavTargets& t) { t.constrain(4, "B", 20000); }, 888, 35000, 35000},
  };
  for (const Case& c : cases) {
    for (int i = 1; i < 9; ++i) constrain(i, "N", 0);
    fmc().lateral.hold_count = 0;
    c.setup(*this);
    clear_queue();
    update_climb_target_altitude(fmc(), 1, true);
    EXPECT_EQ(fd().clb_tgt_point, c.point) << c.what;
    EXPECT_EQ(fd().clb_tgt_altitude, c.altitude) << c.what;
    EXPECT_EQ(staged_target(), c.exported) << c.what;
    EXPECT_EQ(cockpit.queued(), Queue{"PERF tgt_altitude"}) << c.what;
  }

  // Without export the record alone changes.
  constrain(2, "B", 12000);
  clear_queue();
  update_climb_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().clb_tgt_altitude, 12000);
  EXPECT_EQ(staged_target(), 35000);
  EXPECT_TRUE(cockpit.queued().empty());
}

TEST_F(VnavTargets, AStartBeyondTheSearchRangeSetsTheDefaultsAndSendsNothing) {
  constrain(8, "T", 3000);
  fd().clb_tgt_point = 5;
  fd().des_tgt_point = 5;
  fd().ed_altitude = 1234;
  update_climb_target_altitude(fmc(), 9, true);
  update_descent_target_altitude(fmc(), 9, false);
  EXPECT_EQ(fd().clb_tgt_point, 888);
  EXPECT_EQ(fd().clb_tgt_altitude, 35000);
  EXPECT_EQ(fd().des_tgt_point, 999);
  EXPECT_EQ(fd().des_tgt_altitude, 1500);
  EXPECT_EQ(fd().ed_altitude, 1234);
  EXPECT_TRUE(cockpit.queued().empty());

  // The destination active with no runway selected: past the last point's "at 3000", the
  // descent's target is 1000 ft above the destination, at the destination, and is sent.
  fmc().core.link.flight_plan_exported = true;
  update_descent_target_altitude(fmc(), 9, true);
  EXPECT_EQ(staged_target(), 1500);
  EXPECT_EQ(staged_descent_point(), 9);
  EXPECT_EQ(cockpit.queued(), (Queue{"PERF tgt_altitude", "PERF descent_pt"}));
  clear_queue();

  // With a runway selected the search ends at the runway point, two before the destination.
  fd().arr_rwy_state = 1;
  update_descent_target_altitude(fmc(), 8, true);
  EXPECT_TRUE(cockpit.queued().empty());
  fd().arr_rwy_state = 2;
  update_descent_target_altitude(fmc(), 8, true);
  EXPECT_EQ(fd().des_tgt_point, 8);
  EXPECT_EQ(cockpit.queued(), (Queue{"PERF tgt_altitude", "PERF descent_pt"}));
}

TEST_F(VnavTargets, TheDescentTargetIsTheFirstRestrictionAfterTheTopOfDescent) {
  // Letter, altitudes and path altitude at P6 (60 NM, after the T/D): the target point.
  const struct {
    const char* letter;
    std::int32_t first, second, path;
    std::int16_t point;
    std::int32_t altitude;
  } cases[] = {
      {"N", 0, 0, 9000, 999, 1500},         // nothing: 1000 ft above the destination
      {"A", 8000, 0, 7000, 6, 8000},        // the path at or below an "A": it holds
      {"A", 8000, 0, 8000, 6, 8000},
      {"A", 8000, 0, 9000, 999, 1500},      // the path above it: passed over
      {"B", 8000, 0, 9000, 6, 8000},        // the path above a "B": it holds
      {"B", 8000, 0, 8000, 6, 8000},
      {"B", 8000, 0, 7000, 999, 1500},      // the path below it: passed over
      {"T", 8000, 0, 9000, 6, 8000},
      {"M", 9000, 7000, 8000, 999, 1500},   // the path inside the window
      {"M", 9000, 7000, 9000, 6, 8000},     // on its edge
      {"M", 9000, 7000, 9500, 6, 8000},
      {"M", 7000, 9000, 6000, 6, 8000},     // either order of the window
  };
  for (const auto& c : cases) {
    constrain(6, c.letter, c.first, c.second, c.path);
    clear_queue();
    update_descent_target_altitude(fmc(), 1, true);
    EXPECT_EQ(fd().des_tgt_point, c.point) << c.letter << " " << c.path;
    EXPECT_EQ(fd().des_tgt_altitude, c.altitude) << c.letter << " " << c.path;
    EXPECT_EQ(staged_target(), static_cast<float>(c.altitude)) << c.letter << " " << c.path;
    EXPECT_EQ(cockpit.queued(), (Queue{"PERF tgt_altitude", "PERF descent_pt"})) << c.letter;
  }

  // A "T" before the T/D is no descent target; one at the T/D is, and a hold there wins.
  constrain(6, "N", 0);
  constrain(4, "T", 20000);
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().des_tgt_point, 999);
  constrain(5, "T", 18000);
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().des_tgt_point, 5);
  add_hold(5, 17000);
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().des_tgt_altitude, 17000);
}

TEST_F(VnavTargets, TheEndOfDescentIsTheLowestAltitudeAfterTheTopOfDescent) {
  const std::int32_t altitudes[] = {0, 9000, 12000, 15000, 33000, 30000, 12000, 4000, 2500, 500};
  for (std::size_t i = 0; i < 10; ++i) plan().altitude1[i] = altitudes[i];
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().ed_altitude, 2500);  // P5 .. P8; the destination is not counted
  update_descent_target_altitude(fmc(), 8, false);
  EXPECT_EQ(fd().ed_altitude, 2500);
  fmc().perf.vnav_profile.td_distance = 0;  // no point at or after the T/D
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(fd().ed_altitude, 99999);
}

TEST_F(VnavTargets, TheDescentPointFollowsTheExportAndTheArrivalRunway) {
  plan().ident[7] = "RW27";
  plan().name[7] = "RW27";
  plan().ident[6] = "RW27";  // the ident alone does not make the runway point
  RunwayRecord r09, r27;
  r09.ident = "09";
  r27.ident = "27";
  fmc().navdb.arrival_runways = {r09, r27};

  // Exported, arrival runway state, runway index: the descent point.
  const struct {
    bool exported;
    std::int16_t runway_state, runway_index;
    std::int32_t want;
  } cases[] = {
      {false, 0, 0, 999}, {false, 1, 1, 999},  // before the plan was exported
      {true, 0, 1, 9},                         // the destination
      {true, 1, 1, 7}, {true, 2, 1, 7},        // the "RW" point of the selected runway
      {true, 1, 0, 42},                        // no "RW09": the last value stays
      {true, 1, 5, 42},                        // no such runway in the list: likewise
  };
  for (const auto& c : cases) {
    fmc().core.link.flight_plan_exported = runtime::to_bool16(c.exported);
    fd().arr_rwy_state = c.runway_state;
    fd().arr_rwy_index = c.runway_index;
    fmc().core.link.staging.perf.descent_pt = 42;
    clear_queue();
    update_descent_target_altitude(fmc(), 1, false);
    EXPECT_EQ(staged_descent_point(), c.want) << c.exported << " " << c.runway_state << " " << c.runway_index;
    EXPECT_EQ(cockpit.queued(), Queue{"PERF descent_pt"});  // queued without the target
  }

  // A descent target is the descent point itself.
  constrain(6, "T", 3000);
  update_descent_target_altitude(fmc(), 1, false);
  EXPECT_EQ(staged_descent_point(), 6);
}

TEST_F(VnavTargets, EachPointFliesItsPhasesSpeedUnderTheRestriction) {
  fd().clbspd = 280;
  fd().crzspd = 250;
  fd().desspd = 300;
  // Altitude, type and speed before: speed after. The T/C lies at 35 NM, the T/D at 50.
  const struct {
    std::int32_t altitude;
    const char* type;
    std::int16_t before, want;
  } points[] = {
      {0, "", 77, 77},            // the origin is not changed
      {8000, "ISC", 0, 250},      // climb, under the restriction
      {12000, "ISC", 0, 280},     // climb above it
      {10000, "ISC", 1220, 1220}, // a pilot's speed in the climb stays
      {35000, "ISC", 1290, 250},  // cruise, over the pilot's speed
      {35000, "ISC", 0, 250},     // at the T/D: still cruise
      {12000, "ISC", 1310, 1310}, // descent: the pilot's speed stays
      {12000, "ISC", 0, 300},     // descent above the restriction
      {6000, "RWY", 0, 210},      // a runway point under it
      {500, "", 88, 88},          // nor the destination
  };
  for (std::size_t i = 0; i < 10; ++i) {
    plan().altitude1[i] = points[i].altitude;
    plan().path_altitude[i] = points[i].altitude;
    plan().type[i] = points[i].type;
    plan().speed[i] = points[i].before;
  }
  assign_waypoint_speeds(fmc());
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(plan().speed[i], points[i].want) << i;

  // A climb point constrained at or above 6000 ft but passed at 19000 ft lies above the limit;
  // one passed at 9000 ft under it.
  for (const auto& [path, want] : {std::pair{19000, 280}, std::pair{9000, 250}}) {
    plan().altitude1[1] = 6000;
    plan().path_altitude[1] = path;
    plan().speed[1] = 0;
    assign_waypoint_speeds(fmc());
    EXPECT_EQ(plan().speed[1], want) << path;
  }
  plan().path_altitude[1] = 8000;

  // A plain point under the restriction descends at its speed; with an arrival runway the point
  // before the destination gets 0.
  plan().type[8] = "ISC";
  fmc().perf.spd_rest_speed = 240;
  fd().arr_rwy_state = 1;
  plan().speed[1] = 0;
  assign_waypoint_speeds(fmc());
  EXPECT_EQ(plan().speed[1], 240);
  EXPECT_EQ(plan().speed[8], 0);
  fd().arr_rwy_state = 0;
  assign_waypoint_speeds(fmc());
  EXPECT_EQ(plan().speed[8], 240);
}

TEST_F(VnavTargets, StartUpSetsTheSpeedRestrictionTo250KtBelow10000Ft) {
  fmc().perf.spd_rest_speed = 0;
  fmc().perf.spd_rest_altitude = 0;
  set_default_state(fmc());
  EXPECT_EQ(fmc().perf.spd_rest_speed, 250);
  EXPECT_EQ(fmc().perf.spd_rest_altitude, 10000);
}

}  // namespace
}  // namespace lunavex
