// The HOLD pages as the pilot uses them: a new hold waits for EXEC, EXEC builds its pattern and
// entry and sends every hold to the gauge module, the entries with their ranges, the values of a
// hold being flown, the exit request, and paging through the holds.
#include "fmc/lateral/hold_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/page.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/plan/hold_table.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::LateralCockpit;

const std::string kDeg(1, static_cast<char>(176));

// A sphere on which a nautical mile is a minute of arc, written out here on its own.
struct LatLon {
  double lat = 0, lon = 0;
};
constexpr double kRad = 3.14159265358979323846 / 180;

LatLon ahead(LatLon p, double course, double nm) {
  const double d = nm / 60 * kRad, c = course * kRad, lat1 = p.lat * kRad;
  const double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(c));
  const double dlon = std::atan2(std::sin(c) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
  return {lat2 / kRad, p.lon + dlon / kRad};
}

double nm_apart(LatLon a, LatLon b) {
  const double dlat = (b.lat - a.lat) * kRad, dlon = (b.lon - a.lon) * kRad;
  const double h = std::pow(std::sin(dlat / 2), 2) + std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::pow(std::sin(dlon / 2), 2);
  return 2 * std::asin(std::sqrt(h)) / kRad * 60;
}

double course_to(LatLon a, LatLon b) {
  const double dlon = (b.lon - a.lon) * kRad, la = a.lat * kRad, lb = b.lat * kRad;
  const double c = std::atan2(std::sin(dlon) * std::cos(lb), std::cos(la) * std::sin(lb) - std::sin(la) * std::cos(lb) * std::cos(dlon));
  return std::fmod(c / kRad + 360, 360);
}

double course_gap(double a, double b) {
  const double d = std::fabs(std::fmod(a - b, 360.0));
  return d > 180 ? 360 - d : d;
}

// The hold's turn diameter by hand at 230 kt and 10000 ft (s = 3: 3.65 and 4.7 NM at 5000 and
// 15000 ft, halfway), with the 0.75 NM margin.
constexpr double kDiameter = 4.175 + 0.75;
constexpr double kVariation = testing::kFixtureVariation;

// A route over ALPHA, BRAVO (approached from the south-south-east, true course about 342),
// CHARL and DELTA; one right hold at BRAVO: inbound 090, 60 s, 4.5 NM, 230 kt, 10000 ft, not
// executed yet, on its page.
class HoldPage : public ::testing::Test, public LateralCockpit {
 protected:
  HoldPage() {
    enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"DELTA"}}, "KBBB", {{"BRAVO", 10000, 230}});
    HoldRecord& h = hold(0);
    h.inbound_course = 90;
    h.leg_time = 60;
    h.leg_distance = 4.5f;
    h.executed = runtime::kFalse16;
    cockpit.show_page(page::kHoldFirst);
  }
  HoldRecord& hold(int slot) { return fmc().lateral.hold_table[static_cast<std::size_t>(slot)]; }
  // EXEC on the page as drawn (the drawing of a hold waiting for EXEC lights the key).
  void execute() {
    screen().title();
    cockpit.press("EXEC");
  }
  LatLon fix() { return {hold(0).hold_fix_lat, hold(0).hold_fix_lon}; }
  testing::ScreenReader screen() { return cockpit.screen(); }
  // Holds at the given fixes, all executed, the first on its page.
  void holds_at(const std::vector<std::string>& fixes) {
    fmc().lateral.hold_table = {};
    fmc().lateral.hold_count = 0;
    for (const std::string& f : fixes) {
      HoldRecord& h = hold(fmc().lateral.hold_count++);
      h.hold_fix_ident = f;
      h.turn_dir = "R";
      h.executed = runtime::kTrue16;
      h.route_index = static_cast<std::int16_t>(fmc().lateral.hold_count);
    }
  }
};

