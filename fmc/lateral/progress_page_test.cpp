// The PROGRESS page: the point passed, TO, NEXT and the destination with distance, ETA and fuel,
// the fuel on board and the wind, as the pilot reads them after pressing PROG.
#include "fmc/lateral/progress_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fmc/lateral/testing/hand_geodesy.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/lateral/testing/linked_lateral.h"
#include "runtime/cp1252.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::hand_course;
using testing::hand_distance;
using testing::LateralCockpit;
using testing::RoutePoint;

const std::string kDeg(1, runtime::kDegreeSign);
constexpr std::int16_t kAltX = 195;  // the middle columns
constexpr std::int16_t kEtaX = 305;

std::string three_digits(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03ld", std::lround(value));
  return text;
}

// The fixture's points used here, by ident.
struct Fix {
  double lat, lon;
};
constexpr Fix kAlpha{0.3, 0.05}, kBravo{0.6, -0.05}, kCharl{0.9, 0.05}, kKbbb{3.0, 0.0};

// Route KAAA ALPHA BRAVO CHARL KBBB with ALPHA active; predicted times 0, 6, 10, 14, 40 min and
// legs burning 300, 200, 250 and 900 lb; the aircraft 30 NM south of ALPHA at 300 kt at 10:55
// with 20.0 thousand lb on board burning 2.4 an hour.
class ProgressPage : public ::testing::Test {
 protected:
  ProgressPage() : lateral(testing::kLateralData, 10.0f) {
    lateral.enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}}, "KBBB");
    const float times[] = {0, 6, 10, 14, 40};
    const float burns[] = {0, 300, 200, 250, 900};
    for (std::size_t i = 0; i < 5; ++i) {
      plan().elapsed_time[i] = times[i];
      plan().fuel_used[i] = burns[i];
    }
    fmc().perf.flight_data.trans_alt = 18000;
    sim().lat = static_cast<float>(kAlpha.lat - 0.5);
    sim().lon = static_cast<float>(kAlpha.lon);
    sim().mag_var = 0;
    sim().ground_speed = 300;
    sim().hour = 10;
    sim().minute = 55;
    sim().fuel_weight = 20.0f;
    sim().total_fuel_flow = 2.4f;
    lateral.cockpit.press("PROG");
  }

  Fmc& fmc() { return lateral.fmc(); }
  FlightPlanRecord& plan() { return lateral.plan(); }
  fmlink::FM_FS2K& sim() { return fmc().core.link.sim_state; }
  ProgressRecord& record() { return fmc().lateral.progress_record; }

  // A data row as read left to right: ident, the two middle columns, the right column.
  std::vector<std::string> row(int r) {
    auto screen = lateral.cockpit.screen();
    const auto y = fmc().core.screen.layout.line_left.at(static_cast<std::size_t>(r)).y;
    return {screen.data(r, Column::Left), screen.text_at_slot({kAltX, y}), screen.text_at_slot({kEtaX, y}),
            screen.data(r, Column::Right)};
  }
  std::string label(int r, Column column) { return lateral.cockpit.screen().label(r, column); }

  LateralCockpit lateral;
};

TEST_F(ProgressPage, TheRowsFollowTheAircraftAlongTheRoute) {
  EXPECT_EQ(lateral.cockpit.page(), page::kProgress);
  auto screen = lateral.cockpit.screen();
  EXPECT_EQ(screen.title(), " PROGRESS");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  const auto label_y = fmc().core.screen.layout.label_left[1].y;
  EXPECT_EQ(screen.text_at_slot({kAltX, label_y}), "ALT");
  EXPECT_EQ(screen.text_at_slot({kEtaX, label_y}), "ATA");
  const auto to_label_y = fmc().core.screen.layout.label_left[2].y;
  EXPECT_EQ(screen.text_at_slot({kAltX, to_label_y}), "DTG");
  EXPECT_EQ(screen.text_at_slot({kEtaX, to_label_y}), "ETA");

  // 30 NM at 300 kt: 6 minutes and 0.24 thousand lb.
  EXPECT_EQ(label(2, Column::Left), "000" + kDeg);
  EXPECT_EQ(row(2), (std::vector<std::string>{"ALPHA", "030", "1101 Z", "19.8"}));

  // NEXT: the leg to BRAVO more, 4 minutes and 200 lb later.
  EXPECT_EQ(label(3, Column::Left), three_digits(hand_course(kAlpha.lat, kAlpha.lon, kBravo.lat, kBravo.lon)) + kDeg);
  const double alpha_bravo = hand_distance(kAlpha.lat, kAlpha.lon, kBravo.lat, kBravo.lon);
  EXPECT_EQ(row(3), (std::vector<std::string>{"BRAVO", three_digits(30 + alpha_bravo), "1105 Z", "19.6"}));

  // The destination: the rest of the route, 34 minutes and 1350 lb after ALPHA.
  const double to_go = 30 + alpha_bravo + hand_distance(kBravo.lat, kBravo.lon, kCharl.lat, kCharl.lon) +
                       hand_distance(kCharl.lat, kCharl.lon, kKbbb.lat, kKbbb.lon);
  EXPECT_EQ(row(4), (std::vector<std::string>{"KBBB", three_digits(to_go), "1135 Z", "18.4"}));

  EXPECT_EQ(label(5, Column::Right), "FUEL QTY");
  EXPECT_EQ(row(5)[3], "20.0");
  EXPECT_EQ(label(6, Column::Left), "WIND");

  // Moved on: 10 NM from ALPHA, the values follow at the next drawing.
  sim().lat = static_cast<float>(kAlpha.lat - 10.0 / 60);
  EXPECT_EQ(row(2), (std::vector<std::string>{"ALPHA", "010", "1057 Z", "19.9"}));
}

