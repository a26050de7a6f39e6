// The DES page driven by CDU keys and read off the screen, its EXEC, the prediction and
// vertical bearing to a descent constraint, and the descent-path capture with the gauge module.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/perf/des_page.h"
#include "fmc/perf/perf_page_test_support.h"
#include "link/protocol.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using runtime::kTrue16;
using testing::Cockpit;
using testing::Column;

// KAAA at 0N 0E, CONST 100 NM and KBBB 200 NM north of it.
void write_route(Fmc& fmc) { testing::write_northbound_route(fmc, "CONST", 100 / 60.0f, 200 / 60.0f); }

class DesPage : public testing::PerfPageTest {
 protected:
  DesPage() {
    set_default_state(fmc());
    write_route(fmc());
    sim().height_agl = 0;
    sim().altitude = 0;
    c.show_page(page::kPerfInit);
    enter("350", "1R");
    enter("80", "5L");
    c.press("DES");
  }
  DescentPageData& page() { return fmc().perf.des_mod_copy; }
  // "T" 11000 at CONST, the descent target; the aircraft at 35000 ft at the origin, 14:50.
  void descending_to_the_constraint() {
    auto& plan = fmc().route.flight_plan;
    plan.constraint[1] = "T";
    plan.altitude1[1] = 11000;
    plan.speed[1] = 1240;  // a pilot's 240 kt
    data().des_tgt_point = 1;
    data().des_tgt_altitude = 11000;
    data().ed_altitude = 11000;
    sim().altitude = 35000;
    sim().height_agl = 35000;
    sim().lat = 0;
    sim().lon = 0;
    sim().ground_speed = 400;
    sim().hour = 14;
    sim().minute = 50;
  }
};

TEST_F(DesPage, TheEconPathDescentToTheDestination) {
  EXPECT_EQ(c.page(), 1100);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "ECON PATH DES");
  EXPECT_EQ(screen.label(1, Column::Left), "E/D ALT");
  EXPECT_EQ(left(1), "<nothing>");
  EXPECT_EQ(left(2), ".761 / 299");
  EXPECT_EQ(left(3), "250 / 10000");
  EXPECT_EQ(c.screen().label(4, Column::Left), "VERT DEV");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(c.screen().label(1, Column::Right), "AT KBBB");
  EXPECT_EQ(c.screen().label(2, Column::Right), "TO KBBB");
  EXPECT_EQ(right(1), "<nothing>");
  EXPECT_EQ(right(2), "<nothing>");
  EXPECT_EQ(right(3), "<nothing>");
  EXPECT_EQ(right(5), "SPEED >");
  sim().pitch = -2.54f;
  EXPECT_EQ(c.screen().label(4, Column::Right), "FPA   V/B    V/S");
  EXPECT_EQ(right(4), "2.5   0.0   0000");
  EXPECT_EQ(c.screen().drawn_lines().size(), 1u);
  EXPECT_FALSE(c.exec_lit());
}

TEST_F(DesPage, TargetSpeedEntriesAreMachFirst) {
  enter(".74", "2L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(2), ".740 / 301");
  EXPECT_EQ(title(), "301 KT PATH DES");
  EXPECT_TRUE(c.exec_lit());
  sim().altitude = 27000;
  EXPECT_EQ(title(), "M.740 PATH DES");

  for (const char* refused : {"280", ".79", "/200", "/321", ".74/330", "X", "/"}) {
    enter(refused, "2L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << refused;
    EXPECT_EQ(left(2), ".740 / 301") << refused;
  }
  enter("/280", "2L");
  EXPECT_EQ(left(2), ".691 / 280");
  enter(".74/280", "2L");
  EXPECT_EQ(left(2), ".740 / 280");

  // DELETE loads the ECON values as an entered speed.
  enter("DELETE", "2L");
  EXPECT_EQ(left(2), ".761 / 299");
  EXPECT_EQ(page().speed_mode, 1);
  EXPECT_EQ(left(5), "< ECON");
  c.press("5L");
  EXPECT_EQ(page().speed_mode, 0);
  EXPECT_EQ(left(5), "<nothing>");
  // In ECON, 5L makes the same values an entered speed.
  c.press("5L");
  EXPECT_EQ(page().speed_mode, 1);
  EXPECT_EQ(left(2), ".761 / 299");
}

TEST_F(DesPage, SpeedDescentAndTheCapture) {
  c.press("5R");
  EXPECT_EQ(title(), "ECON SPD DES");
  EXPECT_EQ(right(5), "PATH >");
  EXPECT_TRUE(c.exec_lit());
  c.press("6R");
  EXPECT_FALSE(fmc().perf.descent_capture_armed) << "no capture in a speed descent";

  c.press("5R");
  EXPECT_EQ(title(), "ECON PATH DES");
  sim().altitude = 34800;
  EXPECT_EQ(right(6), "CAPTURE >");
  sim().altitude = 34750;
  EXPECT_EQ(right(6), "<nothing>");
  c.press("6R");  // also while the prompt is hidden
  EXPECT_TRUE(fmc().perf.descent_capture_armed);
  sim().altitude = 35000;
  EXPECT_EQ(right(6), "<nothing>");
}

TEST_F(DesPage, ExecSendsTheDescentAndTheArmedCapture) {
  enter(".74/280", "2L");
  c.press("6R");
  clear_queue();
  c.press("EXEC");
  EXPECT_EQ(c.queued(),
            (std::vector<std::string>{"PERF destype", "PERF desspd", "PERF desmach", "CHNG perf_change",
                                      "CHNG descent_status", "CHNG descent_capture", "FLTP ALL", "CHNG fltplan_change"}));
  const auto& out = fmc().core.link.staging;
  EXPECT_EQ(out.perf.desspd, 280);
  EXPECT_NEAR(out.perf.desmach, 0.74f, 1e-6);
  EXPECT_EQ(out.perf.destype, 0);
  EXPECT_EQ(out.change.descent_capture, fmlink::kDescentNowRequested);
  EXPECT_FALSE(c.exec_lit());

  fmc().core.link.incoming.change.descent_status = 1;
  update_DescentStatus(fmc());
  EXPECT_EQ(title(), "ACT 280 KT PATH DES");
  EXPECT_TRUE(c.screen().data_text(2, Column::Left)->opaque);
  clear_queue();
  c.press("5R");
  EXPECT_EQ(title(), "MOD 280 KT SPD DES");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"CHNG descent_status"}));
}