TEST(HoldGeometry, TurnDiametersAndEntryTypes) {
  const struct {
    float speed;
    std::int32_t altitude;
    double diameter;
  } diameters[] = {{210, 5000, 3.2}, {210, 15000, 4.0}, {220, 15000, 4.325}, {210, 25000, 5.2501}, {210, 30000, 6.15},
                   {210, 120000, 0}, {210, -10000, 0}, {230, 10000, 4.175}};
  for (const auto& d : diameters)
    EXPECT_NEAR(hold_turn_diameter(d.speed, d.altitude), d.diameter, 1e-4) << d.speed << " kt " << d.altitude << " ft";

  const struct {
    const char* turn;
    float inbound, approach;
    std::int16_t type;
  } entries[] = {
      {"R", 0, 180, kParallelEntry},  {"R", 0, 289.9f, kParallelEntry}, {"R", 0, 290, kDirectEntry},
      {"R", 0, 109.9f, kDirectEntry}, {"R", 0, 110, kTeardropEntry},     {"R", 0, 179.9f, kTeardropEntry},
      {"R", 70, 0, kDirectEntry},     {"R", 70, 360, kDirectEntry},      {"R", 70, 359.9f, kParallelEntry},
      {"L", 0, 70, kParallelEntry},   {"L", 0, 180, kTeardropEntry},     {"L", 0, 250, kDirectEntry},
      {"L", 0, 69.9f, kDirectEntry},  {"X", 0, 180, kNoEntry},           {"r", 0, 180, kNoEntry},
      {"R", 0, -1, kNoEntry},         {"R", 0, 361, kNoEntry},
  };
  for (const auto& e : entries)
    EXPECT_EQ(hold_entry_type(e.approach, e.inbound, e.turn), e.type) << e.turn << " " << e.inbound << " from " << e.approach;
}

TEST_F(HoldPage, ExecBuildsThePatternAndSendsTheHolds) {
  EXPECT_EQ(screen().title(), "MOD RTE HOLD");
  EXPECT_TRUE(cockpit.exec_lit());
  EXPECT_EQ(screen().data(6, Column::Left), "< ERASE");
  fmc().core.link.queue_count = 0;
  cockpit.press("EXEC");

  EXPECT_EQ(screen().title(), "RTE HOLD");
  EXPECT_FALSE(cockpit.exec_lit());
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"FLTP hold_pt", "FLTP num_hold_pt", "CHNG fltplan_change"}));
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, 2);

  // The racetrack by hand: out to the right of the true inbound course, the outbound leg, back.
  const double inbound = 90 + kVariation;
  const LatLon c1 = ahead(fix(), inbound + 90, kDiameter);
  const LatLon c2 = ahead(c1, inbound + 180, 4.5);
  const LatLon c3 = ahead(c2, inbound + 270, kDiameter);
  const HoldRecord& h = hold(0);
  EXPECT_LT(nm_apart({h.corner1_lat, h.corner1_lon}, c1), 0.01);
  EXPECT_LT(nm_apart({h.corner2_lat, h.corner2_lon}, c2), 0.01);
  EXPECT_LT(nm_apart({h.corner3_lat, h.corner3_lon}, c3), 0.01);
  EXPECT_LT(nm_apart({h.lead_lat[0], h.lead_lon[0]}, ahead(fix(), inbound, 10)), 0.01) << "10 NM on past the fix";
  EXPECT_LT(nm_apart({h.lead_lat[1], h.lead_lon[1]}, ahead(c1, inbound + 180, 14.5)), 0.01) << "10 NM past corner 2";

  // Arriving from the south-south-east on a right hold inbound 095.5 true: a parallel entry,
  // whose turn back ends heading for the 45-degree turn onto the inbound track.
  ASSERT_EQ(h.entry_type, kParallelEntry);
  EXPECT_EQ(h.entry_count, 5.0f);
  const LatLon p3{h.entry_lat[3], h.entry_lon[3]}, p4{h.entry_lat[4], h.entry_lon[4]}, p5{h.entry_lat[5], h.entry_lon[5]};
  EXPECT_LT(course_gap(course_to(p3, p4), inbound - 45), 5);
  EXPECT_LT(nm_apart(p5, fix()), 1.5) << "15 seconds before the fix";
  EXPECT_LT(nm_apart({h.entry_lat[0], h.entry_lon[0]}, fix()), 0.001);

  // The page of the executed hold.
  EXPECT_EQ(screen().data(1, Column::Left), "BRAVO");
  EXPECT_EQ(screen().data(1, Column::Right), "230 KT");
  EXPECT_EQ(screen().data(2, Column::Left), "R");
  EXPECT_EQ(screen().data(2, Column::Right), "- - - - Z");
  EXPECT_EQ(screen().data(3, Column::Left), "090" + kDeg);
  EXPECT_EQ(screen().data(3, Column::Right), "- - - - Z");
  EXPECT_EQ(screen().data(4, Column::Left), "1.0 MIN");
  EXPECT_EQ(screen().data(4, Column::Right), "- - -");
  EXPECT_EQ(screen().data(5, Column::Left), "04.5 NM");
  EXPECT_EQ(screen().data(6, Column::Left), "< NEXT HOLD");
  EXPECT_EQ(screen().page_number(), "1 / 1");
}

