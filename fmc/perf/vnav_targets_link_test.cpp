// The climb target reaches the gauge module's FM_Performance block as the active point moves.
#include <gtest/gtest.h>

#include <memory>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/fmc.h"
#include "link/gauge_blocks.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

// Runs an Fmc against real gauge blocks and expects the active point's climb target in
// FM_Performance after one timer tick. SetUp creates the blocks before it links the Fmc to them.
// The test then plays the gauge module: it writes FM_Change `current_point` and calls the timer
// handler itself, so nothing depends on real time.
class VnavTargetLink : public platform::ipc::testing::OwnSession {
 protected:
  void SetUp() override {
    OwnSession::SetUp();
    blocks = std::make_unique<fmlink::GaugeBlocks>();
    ASSERT_TRUE(fmlink::create_blocks(*blocks));
    fmc = std::make_unique<Fmc>(os, ".");
    link_panel_blocks(*fmc);
    ASSERT_TRUE(all_blocks_linked(*fmc));
  }
  // Takes things down in the reverse order of SetUp: the Fmc linked to the blocks goes first, then
  // the test's own hold on them, and the blocks are removed last.
  void TearDown() override {
    fmc.reset();
    blocks.reset();
    fmlink::remove_blocks();
    OwnSession::TearDown();
  }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  std::unique_ptr<Fmc> fmc;
  std::unique_ptr<fmlink::GaugeBlocks> blocks;
};

TEST_F(VnavTargetLink, AChangeOfTheActivePointSendsItsClimbTargetAtTheNextTick) {
  // KAAA, P1 "B" 12000, P2 "B" 16000, KBBB, 20 NM apart; the T/C 50 NM out.
  FlightPlanRecord& plan = fmc->route.flight_plan;
  const char* letters[] = {"N", "B", "B", "T"};
  const std::int32_t altitudes[] = {0, 12000, 16000, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    plan.constraint[i] = letters[i];
    plan.altitude1[i] = altitudes[i];
    // Gives 0, 20, 40 and 60 NM, so both "B" points lie before the T/C at 50 NM.
    plan.cum_distance[i] = static_cast<float>(20 * i);
  }
  plan.dest_index = 3;
  plan.total_distance = 60;
  fmc->perf.vnav_profile.tc_distance = 50;
  fmc->perf.flight_data.crz_altitude = 30000;

  auto& gauge_change = blocks->as<fmlink::FM_Change>();
  const auto& gauge_perf = blocks->as<fmlink::FM_Performance>();
  gauge_change.current_point = 1;
  fmc_form::CurrPositionTimer_Timer(*fmc);
  EXPECT_EQ(gauge_perf.tgt_altitude, 12000);

  gauge_change.current_point = 2;  // the gauge module has passed P1
  fmc_form::CurrPositionTimer_Timer(*fmc);
  EXPECT_EQ(fmc->perf.flight_data.clb_tgt_point, 2);
  EXPECT_EQ(gauge_perf.tgt_altitude, 16000);
}

}  // namespace
}  // namespace lunavex
