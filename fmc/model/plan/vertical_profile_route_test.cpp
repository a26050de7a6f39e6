// The vertical profile of a route the pilot enters on the RTE pages of the test cockpit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fmc/core/kit/page_ids.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;

// "MER01" .. "MER19": at least two digits.
std::string fix_name(int i) {
  const std::string digits = std::to_string(i);
  return "MER" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

// KAAA at 0N 0E and KBBB at 5N 0E, both at sea level, and a fix every 0.25 degree between them.
std::string meridian_data() {
  std::string text =
      "AIRPORT KAAA 0.0 0.0 0\nRUNWAY  KAAA 18 0.01 0.0 180 180 9000 -\nAIRPORT KBBB 5.0 0.0 0\n"
      "VOR  AAV 0.5 0.1 113.60 ALPHA VOR\nNDB  AA 0.6 0.1 365 ALPHA NDB\n"
      "AIRWAY J12 1 AAV 0.5 0.1\nAIRWAY J12 1 AA 0.6 0.1\n";
  for (int i = 1; i <= 19; ++i) text += "FIX  " + fix_name(i) + " " + std::to_string(i * 0.25) + " 0.0\n";
  return text;
}

// The airports, then each fix DIRECT in the next free TO field: rows 4 and 5 of page 1, rows
// 1 to 5 of the pages after it.
void enter_meridian_route(Cockpit& cockpit) {
  cockpit.show_page(page::kRteFirst);
  auto enter = [&](const std::string& text, const std::string& key) {
    cockpit.type(text);
    cockpit.press(key.c_str());
    ASSERT_EQ(cockpit.scratchpad(), "") << text;
  };
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  for (int line = 0; line < 19; ++line) {
    const int page_offset = (line + 3) / 5;
    cockpit.show_page(static_cast<PageId>(page::kRteFirst + page_offset));
    const int row = line < 2 ? line + 4 : (line + 3) % 5 + 1;
    enter(fix_name(line + 1), std::to_string(row) + "R");
  }
}

TEST(VerticalProfileOnTheRoute, TheFixesTakeTheClimbTheCruiseAndThe3DegreePath) {
  testing::TempFolder nav_data;
  testing::build_data(nav_data.path(), meridian_data());
  Cockpit cockpit;
  Fmc& fmc = cockpit.fmc();
  load_navigation_tables(fmc.navdb, nav_data.path());
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.crz_altitude = 35000;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  fd.clbspd = 280;
  fd.desspd = 280;
  fmc.core.link.sim_state.fuel_percent = 50;
  ASSERT_NO_FATAL_FAILURE(enter_meridian_route(cockpit));
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  ASSERT_EQ(plan.dest_index, 20);
  ASSERT_EQ(plan.ident[19].trimmed(), "MER19");

  const VnavProfile& profile = fmc.perf.vnav_profile;
  // 4 NM of slowing at the path's end and 3 NM level above 10000 ft for slowing to 250 kt.
  EXPECT_NEAR(profile.td_distance, 113.77, 0.01);
  EXPECT_NEAR(profile.td_lat, 3.1038, 2e-4);
  // The climb as on the plain route (VerticalProfile), taking up 280 kt at 10000 ft included.
  EXPECT_NEAR(profile.tc_distance, 89.9 + 0.9, 0.5);
  EXPECT_NEAR(profile.tc_lat, 1.513, 0.01);
  // MER19, 15 NM before the destination: 11 NM down the path from 1000 ft.
  EXPECT_EQ(plan.altitude1[19], 4503);
  // MER07 (105 NM) to MER12 (180 NM) lie between the T/C and the T/D.
  for (std::size_t i = 7; i <= 12; ++i) EXPECT_EQ(plan.altitude1[i], 35000) << i;
  EXPECT_LT(plan.altitude1[5], 35000);
  EXPECT_LT(plan.altitude1[13], 35000);
}

// The main road from an empty FMC to a profile the gauge module flies: the route entered on the
// RTE pages, PERF INIT completed, the route activated, and after the next cycles the gauge's
// blocks hold the performance entries, the top of climb and descent and each point's phase.
using MainRoad = testing::GaugeCockpitTest;

TEST_F(MainRoad, PerfInitAndAnActiveRouteGiveTheGaugeItsProfile) {
  using namespace std::chrono_literals;
  Cockpit& c = start("main-road");
  Fmc& fmc = c.fmc();
  testing::TempFolder nav_data;
  testing::build_data(nav_data.path(), meridian_data());
  load_navigation_tables(fmc.navdb, nav_data.path());
  fmc.core.link.sim_state.fuel_percent = 50;
  ASSERT_NO_FATAL_FAILURE(enter_meridian_route(c));

  c.press("INITREF");
  c.press("3L");
  ASSERT_EQ(c.page(), page::kPerfInit);
  auto enter = [&](const char* text, const char* key) {
    c.type(text);
    c.press(key);
    ASSERT_EQ(c.scratchpad(), "") << text;
  };
  ASSERT_NO_FATAL_FAILURE(enter("140.0", "1L"));
  ASSERT_NO_FATAL_FAILURE(enter("5.0", "4L"));
  ASSERT_NO_FATAL_FAILURE(enter("350", "1R"));
  ASSERT_TRUE(c.exec_lit());
  c.press("EXEC");
  ASSERT_FALSE(c.exec_lit());

  c.press("RTE");
  c.press("6R");
  ASSERT_TRUE(c.exec_lit());
  c.press("EXEC");
  ASSERT_EQ(c.screen().title(), "ACT RTE");
  c.advance(1500ms);

  const auto& perf = gauge<fmlink::FM_Performance>();
  EXPECT_EQ(perf.gw, 140000);
  EXPECT_EQ(perf.crz_altitude, 35000.0f);
  EXPECT_EQ(perf.crzspd, 249);
  EXPECT_EQ(perf.tgt_altitude, 35000.0f);

  // The profile's T/C goes to the gauge. At the start-up climb speed of 311 kt it would lie 99.2
  // NM from the origin (97.3 NM climbing at it from 10000 ft, 1.9 NM more for taking it up
  // there: 61 kt in about 27 s at 1000 ft/min, 21 s more than the fits take for those 450 ft, at
  // 330 kt true); the climb Mach's falling speed above 26000 ft gives its energy to the climb,
  // so it lies nearer. T/D 117.57 NM before the destination (5.9 NM, 4.9 NM level slowing from
  // 299 kt to 250 above 10000 ft, plus 34000 ft at 318.436 ft per NM), 60 NM to a degree.
  const VnavProfile& profile = fmc.perf.vnav_profile;
  const auto& plan = gauge<fmlink::FM_Flight_Plan>();
  EXPECT_EQ(plan.vpt[0], profile.tc_lat);
  EXPECT_EQ(plan.vpt[1], profile.tc_lon);
  EXPECT_NEAR(plan.vpt[0], profile.tc_distance / 60.0f, 0.005f);
  EXPECT_LT(profile.tc_distance, 99.2f);
  EXPECT_GT(profile.tc_distance, 60.0f);
  EXPECT_NEAR(plan.vpt[2], 5.0f - 117.57f / 60.0f, 0.0005f);
  ASSERT_EQ(plan.num_wpt, 20);
  for (int i = 1; i < plan.num_wpt; ++i) {
    const float along = static_cast<float>(i) * 15.0f;
    const int phase = along < profile.tc_distance ? 1 : along < 300.0f - 117.57f ? 2 : 3;
    EXPECT_EQ(plan.wpt[i].phase, phase) << fix_name(i);
  }
}

}  // namespace
}  // namespace lunavex