TEST_F(HoldPage, ADirectEntryLaterSendsNoEntryPath) {
  execute();
  ASSERT_EQ(hold(0).entry_count, 5.0f);
  // Inbound 340 magnetic: the approach from about 342 true lies in the direct arc.
  enter("340", "3L");
  EXPECT_EQ(screen().title(), "MOD RTE HOLD");
  cockpit.press("EXEC");
  const HoldRecord& h = hold(0);
  EXPECT_EQ(h.entry_type, kDirectEntry);
  const fmlink::PlanHold& sent = fmc().core.link.staging.fltplan.hold_pt[0];
  EXPECT_EQ(sent.entry_count, 0.0f);
  EXPECT_EQ(sent.entry_lat[0], h.hold_fix_lat);
  EXPECT_EQ(sent.entry_lon[0], h.hold_fix_lon);
  EXPECT_EQ(sent.extra_lat[2], h.hold_fix_lat) << "no lead point of the parallel entry";
  EXPECT_EQ(sent.extra_lon[2], h.hold_fix_lon);
  EXPECT_EQ(sent.inbound_course, 340.0f);
}

TEST_F(HoldPage, EntryPathsOfTheTeardropAndOfAParallelEntryNearNorth) {
  // Teardrop, right hold inbound 010: out on 160 for 2 D (D = 5 NM), back to 2 D before the
  // fix on 190.
  build_hold_entry_path(fmc(), 190, 10, kTeardropEntry, 1.0f, 0.5f, "R", 5.0f, 10000, 230, 0);
  const HoldRecord& h = hold(0);
  EXPECT_EQ(h.entry_count, 2.0f);
  EXPECT_NEAR(nm_apart({1.0, 0.5}, {h.entry_lat[1], h.entry_lon[1]}), 10.0, 0.01);
  EXPECT_NEAR(course_to({1.0, 0.5}, {h.entry_lat[1], h.entry_lon[1]}), 160, 0.1);
  EXPECT_LT(nm_apart({h.entry_lat[2], h.entry_lon[2]}, ahead({1.0, 0.5}, 190, 10)), 0.01);
  EXPECT_LT(nm_apart({h.lead_lat[2], h.lead_lon[2]}, ahead({1.0, 0.5}, 160, 20)), 0.01);

  // Parallel entries whose last turn ends on a course next to north (k4 = inbound - 45 for a
  // right hold, inbound + 45 for a left one).
  const struct {
    const char* turn;
    float inbound, approach;
  } cases[] = {{"R", 45.5f, 280}, {"R", 44.5f, 280}, {"L", 315.5f, 80}};
  for (const auto& c : cases) {
    ASSERT_EQ(hold_entry_type(c.approach, c.inbound, c.turn), kParallelEntry);
    build_hold_entry_path(fmc(), c.approach, c.inbound, kParallelEntry, 1.0f, 0.5f, c.turn, 4.9f, 10000, 230, 0);
    const LatLon p3{h.entry_lat[3], h.entry_lon[3]}, p4{h.entry_lat[4], h.entry_lon[4]};
    const double k4 = std::string(c.turn) == "R" ? c.inbound - 45 : c.inbound + 45;
    EXPECT_LT(course_gap(course_to(p3, p4), k4), 5.5) << c.turn << " " << c.inbound;
  }

  // A turn too small for the 5-degree window: the outbound leg is not searched beyond 100 NM,
  // and the round that came closest is kept (here a leg of about 1.3 NM, 15 degrees off).
  build_hold_entry_path(fmc(), 287, 7, kParallelEntry, 1.0f, 0.5f, "R", 0.75f, 10000, 230, 0);
  const LatLon p1{h.entry_lat[1], h.entry_lon[1]}, p2{h.entry_lat[2], h.entry_lon[2]};
  const LatLon p3{h.entry_lat[3], h.entry_lon[3]}, p4{h.entry_lat[4], h.entry_lon[4]};
  EXPECT_LT(nm_apart(p1, p2), 2.0);
  EXPECT_LT(course_gap(course_to(p3, p4), 7 - 45), 20);
}