// A ground speed near zero counts as standing: the times are those of the standing speed, at
// once, however small the speed (1e-38 kt made a time of 10^40 hours, reduced an hour at a time).
TEST_F(ProgressPage, AGroundSpeedNearZeroCountsAsStanding) {
  sim().ground_speed = 0;
  const auto standing = row(2);
  for (const float speed : {1e-38f, 1e-9f, 0.5f, -3.0f}) {
    sim().ground_speed = speed;
    EXPECT_EQ(row(2), standing) << speed;
  }
  // The destination's time stays a time of day whatever the predicted times ahead.
  plan().elapsed_time[4] = 3.0e38f;
  const auto destination = row(4);
  EXPECT_EQ(destination[2].size(), 6u) << destination[2];
  sim().ground_speed = 2;  // moving: 30 NM at 2 kt is 15 hours, 10:55 + 15 h = 01:55
  EXPECT_EQ(row(2)[2], "0155 Z");
}

TEST_F(ProgressPage, AClearedRecordShowsThePointBeforeToWithoutPassageData) {
  EXPECT_EQ(row(1), (std::vector<std::string>{"KAAA", "-----", "---- Z", "--.-"}));
  EXPECT_EQ(record().from_altitude, 99999);
  EXPECT_EQ(record().from_time, 99999.0f);
  EXPECT_EQ(record().from_fuel, 99999.0f);
  // The seeding happens once: a later active point leaves FROM as it is.
  plan().current_point = 2;
  EXPECT_EQ(row(1)[0], "KAAA");
  EXPECT_EQ(row(2)[0], "BRAVO");
}

TEST_F(ProgressPage, TheEndOfTheRouteRepeatsTheRowBefore) {
  // TO is the destination: no NEXT point, NEXT fuel and the destination row are TO's.
  plan().current_point = 4;
  sim().lat = static_cast<float>(kKbbb.lat - 0.5);
  sim().lon = static_cast<float>(kKbbb.lon);
  const auto to = row(2);
  EXPECT_EQ(to, (std::vector<std::string>{"KBBB", "030", "1101 Z", "19.8"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"-----", "---", "---- Z", "19.8"}));
  EXPECT_EQ(label(3, Column::Left), "");
  EXPECT_EQ(row(4), to);
  EXPECT_EQ(record().next_course, record().to_bearing);

  // TO is the last point but one: the destination row repeats NEXT.
  plan().current_point = 3;
  sim().lat = static_cast<float>(kCharl.lat - 0.5);
  sim().lon = static_cast<float>(kCharl.lon);
  const auto next = row(3);
  EXPECT_EQ(next[0], "KBBB");
  EXPECT_EQ(next[2], "1127 Z");  // 1101 + 40 - 14 minutes
  EXPECT_EQ(next[3], "18.9");    // 19.76 - 0.9
  const auto dest = row(4);
  EXPECT_EQ(std::vector<std::string>(dest.begin() + 1, dest.end()), std::vector<std::string>(next.begin() + 1, next.end()));
}

