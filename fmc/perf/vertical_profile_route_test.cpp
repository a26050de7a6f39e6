// The vertical profile of a route the pilot enters on the RTE pages of the test cockpit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fmc/core/kit/page_ids.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;

std::string fix_name(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "MER%02d", i);
  return name;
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

  // The airports, then each fix DIRECT in the next free TO field: rows 4 and 5 of page 1, rows
  // 1 to 5 of the pages after it.
  cockpit.show_page(page::kRteFirst);
  auto enter = [&](const std::string& text, const char* key) {
    cockpit.type(text);
    cockpit.press(key);
    ASSERT_EQ(cockpit.scratchpad(), "") << text;
  };
  enter("KAAA", "1L");
  enter("KBBB", "1R");
  for (int line = 0; line < 19; ++line) {
    const int page_offset = (line + 3) / 5;
    cockpit.show_page(static_cast<PageId>(page::kRteFirst + page_offset));
    const int row = line < 2 ? line + 4 : (line + 3) % 5 + 1;
    enter(fix_name(line + 1), (std::to_string(row) + "R").c_str());
  }
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  ASSERT_EQ(plan.dest_index, 20);
  ASSERT_EQ(plan.ident[19].trimmed(), "MER19");

  const VnavProfile& profile = fmc.perf.vnav_profile;
  EXPECT_NEAR(profile.td_distance, 110.77, 0.01);
  EXPECT_NEAR(profile.td_lat, 3.1538, 2e-4);
  EXPECT_NEAR(profile.tc_distance, 89.9, 0.5);
  EXPECT_NEAR(profile.tc_lat, 1.498, 0.01);
  // MER19, 15 NM before the destination: 11 NM down the path from 1000 ft.
  EXPECT_EQ(plan.altitude1[19], 4503);
  // MER07 (105 NM) to MER12 (180 NM) lie between the T/C and the T/D.
  for (std::size_t i = 7; i <= 12; ++i) EXPECT_EQ(plan.altitude1[i], 35000) << i;
  EXPECT_LT(plan.altitude1[5], 35000);
  EXPECT_LT(plan.altitude1[13], 35000);
}

}  // namespace
}  // namespace lunavex