TEST_F(HoldPage, EntriesTakenAndRefused) {
  hold(0).executed = runtime::kTrue16;
  fmc().perf.models.true_airspeed = [](float, std::int32_t) { return 360.0f; };  // 0.1 NM a second
  const struct {
    const char* key;
    const char* entry;
    bool taken;
    const char* turn = "";
    float course = 0;
    std::int16_t seconds = 0;
    float distance = 0, speed = 0;
  } cases[] = {
      {"2L", "L", true, "L", 90, 60, 4.5f, 230},       {"2L", " L ", true, "L", 90, 60, 4.5f, 230},
      {"2L", "l", false},                              {"2L", "LEFT", false},
      {"3L", "359.9", true, "R", 359, 60, 4.5f, 230},  {"3L", "360", false},
      {"3L", "", false},                               {"3L", "ABC", false},
      {"4L", "1.5", true, "R", 90, 90, 9.0f, 230},     {"4L", "0.99", false},
      {"4L", "10.02", false},                          {"4L", "10.01", true, "R", 90, 600, 60.0f, 230},
      {"5L", "99", true, "R", 90, 990, 99.0f, 230},    {"5L", "0.5", false},
      {"5L", "99.5", false},                           {"5L", "2.25", true, "R", 90, 22, 2.25f, 230},
      {"1R", "209.9", false},                          {"1R", "335.9", true, "R", 90, 60, 4.5f, 335},
      {"1R", "336", false},
  };
  const HoldRecord before = hold(0);
  for (const auto& c : cases) {
    hold(0) = before;
    fmc().core.pages.pending_modifications = 0;
    cockpit.set_scratchpad("");
    enter(c.entry, c.key);
    const HoldRecord& h = hold(0);
    if (!c.taken) {
      EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY") << c.key << " " << c.entry;
      EXPECT_EQ(fmc().core.pages.saved_scratchpad, c.entry) << c.key << " " << c.entry;
      EXPECT_EQ(HoldRecordImage::write(h), HoldRecordImage::write(before)) << c.key << " " << c.entry;
      EXPECT_EQ(screen().title(), "RTE HOLD") << c.key << " " << c.entry;
      EXPECT_FALSE(cockpit.exec_lit()) << c.key << " " << c.entry;
      continue;
    }
    EXPECT_EQ(cockpit.scratchpad(), "") << c.key << " " << c.entry;
    EXPECT_EQ(h.turn_dir.trimmed(), c.turn) << c.key << " " << c.entry;
    EXPECT_EQ(h.inbound_course, c.course) << c.key << " " << c.entry;
    EXPECT_EQ(h.leg_time, c.seconds) << c.key << " " << c.entry;
    EXPECT_FLOAT_EQ(h.leg_distance, c.distance) << c.key << " " << c.entry;
    EXPECT_EQ(h.target_speed, c.speed) << c.key << " " << c.entry;
    EXPECT_EQ(screen().title(), "MOD RTE HOLD") << c.key << " " << c.entry;
    EXPECT_TRUE(cockpit.exec_lit()) << c.key << " " << c.entry;
  }
  // 1L takes nothing: the fix stays and the entry goes.
  enter("CHARL", "1L");
  EXPECT_EQ(hold(0).hold_fix_ident.trimmed(), "BRAVO");
  EXPECT_EQ(cockpit.scratchpad(), "");
}