TEST_F(ProgressPage, DistancesTimesAndFuelTakeTheirFormats) {
  // The aircraft `to_go` NM south of ALPHA; the leg to BRAVO made `leg` NM long and `later`
  // minutes after ALPHA.
  struct Case {
    const char* what;
    double to_go;
    float leg;
    float later;
    int hour, minute;
    float ground_speed, fuel, flow;
    std::vector<std::string> to, next;
  };
  const Case cases[] = {
      {"9.9 NM", 0, 9.9f, 4, 10, 55, 300, 20, 2.4f, {"0.0", "1055 Z", "20.0"}, {"9.9", "1059 Z", "19.8"}},
      {"10.04 NM", 0, 10.04f, 4, 10, 55, 300, 20, 2.4f, {"0.0", "1055 Z", "20.0"}, {"010", "1059 Z", "19.8"}},
      {"0.26 NM", 0, 0.26f, 4, 10, 55, 300, 20, 2.4f, {"0.0", "1055 Z", "20.0"}, {"0.3", "1059 Z", "19.8"}},
      {"minutes 59.8 shown cut", 0, 5, 9.8f, 12, 50, 300, 20, 2.4f, {"0.0", "1250 Z", "20.0"}, {"5.0", "1259 Z", "19.8"}},
      {"TO past midnight", 100, 5, 4, 23, 50, 300, 20, 2.4f, {"100", "0010 Z", "19.2"}, {"105", "0014 Z", "19.0"}},
      {"NEXT past midnight", 0, 5, 20, 23, 50, 300, 20, 2.4f, {"0.0", "2350 Z", "20.0"}, {"5.0", "0010 Z", "19.8"}},
      {"fuel gone", 30, 5, 4, 10, 55, 300, 0.1f, 2.4f, {"030", "1101 Z", "--.-"}, {"035", "1105 Z", "--.-"}},
      {"standing: 300 kt", 30, 5, 4, 10, 55, 0, 20, 2.4f, {"030", "1101 Z", "19.8"}, {"035", "1105 Z", "19.6"}},
  };
  for (const Case& c : cases) {
    sim().lat = static_cast<float>(plan().latitude[1] - c.to_go / 60);
    sim().lon = plan().longitude[1];
    plan().leg_distance[2] = c.leg;
    plan().elapsed_time[2] = plan().elapsed_time[1] + c.later;
    sim().hour = c.hour;
    sim().minute = c.minute;
    sim().ground_speed = c.ground_speed;
    sim().fuel_weight = c.fuel;
    sim().total_fuel_flow = c.flow;
    const auto to = row(2), next = row(3);
    EXPECT_EQ(std::vector<std::string>(to.begin() + 1, to.end()), c.to) << c.what;
    EXPECT_EQ(std::vector<std::string>(next.begin() + 1, next.end()), c.next) << c.what;
  }
  // The fuel on board shows whatever its value.
  EXPECT_EQ(row(5)[3], "20.0");
  sim().fuel_weight = 0;
  EXPECT_EQ(row(5)[3], "00.0");
}

TEST_F(ProgressPage, UnitsFlightNumberAndTheOlderSimulatorsWind) {
  fmc().core.config.units = 1;
  sim().fuel_weight = 22.0f;
  EXPECT_EQ(row(5)[3], "10.0");
  EXPECT_EQ(row(2)[3], "09.9");  // 21.76 thousand lb
  fmc().perf.flight_data.flt_no = 123;
  EXPECT_EQ(lateral.cockpit.screen().title(), "123 PROGRESS");

  struct Case {
    std::int16_t fs2002;
    float direction, speed;
    const char* want;
  };
  // The fixture's variation is 10 degrees east; the older simulator's speed is halved to even.
  const Case cases[] = {{0, 5, 41, "005#/ 041"}, {1, 5, 41, "355#/ 020"}, {1, 5, 43, "355#/ 022"},
                        {1, 250, 20, "240#/ 010"}, {0, 359.4f, 9, "359#/ 009"}};
  for (const Case& c : cases) {
    fmc().core.startup.fs2002_flag = c.fs2002;
    sim().wind_direction = c.direction;
    sim().wind_speed = c.speed;
    std::string want = c.want;
    want.replace(want.find('#'), 1, kDeg);
    EXPECT_EQ(row(6)[0], want) << c.direction << " " << c.speed;
  }
}

TEST_F(ProgressPage, ActivePointsOutsideTheRouteKeepWhatTheyCannotRead) {
  // No active point: TO is the origin; FROM has no point before it and stays empty.
  record() = ProgressRecord{};
  plan().current_point = 0;
  EXPECT_EQ(row(2)[0], "KAAA");
  EXPECT_EQ(row(1), (std::vector<std::string>{"-----", "-----", "---- Z", "--.-"}));

  // Active point 99 on a route of five points: NEXT keeps its old values, the destination
  // is counted from the route's end.
  record().next_ident = "OLDNX";
  record().next_distance = 12.5f;
  record().next_eta = 1111.0f;
  plan().current_point = 99;
  const auto next = row(3);
  EXPECT_EQ(next, (std::vector<std::string>{"OLDNX", "013", "1111 Z", next[3]}));
  EXPECT_EQ(record().next_distance, 12.5f);
  EXPECT_EQ(record().dest_fuel, record().to_fuel);
  EXPECT_FLOAT_EQ(record().dest_distance, plan().total_distance + record().to_distance);
  EXPECT_EQ(row(2)[0], "-----");  // no point 99

  // A route of origin and destination only.
  lateral.enter_route("KAAA", {}, "KBBB");
  record() = ProgressRecord{};
  EXPECT_EQ(row(2)[0], "KBBB");
  EXPECT_EQ(row(1)[0], "KAAA");
  EXPECT_EQ(row(3)[0], "-----");
  EXPECT_EQ(row(4)[0], "KBBB");
}