TEST_F(DesPage, ThePredictionAndVerticalBearingToAConstraint) {
  descending_to_the_constraint();
  EXPECT_EQ(c.screen().label(1, Column::Right), "AT CONST");
  EXPECT_EQ(right(1), "240 / 11000");
  EXPECT_EQ(c.screen().label(2, Column::Right), "TO CONST");
  EXPECT_EQ(right(2), "1505 Z / 100.0 NM");
  EXPECT_EQ(right(3), "CONST / 11000");
  EXPECT_EQ(left(1), "11000");
  // 24000 ft over 100 NM: atan(24000 / 607612) = 2.26 degrees, shown once the descent is
  // modified or active.
  EXPECT_NEAR(fmc().perf.des_vertical_bearing, 2.262, 0.001);
  sim().vertical_speed = -1850;
  EXPECT_EQ(right(4), "0.0   0.0   0000");
  data().descent_status = 2;
  EXPECT_EQ(right(4), "0.0   2.3   1850");

  sim().ground_speed = 0;  // standing: 300 kt
  EXPECT_EQ(right(2), "1510 Z / 100.0 NM");

  // At the constraint point itself: no distance and no bearing.
  sim().lat = 100 / 60.0f;
  EXPECT_EQ(right(2), "1450 Z / .0 NM");
  EXPECT_EQ(fmc().perf.des_vertical_bearing, 0.0f);

  // A target beyond the destination: the page without constraint data.
  data().des_tgt_point = 5;
  EXPECT_EQ(title(), "ECON PATH DES");
  EXPECT_EQ(c.screen().label(1, Column::Right), "AT KBBB");
  EXPECT_EQ(right(1), "<nothing>");
  EXPECT_EQ(right(2), "<nothing>");
  EXPECT_EQ(left(1), "<nothing>");
}

TEST_F(DesPage, TheSpeedRestrictionIsTheClimbPagesOne) {
  enter("240/12000", "3L");
  EXPECT_EQ(left(3), "240 / 12000");
  EXPECT_EQ(fmc().core.link.staging.change.spd_alt_rest, 240120);
  c.press("CLB");
  EXPECT_EQ(left(3), "240 / 12000");
  enter("200", "3L");  // below the climb minimum of 210
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
}

using DesWithGauge = testing::GaugeCockpitTest;

// The capture request goes to the gauge module and ends when it reports the capture (3).
TEST_F(DesWithGauge, TheCaptureHandShake) {
  Cockpit& c = start("des-capture");
  Fmc& fmc = c.fmc();
  auto& change = gauge<fmlink::FM_Change>();
  c.press("DES");
  c.press("6R");
  c.press("EXEC");
  c.advance(500ms);
  EXPECT_EQ(change.descent_capture, fmlink::kDescentNowRequested);
  EXPECT_TRUE(fmc.perf.descent_capture_armed);

  change.descent_capture = 2;  // not the gauge module's answer: nothing changes
  c.advance(500ms);
  EXPECT_TRUE(fmc.perf.descent_capture_armed);
  EXPECT_EQ(change.descent_capture, 2);

  change.descent_capture = fmlink::kDescentCaptured;
  c.advance(500ms);
  c.advance(500ms);
  EXPECT_FALSE(fmc.perf.descent_capture_armed);
  EXPECT_EQ(change.descent_capture, 0);
}

}  // namespace
}  // namespace lunavex
