// The climb target speeds of the speed modes, what a commit makes active and sends, and the
// ECON targets the program starts with.
#include "fmc/perf/clb_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fmc/core/shell/startup.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"

namespace lunavex {
namespace {

using runtime::kFalse16;
using runtime::kTrue16;
using testing::Cockpit;

struct ClimbSpeed : ::testing::Test {
  Cockpit c;
  Fmc& fmc = c.fmc();
  FlightDataRecord& data = fmc.perf.flight_data;
  ClimbPageData& page = fmc.perf.clb_mod_copy;
};

TEST_F(ClimbSpeed, StartUpSendsTheEconTargetsOfCostIndex80) {
  set_default_state(fmc);
  const auto& out = fmc.core.link.staging.perf;
  EXPECT_EQ(std::int16_t(data.clbspd), 311);
  EXPECT_NEAR(float(data.clbmach), 0.7623f, 5e-5);
  EXPECT_EQ(std::int16_t(data.crzspd), 304);  // at 26000 ft: no cruise altitude yet
  EXPECT_NEAR(float(data.crzmach), 0.73926f, 5e-6);
  EXPECT_EQ(std::int16_t(data.desspd), 299);
  EXPECT_NEAR(float(data.desmach), 0.76093f, 5e-6);
  EXPECT_EQ(out.clbspd, 311);
  EXPECT_EQ(out.clbmach, float(data.clbmach));
  EXPECT_EQ(out.crzspd, 304);
  EXPECT_EQ(out.crzmach, float(data.crzmach));
  EXPECT_EQ(out.desspd, 299);
  EXPECT_EQ(out.desmach, float(data.desmach));
  EXPECT_EQ(fmc.core.link.staging.change.perf_change, 2);
  // perf_change is queued once though each group asks for it.
  const std::vector<std::string> want = {"PERF clbspd", "PERF clbmach", "CHNG perf_change", "PERF crzspd",
                                         "PERF crzmach", "PERF desspd",  "PERF desmach"};
  EXPECT_EQ(c.queued(), want);
}

TEST_F(ClimbSpeed, MaxRateAndMaxAngleFollowTheGrossWeight) {
  fmc.core.config.min_gw_lbs = 90;
  fmc.core.config.max_gw_lbs = 150;
  fmc.perf.entry_flags.gw_entered = kTrue16;
  struct {
    std::int16_t mode;
    float gw;
    std::int16_t speed;
    float mach;  // the speed's Mach at 26400 ft
  } cases[] = {
      {1, 120.0f, 280, 0.690783f}, {1, 120.1f, 290, 0.713793f}, {1, 150.0f, 290, 0.713793f},
      {1, 150.1f, 300, 0.736663f}, {2, 90.0f, 230, 0.573646f},  {2, 120.1f, 240, 0.597347f},
      {2, 151.0f, 250, 0.620913f},
  };
  for (auto k : cases) {
    data.clb_spd_mode = k.mode;
    data.gw = k.gw;
    update_climb_speed(fmc, true);
    EXPECT_EQ(std::int16_t(data.clbspd), k.speed) << k.mode << " at " << k.gw;
    EXPECT_NEAR(float(data.clbmach), k.mach, 2e-6) << k.mode << " at " << k.gw;
    EXPECT_EQ(fmc.core.link.staging.perf.clbspd, k.speed);
  }
}

TEST_F(ClimbSpeed, WithoutItsEntryAModeComputesNothing) {
  data.clbspd = 275;
  data.clb_spd_mode = 1;  // MAX RATE without a gross weight
  update_climb_speed(fmc, true);
  EXPECT_EQ(std::int16_t(data.clbspd), 275);

  data.clb_spd_mode = 0;  // ECON without a cost index
  fmc.perf.entry_flags.cost_index_entered = kFalse16;
  update_climb_speed(fmc, true);
  EXPECT_EQ(std::int16_t(data.clbspd), 275);
  // The active value is sent all the same.
  EXPECT_EQ(fmc.core.link.staging.perf.clbspd, 275);
}

TEST_F(ClimbSpeed, WithoutCommitOnlyThePageCopyChanges) {
  fmc.core.config.min_gw_lbs = 90;
  fmc.core.config.max_gw_lbs = 150;
  fmc.perf.entry_flags.gw_entered = kTrue16;
  data.gw = 140;
  data.clbspd = 311;
  page.speed_mode = 2;
  update_climb_speed(fmc, false);
  EXPECT_EQ(page.speed, 240);
  EXPECT_NEAR(page.mach, 0.597347f, 2e-6);
  EXPECT_EQ(std::int16_t(data.clbspd), 311);
  EXPECT_TRUE(c.queued().empty());
}

// A new cost index makes the active ECON climb follow; an entered speed waiting for EXEC stays
// waiting, while a page copy without a modification follows the active values.
TEST_F(ClimbSpeed, ACostIndexChangeLeavesAPendingClimbEntryPending) {
  data.clb_spd_mode = 0;
  data.climb_status = 1;
  page.status = 0;
  page.speed_mode = 3;
  page.speed = 280;
  page.mach = 0.78f;
  data.cost_index = 0;
  compute_econ_speeds(fmc);
  EXPECT_EQ(std::int16_t(data.clbspd), 271);
  EXPECT_NEAR(float(data.clbmach), 0.7272f, 1e-6);
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(page.speed_mode, 3);
  EXPECT_EQ(page.speed, 280);
  EXPECT_EQ(page.mach, 0.78f);

  page.status = 3;
  page.speed_mode = 0;
  data.cost_index = 80;
  compute_econ_speeds(fmc);
  EXPECT_EQ(std::int16_t(data.clbspd), 311);
  EXPECT_EQ(page.speed, 311);
  EXPECT_EQ(page.mach, float(data.clbmach));
}

}  // namespace
}  // namespace lunavex