// The FROM row after the gauge module sequences the route, through linked update cycles.
class ProgressPageLinked : public testing::LinkedLateralTest {
 protected:
  void SetUp() override {
    LinkedLateralTest::SetUp();
    lateral().enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}}, "KBBB");
    fmc().perf.flight_data.trans_alt = 18000;
    gauge_change().current_point = 1;
    gauge_fs2k().lat = 0.1f;
    gauge_fs2k().lon = 0.05f;
    gauge_fs2k().ground_speed = 300;
    cockpit().press("PROG");
    tick();
  }

  std::vector<std::string> from_row() {
    auto screen = cockpit().screen();
    const auto y = fmc().core.screen.layout.line_left[1].y;
    return {screen.data(1, Column::Left), screen.text_at_slot({kAltX, y}), screen.text_at_slot({kEtaX, y}),
            screen.data(1, Column::Right)};
  }

  void pass_point(std::int32_t next_active, float altitude, std::int32_t hour, std::int32_t minute, float fuel) {
    gauge_fs2k().altitude = altitude;
    gauge_fs2k().hour = hour;
    gauge_fs2k().minute = minute;
    gauge_fs2k().fuel_weight = fuel;
    gauge_change().current_point = next_active;
    tick();
  }
};

TEST_F(ProgressPageLinked, APassedPointShowsItsAltitudeTimeAndFuel) {
  EXPECT_EQ(from_row(), (std::vector<std::string>{"KAAA", "-----", "---- Z", "--.-"}));

  pass_point(2, 18000, 10, 40, 21.0f);
  EXPECT_EQ(from_row(), (std::vector<std::string>{"ALPHA", "FL180", "1040 Z", "21.0"}));
  EXPECT_EQ(cockpit().screen().data(2, Column::Left), "BRAVO");

  pass_point(3, 5000, 10, 47, 20.5f);
  EXPECT_EQ(from_row(), (std::vector<std::string>{"BRAVO", "05000", "1047 Z", "20.5"}));

  // Back on point 1 (a new direct-to) nothing was passed: the record stays, and FROM waits for
  // point 2.
  pass_point(1, 6000, 10, 50, 20.0f);
  EXPECT_EQ(fmc().lateral.progress_record.from_altitude, 5000);
  EXPECT_EQ(from_row(), (std::vector<std::string>{"BRAVO", "-----", "---- Z", "--.-"}));
}

// Only the gauge module's sequencing is a passage: not the active point the link-up finds in a
// fresh block or the one the gauge module takes back from the FMC, nor a step past the route.
TEST_F(ProgressPageLinked, OnlyASequencedPointIsAPassage) {
  const ProgressRecord seeded = fmc().lateral.progress_record;
  ASSERT_EQ(seeded.from_altitude, 99999);
  const auto unchanged = [&](const char* what) {
    const ProgressRecord& now = fmc().lateral.progress_record;
    EXPECT_EQ(now.from_ident.trimmed(), seeded.from_ident.trimmed()) << what;
    EXPECT_EQ(now.from_altitude, seeded.from_altitude) << what;
    EXPECT_EQ(from_row(), (std::vector<std::string>{"KAAA", "-----", "---- Z", "--.-"})) << what;
  };
  // The block shows the active point 0, as a gauge module's fresh block does when the link
  // comes up; the gauge module then takes the FMC's.
  pass_point(0, 3000, 10, 5, 21.0f);
  unchanged("a fresh block at link-up");
  pass_point(1, 3100, 10, 6, 21.0f);
  unchanged("the gauge module taking the FMC's point");
  // Beyond the route's last point there is no point to pass.
  pass_point(6, 3200, 10, 7, 21.0f);
  pass_point(7, 3300, 10, 8, 21.0f);
  EXPECT_EQ(fmc().lateral.progress_record.from_altitude, 99999) << "past the route";
}

}  // namespace
}  // namespace lunavex
