// The FMC program beside the gauge module in one headless run: started by the module's click
// on the FMC gauge, docked into the mirrored pop-up, hidden and shown by more clicks, ended by
// the module's exit request; and paneltool's CDU steps on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fmc/core/testing/program_folder.h"
#include "fmc/model/plan/gate_positions.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/shared_block.h"
#include "platform/win/scan_codes.h"
#include "sim/aircraft.h"
#include "sim/headless.h"
#include "sim/vars.h"
#include "testkit/testkit.h"
#include "tools/paneltool/fmc_root.h"
#include "tools/headless_fmc/headless_fmc.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using paneltool::testing::field_line;
using paneltool::testing::FmcRoot;
using paneltool::testing::lines_of;

std::int32_t popup_state(simhost::Headless& sim) {
  const auto view = fmlink::open_block(sim.os().session(), fmlink::BlockId::Panel);
  return view.valid() ? reinterpret_cast<const fmlink::FM_Panel*>(view.data())->fmc_visible : -1;
}

// The module built into the test on the headless simulator, with the FMC beside it.
class HeadlessFmcTest : public ::testing::Test {
 protected:
  HeadlessFmcTest() {
    std::string error;
    EXPECT_TRUE(sim.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error)) << error;
    EXPECT_TRUE(sim.place_panels(root.folder / "Gauges" / "panel.cfg", error)) << error;
    sim.start();
    // The CDU is dark and takes no key without the DC essential bus: battery 1 on.
    pellwick::Module* module = pellwick::current_module();
    EXPECT_NE(module, nullptr);
    if (module != nullptr) module->state.elec_bat_switch_1_pos = true;
  }

  void click_fmc_gauge() {
    sim.panels()->press("FMC", 60, 40, false);
    sim.panels()->release("FMC", 60, 40, false);
  }

  platform::win::Rect host_popup() {
    const auto popup = sim.win().find_window(fmlink::kPopupClass, fmlink::kPopupTitle);
    return sim.win().window_rect(popup).value_or(platform::win::Rect{});
  }

  FmcRoot root;
  simhost::Headless sim{fs::absolute(root.folder.path())};
  paneltool::HeadlessFmc fmc{sim};
};

TEST_F(HeadlessFmcTest, AClickStartsItDockedAndMoreClicksHideAndShowIt) {
  EXPECT_EQ(fmc.cockpit(), nullptr);
  click_fmc_gauge();
  ASSERT_NE(fmc.cockpit(), nullptr) << "the click's shell execute starts the FMC";
  EXPECT_EQ(fmc.started(), 1);
  EXPECT_NE(fmc.process_id(), sim.win().process_id());
  auto& fmc_windows = fmc.cockpit()->window_system();
  EXPECT_EQ(fmc_windows.process_id(), fmc.process_id());
  EXPECT_EQ(fmc.cockpit()->fmc().os.session(), sim.os().session());

  sim.advance(2000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_shown);
  // The CDU sits in the mirror of the module's pop-up, a window of the simulator's process,
  // which the FMC sized to the CDU; the module's own pop-up took that size.
  const auto picture = fmc.cockpit()->fmc().core.startup.bg_picture;
  const auto holder = fmc_windows.parent_of(picture);
  EXPECT_EQ(fmc_windows.window_class(holder), fmlink::kPopupClass);
  EXPECT_EQ(fmc_windows.window_process(holder), sim.win().process_id());
  const auto docked = host_popup();
  EXPECT_GT(docked.width, 100);
  EXPECT_EQ(fmc_windows.window_rect(holder), docked);

  click_fmc_gauge();
  sim.advance(1000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_hidden);
  EXPECT_EQ(host_popup().width, 1);
  click_fmc_gauge();
  sim.advance(1000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_shown);
  EXPECT_EQ(host_popup(), docked);
  EXPECT_EQ(fmc.started(), 1);
}

// Started at the gate with no route, the FMC refreshes its ETAs from what the module feeds: the
// aircraft parked with no airspeed and only the calm wind's 0.01 kt of ground speed, the active
// point the unset (0, 0) thousands of miles away. No ETA comes of it, and no error box.
TEST_F(HeadlessFmcTest, StartedAtTheGateWithNoRouteItShowsNoErrorBox) {
  click_fmc_gauge();
  ASSERT_NE(fmc.cockpit(), nullptr);
  sim.advance(5000ms);
  const auto view = fmlink::open_block(sim.os().session(), fmlink::BlockId::FS2K);
  ASSERT_TRUE(view.valid());
  const auto* fs2k = reinterpret_cast<const fmlink::FM_FS2K*>(view.data());
  EXPECT_GT(fs2k->lat, 50.0f) << "parked at a gate far from (0, 0)";
  EXPECT_LT(fs2k->ground_speed, 0.1f) << "parked";
  const auto& boxes = fmc.cockpit()->window_system().message_boxes();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  const auto& plan = fmc.cockpit()->fmc().route.flight_plan;
  EXPECT_EQ(plan.eta[static_cast<std::size_t>(plan.current_point)], 0);
}

