// The FIX INFO page as the pilot works it: a reference fix, RAD/DIS lines and the abeam point
// found on the route ahead, copies into the scratchpad, DELETE and ERASE, and the points kept
// current by the update cycle as the aircraft flies on.
#include "fmc/lateral/fix_info_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fmc/lateral/testing/hand_geodesy.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/lateral/testing/linked_lateral.h"
#include "fmc/model/plan/fix_intersections.h"
#include "link/protocol.h"
#include "runtime/cp1252.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::hand_course;
using testing::hand_distance;
using testing::LateralCockpit;

const std::string kDeg(1, runtime::kDegreeSign);
constexpr std::int16_t kEtaX = 175;
constexpr std::int16_t kDtgX = 285;

// The fix ABC at 0N 0E; a route north along 0.5E, 30 NM east of it; an airport off the route,
// two VORs of one ident.
const std::string_view kFixData = R"(
AIRPORT KSSS -3.0 0.5 100
AIRPORT KNNN 4.0 0.5 200
AIRPORT KFAR 0.0 -1.0 300
VOR  ABC 0.0 0.0 113.60 ABC FIX
VOR  DUP 0.5 -0.5 112.00 DUP ONE
VOR  DUP 10.0 10.0 112.10 DUP TWO
NDB  KB 2.9 0.0 365 KB NDB
FIX  SOUTH -1.0 0.5
FIX  NORTH 1.0 0.5
FIX  NRTH2 2.0 0.5
)";

// The degree sign stands for '#' in the expected texts.
std::string deg(std::string text) {
  for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#')) text.replace(at, 1, kDeg);
  return text;
}

// The route KSSS SOUTH NORTH NRTH2 KNNN flown level at FL200, NORTH active, the aircraft 54 NM
// south of the 090 radial at 300 kt at 10:00, the FIX INFO page shown.
class FixInfoPage : public ::testing::Test {
 protected:
  FixInfoPage() : lateral(kFixData, 0.0f) {
    lateral.enter_route("KSSS", {{"SOUTH"}, {"NORTH"}, {"NRTH2"}}, "KNNN", {}, 2);
    for (std::size_t i = 0; i <= 4; ++i) {
      plan().altitude1[i] = 20000;
      plan().constraint[i] = "N";
    }
    fmc().perf.flight_data.trans_alt = 18000;
    lateral.set_aircraft(-0.9f, 0.5f);
    sim().ground_speed = 300;
    sim().hour = 10;
    sim().minute = 0;
    lateral.cockpit.press("FIX");
  }

  Fmc& fmc() { return lateral.fmc(); }
  FlightPlanRecord& plan() { return lateral.plan(); }
  FixInfoRecord& fix() { return fmc().lateral.fix_info; }
  fmlink::FM_FS2K& sim() { return fmc().core.link.sim_state; }
  const std::string& pad() { return fmc().core.pages.scratchpad; }
  std::vector<std::string> queued() { return lateral.cockpit.queued(); }

  void enter(std::string_view text, std::string_view key) {
    fmc().core.pages.scratchpad.clear();
    fmc().core.link.queue_count = 0;
    lateral.enter(text, key);
  }
  // A row as read: the left text, ETA, DTG and ALT.
  std::vector<std::string> row(int r) {
    auto screen = lateral.cockpit.screen();
    const auto y = fmc().core.screen.layout.line_centre.at(static_cast<std::size_t>(r)).y;
    return {screen.data(r, Column::Left), screen.text_at_slot({kEtaX, y}), screen.text_at_slot({kDtgX, y}),
            screen.data(r, Column::Right)};
  }

  LateralCockpit lateral;
};

TEST_F(FixInfoPage, ADatabaseFixShowsTheAircraftsRadialAndDistance) {
  auto screen = lateral.cockpit.screen();
  EXPECT_EQ(screen.title(), "FIX INFO");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.data(1, Column::Left), "-----");
  EXPECT_EQ(screen.data(5, Column::Left), "< ABM");
  EXPECT_EQ(screen.data(6, Column::Left), "<nothing>");

  enter("ABC", "1L");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(screen.data(1, Column::Left), "ABC");
  EXPECT_EQ(screen.label(1, Column::Centre), "RAD / DIS FR");
  char want[32];
  std::snprintf(want, sizeof want, "%03ld#/ %.1f", std::lround(hand_course(0, 0, -0.9, 0.5)), hand_distance(0, 0, -0.9, 0.5));
  EXPECT_EQ(screen.data(1, Column::Centre), deg(want));
  EXPECT_EQ(screen.data(6, Column::Left), "< ERASE");
  EXPECT_EQ(queued(), (std::vector<std::string>{"CHNG fltplan_change", "CHNG fix_type", "FLTP fix_info"}));
  EXPECT_EQ(fmc().core.link.staging.change.fix_type, 1);
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, fmlink::kChangedByFmc);
  const auto label_y = fmc().core.screen.layout.label_centre[2].y;
  EXPECT_EQ(screen.text_at_slot({kEtaX, label_y}), "ETA");
  EXPECT_EQ(screen.text_at_slot({kDtgX, label_y}), "DTG");
  EXPECT_EQ(row(2)[0], "---");
}

