// N1 LIMIT driven by CDU keys and read off the screen, on the ground and in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/thrust_model.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::Cockpit;
using testing::Column;

// The degree sign as a single byte, the way the screen strings hold it; a UTF-8 literal would be
// two bytes and comparisons with it would fail.
const std::string kDeg = "\xB0";

class N1Limit : public ::testing::Test {
 protected:
  // Height and altitude are set before the N1 key, so the tests of this fixture open the page on
  // the ground at sea level; the air test raises height_agl afterwards.
  N1Limit() {
    sim().height_agl = 0;
    sim().altitude = 0;
    c.press("N1");
  }
  Fmc& fmc() { return c.fmc(); }
  fmlink::FM_FS2K& sim() { return c.fmc().core.link.sim_state; }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  std::string left(int row) { return c.screen().data(row, Column::Left); }
  std::string right(int row) { return c.screen().data(row, Column::Right); }
  std::string centre(int row) { return c.screen().data(row, Column::Centre); }
  void enter(const std::string& text, const char* key) {
    c.set_scratchpad(text);
    c.press(key);
  }
  // Emptying the queue just before a key press makes c.queued() list only what that key sent.
  void clear_queue() { fmc().core.link.queue_count = 0; }

  Cockpit c;
};

TEST_F(N1Limit, TheGroundFace) {
  EXPECT_EQ(c.page(), 1400);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "N1 LIMIT");
  EXPECT_EQ(screen.label(1, Column::Left), "SEL / OAT");
  // The three box prompts are NUL characters, so they are built with a count; inside a plain
  // literal the first NUL would end the string.
  EXPECT_EQ(left(1), "--- / " + std::string(3, '\0') + kDeg + "C ");
  EXPECT_EQ(left(2), "< TO <ACT>");
  EXPECT_EQ(left(3), "< TO-1");
  EXPECT_EQ(left(4), "< TO-2");
  EXPECT_EQ(screen.label(2, Column::Left), "23.5K");
  EXPECT_EQ(screen.label(3, Column::Left), "22K DERATE");
  EXPECT_EQ(screen.label(4, Column::Left), "20K DERATE");
  EXPECT_EQ(right(1), "1500 FT");
  EXPECT_EQ(right(2), "<ACT> CLB >");
  EXPECT_EQ(right(3), "CLB-1 >");
  EXPECT_EQ(right(4), "CLB-2 >");
  EXPECT_EQ(left(6), "< PERF INIT");
  EXPECT_EQ(right(6), "TAKEOFF >");
  EXPECT_EQ(centre(1), "<nothing>");
  EXPECT_EQ(centre(2), "<nothing>");
  EXPECT_EQ(c.screen().lines(), 1);
  EXPECT_FALSE(c.exec_lit());
}

TEST_F(N1Limit, TheOatBringsTheTakeoffAndClimbN1) {
  // "/15" is the OAT alone, in Celsius; the Fahrenheit value checked below is 15 * 9 / 5 + 32 =
  // 59.
  enter("/15", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(1), "--- / 15" + kDeg + "C ");
  EXPECT_EQ(c.screen().label(1, Column::Centre), "23.5K N1");
  EXPECT_EQ(centre(1), "93.3 / 93.3");
  EXPECT_EQ(c.screen().label(2, Column::Centre), "CLB N1");
  // t(1.5) = 15.144 - 3.0648 + 0.0047 = 12.08 deg C at 1500 ft.
  EXPECT_EQ(centre(2), "92.7 / 92.7");
  EXPECT_NEAR(climb_n1(12.08f, 1500, 0), 92.71f, 0.01);
  EXPECT_EQ(data().oat_f, 59);
  EXPECT_NEAR(data().to_n1, 93.3f, 0.05);
  c.show_page(page::kTakeoffRef);
  EXPECT_EQ(left(3), "93.3 / 93.3%");
}