// A route clear makes the module write its blocks' defaults (no pop-up); the program sends its
// pop-up state back three advancing ticks later. When the pilot hid the CDU with the Tab key in
// between, "hidden" goes back, so that the next click shows the CDU again.
TEST_F(HeadlessFmcTest, AfterARouteClearThePopupStateTheProgramStandsInGoesBack) {
  click_fmc_gauge();
  sim.advance(2000ms);
  ASSERT_EQ(popup_state(sim), fmlink::popup_shown);
  auto& cdu = *fmc.cockpit();
  cdu.press("RTE");
  cdu.press("3R");  // FLT PLAN IMPORT/EXPORT
  cdu.press("6R");  // the whole route cleared
  sim.advance(200ms);
  ASSERT_EQ(popup_state(sim), fmlink::popup_none) << "the module's defaults after the cleared route";

  cdu.window_system().key_down(platform::win::scan::tab);
  cdu.window_system().key_up(platform::win::scan::tab);
  ASSERT_TRUE(cdu.fmc().core.placement.cdu_hidden);
  sim.advance(3000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_hidden);
  click_fmc_gauge();
  sim.advance(1000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_shown);
  EXPECT_GT(host_popup().width, 1);
}

TEST_F(HeadlessFmcTest, TheExitRequestEndsItWithinTheWaitAndTheNextClickStartsItAgain) {
  click_fmc_gauge();
  sim.advance(2000ms);
  ASSERT_NE(fmc.cockpit(), nullptr);
  const auto first = fmc.process_id();

  // Nothing else moves the clock while the module disconnects: the FMC has seen the exit
  // request within the module's wait, or it would still run.
  sim.gauges().reconnect();
  EXPECT_EQ(fmc.cockpit(), nullptr);
  EXPECT_EQ(fmc.process_id(), 0);

  click_fmc_gauge();
  ASSERT_NE(fmc.cockpit(), nullptr);
  EXPECT_EQ(fmc.started(), 2);
  EXPECT_NE(fmc.process_id(), first);
  sim.advance(2000ms);
  EXPECT_EQ(popup_state(sim), fmlink::popup_shown);

  // The module's end: the FMC goes and no shared object of the session stays.
  sim.gauges().unload();
  EXPECT_EQ(fmc.cockpit(), nullptr);
  EXPECT_TRUE(platform::ipc::list_session_objects(sim.os().session()).empty());
}

TEST_F(HeadlessFmcTest, OnlyAStartOfTheInstalledProgramWhileNoneRunsStartsOne) {
  const std::string program = ".\\Corvane Software\\737 Flight Management Computer\\Lunavex.exe";
  struct Case {
    platform::ShellRequest request;
    const char* why;
  };
  const Case refused[] = {
      {{".\\Corvane Software\\737 Flight Management Computer\\Lunavex.cfg", "/fs", {}}, "another file"},
      {{".\\Corvane Software\\Elsewhere\\Lunavex.exe", "/fs", {}}, "no program there"},
  };
  for (const auto& c : refused) EXPECT_EQ(sim.process().shell_execute(c.request), 0) << c.why;
  EXPECT_EQ(fmc.started(), 0);

  const pid_t started = sim.process().shell_execute({program, "/fs", {}});
  EXPECT_NE(started, 0);
  ASSERT_NE(fmc.cockpit(), nullptr);
  const auto* running = fmc.cockpit();
  // A second start meets the running copy's claim and ends: the first one runs on.
  EXPECT_EQ(sim.process().shell_execute({program, "/fs", {}}), 0);
  EXPECT_EQ(fmc.cockpit(), running);
  EXPECT_EQ(fmc.started(), 1);
  sim.advance(1000ms);
  EXPECT_EQ(fmc.cockpit(), running);
}