TEST_F(HoldPage, AHoldBeingFlown) {
  execute();
  fmc().perf.models.fuel_flow = [](std::int32_t, float) { return 3000.0f; };
  incoming().fltplan.cur_hold = 0;
  incoming().change.hold_status = fmlink::hold_captured;
  update_Hold_Checks(fmc());
  // 3 NM before the fix on the inbound track at 12:59.
  const LatLon at = ahead(fix(), 90 + kVariation + 180, 3);
  auto& sim = fmc().core.link.sim_state;
  sim.lat = static_cast<float>(at.lat);
  sim.lon = static_cast<float>(at.lon);
  sim.hour = 12;
  sim.minute = 59;
  sim.fuel_weight = 20.0f;
  fmc().perf.flight_data.reserves = 4.0f;
  auto& plan = fmc().route.flight_plan;
  plan.current_point = 2;
  plan.fuel_used[2] = 500;  // behind the aircraft: not counted
  plan.fuel_used[3] = 2000, plan.fuel_used[4] = 3000, plan.fuel_used[5] = 2000;

  const struct {
    float ground_speed, fuel_flow;
    const char* eta;
    const char* available;
  } cases[] = {
      {300, 2.0f, "1300 Z", "4 +30"},  // 3 NM is 0.6 minutes: 59.6 rounds into the next hour
      {0, 2.0f, "1300 Z", "4 +30"},    // no ground speed: 300 kt
      {60, 2.0f, "1302 Z", "4 +30"},   // 3 minutes
      {300, 0, "1300 Z", "3 +00"},     // no fuel flow: the model's 3000 lb an hour
  };
  for (const auto& c : cases) {
    sim.ground_speed = c.ground_speed;
    sim.total_fuel_flow = c.fuel_flow;
    EXPECT_EQ(screen().title(), "ACT RTE HOLD");
    EXPECT_EQ(screen().data(2, Column::Right), c.eta) << c.ground_speed << " " << c.fuel_flow;
    EXPECT_EQ(screen().data(4, Column::Right), c.available) << c.ground_speed << " " << c.fuel_flow;
  }
  sim.fuel_weight = 11.0f;  // the fuel to the destination and the reserves only
  EXPECT_EQ(screen().data(4, Column::Right), "- - -");

  EXPECT_EQ(screen().data(6, Column::Right), "EXIT HOLD >");
  fmc().core.link.queue_count = 0;
  cockpit.press("6R");
  EXPECT_EQ(cockpit.queued(), (std::vector<std::string>{"PERF holding", "CHNG perf_change"}));
  EXPECT_EQ(fmc().core.link.staging.perf.holding, 2);
  EXPECT_EQ(fmc().core.link.staging.change.perf_change, 2);

  incoming().change.hold_status = fmlink::hold_exit_seen;
  update_Hold_Checks(fmc());
  const auto armed = screen().data_text(6, Column::Right);
  ASSERT_TRUE(armed);
  EXPECT_EQ(armed->text, "EXIT ARMED");
  EXPECT_TRUE(armed->opaque);
  fmc().core.link.queue_count = 0;
  cockpit.press("6R");
  EXPECT_TRUE(cockpit.queued().empty()) << "the exit was asked for already";

  incoming().change.hold_status = fmlink::hold_exited;
  update_Hold_Checks(fmc());
  EXPECT_EQ(fmc().lateral.hold_count, 0);
  EXPECT_EQ(screen().title(), "ACT RTE LEGS");
}

TEST_F(HoldPage, ExitIsAskedOnlyOfAHoldBeingFlown) {
  execute();
  ASSERT_EQ(screen().title(), "RTE HOLD");
  fmc().core.link.queue_count = 0;
  cockpit.press("6R");
  EXPECT_TRUE(cockpit.queued().empty());
  EXPECT_EQ(fmc().core.link.staging.perf.holding, 0);
}

TEST_F(HoldPage, PagingThroughTheHolds) {
  const struct {
    const char* what;
    std::vector<std::string> fixes;
    int slot;
    PageId page;
    std::int16_t current;
    bool hold_at;
  } cases[] = {
      {"the first of three", {"ALPHA", "BRAVO", "CHARL"}, 0, 1501, 1, false},
      {"the second of three", {"ALPHA", "BRAVO", "CHARL"}, 1, 1502, 2, false},
      {"the last of three", {"ALPHA", "BRAVO", "CHARL"}, 2, page::kLegsFirst, 0, true},
      {"the fifth of five", {"ALPHA", "BRAVO", "CHARL", "DELTA", "ALPHA"}, 4, page::kHoldFirst, 0, false},
  };
  for (const auto& c : cases) {
    holds_at(c.fixes);
    fmc().perf.entry_flags.hold_at_pending = runtime::kFalse16;
    fmc().lateral.current_hold_index = static_cast<std::int16_t>(c.slot);
    cockpit.show_page(static_cast<PageId>(page::kHoldFirst + c.slot));
    cockpit.press("6L");
    EXPECT_EQ(cockpit.page(), c.page) << c.what;
    EXPECT_EQ(fmc().lateral.current_hold_index, c.current) << c.what;
    EXPECT_EQ(runtime::from_bool16(fmc().perf.entry_flags.hold_at_pending), c.hold_at) << c.what;
  }
  EXPECT_EQ(screen().data(1, Column::Left), "ALPHA");
}