TEST_F(N1Limit, TheSelectedTemperature) {
  enter("40", "1L");  // before any OAT
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(fmc().perf.entry_flags.sel_entered, kFalse16);
  enter("/45", "1L");
  enter("40", "1L");
  EXPECT_EQ(left(1), "40 / 45" + kDeg + "C ");
  c.screen();
  // With SEL 40 below OAT 45 the N1 is the plain takeoff value for 40 degrees. Once the OAT falls
  // to 35 the selection lies above it, and the assumed temperature function gives the value
  // instead.
  EXPECT_NEAR(data().to_n1, takeoff_n1(40, 0, kRatingFull), 1e-4);
  enter("/35", "1L");
  c.screen();
  EXPECT_NEAR(data().to_n1, takeoff_n1_assumed_temp(35, 40, 0, kRatingFull), 1e-4);
  // After each refusal both stored temperatures must still be 35 and 40, so a bad entry cannot
  // leave one half changed.
  for (const char* entry : {"/1000", "-1000", "/", "ABC"}) {
    enter(entry, "1L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(data().oat, 35) << entry;
    EXPECT_EQ(data().sel, 40) << entry;
  }
}

TEST_F(N1Limit, RatingsWaitForExec) {
  c.press("3L");
  c.press("4R");
  EXPECT_EQ(left(3), "< TO-1 <SEL>");
  EXPECT_EQ(left(2), "< TO");
  EXPECT_EQ(right(4), "<SEL> CLB-2 >");
  EXPECT_TRUE(c.exec_lit());
  clear_queue();
  c.press("EXEC");
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  // tr_alt goes out with the two ratings although this test never changed it.
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF eng_rating", "PERF clbtype", "PERF tr_alt", "CHNG perf_change"}));
  EXPECT_EQ(fmc().core.link.staging.perf.eng_rating, 22);
  EXPECT_EQ(fmc().core.link.staging.perf.clbtype, 2);
  EXPECT_EQ(fmc().core.link.staging.perf.tr_alt, 1500);
  EXPECT_EQ(left(3), "< TO-1 <ACT>");
  EXPECT_EQ(right(4), "<ACT> CLB-2 >");
  EXPECT_FALSE(c.exec_lit());
}

TEST_F(N1Limit, ThrustReductionAltitudeIsSentAtOnce) {
  clear_queue();
  enter("5000", "1R");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(right(1), "5000 FT");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF tr_alt", "CHNG perf_change"}));
  EXPECT_EQ(fmc().core.link.staging.perf.tr_alt, 5000);
  // 5000 is the highest altitude accepted, so 5001 is the first whole number above the range.
  // DELETE has no meaning on this key, unlike on 6L in the air.
  for (const char* entry : {"5001", "-1", "", "DELETE"}) {
    clear_queue();
    enter(entry, "1R");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(data().thr_red_alt, 5000) << entry;
    EXPECT_TRUE(c.queued().empty()) << entry;
  }
}

TEST_F(N1Limit, FiftyFeetIsStillTheGround) {
  // 50 ft and the 51 ft of the air test lie on either side of the limit between the two faces. On
  // the ground 6L and 6R leave the page; in the air they choose a climb derate.
  sim().height_agl = 50;
  c.press("4L");
  EXPECT_EQ(left(4), "< TO-2 <SEL>");
  c.press("6L");
  EXPECT_EQ(c.page(), page::kPerfInit);
  c.press("N1");
  c.press("6R");
  EXPECT_EQ(c.page(), page::kTakeoffRef);
}

TEST_F(N1Limit, TheAirFace) {
  sim().height_agl = 51;
  sim().altitude = 20000;
  sim().tat = -10;
  auto screen = c.screen();
  const char* names[] = {"AUTO", "GA", "CON", "CLB", "CRZ"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(left(row), names[row - 1]) << row;
  EXPECT_EQ(right(1), "1500 FT");
  EXPECT_EQ(left(6), "< CLB-1");
  EXPECT_EQ(right(6), "CLB-2 >");
  // Without an OAT the GA, CON and CLB rows stay blank; without a CRZ ALT the CRZ row.
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(right(row), "<nothing>") << row;
  EXPECT_EQ(screen.label(6, Column::Centre), "REDUCED CLB");

  // "REDUCED CLB" between two lines that stop at its measured width, besides the divider.
  ASSERT_EQ(c.screen().lines(), 3);
  const auto& s = fmc().core.screen;
  // half stays in unscaled page units: the gap around the centre at 254 is worked out first and
  // then scaled, like the outer ends at 55 and 450.
  const double half = text_width(fmc(), s.label_font, "REDUCED CLB") / 2;
  const double scale = fmc().core.config.screen_scale;
  EXPECT_NEAR(s.line_list[0].x1, 55 * scale, 1);
  EXPECT_NEAR(s.line_list[0].x2, (254 - half) * scale, 1);
  EXPECT_NEAR(s.line_list[1].x1, (254 + half) * scale, 1);
  EXPECT_NEAR(s.line_list[1].x2, 450 * scale, 1);

  // The ground keys do nothing; 6L and 6R choose the climb derates, DELETE returns to CLB.
  c.press("3L");
  c.press("3R");
  // Both ratings still count as executed, which shows that 3L and 3R selected nothing.
  EXPECT_EQ(fmc().perf.entry_flags.to_rating_executed, kTrue16);
  EXPECT_EQ(fmc().perf.entry_flags.clb_rating_executed, kTrue16);
  c.press("6L");
  EXPECT_EQ(c.page(), 1400);
  EXPECT_EQ(left(6), "< CLB-1 <SEL>");
  EXPECT_TRUE(c.exec_lit());
  c.press("6R");
  EXPECT_EQ(right(6), "<SEL> CLB-2 >");
  EXPECT_EQ(left(6), "< CLB-1");
  enter("DELETE", "6L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(data().clb_rating_sel, 0);
  c.press("EXEC");
  EXPECT_EQ(left(6), "< CLB-1");

  // The altitude and its flag are written straight into the record, past the CRZ ALT key, so no
  // TRIP check or message to the gauge is involved.
  data().crz_altitude = 35000;
  fmc().perf.entry_flags.crz_altitude_entered = kTrue16;
  EXPECT_EQ(right(5), "88.8 / 88.8%");  // t(35) = -53.8 deg C

  data().oat = 15;
  fmc().perf.entry_flags.oat_entered = kTrue16;
  const float climb = climb_n1(-10, 20000, 0);
  const float ga = go_around_n1(15, 20000, kRatingFull);
  char want[32];
  // The GA row shows the larger of the climb and go-around N1, while CON and CLB show the climb
  // value alone.
  std::snprintf(want, sizeof want, "%04.1f / %04.1f%%", std::max(climb, ga), std::max(climb, ga));
  EXPECT_EQ(right(2), want);
  std::snprintf(want, sizeof want, "%04.1f / %04.1f%%", climb, climb);
  EXPECT_EQ(right(3), want);
  EXPECT_EQ(right(4), want);
}

using N1LimitWithGauge = testing::GaugeCockpitTest;

TEST_F(N1LimitWithGauge, ExecutedRatingsReachThePerformanceBlock) {
  Cockpit& c = start("n1-limit");
  // This fixture does not run N1Limit's constructor, so the aircraft is put on the ground here; in
  // the air 3L would select nothing.
  c.fmc().core.link.sim_state.height_agl = 0;
  c.press("N1");
  c.press("3L");
  c.press("4R");
  c.press("EXEC");
  // The executed values pass through the staging area first, so the clock is moved on before the
  // gauge's own block is read.
  c.advance(500ms);
  const auto& perf = gauge<fmlink::FM_Performance>();
  EXPECT_EQ(perf.eng_rating, 22);
  EXPECT_EQ(perf.clbtype, 2);
  EXPECT_EQ(perf.tr_alt, 1500);
}

}  // namespace
}  // namespace lunavex