TEST_F(FixInfoPage, EachKindOfFixHasItsTypeAndQueueOrder) {
  // A route point.
  enter("NORTH", "1L");
  EXPECT_EQ(fix().ref_ident.trimmed(), "NORTH");
  EXPECT_EQ(fix().ref_lat, 1.0f);
  EXPECT_EQ(fmc().core.link.staging.change.fix_type, 5);
  EXPECT_EQ(queued(), (std::vector<std::string>{"FLTP fix_info", "CHNG fix_type", "CHNG fltplan_change"}));

  // An airport not in the route.
  enter("KFAR", "1L");
  EXPECT_EQ(fix().ref_ident.trimmed(), "KFAR");
  EXPECT_EQ(fix().ref_lon, -1.0f);
  EXPECT_EQ(fmc().core.link.staging.change.fix_type, 4);
  EXPECT_EQ(queued(), (std::vector<std::string>{"FLTP fix_info", "CHNG fix_type", "CHNG fltplan_change"}));

  // A fragment of its ident is no airport; six characters are no ident at all.
  const auto before = FixInfoRecordImage::write(fix());
  enter("KFA", "1L");
  EXPECT_EQ(pad(), "DATA NOT FOUND");
  lateral.cockpit.press("CLR");
  EXPECT_EQ(pad(), "KFA");
  enter("ABCDEF", "1L");
  EXPECT_EQ(pad(), "");
  EXPECT_TRUE(FixInfoRecordImage::write(fix()) == before);
  EXPECT_TRUE(queued().empty());

  // A temporary waypoint of the route's making.
  fmc().route.temp_waypoints[0] = TemporaryWaypoint{runtime::FixedText<7>("*INT1"), 0.25f, 0.5f};
  fmc().route.temp_waypoint_count = 1;
  enter("*INT1", "1L");
  EXPECT_EQ(fix().ref_ident.trimmed(), "*INT1");
  EXPECT_EQ(fix().ref_lat, 0.25f);
  EXPECT_EQ(fmc().core.link.staging.change.fix_type, 5);

  // Two VORs of one ident: the choice is made on the selection page, which comes back here.
  enter("DUP", "1L");
  EXPECT_EQ(lateral.cockpit.page(), page::kSelectFirst);
  EXPECT_EQ(fmc().core.pages.selection_mode, "Fix");
  lateral.cockpit.press("2L");
  EXPECT_EQ(lateral.cockpit.page(), page::kFixInfo);
  EXPECT_EQ(fix().ref_ident.trimmed(), "DUP");
  EXPECT_EQ(fix().ref_lat, 10.0f);
  EXPECT_EQ(fmc().core.link.staging.change.fix_type, 1);
}

