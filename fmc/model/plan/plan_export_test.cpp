// A recalculated plan reaches the gauge module's flight-plan block on the next linked tick, and
// the VNAV target follows the active point.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

// These tests run the program in-process against a gauge session and check what crosses the link
// between them. The fixture first starts the session, then builds the program on it and links the
// panel blocks, since a tick can exchange data only once they are linked. Each test fills the plan
// by hand and plays the gauge module's part through the shared blocks where needed. It then calls
// the position timer as the tick and reads the outcome from a link tool dump or from the blocks
// themselves.
class PlanExport : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the program would be built on a session that failed to start.
    if (HasFatalFailure()) return;
    fmc = std::make_unique<Fmc>(os, ".");
    install_cdu_shell(*fmc);
    link_panel_blocks(*fmc);
    ASSERT_TRUE(all_blocks_linked(*fmc));
  }
  void close_fmc() override { fmc.reset(); }

  // The order matters: os points at win and fmc_process, and fmc is built from os. Declared last,
  // fmc is destroyed first if close_fmc has not already reset it.
  platform::win::HeadlessSystem win;
  platform::HeadlessProcess fmc_process{session()};
  platform::Os os{.win = &win, .sys = &fmc_process};
  std::unique_ptr<Fmc> fmc;
};

TEST_F(PlanExport, TheTickAfterARecalculationSendsEveryPoint) {
  testing::write_plan(fmc->route.flight_plan, {{"KAAA", "", "", 51.5f, -0.25f},
                                               {"ALPHA", "DIRECT", "ISC", 51.75f, 0.5f},
                                               {"BRAVO", "DIRECT", "VOR", 52.0f, 1.0f},
                                               {"KBBB", "", "", 52.25f, 1.25f}});
  fmc_form::CurrPositionTimer_Timer(*fmc);  // nothing to send yet
  // The baseline: filling the plan record and ticking has sent nothing, so the points in the
  // second dump come from the recalculation.
  const auto before = testing::run_tool(in_session(LINKTOOL_PATH), "dump FLTP");
  ASSERT_EQ(before.status, 0);
  EXPECT_NE(before.out.find("num_wpt = 0\n"), std::string::npos) << before.out;
  EXPECT_EQ(before.out.find("ALPHA"), std::string::npos);

  recalc_flight_plan(*fmc);
  fmc_form::CurrPositionTimer_Timer(*fmc);
  const auto dump = testing::run_tool(in_session(LINKTOOL_PATH), "dump FLTP");
  ASSERT_EQ(dump.status, 0);
  // The newline closes the number, so an expected 3 cannot match a 30.
  EXPECT_NE(dump.out.find("num_wpt = " + std::to_string(fmc->route.flight_plan.dest_index) + "\n"), std::string::npos)
      << dump.out;
  // These coordinates are exact binary fractions, so their short decimal text can be compared as
  // it stands.
  const struct {
    const char* ident;
    const char* lat;
    const char* lon;
  } points[] = {{"KAAA", "51.5", "-0.25"}, {"ALPHA", "51.75", "0.5"}, {"BRAVO", "52", "1"}, {"KBBB", "52.25", "1.25"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string w = "wpt[" + std::to_string(i) + "].";
    EXPECT_NE(dump.out.find(w + "ident = \"" + points[i].ident + "\"\n"), std::string::npos) << i;
    EXPECT_NE(dump.out.find(w + "lat = " + points[i].lat + "\n"), std::string::npos) << i;
    EXPECT_NE(dump.out.find(w + "lon = " + points[i].lon + "\n"), std::string::npos) << i;
  }
  EXPECT_TRUE(fmc->core.link.flight_plan_exported);
}

TEST_F(PlanExport, TheEtasReachTheChangeBlockOnTheNextLinkedTick) {
  testing::write_plan(fmc->route.flight_plan, {{"KAAA", "", "", 0, 0}, {"ALPHA", "DIRECT", "ISC", 0.5f, 0},
                                               {"KBBB", "", "", 1.0f, 0}});
  recalc_flight_plan(*fmc);
  // Set after the recalculation so that these times replace its own. Only their difference counts:
  // 18 - 6 puts point 2 twelve minutes after point 1.
  fmc->route.flight_plan.elapsed_time[1] = 6;
  fmc->route.flight_plan.elapsed_time[2] = 18;
  auto& gauge_change = blocks->as<fmlink::FM_Change>();
  auto& gauge_sim = blocks->as<fmlink::FM_FS2K>();
  gauge_change.current_point = 1;
  gauge_sim.hour = 12;  // no position yet: measured from the origin, 30 NM at 300 kt
  for (int second = 1; second <= 2; ++second) {
    gauge_sim.second = second;  // the simulator's clock runs
    fmc_form::CurrPositionTimer_Timer(*fmc);
  }
  const auto dump = testing::run_tool(in_session(LINKTOOL_PATH), "dump CHNG");
  ASSERT_EQ(dump.status, 0);
  const auto at = dump.out.find("\neta = ");
  ASSERT_NE(at, std::string::npos) << dump.out;
  // The search text is 7 characters long, its leading newline included, so the values start at at
  // + 7. Looking for the line's end from at + 1 steps over that newline.
  std::istringstream words(dump.out.substr(at + 7, dump.out.find('\n', at + 1) - at - 7));
  std::vector<double> etas;
  for (double v; words >> v;) etas.push_back(v);
  ASSERT_EQ(etas.size(), 99u);
  // Point 0 lies behind the active point and point 3 past the destination, so neither gets an ETA.
  EXPECT_EQ(etas[0], 0);
  // 30 / 300 x 60 is 6 minutes after 12:00, hence 1206; twelve minutes more give 1218.
  EXPECT_NEAR(etas[1], 1206, 0.01);
  EXPECT_NEAR(etas[2], 1218, 0.01);
  EXPECT_EQ(etas[3], 0);
}

TEST_F(PlanExport, AChangeOfTheActivePointSendsItsClimbTargetAtTheNextTick) {
  // KAAA, P1 "B" 12000, P2 "B" 16000, KBBB, 20 NM apart; the T/C 50 NM out.
  FlightPlanRecord& plan = fmc->route.flight_plan;
  const char* letters[] = {"N", "B", "B", "T"};
  const std::int32_t altitudes[] = {0, 12000, 16000, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    plan.constraint[i] = letters[i];
    plan.altitude1[i] = altitudes[i];
    plan.cum_distance[i] = static_cast<float>(20 * i);
  }
  plan.dest_index = 3;
  plan.total_distance = 60;
  fmc->perf.vnav_profile.tc_distance = 50;
  // Above both constraints, so an expected 12000 or 16000 cannot be the cruise altitude.
  fmc->perf.flight_data.crz_altitude = 30000;

  auto& gauge_change = blocks->as<fmlink::FM_Change>();
  // A reference into the shared block, so each check below sees what the latest tick wrote.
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