TEST(PaneltoolFmc, TheClickedFmcShowsItsIdentPageDockedAndHidesAndShowsOnClicks) {
  const FmcRoot root;
  const auto run = root.paneltool(
      "--fmc --json click:FMC@60,40 wait:2000 cdu:screen print:block:PANL click:FMC@60,40 wait:1000 print:block:PANL "
      "click:FMC@60,40 wait:1000 print:block:PANL");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto steps = nlohmann::json::parse(run.out);
  ASSERT_EQ(steps.size(), 4u) << run.out;
  EXPECT_EQ(steps[0]["screen"]["title"]["text"], "IDENT") << run.out;
  EXPECT_EQ(steps[0]["screen"]["page_id"], 10);
  EXPECT_EQ(steps[1]["block"]["fields"]["fmc_visible"], fmlink::popup_shown);
  EXPECT_EQ(steps[2]["block"]["fields"]["fmc_visible"], fmlink::popup_hidden);
  EXPECT_EQ(steps[3]["block"]["fields"]["fmc_visible"], fmlink::popup_shown);
}

// A start that fails tells the module why, naming the file at fault, and the module's notice
// says it: with a face picture that is no bitmap it said only that the program "could not be
// started", while cdutool named the file.
TEST(PaneltoolFmc, AStartThatFailsNamesTheFileInTheModulesNotice) {
  const FmcRoot root;
  const fs::path images = root.program / "Images.Default";
  const fs::path built = fs::read_symlink(images);
  fs::remove(images);
  fs::copy(built, images, fs::copy_options::recursive);
  testkit::write_file(images / "fmc_bg.BMP", "BM not a bitmap");
  const auto run = root.paneltool("--fmc click:FMC@60,40 wait:500 print:block:PANL", true);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("pellwick: The FMC program"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("could not be started: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("fmc_bg.BMP"), std::string::npos) << run.out;
}

TEST(PaneltoolFmc, ARouteEnteredOnTheCduReachesTheFlightPlanBlockTheSameEachRun) {
  const FmcRoot root;
  const std::string steps =
      "--fmc state:elec_bat_switch_1_pos=1 click:FMC@60,40 wait:2000 cdu:RTE cdu:type:EGLL cdu:1L cdu:type:EHAM cdu:1R cdu:type:BPK cdu:4R "
      "cdu:type:SPY cdu:5R cdu:1L cdu:6R cdu:EXEC wait:1000 print:block:FLTP";
  const auto first = root.paneltool(steps);
  ASSERT_EQ(first.status, 0) << first.out;
  // The origin, the two fixes at the database's positions, the destination.
  for (const char* line : {"num_wpt = 3", "current_point = 1", "wpt[0].ident = \"EGLL\"", "wpt[1].ident = \"BPK\"",
                           "wpt[1].lat = 51.74972", "wpt[1].lon = -0.106667", "wpt[2].ident = \"SPY\"",
                           "wpt[2].lat = 52.54028", "wpt[2].lon = 4.853781", "wpt[3].ident = \"EHAM\"",
                           "wpt[3].lat = 52.31485", "wpt[3].lon = 4.7581215", "wpt[4].ident = \"\""})
    EXPECT_EQ(field_line(first.out, line), line) << first.out;
  const auto second = root.paneltool(steps);
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(second.out, first.out);
}

TEST(PaneltoolFmc, AGateJumpOnPosInitMovesTheSimulatorsAircraft) {
  const FmcRoot root;
  lunavex::GatePositionRecord gate;
  gate.ident = "EGLL";
  gate.name = "STAND 501";
  gate.latitude = 51.4712f;
  gate.longitude = -0.4560f;
  gate.heading = 90.0f;
  fs::create_directories(root.folder / "Gatrix" / "Positions");
  std::ofstream(root.folder / "Gatrix" / "Positions" / "EGLL.pf2", std::ios::binary)
      .write(reinterpret_cast<const char*>(&gate), sizeof gate);

  const auto run = root.paneltool(
      "--fmc state:elec_bat_switch_1_pos=1 click:FMC@60,40 wait:2000 cdu:INIT_REF cdu:2L cdu:type:EGLL cdu:2L cdu:3L cdu:1L cdu:3L wait:500 "
      "print:vars:0x47,0x48");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  // The longitude's word counts the whole circle east.
  const double longitude = std::stod(lines[1].substr(5)) * simhost::kLongitudeFactor;
  EXPECT_NEAR(std::stod(lines[0].substr(5)) * simhost::kLatitudeFactor, 51.4712, 1e-5) << run.out;
  EXPECT_NEAR(longitude > 180 ? longitude - 360 : longitude, -0.4560, 1e-5) << run.out;
}

// Every text's colour on a printed CDU screen (page, title and the rows' fields).
std::vector<std::string> text_colours(const nlohmann::json& node) {
  std::vector<std::string> out;
  if (node.is_object()) {
    if (node.contains("colour") && node.contains("text")) out.push_back(node["colour"].get<std::string>());
    for (const auto& [key, value] : node.items()) {
      const auto inner = text_colours(value);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  } else if (node.is_array()) {
    for (const auto& value : node) {
      const auto inner = text_colours(value);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// The module powers the CDU from the DC essential bus: with both batteries switched off every
// text is drawn in the background colour and a key does nothing; battery 1 on lights it again
// and RTE works.
TEST(PaneltoolFmc, TheCduIsDarkAndDeafWithoutTheEssentialBus) {
  const FmcRoot root;
  const auto run = root.paneltool(
      "--json --fmc state:elec_bat_switch_1_pos=0 state:elec_bat_switch_2_pos=0 click:FMC@60,40 wait:2000 "
      "cdu:RTE cdu:screen print:block:PANL "
      "state:elec_bat_switch_1_pos=1 wait:500 cdu:RTE cdu:screen");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto steps = nlohmann::json::parse(run.out);
  ASSERT_EQ(steps.size(), 3u) << run.out;
  const auto& dark = steps[0]["screen"];
  EXPECT_EQ(dark["page_id"], 10) << "RTE pressed on a dark CDU";
  const auto dark_colours = text_colours(dark);
  ASSERT_FALSE(dark_colours.empty());
  for (const auto& colour : dark_colours) EXPECT_EQ(colour, "background");
  EXPECT_EQ(steps[1]["block"]["fields"]["cdu_power_1"], 0) << steps[1].dump();
  EXPECT_EQ(steps[1]["block"]["fields"]["cdu_power_2"], 0);
  const auto& lit = steps[2]["screen"];
  EXPECT_NE(lit["page_id"], 10);
  const auto lit_colours = text_colours(lit);
  EXPECT_NE(std::count(lit_colours.begin(), lit_colours.end(), "background"), std::ssize(lit_colours));
}

TEST(PaneltoolFmc, CduStepsNeedTheFmcRunning) {
  const FmcRoot root;
  auto run = root.paneltool("print:shell cdu:EXEC", true);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "paneltool: cdu:EXEC needs the FMC (--fmc)\n");
  run = root.paneltool("--fmc print:shell cdu:EXEC", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "paneltool: cdu:EXEC: the FMC is not running\n") << "print:shell printed nothing yet";
  run = root.paneltool("print:shell fly:route:1000", true);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "paneltool: fly:route:1000 needs the FMC (--fmc)\n");
  run = root.paneltool("--fmc fly:route:1000", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "paneltool: fly:route:1000: the FMC is not running\n");
  run = root.paneltool("--fmc cdu:wait:100", true);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "paneltool: bad step cdu:wait:100\n");
  // The FMC runs but has no route: nothing would end the flight, so it is refused at once.
  run = root.paneltool("--fmc state:elec_bat_switch_1_pos=1 click:FMC@60,40 wait:2000 fly:route:1000", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "paneltool: fly:route:1000: the FMC has no active route (route status 0)\n");
}

// Near the top of descent with the FCU still at the cruise altitude the FMC asks for the FCU
// altitude to be reset; one altitude step down answers it. The cruise altitude and the gauge's
// top-of-descent notice are written into their blocks by hand here.
TEST(PaneltoolFmc, ResetMcpAltitudeGoesWithOneFcuAltitudeStep) {
  const FmcRoot root;
  const auto run = root.paneltool(
      "--fmc --json state:elec_bat_switch_1_pos=1 click:FMC@60,40 wait:2000 state:aplt_Alt=35000 "
      "block:PERF.crz_altitude=35000 wait:11000 block:PANL.descent_warning=1 wait:12000 cdu:screen click:" +
      paneltool::testing::area_point("APLT", pellwick::artwork::Action::ApltAltitudeDec) +
      " wait:12000 cdu:screen print:block:PERF");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  std::vector<std::string> pads;
  for (const auto& entry : json)
    if (entry.contains("screen")) pads.push_back(entry["screen"]["scratchpad"]["text"]);
  EXPECT_EQ(pads, (std::vector<std::string>{"RESET MCP ALTITUDE", ""}));
  EXPECT_EQ(json.back()["block"]["fields"]["mcp_altitude"], 34900);
}

}  // namespace