TEST_F(FixInfoPage, RadialsCirclesAndPointsOnTheFix) {
  enter("ABC", "1L");
  // 090 on 3L: line 2 at 0N 0.5E, 54 NM ahead: 10.8 minutes, shown to the tens of seconds.
  enter("090", "3L");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(fix().line_count, 2);
  EXPECT_EQ(row(2), (std::vector<std::string>{"---", "<nothing>", "<nothing>", "<nothing>"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{deg("090#/ 30"), "1010.4", "54.0", "FL200"}));

  // /40 on 2L: the circle's crossing at 0.441S, 27.5 NM ahead.
  enter("/40", "2L");
  EXPECT_EQ(row(2)[0], deg("131#/ 40"));
  EXPECT_EQ(row(2)[2], "27.5");
  EXPECT_EQ(fix().export_distance[0], 40.0f);
  EXPECT_EQ(fix().export_radial[0], fmlink::kNoFixLine);

  // Below the transition altitude the altitude shows in feet.
  for (std::size_t i = 0; i <= 4; ++i) plan().altitude1[i] = 5000;
  enter("/35", "2L");
  EXPECT_EQ(row(2)[3], "05000");

  for (const char* bad : {"/0", "/1000", "/X", "ABC", "400/10", "090/0"}) {
    enter(bad, "2L");
    EXPECT_EQ(pad(), "INVALID ENTRY") << bad;
  }
  // A radial alone out of range is ignored, the entry kept.
  enter("360", "2L");
  EXPECT_EQ(pad(), "360");
  EXPECT_TRUE(queued().empty());

  // 090/12.7: a point fixed on the fix at 12 NM, not a radial or circle of the gauge module's.
  enter("090/12.7", "4L");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(row(4), (std::vector<std::string>{deg("090#/ 12"), "<nothing>", "<nothing>", "<nothing>"}));
  EXPECT_NEAR(fix().line_lat[2], 0.0, 1e-4);
  EXPECT_NEAR(fix().line_lon[2], 0.2, 1e-4);
  EXPECT_EQ(fix().export_radial[2], fmlink::kNoFixLine);
  EXPECT_EQ(fix().export_distance[2], fmlink::kNoFixLine);
  EXPECT_EQ(fix().line_count, 3);
  EXPECT_TRUE(queued().empty());

  // Without a reference fix no line can be drawn.
  enter("DELETE", "1L");
  for (const char* key : {"2L", "3L", "4L", "5L"}) {
    enter("090", key);
    EXPECT_EQ(pad(), "INVALID ENTRY") << key;
  }
}

TEST_F(FixInfoPage, LinesAndTheAbeamPointAreCopiedIntoTheScratchpad) {
  enter("ABC", "1L");
  enter("090", "3L");
  enter("", "3L");
  EXPECT_EQ(pad(), "ABC090/30");
  EXPECT_EQ(fmc().lateral.fix_copy_text, "ABC090/30");
  EXPECT_EQ(fmc().lateral.fix_copy_line, 1);
  enter("", "4L");  // no line 3
  EXPECT_EQ(pad(), "INVALID ENTRY");

  enter("", "5L");
  auto screen = lateral.cockpit.screen();
  EXPECT_EQ(screen.label(5, Column::Left), "ABEAM");
  EXPECT_EQ(row(5), (std::vector<std::string>{deg("090#/ 30.0"), "1010.4", "54.0", "FL200"}));
  fmc().core.pages.scratchpad = "SOMETHING";
  lateral.cockpit.press("5L");
  EXPECT_EQ(pad(), "ABC090/30");
  EXPECT_EQ(fmc().lateral.fix_copy_line, 3);

  // DELETE on a line removes it; the lines behind move up.
  enter("/40", "2L");
  enter("DELETE", "2L");
  EXPECT_EQ(row(2)[0], deg("090#/ 30"));
  EXPECT_EQ(fix().line_count, 1);
  EXPECT_EQ(queued(), (std::vector<std::string>{"FLTP fix_info", "CHNG fltplan_change"}));
}

TEST_F(FixInfoPage, DeleteClearsTheFixAndEraseEverything) {
  enter("ABC", "1L");
  enter("090", "2L");
  enter("DELETE", "1L");
  EXPECT_EQ(row(1)[0], "-----");
  EXPECT_EQ(row(2)[0], "---");
  EXPECT_EQ(lateral.cockpit.screen().data(6, Column::Left), "< ERASE");
  EXPECT_EQ(queued(), (std::vector<std::string>{"CHNG fltplan_change", "FLTP fix_info"}));

  enter("", "6L");
  EXPECT_EQ(lateral.cockpit.screen().data(6, Column::Left), "<nothing>");
  EXPECT_FALSE(fmc().lateral.fix_info_set);
  EXPECT_EQ(queued(), (std::vector<std::string>{"CHNG fltplan_change", "FLTP fix_info"}));
}

// ---- with the gauge module: what it receives, and the update cycle ------------------------

class FixInfoLinked : public testing::LinkedLateralTest {
 protected:
  std::string_view navdata() const override { return kFixData; }
  float variation() const override { return 0; }

  void SetUp() override {
    LinkedLateralTest::SetUp();
    lateral().enter_route("KSSS", {{"SOUTH"}, {"NORTH"}, {"NRTH2"}}, "KNNN", {}, 2);
    gauge_change().current_point = 2;
    fly_to(-0.9f);
    gauge_fs2k().ground_speed = 300;
    gauge_fs2k().hour = 10;
    cockpit().press("FIX");
    tick();
  }

  void fly_to(float lat) {
    gauge_fs2k().lat = lat;
    gauge_fs2k().lon = 0.5f;
  }
  void enter(std::string_view text, std::string_view key) {
    cockpit().set_scratchpad("");
    lateral().enter(text, key);
  }
  FixInfoRecord& fix() { return fmc().lateral.fix_info; }
  std::string left(int r) { return cockpit().screen().data(r, Column::Left); }
  std::string dtg(int r) {
    const auto y = fmc().core.screen.layout.line_centre.at(static_cast<std::size_t>(r)).y;
    return cockpit().screen().text_at_slot({kDtgX, y});
  }
  std::string eta(int r) {
    const auto y = fmc().core.screen.layout.line_centre.at(static_cast<std::size_t>(r)).y;
    return cockpit().screen().text_at_slot({kEtaX, y});
  }
};

TEST_F(FixInfoLinked, EraseReachesTheGaugeModulesBlock) {
  enter("ABC", "1L");
  enter("090", "2L");
  tick();
  auto& block = gauge<fmlink::FM_Flight_Plan>();
  EXPECT_EQ(block.fix_count, 1);
  EXPECT_NEAR(block.fix_radial[0], 90.0f, 0.01);
  EXPECT_EQ(block.fix_distance[0], fmlink::kNoFixLine);
  EXPECT_EQ(gauge_change().fix_type, 1);

  enter("", "6L");
  tick();
  EXPECT_EQ(block.fix_count, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(block.fix_radial[k], fmlink::kNoFixLine) << k;
    EXPECT_EQ(block.fix_distance[k], fmlink::kNoFixLine) << k;
  }
}

TEST_F(FixInfoLinked, PointsAreKeptCurrentAndGoOnceTheAircraftHasPassed) {
  enter("ABC", "1L");
  enter("/40", "2L");      // 0.441S: line 1
  enter("090", "3L");      // 0N: line 2
  enter("090/12", "4L");   // off the route: line 3
  enter("", "5L");         // abeam, 0N
  ASSERT_EQ(fix().line_count, 3);
  const std::string first_dtg = dtg(2), first_eta = eta(2);

  fly_to(-0.8f);
  gauge_fs2k().minute = 1;
  tick();
  EXPECT_NEAR(fix().line_dtg[0], 0.359 * 60, 0.05);
  EXPECT_NEAR(fix().line_dtg[1], 0.8 * 60, 0.05);
  EXPECT_NE(dtg(2), first_dtg);
  EXPECT_LT(fix().line_eta[0], 1010.0f);
  EXPECT_EQ(dtg(4), "<nothing>");  // off the route: no distance to go
  EXPECT_EQ(eta(4), "<nothing>");

  // Past the circle's point: line 1 goes, the radial's line moves up at once.
  fly_to(-0.4f);
  tick();
  EXPECT_EQ(left(2), deg("090#/ 30"));
  EXPECT_NEAR(fix().line_dtg[0], 24.0, 0.05);
  EXPECT_EQ(fix().line_count, 2);
  EXPECT_EQ(left(5), deg("090#/ 30.0"));

  // Past the radial's point and the abeam point: the radial's line goes and "< ABM" is back.
  fly_to(0.1f);
  tick();
  EXPECT_EQ(fix().line_count, 1);
  EXPECT_EQ(left(2), deg("090#/ 12"));
  EXPECT_EQ(left(3), "---");
  EXPECT_EQ(left(5), "< ABM");
}

TEST_F(FixInfoLinked, TwoLinesPassedInOneCycleBothGo) {
  enter("ABC", "1L");
  enter("/40", "2L");
  enter("/35", "3L");
  enter("090", "4L");
  ASSERT_EQ(fix().line_count, 3);
  fly_to(-0.1f);
  tick();
  EXPECT_EQ(fix().line_count, 1);
  EXPECT_EQ(left(2), deg("090#/ 30"));
  EXPECT_EQ(left(3), "---");
  EXPECT_EQ(fix().export_radial[1], fmlink::kNoFixLine);
}

TEST_F(FixInfoLinked, AnActivePointPast16BitsIsReportedOnce) {
  enter("ABC", "1L");
  enter("090", "2L");
  cockpit().window_system().clear_message_boxes();
  gauge_change().current_point = 40000;
  tick();
  tick();
  int reports = 0;
  for (const auto& box : cockpit().window_system().message_boxes())
    if (box.text == "Runtime Error 6 in Sub update_fix_intersections") ++reports;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(fix().line_count, 1);  // the cycle goes on, the line stays
}

}  // namespace
}  // namespace lunavex