TEST_F(HoldPage, EraseDeletesItsOwnSlot) {
  holds_at({"BRAVO", "BRAVO"});
  hold(0).executed = runtime::kFalse16;
  hold(1).altitude = 7000;
  cockpit.show_page(page::kHoldFirst);
  EXPECT_EQ(screen().title(), "MOD RTE HOLD");
  EXPECT_TRUE(cockpit.exec_lit());
  enter("", "6L");
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
  ASSERT_EQ(fmc().lateral.hold_count, 1);
  EXPECT_EQ(hold(0).hold_fix_ident.trimmed(), "BRAVO");
  EXPECT_EQ(hold(0).altitude, 7000) << "the second hold on the same fix stays";
  EXPECT_EQ(fmc().core.pages.pending_modifications & PendingModifications::Hold, 0);
  EXPECT_FALSE(cockpit.exec_lit());
}

TEST_F(HoldPage, APageWithoutAHoldGivesWay) {
  holds_at({"ALPHA"});
  cockpit.show_page(1503);
  EXPECT_EQ(screen().data(1, Column::Left), "ALPHA");
  EXPECT_EQ(cockpit.page(), page::kHoldFirst);
  holds_at({});
  fmc().core.pages.pending_modifications = 0;
  cockpit.show_page(1502);
  EXPECT_EQ(screen().title(), "ACT RTE LEGS");
  EXPECT_EQ(cockpit.page(), page::kLegsFirst);
  // A key that reaches such a page before it is drawn changes nothing.
  cockpit.show_page(1502);
  cockpit.set_scratchpad("L");
  hold_lsk_2l(fmc());
  EXPECT_EQ(cockpit.scratchpad(), "INVALID ENTRY");
  EXPECT_FALSE(cockpit.exec_lit());
}

// The executed hold reaches the gauge module's flight-plan block on the next linked tick.
class HoldWithGauge : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    if (HasFatalFailure()) return;
    c = std::make_unique<LateralCockpit>();
    c->enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}}, "KBBB", {{"BRAVO", 10000, 230}});
    link_panel_blocks(c->fmc());
    ASSERT_TRUE(all_blocks_linked(c->fmc()));
  }
  void close_fmc() override { c.reset(); }
  std::unique_ptr<LateralCockpit> c;
};

TEST_F(HoldWithGauge, TheHoldIsInTheBlockAfterTheTick) {
  HoldRecord& h = c->fmc().lateral.hold_table[0];
  h.inbound_course = 90;
  h.leg_distance = 4.5f;
  h.executed = runtime::kFalse16;
  c->cockpit.show_page(page::kHoldFirst);
  ASSERT_EQ(c->cockpit.screen().title(), "MOD RTE HOLD");
  c->cockpit.press("EXEC");
  fmc_form::CurrPositionTimer_Timer(c->fmc());

  const auto& plan_block = blocks->as<fmlink::FM_Flight_Plan>();
  EXPECT_EQ(plan_block.num_hold_pt, 1);
  const fmlink::PlanHold& sent = plan_block.hold_pt[0];
  EXPECT_EQ(sent.fix_lat, h.hold_fix_lat);
  EXPECT_EQ(sent.corner[2], h.corner2_lat);
  EXPECT_EQ(sent.corner[5], h.corner3_lon);
  EXPECT_EQ(sent.inbound_course, 90.0f);
  EXPECT_EQ(sent.turn_dir, 0);
  EXPECT_EQ(sent.speed, 230);
  EXPECT_EQ(sent.entry_count, h.entry_count);
  EXPECT_EQ(sent.entry_lat[5], h.entry_lat[5]);
  EXPECT_EQ(sent.extra_lon[1], h.lead_lon[1]);
  EXPECT_EQ(blocks->as<fmlink::FM_Change>().fltplan_change, 2);
}

}  // namespace
}  // namespace lunavex
