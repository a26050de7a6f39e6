// paneltool end to end with the test module: pins against the frames, JSON output, and the
// refusals that run nothing; and with the module itself: its gauges, its state steps, reloads
// and reconnects, and the built library's exports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gauges/module/gauge_table.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/panels/artwork_overhead.h"
#include "gauges/testing/panel.h"
#include "sim/model.h"
#include "sim/panel_config.h"
#include "tools/paneltool/fmc_root.h"
#include "platform/draw/draw.h"
#include "platform/profile/profile.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"

namespace {

testkit::CommandRun paneltool(const std::string& arguments, bool with_errors = false) {
  return testkit::run_command(testkit::shell_quoted(PANELTOOL) + " --module " + testkit::shell_quoted(GAUGE_TEST_MODULE) +
                                  " " + arguments,
                              with_errors);
}

TEST(Paneltool, PinsHoldAgainstTheFramesUntilReleased) {
  auto run = paneltool("set:0x3D=250 wait:1000 print:vars:0x3D,0x01");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0x3D 250\n0x1 18\n");

  run = paneltool("set:0x01=5 wait:1000 print:vars:0x01 release:0x01 wait:1000 print:vars:0x01");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0x1 5\n0x1 23\n");
}

TEST(Paneltool, EventsFsuipcAndEnvironment) {
  auto run = paneltool("--json event:0x102F5=0 fsuipc:0x0262=1:2 wait:1000 print:vars:0x2E4,0x01 print:events "
                       "print:fsuipc print:env:GAUGE_TEST_CALC");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json.size(), 4u);
  EXPECT_EQ(json[0]["vars"]["0x2E4"], 1);
  EXPECT_EQ(json[0]["vars"]["0x1"], 0) << "paused by the pause control";
  // The test module's battery event at its install, then ours.
  ASSERT_EQ(json[1]["events"].size(), 2u);
  EXPECT_EQ(json[1]["events"][1]["id"], "0x102F5");
  EXPECT_EQ(json[2]["fsuipc"][0]["offset"], "0x262");
  EXPECT_EQ(json[2]["fsuipc"][0]["bytes"], "0100");
  EXPECT_EQ(json[3]["env"]["GAUGE_TEST_CALC"], "G-SIMH fail");
}

TEST(Paneltool, RefusesBadInputAndRunsNothing) {
  struct Case {
    std::string arguments, says;
  };
  const Case cases[] = {
      {"set:0xZZ=1", "bad step set:0xZZ=1"},
      {"print:env set:0x3D", "bad step set:0x3D"},
      {"--frob print:events", "unknown option --frob"},
      {"--root /nonexistent/folder print:events", "no folder /nonexistent/folder"},
      {"", "no steps"},
  };
  for (const Case& c : cases) {
    const auto run = paneltool(c.arguments, true);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "paneltool: " + c.says + (c.says == "no steps" ? " given\n" : "\n")) << c.arguments;
  }
}

// A simulator root with the panel test module and its panel configuration.
struct PanelRoot {
  testkit::TempFolder folder{"paneltool-panels"};
  PanelRoot() {
    std::filesystem::create_directories(folder / "Gauges");
    std::filesystem::copy_file(PANEL_TEST_MODULE, folder / "Gauges" / "libpellwick.so");
    testkit::write_file(folder / "Gauges" / "panel.cfg",
                        "[Window00]\nident=0\nsize=120,90\ngauge00=ELEM,0,0,120,90\n"
                        "[Window01]\nident=50\nsize=40,30\ngauge00=ZOOM,0,0,40,30\n");
  }
  // The module file in the root; without --module paneltool would run its own.
  std::string command() const {
    return testkit::shell_quoted(PANELTOOL) + " --root " + testkit::shell_quoted(folder.path()) + " --module " +
           testkit::shell_quoted(folder / "Gauges" / "libpellwick.so");
  }
  testkit::CommandRun run(const std::string& steps) const { return testkit::run_command(command() + " " + steps, false); }
};

// A picture never replaces what is not a regular file: a FIFO nobody reads is refused with the
// reason (the run ends with 1, naming the step) and stays a FIFO; a link is followed and stays.
TEST(Paneltool, APictureNeverReplacesWhatIsNotARegularFile) {
  const PanelRoot root;
  const auto fifo = root.folder / "elem.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto refused = testkit::run_command(root.command() + " png:ELEM:" + testkit::shell_quoted(fifo), true);
  EXPECT_EQ(refused.status, 1) << refused.out;
  EXPECT_NE(refused.out.find("elem.png: is a FIFO that no program reads"), std::string::npos) << refused.out;
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const auto target = root.folder / "picture.png", link = root.folder / "link.png";
  testkit::write_file(target, "old");
  std::filesystem::create_symlink(target, link);
  const auto through = root.run("png:ELEM:" + testkit::shell_quoted(link));
  ASSERT_EQ(through.status, 0) << through.out;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testkit::read_file(target).substr(0, 4), "\x89PNG");
}

TEST(Paneltool, PrintsAndDrawsTheGaugesElements) {
  PanelRoot root;
  const auto png = root.folder / "elem.png";
  auto run = root.run("set:0x14=2 set:0x1F=88 set:0x27=50 set:0x28=3 wait:110 print:gauge:ELEM png:ELEM:" +
                      testkit::shell_quoted(png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "icon @2,2 image 2\n"
            "string @20,2 \"88\"\n"
            "needle @58,32 value 50 angle 90\n"
            "slider @10,80 value 3\n"
            "sprite @96,11 value 0 angle 0\n"
            "icon @2,60 image 0\n");
  const auto picture = platform::draw::Surface::load_bitmap(png);
  ASSERT_EQ(picture.width(), 120);
  // The needle at 90 degrees lies to the right of its pivot (60, 60): a pixel at radius 20.
  EXPECT_EQ(picture.pixel(80, 60), platform::draw::rgb(255, 255, 255));
  EXPECT_NE(picture.pixel(60, 40), platform::draw::rgb(255, 255, 255));
  // "88" in the seven-segment face: within the ink's box each digit lights its top, middle
  // and bottom bars and its four uprights; "8" leaves no segment dark.
  const auto amber = [](platform::draw::Colour c) { return c.r > 150 && c.g > 100 && c.b < 80; };
  int left = 1000, top = 1000, right = -1, bottom = -1;
  for (int y = 2; y < 26; ++y)
    for (int x = 20; x < 100; ++x)
      if (amber(picture.pixel(x, y))) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(right, left) << "no lit segment";
  const int height = bottom - top + 1;
  // The digits: runs of columns holding ink.
  std::vector<std::pair<int, int>> digits;
  for (int x = left; x <= right; ++x) {
    bool ink = false;
    for (int y = top; y <= bottom; ++y) ink = ink || amber(picture.pixel(x, y));
    if (!ink) continue;
    if (digits.empty() || digits.back().second < x - 1) digits.push_back({x, x});
    digits.back().second = x;
  }
  ASSERT_EQ(digits.size(), 2u) << "two digits";
  using R = platform::draw::Rect;
  for (const auto& [a, b] : digits) {
    const int mid = (a + b) / 2;
    const struct {
      const char* name;
      R rect;
    } segments[] = {
        {"top bar", R{mid - 1, top, 3, 2}},
        {"middle bar", R{mid - 1, top + height / 2 - 1, 3, 2}},
        {"bottom bar", R{mid - 1, bottom - 1, 3, 2}},
        {"upper left", R{a, top + height / 4, 2, 1}},
        {"upper right", R{b - 1, top + height / 4, 2, 1}},
        {"lower left", R{a, top + 3 * height / 4, 2, 1}},
        {"lower right", R{b - 1, top + 3 * height / 4, 2, 1}},
    };
    for (const auto& seg : segments)
      EXPECT_EQ(platform::draw::count_where(picture, seg.rect, amber), seg.rect.width * seg.rect.height)
          << "digit at " << a << " " << seg.name;
    // The two holes of an "8" stay dark.
    EXPECT_EQ(platform::draw::count_where(picture, R{mid - 1, top + height / 4, 3, 2}, amber), 0) << a;
    EXPECT_EQ(platform::draw::count_where(picture, R{mid - 1, top + 3 * height / 4, 3, 2}, amber), 0) << a;
  }
}

TEST(Paneltool, ClicksHoldsDragsAndWindows) {
  PanelRoot root;
  // The window's frames send no pre-draw (10): paneltool draws the gauge once, when png: looks.
  auto run = root.run("click:ELEM@25,27 click:ELEM@30,30:right hold:ELEM@45,30:200 drag:ELEM@105,40:110,95 "
                      "open:50 wait:165 png:50:" + (root.folder / "zoom.png").string() +
                      " close:50 print:env:PANEL_TEST_LOG");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "PANEL_TEST_LOG=A:5,7:20000000 A:10,10:80000000 B:5,10:20000000 B:5,10:20000000 "
            "D:5,10:00800000 D:10,65:00800000 ZOOM:16 ZOOM:10 ZOOM:17\n");

  run = testkit::run_command(root.command() + " click:NOPE@1,1 print:events");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("no gauge NOPE"), std::string::npos) << run.out;
  run = testkit::run_command(testkit::shell_quoted(PANELTOOL) + " --module " + testkit::shell_quoted(GAUGE_TEST_MODULE) +
                             " png:0:/tmp/never.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("no panel configuration"), std::string::npos) << run.out;
}

// A simulator root with the module's own panel configuration; paneltool runs its own module.
struct ModuleRoot {
  testkit::TempFolder folder{"paneltool-module"};
  ModuleRoot() {
    std::filesystem::create_directories(folder / "Gauges");
    std::filesystem::copy_file(PELLWICK_PANEL_CONFIG, folder / "Gauges" / "panel.cfg");
    // The callouts, as every simulator root has them (a missing one is reported).
    std::filesystem::create_directories(folder / "Sound");
    std::filesystem::create_directory_symlink(PELLWICK_CALLOUT_FOLDER, folder / "Sound" / "Morvik");
  }
  testkit::CommandRun run(const std::string& steps, bool with_errors = false) const {
    return testkit::run_command(
        testkit::shell_quoted(PANELTOOL) + " --root " + testkit::shell_quoted(folder.path()) + " " + steps, with_errors);
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An approach flown by held variables: the height above the ground (0x49, metres over ground
// at sea level) stepped down through every callout window while descending, a climb back, and a
// descent again. Each callout plays once in its window and in order, the climb plays none, and
// the 400 plays again only after a climb above 450 ft; with the Callouts option off none plays.
TEST(PaneltoolModule, RadioAltitudeCalloutsOfAScriptedApproach) {
  const auto at = [](int feet) {
    char text[64];
    std::snprintf(text, sizeof text, "set:0x49=%.6f wait:1000 ", (feet + 0.5) / 3.280839895013123);
    return std::string(text);
  };
  std::string steps = "set:0x3C=0 set:0x02=0 set:0x2C=0 set:0x15B=0 set:0x41=-300 " + at(1400);
  for (int feet : {460, 401, 380, 301, 280, 201, 180, 101, 80, 52, 45, 32, 27, 22, 17, 12, 5}) steps += at(feet);
  steps += "set:0x41=300 ";
  for (int feet : {12, 22, 32, 52, 101, 201, 301, 401}) steps += at(feet);
  steps += "set:0x41=-300 " + at(401) + at(460) + at(401) + "print:sounds";

  for (const bool callouts : {true, false}) {
    ModuleRoot root;
    if (!callouts) testkit::write_file(root.folder / "Windows" / "MORVIK.CFG", "[A319 Options]\nCallouts=0\n");
    const auto run = root.run(steps);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> played;
    for (const std::string& line : lines_of(run.out)) {
      const auto play = line.find(" Play MORVIK_A319_");
      if (play != std::string::npos) played.push_back(line.substr(play + 18));
    }
    const std::vector<std::string> want = {"400.wav", "300.wav", "200.wav", "100.wav", "50.wav",
                                           "30.wav",  "20.wav",  "RETARD.wav", "400.wav"};
    EXPECT_EQ(played, callouts ? want : std::vector<std::string>{}) << run.out;
  }
}

TEST(PaneltoolModule, PrintsTheGaugesAndTheStateTheConnectSetUp) {
  ModuleRoot root;
  auto run = root.run("print:gauges print:env");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), pellwick::kGaugeCount);
  for (std::size_t i = 0; i < pellwick::kGaugeCount; ++i) {
    const auto& row = pellwick::gauge_table()[i];
    EXPECT_EQ(lines[i], std::string(row.name) + " " + std::to_string(row.width));
  }
  std::set<std::string> names;
  for (std::size_t i = pellwick::kGaugeCount; i < lines.size(); ++i) names.insert(lines[i].substr(0, lines[i].find('=')));
  for (const auto& k : pellwick::state_keys()) EXPECT_EQ(names.count(std::string(k.key)), 1u) << k.key;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "A319_INIT=1"), lines.end());

  const auto options = root.folder / "Windows" / "MORVIK.CFG";
  EXPECT_EQ(platform::get_private_profile_string("A319_FBW", "Nullzone Horizontal", "", options), "100");
  EXPECT_EQ(platform::get_private_profile_string("A319_FBW", "Nullzone Vertical", "", options), "100");
  for (const char* key : {"FBW", "Center_Help", "Callouts", "Autotune", "ColdDark"})
    EXPECT_NE(platform::get_private_profile_string("A319 Options", key, "", options), "") << key;
}

TEST(PaneltoolModule, StateSurvivesAReloadButNotAReconnect) {
  ModuleRoot root;
  auto run = root.run("state:aplt_Alt=12000 reload print:state:aplt_Alt");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "aplt_Alt=12000\n");
  // The held pitch starts as none (-99999) at every connect.
  run = root.run("state:aplt_Alt=12000 state:SelPitch=4.5 reconnect print:state:aplt_Alt,SelPitch");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "aplt_Alt=100\nSelPitch=-99999.000000\n");
  run = root.run("--json state:SelPitch=-31.25 reload print:state:SelPitch");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(nlohmann::json::parse(run.out)[0]["state"]["SelPitch"], "-31.250000");
}

TEST(PaneltoolModule, RefusesStateStepsItCannotCarryOut) {
  ModuleRoot root;
  for (const char* step : {"state:nope=1", "state:aplt_Alt=12ab", "state:aplt_Master=true", "print:state:aplt_Alt,nope",
                           "print:state:"}) {
    const auto run = root.run(step, true);
    EXPECT_EQ(run.status, 2) << step;
    EXPECT_NE(run.out.find(std::string("bad step ") + step), std::string::npos) << run.out;
  }
  // A module loaded from a file keeps its state to itself.
  const auto run = testkit::run_command(testkit::shell_quoted(PANELTOOL) + " --module " +
                                        testkit::shell_quoted(GAUGE_TEST_MODULE) + " print:state:aplt_Alt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("not at hand"), std::string::npos) << run.out;
}

// The built module exports its two tables and nothing else, and loads as the simulator loads it.
TEST(PaneltoolModule, TheBuiltModuleExportsOnlyItsTwoTables) {
  auto run = testkit::run_command("nm -D --defined-only " + testkit::shell_quoted(PELLWICK_MODULE), false);
  if (run.status == 127) GTEST_SKIP() << "nm (binutils) is not installed: the module's symbols cannot be listed";
  ASSERT_EQ(run.status, 0) << run.out;
  std::set<std::string> symbols;
  for (const auto& line : lines_of(run.out)) symbols.insert(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(symbols, (std::set<std::string>{"ImportTable", "Linkage"})) << run.out;

  ModuleRoot root;
  std::filesystem::copy_file(PELLWICK_MODULE, root.folder / "Gauges" / "libpellwick.so");
  run = testkit::run_command(testkit::shell_quoted(PANELTOOL) + " --root " + testkit::shell_quoted(root.folder.path()) +
                             " --module " + testkit::shell_quoted(root.folder / "Gauges" / "libpellwick.so") +
                             " print:gauges print:env:A319_INIT reconnect print:env:aplt_Alt",
                             false);  // the root's missing world is named on stderr, not counted here
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), pellwick::kGaugeCount + 2) << run.out;
  EXPECT_EQ(lines[0], "MSYS 10");
  EXPECT_EQ(lines[pellwick::kGaugeCount], "A319_INIT=1");
  EXPECT_EQ(lines[pellwick::kGaugeCount + 1], "aplt_Alt=100");
}

// The flight control unit by clicks on its areas: paneltool's click and hold steps, the state,
// events and blocks they change, and the readouts as text and as pixels.
std::string fcu_point(pellwick::artwork::Action action) { return paneltool::testing::area_point("APLT", action); }

// Where print:gauge:APLT places the speed window's string ("@10,19").
std::string speed_window() {
  for (const pellwick::artwork::ElementSpec& e : pellwick::artwork::find("APLT")->chain)
    if (e.role == pellwick::artwork::Role::ApltSpeedWindow) return "@" + std::to_string(e.x) + "," + std::to_string(e.y);
  throw std::logic_error("no speed window");
}

TEST(PaneltoolModule, FlightControlUnitByClicks) {
  using A = pellwick::artwork::Action;
  ModuleRoot root;
  auto run = root.run("state:aplt_Speed=110 state:aplt_SMode=0 state:aplt_MachMode=0 click:" +
                      fcu_point(A::ApltSpeedDec) + " print:state:aplt_Speed print:events");
  ASSERT_EQ(run.status, 0) << run.out;
  auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "aplt_Speed=110");
  EXPECT_EQ(lines.back(), "0x101F5 110 @0") << "sent with the speed that stayed";

  // The altitude from 100 by the large step goes to 1000, and the FMC's block has it.
  run = root.run("state:aplt_Alt=100 click:" + fcu_point(A::ApltAltitudeInc) +
                 ":right print:state:aplt_Alt print:block:PERF");
  ASSERT_EQ(run.status, 0) << run.out;
  lines = lines_of(run.out);
  EXPECT_EQ(lines[0], "aplt_Alt=1000");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "mcp_altitude = 1000"), lines.end()) << run.out;

  // Held on the speed knob's right part: one step at the press and one per repeat.
  run = root.run("state:aplt_Speed=250 hold:" + fcu_point(A::ApltSpeedInc) + ":550 print:state:aplt_Speed");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "aplt_Speed=256\n");

  // Mach 0.7799 shows .77, the V/S -1500 shows -15.
  // The FCU's windows are lit from the displays' bus: a battery on.
  run = root.run("state:elec_bat_switch_1_pos=1 wait:300 state:aplt_SMode=0 state:aplt_MachMode=1 state:aplt_Mach=0.7799 state:aplt_VS=-1500 "
                 "state:aplt_VMode=0 wait:55 print:gauge:APLT");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("string " + speed_window() + " \".77\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" \"-15\"\n"), std::string::npos) << run.out;
}

TEST(PaneltoolModule, FlightControlUnitWindowsAsPixels) {
  namespace art = pellwick::artwork;
  ModuleRoot root;
  const auto png = root.folder / "fcu.png";
  auto run = root.run("state:elec_bat_switch_1_pos=1 wait:300 state:aplt_Alt=12345 state:aplt_SMode=1 wait:110 print:gauge:APLT png:APLT:" +
                      testkit::shell_quoted(png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("string " + speed_window() + " \"---\"\n"), std::string::npos) << "managed speed: " << run.out;
  const auto picture = platform::draw::Surface::load_bitmap(png);
  const art::GaugeArt* fcu = art::find("APLT");
  ASSERT_NE(fcu, nullptr);
  const auto at = [&](art::Role role) {
    for (const art::ElementSpec& e : fcu->chain)
      if (e.role == role) return e;
    throw std::logic_error("no element of the role");
  };
  const auto dark = platform::draw::rgb(art::kWindowDark.r, art::kWindowDark.g, art::kWindowDark.b);
  const auto amber = [](platform::draw::Colour c) { return c.r > 150 && c.g > 100 && c.b < 80; };

  // The altitude's five digits are amber within the window; its corners stay dark.
  const art::ElementSpec window = at(art::Role::ApltAltitudeWindow);
  const int right = window.x + window.width - 1, bottom = window.y + window.height - 1;
  for (auto [x, y] : {std::pair{window.x, window.y}, {right, window.y}, {window.x, bottom}, {right, bottom}})
    EXPECT_EQ(picture.pixel(x, y), dark) << x << "," << y;
  // Five characters: the ink spans most of the window, and each fifth of its span holds some.
  int first = right, last = window.x;
  for (int x = window.x; x <= right; ++x)
    if (platform::draw::count_where(picture, {x, window.y, 1, window.height}, amber) > 0)
      first = std::min(first, x), last = std::max(last, x);
  ASSERT_GT(last - first, window.width / 2) << "the digits span the window";
  const int cell = (last - first + 1) / 5;
  for (int i = 0; i < 5; ++i)
    EXPECT_GT(platform::draw::count_where(picture, {first + i * cell, window.y, cell, window.height}, amber), 5) << i;

  // The speed window's managed dot is lit; the altitude's is not (selected vertical mode).
  const art::ElementSpec dot = at(art::Role::ApltSpeedDot);
  const auto white = platform::draw::rgb(art::kLegendWhite.r, art::kLegendWhite.g, art::kLegendWhite.b);
  EXPECT_EQ(picture.pixel(dot.x + 3, dot.y + 3), white);
  const art::ElementSpec alt_dot = at(art::Role::ApltAltitudeDot);
  EXPECT_NE(picture.pixel(alt_dot.x + 3, alt_dot.y + 3), white);
}

}  // namespace

// Engine 1 started from cold and dark as the panels will start it: the systems tick asks for
// the starter every 250 ms from the engine master until the engine's N1 passes 5 % on
// simhost's engine model, then never again, and generator 1 feeds AC BUS 1 once it runs.
TEST(PaneltoolModule, TheSystemsTickStartsEngineOneFromColdAndDark) {
  ModuleRoot root;
  std::filesystem::create_directories(root.folder / "SCENERY");
  testkit::write_file(root.folder / "SCENERY" / "stations.txt", "AIRPORT EGVP 51.145607 -1.56654716 296\n");
  testkit::write_file(root.folder / "cold.txt", "start gate EGVP 51.1456 -1.5665 90\nengines cold\n");
  const auto run = root.run(
      "--scenario " + testkit::shell_quoted(root.folder / "cold.txt") +
      " state:elec_bat_switch_1_pos=1 state:elec_bat_switch_2_pos=1 state:lovh_apu_master_pos=1"
      " state:lovh_apu_start_pos=1 state:airc_apubleed=1 state:fuel_left_tank_1=1 state:fuel_left_tank_2=1"
      " state:elec_gen1_pos=1 state:StarterKnob=2 wait:25000 print:state:APUAvail,APUBleed set:0x230=1 wait:30000"
      " print:events print:state:Gen1Power,ACBus1");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "APUAvail=1");
  EXPECT_EQ(lines[1], "APUBleed=1");
  EXPECT_EQ(lines[lines.size() - 2], "Gen1Power=1");
  EXPECT_EQ(lines[lines.size() - 1], "ACBus1=1");

  std::vector<long> starts;  // the times of the start requests, ms
  for (const auto& line : lines)
    if (line.rfind("0x102FC ", 0) == 0) starts.push_back(std::stol(line.substr(line.find('@') + 1)));
  ASSERT_GE(starts.size(), 2u) << run.out;
  EXPECT_GE(starts.front(), 25000);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 250) << i;
  EXPECT_LT(starts.back(), 25000 + 20000);  // none once the engine has lit, long before the end
}

// A click on the FMC gauge as the pilot makes it: the pop-up window on the desktop, one start
// of the FMC program in the simulator root, and the pop-up state the program reads; a second
// click while the program has not answered changes nothing.
TEST(PaneltoolModule, AClickOnTheFmcGaugeMakesThePopupAndStartsTheProgram) {
  ModuleRoot root;
  auto run = root.run("--json print:desktop click:FMC@60,40 print:block:PANL print:block:CHNG print:shell "
                      "print:desktop click:FMC@60,40 print:shell");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto steps = nlohmann::json::parse(run.out);
  ASSERT_EQ(steps.size(), 6u) << run.out;  // the clicks print nothing
  EXPECT_TRUE(steps[0]["desktop"].empty()) << run.out;
  EXPECT_EQ(steps[1]["block"]["fields"]["fmc_visible"], 2) << run.out;
  EXPECT_EQ(steps[2]["block"]["fields"]["panel_change"], 3) << run.out;
  const auto shell = steps[3]["shell"];
  ASSERT_EQ(shell.size(), 1u) << run.out;
  EXPECT_EQ(shell[0]["program"], ".\\Corvane Software\\737 Flight Management Computer\\Lunavex.exe");
  EXPECT_EQ(shell[0]["parameters"], "/fs");
  EXPECT_EQ(std::filesystem::canonical(shell[0]["folder"].get<std::string>()), std::filesystem::canonical(root.folder.path()));
  EXPECT_EQ(steps[4]["desktop"], nlohmann::json::parse(R"([{"class": "RZ518FMC", "title": "Corvane 737 FMC Pop"}])"));
  EXPECT_EQ(steps[5]["shell"].size(), 1u);
}

// The flap step and the panel lights at the gate, and a fly-by-wire override in the air with
// the aircraft held by slew, from the command line.
TEST(PaneltoolModule, FlapsPanelLightsAndAFlyByWireOverride) {
  ModuleRoot root;
  auto count = [](const std::vector<std::string>& lines, std::size_t from, std::size_t to, const std::string& id) {
    return std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to),
                         [&](const std::string& line) { return line.rfind(id + " ", 0) == 0; });
  };
  auto run = root.run(
      "state:elec_bat_switch_1_pos=0 state:elec_bat_switch_2_pos=0 set:0x3C=1 set:0x148=3276 set:0x149=6144 wait:1000 print:events print:state:Panellights"
      " set:0x149=1228 state:lovh_dome_pos=1 wait:1000 print:state:Panellights"
      " state:elec_bat_switch_1_pos=1 wait:1000 print:state:Panellights,DCEssBus print:events");
  ASSERT_EQ(run.status, 0) << run.out;
  auto lines = lines_of(run.out);
  const auto first = std::find(lines.begin(), lines.end(), "Panellights=0");
  ASSERT_NE(first, lines.end()) << run.out;
  const auto split = static_cast<std::size_t>(first - lines.begin());
  EXPECT_EQ(count(lines, 0, split, "0x1003B"), 4) << run.out;
  ASSERT_GE(lines.size(), split + 4);
  EXPECT_EQ(lines[split + 1], "Panellights=0");  // the dome light without DC ESS
  EXPECT_EQ(lines[split + 2], "Panellights=1");
  EXPECT_EQ(lines[split + 3], "DCEssBus=1");
  EXPECT_EQ(count(lines, split + 4, lines.size(), "0x1003B"), 4) << "none at 1228";
  EXPECT_EQ(count(lines, split + 4, lines.size(), "0x100D6"), 1);

  testkit::write_file(root.folder / "air.txt", "start air 51 0 10000 0 250\nengines running\n");
  // 32 degrees nose up (the word counts nose down, a shade beyond 32) with a pull: the input is
  // written back as the 2 degrees beyond 30 times -512, -1024.
  run = root.run("--scenario " + testkit::shell_quoted(root.folder / "air.txt") +
                 " fsuipc:0x05DC=1:2 fsuipc:0x0578=0xE93E93E7:4 fsuipc:0x057C=0:4 fsuipc:0x3328=3000:2"
                 " fsuipc:0x0BB2=3000:2 wait:25 print:fsuipc print:state:Pitch");
  ASSERT_EQ(run.status, 0) << run.out;
  lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0xBB2 00FC"), lines.end()) << run.out;
  EXPECT_EQ(lines.back().substr(0, 15), "Pitch=32.000000") << run.out;
}

// The cockpit's panels from the command line: the window clicks read back from the driver, the
// pedestal's FSUIPC write, and the main panel and the overhead as pictures.
TEST(PaneltoolModule, ClicksMoveBetweenTheCockpitsWindows) {
  ModuleRoot root;
  const auto main_png = root.folder / "main.png";
  const auto overhead_png = root.folder / "overhead.png";
  auto run = root.run("print:windows click:MPBK@800,20 print:windows click:MPBK@620,380 print:windows "
                      "click:PUSH@260,210 print:windows click:MPBK@620,380 print:windows "
                      "click:PFD@40,40 print:windows state:PFDZoomed=1 click:PFD@40,40 print:windows "
                      "click:MPBK@900,850 click:CPBK@600,850 print:windows "
                      "click:CPBK@880,600 print:fsuipc click:MPBK@20,200 print:windows "
                      "wait:100 png:0:" + testkit::shell_quoted(main_png) + " png:20:" + testkit::shell_quoted(overhead_png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "windows 0\n"
            "windows 0 20\n"
            "windows 0 20 25\n"
            "windows 0 20\n"
            "windows 0 20 25\n"
            "windows 0 20 25 50\n"
            "windows 0 20 25\n"
            "windows 0 20 22 25\n"
            "0x888 03\n"
            "windows 0 20 22 25\n");
  const auto main = platform::draw::Surface::load_bitmap(main_png);
  ASSERT_EQ(main.width(), 1152);
  EXPECT_EQ(main.pixel(20, 200), platform::draw::rgb(106, 118, 130)) << "the main panel's grey";
  const auto overhead = platform::draw::Surface::load_bitmap(overhead_png);
  EXPECT_EQ(overhead.pixel(1100, 700), platform::draw::rgb(106, 118, 130)) << "the overhead's grey";
}

// The aft pedestal, the ECAM control panel, the pushback panel and the EFIS control panel from
// the command line: the flap lever's event and the simulator's handle after it, a page button,
// the pushback command written to FSUIPC, and the baro window as text and as pixels.
TEST(PaneltoolModule, PedestalEcamPushbackAndEfisControlByClicks) {
  namespace art = pellwick::artwork;
  using paneltool::testing::area_point;
  ModuleRoot root;
  const auto efis_png = root.folder / "efis.png";
  auto run = root.run("state:elec_bat_switch_1_pos=1 state:BaroMode=1 wait:300 set:0x3C=1 open:22 open:23 open:25 wait:110 click:" + area_point("APED", art::Action::ApedFlapDown) +
                      " wait:300 print:vars:0x148 click:" + area_point("ECAM", art::Action::EcamPageHyd) +
                      " print:state:sd_Mode click:" + area_point("PUSH", art::Action::PushCmd2) +
                      " print:fsuipc print:state:push_curcmd print:events set:0x4C=29.92 wait:110 print:gauge:DCTL png:DCTL:" +
                      testkit::shell_quoted(efis_png));
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0x148 6553"), lines.end()) << run.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sd_Mode=4"), lines.end()) << run.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0x31F4 02000000"), lines.end()) << run.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "push_curcmd=2"), lines.end()) << run.out;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("0x100A2 6144 ", 0) == 0; }))
      << run.out;
  EXPECT_NE(run.out.find(" \"29.92\"\n"), std::string::npos) << run.out;

  const auto picture = platform::draw::Surface::load_bitmap(efis_png);
  const art::GaugeArt* dctl = art::find("DCTL");
  ASSERT_NE(dctl, nullptr);
  const auto window = std::find_if(dctl->chain.begin(), dctl->chain.end(),
                                   [](const art::ElementSpec& e) { return e.role == art::Role::DctlBaroWindow; });
  ASSERT_NE(window, dctl->chain.end());
  const auto amber = [](platform::draw::Colour c) { return c.r > 150 && c.g > 100 && c.b < 80; };
  EXPECT_GT(platform::draw::count_where(picture, {window->x, window->y, window->width, window->height}, amber), 20);
  const auto dark = platform::draw::rgb(art::kWindowDark.r, art::kWindowDark.g, art::kWindowDark.b);
  const int right = window->x + window->width - 1, bottom = window->y + window->height - 1;
  for (auto [x, y] : {std::pair{window->x, window->y}, {right, window->y}, {window->x, bottom}, {right, bottom}})
    EXPECT_EQ(picture.pixel(x, y), dark) << x << "," << y;
}

// The centre pedestal by paneltool's steps: lever 1 dragged from the top of its area to the
// middle, the window's picture with lever 1 in reverse, the radios' and transponder's
// readouts with power, and TO/GA on the ground in the panel block.
TEST(PaneltoolModule, CentrePedestalByDragsClicksAndPixels) {
  namespace art = pellwick::artwork;
  using paneltool::testing::area_point;
  ModuleRoot root;
  const auto png = root.folder / "pedestal.png";
  auto run = root.run("open:21 drag:THRT@150,55:150,249 print:events set:0x80=-3000 set:0xA3=0 wait:110 png:21:" +
                      testkit::shell_quoted(png));
  ASSERT_EQ(run.status, 0) << run.out;
  // Besides the events of the connect, lever 1's: full forward at the top, then the middle.
  std::vector<std::string> levers;
  for (const std::string& line : lines_of(run.out))
    if (line.rfind("0x1011", 0) == 0) levers.push_back(line.substr(0, line.find(" @")));
  EXPECT_EQ(levers, (std::vector<std::string>{"0x1011C 16383", "0x1011C 6143"})) << run.out;

  // Lever 1's picture shows its amber reverse latch at idle, lever 2's does not.
  const auto picture = platform::draw::Surface::load_bitmap(png);
  const auto amber = [](platform::draw::Colour c) { return c == platform::draw::rgb(255, 199, 5); };
  using L = art::LeverLayout;
  const int gx = 60, gy = 380;  // THRT's place in the pedestal's window
  const platform::Rect lever1{gx + L::picture_x(L::lever1_x), gy + L::idle_y, L::picture_width, L::picture_height};
  const platform::Rect lever2{gx + L::picture_x(L::lever2_x), gy + L::idle_y, L::picture_width, L::picture_height};
  EXPECT_GT(platform::draw::count_where(picture, lever1, amber), 20);
  EXPECT_EQ(platform::draw::count_where(picture, lever2, amber), 0);

  // With the batteries on: NAV1 113.90 in RADN's third row, squawk 7700; TO/GA on the ground.
  run = root.run("open:21 state:elec_bat_switch_1_pos=1 state:Battery1Load=30 set:0x18=5008 set:0x26=30464 "
                 "set:0x3C=1 wait:300 print:gauge:RADN print:gauge:ATCP click:" +
                 area_point("TOGA", art::Action::TogaButton) + " print:block:PANL print:state:aplt_AThr");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(" \"113.90\"\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" \"7700\"\n"), std::string::npos) << run.out;
  const auto lines = lines_of(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "toga = 1"), lines.end()) << run.out;
  EXPECT_EQ(lines.back(), "aplt_AThr=1");
}

// A window's picture taken right after it opens shows what a pilot sees in it, its readouts
// lit as a frame later, not the dark windows of gauges that have not yet been updated.
TEST(PaneltoolModule, AWindowShowsItsReadoutsFromTheMomentItOpens) {
  ModuleRoot root;
  const auto at_once = root.folder / "at_once.png", later = root.folder / "later.png";
  const auto run = root.run("state:elec_bat_switch_1_pos=1 wait:300 open:21 png:21:" + testkit::shell_quoted(at_once) +
                            " wait:55 png:21:" + testkit::shell_quoted(later));
  ASSERT_EQ(run.status, 0) << run.out;
  const auto first = platform::draw::Surface::load_bitmap(at_once);
  const auto second = platform::draw::Surface::load_bitmap(later);
  // The RMP's frequency window (the gauge at 60,50 in the pedestal's window) in amber.
  const auto amber = [](platform::draw::Colour c) { return c.r > 200 && c.g > 150 && c.b < 80; };
  const platform::Rect rmp{60, 50, 208, 140};
  EXPECT_GT(platform::draw::count_where(first, rmp, amber), 40);
  int differing = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) differing += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0) << "the pictures at the opening and a frame later";
}

// The engine and warning display as a pilot sees it: powered, with N1 60 % and 80 % held, four
// ticks on; then its zoom window by a click, and dark again without the avionics.
TEST(PaneltoolModule, TheEngineDisplayShowsItsNeedlesAndZooms) {
  ModuleRoot root;
  const auto lit_png = root.folder / "ewd.png";
  const auto dark_png = root.folder / "ewd_dark.png";
  auto run = root.run("set:0x2E4=1 set:0x2F3=1 set:0x270=60 set:0x283=80 wait:220 png:EWD:" +
                      testkit::shell_quoted(lit_png) + " click:EWD@70,70 print:windows print:state:EWDZoomed " +
                      "set:0x2E4=0 wait:220 png:EWD:" + testkit::shell_quoted(dark_png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "windows 0 52\nEWDZoomed=1\n");

  const auto lit = platform::draw::Surface::load_bitmap(lit_png);
  ASSERT_EQ(lit.width(), 149);
  ASSERT_EQ(lit.height(), 147);
  // 12 design units out from a dial's centre, at the scale 147 / 157 about the origin (74, 73):
  // along 330 degrees from N1 1's (-60, -60), along 10 degrees from N1 2's (-5, -60), and along
  // 270 degrees, where no needle points.
  auto near = [&](int x, int y, platform::draw::Colour c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (lit.pixel(x + dx, y + dy) == c) return true;
    return false;
  };
  const auto green = platform::draw::rgb(0, 172, 0);  // the needles' green at brightness 90
  EXPECT_TRUE(near(74 - 62, 73 - 66, green));
  EXPECT_TRUE(near(74 - 3, 73 - 67, green));
  EXPECT_EQ(lit.pixel(74 - 67, 73 - 56), platform::draw::rgb(5, 5, 5));

  const auto dark = platform::draw::Surface::load_bitmap(dark_png);
  int wrong = 0;
  for (int y = 0; y < dark.height(); ++y)
    for (int x = 0; x < 148; ++x) wrong += dark.pixel(x, y) != platform::draw::rgb(5, 5, 5);
  EXPECT_EQ(wrong, 0) << "(-79, -79)-(79, 79) covers all but the last column";
}

// The primary flight display as a pilot sees it, on battery power, held in the air at
// brightness 90: sky 30
// design units right of and 10 above the attitude's centre (85.5, 89.0), ground 10 below; in
// a 30 degree bank to the left (0x4F positive: the picture turned clockwise) that lower point
// is sky too (its turned height is -30 sin 30 + 10 cos 30 = -6.34). A click zooms it: the main display goes black and window
// 50 shows the same picture drawn at its 501 x 501.
TEST(PaneltoolModule, ThePrimaryFlightDisplayShowsSkyAndGroundAndZooms) {
  ModuleRoot root;
  const auto level_png = root.folder / "pfd_level.png";
  const auto bank_png = root.folder / "pfd_bank.png";
  const auto main_png = root.folder / "pfd_main.png";
  const auto zoom_png = root.folder / "pfd_zoom.png";
  auto run = root.run("state:elec_bat_switch_1_pos=1 set:0x3C=0 set:0x4D=0 set:0x4F=0 state:PFDLights=90 wait:330 png:PFD:" +
                      testkit::shell_quoted(level_png) + " set:0x4F=30 wait:110 png:PFD:" +
                      testkit::shell_quoted(bank_png) + " set:0x4F=0 click:PFD@40,40 print:windows wait:110 png:PFD:" +
                      testkit::shell_quoted(main_png) + " png:50:" + testkit::shell_quoted(zoom_png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "windows 0 50\n");

  const auto sky = platform::draw::rgb(0, 171, 229), ground = platform::draw::rgb(165, 120, 9);
  // At the scale 0.99: (115.5, 79.0) lies in pixel (114, 78) and (115.5, 99.0) in (114, 98).
  const auto level = platform::draw::Surface::load_bitmap(level_png);
  ASSERT_EQ(level.width(), 181);
  ASSERT_EQ(level.height(), 178);
  EXPECT_EQ(level.pixel(114, 78), sky);
  EXPECT_EQ(level.pixel(114, 98), ground);
  // (The upper point then falls on the right-hand "10" of the ladder.)
  const auto bank = platform::draw::Surface::load_bitmap(bank_png);
  EXPECT_EQ(bank.pixel(114, 98), sky);

  const auto main = platform::draw::Surface::load_bitmap(main_png);
  EXPECT_EQ(platform::draw::count_pixels(main, main.rect(), platform::draw::rgb(0, 0, 0)), 181 * 178);
  // At 501 x 501 the display draws at 501 / 181 of its design: pixel (316, 220) is about the
  // design's (114.2, 79.5), sky, and (316, 277) about (114.2, 100.1), ground.
  const auto zoom = platform::draw::Surface::load_bitmap(zoom_png);
  ASSERT_EQ(zoom.width(), 501);
  EXPECT_EQ(zoom.pixel(316, 220), sky);
  EXPECT_EQ(zoom.pixel(316, 277), ground);
}

// The primary flight display's tapes and heading scale at brightness 90, at the scale 0.99.
// The ground bar (cx + 66 to cx + 68, cy + 8 down) covers pixel column 156 whole, so its
// point (cx + 67, cy + 27) = (157.5, 116.0) reads pure red in pixel (156, 115); in the air that
// pixel is the altitude tape's grey with a tenth of the white frame line at cx + 68 in it, and
// its neighbour (155, 115) the grey alone. Lines one unit wide cover 0.99 of a pixel's width
// at best, so the yellow reference line at (10, cy) and the heading index at
// (cx - 3, cy + 64) read as yellow over what lies under them.
TEST(PaneltoolModule, ThePrimaryFlightDisplaysTapesAndHeadingIndex) {
  ModuleRoot root;
  const auto ground_png = root.folder / "pfd_ground.png";
  const auto air_png = root.folder / "pfd_air.png";
  auto run = root.run("state:elec_bat_switch_1_pos=1 set:0x3C=1 set:0x266=0 state:PFDLights=90 wait:330 png:PFD:" +
                      testkit::shell_quoted(ground_png) +
                      " set:0x3C=0 set:0x4A=3000 set:0x3D=250 set:0x266=914.4 wait:110 png:PFD:" +
                      testkit::shell_quoted(air_png));
  ASSERT_EQ(run.status, 0) << run.out;
  // Yellow (229, 229, 0) laid over the tape's or the box's grey: red and green alike, blue well
  // below them.
  auto yellowish = [](platform::draw::Colour c) { return c.r == c.g && c.r >= 180 && c.b + 100 <= c.r; };
  auto grey = [](platform::draw::Colour c) { return c.r == c.g && c.g == c.b; };

  const auto ground = platform::draw::Surface::load_bitmap(ground_png);
  ASSERT_EQ(ground.width(), 181);
  EXPECT_EQ(ground.pixel(156, 115), platform::draw::rgb(229, 0, 0)) << "the ground bar";
  EXPECT_TRUE(yellowish(ground.pixel(10, 88))) << "the speed reference";
  EXPECT_TRUE(yellowish(ground.pixel(87, 151))) << "the heading index";
  EXPECT_TRUE(grey(ground.pixel(80, 151))) << "the heading box beside the index";

  const auto air = platform::draw::Surface::load_bitmap(air_png);
  EXPECT_EQ(air.pixel(155, 115), platform::draw::rgb(115, 115, 115)) << "the altitude tape's grey";
  const auto bar = air.pixel(156, 115);
  EXPECT_TRUE(grey(bar) && bar.r >= 115 && bar.r <= 130) << "no bar: grey, the frame line's edge in it";
  EXPECT_TRUE(yellowish(air.pixel(10, 88)));
}

// The navigation display in ARC as a pilot sees it, on battery power at brightness 90 with the
// heading bug 40 degrees right. At the scale 0.99 the arc scale's tick under the lubber line
// (design x 89.0, y 33.5 to 38.5) falls in pixel column 88, rows 34 to 37: the long 090 tick
// on a heading of 90; on 95 only the short 095 tick's lower part, with the long 090 tick 9.6
// units to the left (columns 78 and 79, row 35: turned 5 degrees, the pixel-wide tick is shared
// by the two columns, whose greys add up to about its white). The aircraft symbol's stroke at (89.0, 146.5) is
// pixel (88, 145); in ROSE NAV the card's lowest point (89.0, 156.5) is pixel (88, 155).
TEST(PaneltoolModule, TheNavigationDisplaysArcAndRose) {
  ModuleRoot root;
  const auto arc90_png = root.folder / "nd_arc90.png";
  const auto arc95_png = root.folder / "nd_arc95.png";
  const auto rose_png = root.folder / "nd_rose.png";
  auto run = root.run("state:elec_bat_switch_1_pos=1 state:nd_DisplayMode=3 state:NDLights=90 state:aplt_HdgBug=130 "
                      "set:0x51=90 wait:330 png:ND:" + testkit::shell_quoted(arc90_png) +
                      " state:aplt_HdgBug=135 set:0x51=95 wait:110 png:ND:" + testkit::shell_quoted(arc95_png) +
                      " state:nd_DisplayMode=2 wait:110 png:ND:" + testkit::shell_quoted(rose_png));
  ASSERT_EQ(run.status, 0) << run.out;

  // White lines a pixel wide cover their pixels in part: grey, at least 150 of the white's 229.
  auto white = [](platform::draw::Colour c) { return c.r == c.g && c.g == c.b && c.r >= 150; };
  auto dark = [](platform::draw::Colour c) { return c.r <= 60 && c.g <= 60 && c.b <= 60; };
  const auto arc90 = platform::draw::Surface::load_bitmap(arc90_png);
  ASSERT_EQ(arc90.width(), 178);
  ASSERT_EQ(arc90.height(), 177);
  for (int y = 34; y <= 37; ++y) EXPECT_TRUE(white(arc90.pixel(88, y))) << y;
  EXPECT_EQ(arc90.pixel(88, 145), platform::draw::rgb(229, 229, 0));

  const auto arc95 = platform::draw::Surface::load_bitmap(arc95_png);
  EXPECT_TRUE(dark(arc95.pixel(88, 34)));
  EXPECT_TRUE(dark(arc95.pixel(88, 35)));
  EXPECT_TRUE(white(arc95.pixel(88, 37)));
  const platform::draw::Colour left = arc95.pixel(78, 35), right = arc95.pixel(79, 35);
  EXPECT_TRUE(left.r == left.g && right.r == right.g && left.r + right.r >= 200) << int(left.r) << " " << int(right.r);
  EXPECT_EQ(arc95.pixel(88, 145), platform::draw::rgb(229, 229, 0));

  const auto rose = platform::draw::Surface::load_bitmap(rose_png);
  EXPECT_TRUE(white(rose.pixel(88, 155)));
}

// The overhead panels: ELEC, HYFU, AIRC, LOVH, FLTC, LLOH, RLOH, ADIR.
namespace {

// A click step at the middle of a control's area, by the artwork table.
std::string control_click(const char* gauge, pellwick::artwork::Action action, bool right = false) {
  const auto at = pellwick::testing::area_centre(gauge, action);
  if (!at) throw std::logic_error(std::string(gauge) + " has no such area");
  return " click:" + std::string(gauge) + "@" + std::to_string(at->first) + "," + std::to_string(at->second) +
         (right ? ":right" : "");
}

// The image an icon at the top-left corner of `role` showed in print:gauge's lines.
std::string overhead_icon_line(const char* gauge, pellwick::artwork::Role role) {
  for (const pellwick::artwork::ElementSpec& e : pellwick::artwork::find(gauge)->chain)
    if (e.role == role) return "icon @" + std::to_string(e.x) + "," + std::to_string(e.y) + " image ";
  throw std::logic_error("no element of the role");
}

int overhead_image(const std::vector<std::string>& lines, std::size_t from, const std::string& icon) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(icon, 0) == 0) return std::stoi(lines[i].substr(icon.size()));
  return -99;
}

}  // namespace

// ELEC, HYFU and LOVH worked by paneltool's clicks: GEN 1 clicked without DC ESS sounds and
// stays, the battery readouts, the green pump's FAULT limit, X FEED's travel, and the strobe
// switch clicked without power sending nothing and returning when the battery powers it again.
TEST(PaneltoolModule, OverheadPanelsByClicks) {
  using pellwick::artwork::Action;
  using pellwick::artwork::Role;
  ModuleRoot root;
  const std::string steps =
      "open:20 set:0x0B=0 state:elec_bat_switch_1_pos=0 state:elec_bat_switch_2_pos=0 state:elec_gen1_pos=0 wait:300" +
      control_click("ELEC", Action::ElecGen1) + " wait:110 print:state:DCEssBus,elec_gen1_pos print:sounds" +
      control_click("LOVH", Action::LovhStrobe) + " print:state:lovh_extl_strobe_pos print:events print:gauge:ELEC" +
      control_click("ELEC", Action::ElecBat1) + " wait:300 print:state:DCEssBus,lovh_extl_strobe_pos" +
      control_click("ELEC", Action::ElecGen1) + " state:hydr_pump_green=0 state:fuel_xfeed=0" +
      control_click("HYFU", Action::HyfuGreenPump) + control_click("HYFU", Action::HyfuXfeed) +
      " set:0x270=20 wait:110 print:gauge:HYFU set:0x270=20.5 wait:1500 print:gauge:HYFU print:gauge:ELEC"
      " print:state:elec_gen1_pos print:events";
  const auto run = root.run(steps);
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "DCEssBus=0");
  EXPECT_EQ(lines[1], "elec_gen1_pos=0") << "gated: unchanged";
  const auto strobe_off = std::find(lines.begin(), lines.end(), "lovh_extl_strobe_pos=1");
  ASSERT_NE(strobe_off, lines.end()) << "the strobe switch moves at once: " << run.out;
  const std::size_t after_strobe = static_cast<std::size_t>(strobe_off - lines.begin());
  EXPECT_TRUE(std::any_of(lines.begin() + 2, strobe_off, [](const std::string& l) {
    return l.find(" Play ") != std::string::npos;
  })) << "the click sounds: " << run.out;
  const auto powered = std::find(lines.begin(), lines.end(), "DCEssBus=1");
  ASSERT_NE(powered, lines.end()) << run.out;
  EXPECT_EQ(*(powered + 1), "lovh_extl_strobe_pos=0") << "back with the simulator's strobe";
  // Without power both battery readouts are empty; with battery 1 on, its own shows 28.0.
  EXPECT_NE(std::find(lines.begin() + after_strobe, powered, "string @40,24 \"\""), powered) << run.out;
  const std::size_t after_power = static_cast<std::size_t>(powered - lines.begin());
  EXPECT_NE(std::find(lines.begin() + after_power, lines.end(), "string @40,24 \"28.0\""), lines.end()) << run.out;
  EXPECT_NE(std::find(lines.begin() + after_power, lines.end(), "string @100,24 \"00.0\""), lines.end()) << run.out;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0x10018 0"), 0) << "no strobe event: " << run.out;
  EXPECT_NE(std::find(lines.begin() + after_power, lines.end(), "elec_gen1_pos=1"), lines.end())
      << "GEN 1 clicked with power: " << run.out;

  // The two HYFU prints: the green pump at exactly 20 % FAULT with X FEED travelling (ON), at
  // 20.5 % dark with X FEED open.
  const std::string green = overhead_icon_line("HYFU", Role::HyfuGreenPumpLight);
  const std::string xfeed = overhead_icon_line("HYFU", Role::HyfuXfeedLight);
  const auto first_hyfu = static_cast<std::size_t>(
      std::find_if(lines.begin() + after_power, lines.end(), [&](const std::string& l) { return l.rfind(green, 0) == 0; }) -
      lines.begin());
  ASSERT_LT(first_hyfu, lines.size()) << run.out;
  EXPECT_EQ(overhead_image(lines, first_hyfu, green), 2) << run.out;
  EXPECT_EQ(overhead_image(lines, first_hyfu, xfeed), 1) << run.out;
  std::size_t second_hyfu = first_hyfu + 1;
  while (second_hyfu < lines.size() && lines[second_hyfu].rfind(green, 0) != 0) ++second_hyfu;
  ASSERT_LT(second_hyfu, lines.size()) << run.out;
  EXPECT_EQ(overhead_image(lines, second_hyfu, green), 0) << run.out;
  EXPECT_EQ(overhead_image(lines, second_hyfu, xfeed), 2) << run.out;
}

// Window 20 under the light test: ELEC's GEN 1 shows its FAULT legend amber and its OFF legend
// white at the places the artwork table gives; with the batteries off the same places show
// the dark legends.
TEST(PaneltoolModule, OverheadLightTestLightsGen1sLegends) {
  namespace art = pellwick::artwork;
  ModuleRoot root;
  const auto lit_png = root.folder / "lit.png", dark_png = root.folder / "dark.png";
  const auto run = root.run("open:20 state:elec_bat_switch_1_pos=1 state:lovh_ann_pos=2 wait:300 print:state:LightTest png:20:" +
                            testkit::shell_quoted(lit_png) +
                            " state:elec_bat_switch_1_pos=0 state:elec_bat_switch_2_pos=0 wait:300"
                            " print:state:LightTest,DCEssBus png:20:" + testkit::shell_quoted(dark_png));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "LightTest=1\nLightTest=0\nDCEssBus=0\n");
  // ELEC's place in window 20 and GEN 1's light on it.
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG, error);
  ASSERT_TRUE(config.has_value()) << error;
  int gx = -1, gy = -1;
  for (const simhost::PanelWindowConfig& w : config->windows)
    if (w.id == 20)
      for (const simhost::PanelGaugePlace& g : w.gauges)
        if (g.name == "ELEC") gx = g.rect.left, gy = g.rect.top;
  ASSERT_GE(gx, 0);
  const art::GaugeArt* elec = art::find("ELEC");
  const art::ElementSpec* gen1 = nullptr;
  for (const art::ElementSpec& e : elec->chain)
    if (e.role == art::Role::ElecGen1Light) gen1 = &e;
  ASSERT_NE(gen1, nullptr);
  const art::ImageSpec* image = nullptr;
  for (const art::ImageSpec& i : elec->images)
    if (i.id == gen1->image) image = &i;
  ASSERT_NE(image, nullptr);
  const art::LegendBoxes places = art::pushbutton_legend_boxes(gx + gen1->x, gy + gen1->y, image->width, image->height);
  const auto box = [](const art::Box& b) { return platform::draw::Rect{b.x, b.y, b.width, b.height}; };
  // The legends are small antialiased letters: amber is a strong red and green over little
  // blue, white a bright grey; the dark legend is the unlit legend's grey.
  const auto amber = [](platform::draw::Colour c) { return c.r > 170 && c.g > 110 && c.b < 90; };
  const auto white = [](platform::draw::Colour c) {
    return c.r > 150 && c.g > 150 && c.b > 150 && std::abs(c.r - c.b) < 24;
  };
  const auto unlit = [](platform::draw::Colour c) {
    return std::abs(c.r - art::kLegendDark.r) < 12 && std::abs(c.g - art::kLegendDark.g) < 12 &&
           std::abs(c.b - art::kLegendDark.b) < 12;
  };
  const auto lit = platform::draw::Surface::load_bitmap(lit_png);
  const auto dark = platform::draw::Surface::load_bitmap(dark_png);
  EXPECT_GT(platform::draw::count_where(lit, box(places.upper), amber), 4) << "FAULT amber";
  EXPECT_GT(platform::draw::count_where(lit, box(places.lower), white), 4) << "OFF white";
  for (const art::Box& b : {places.upper, places.lower}) {
    EXPECT_EQ(platform::draw::count_where(dark, box(b), amber), 0);
    EXPECT_EQ(platform::draw::count_where(dark, box(b), white), 0);
    EXPECT_GT(platform::draw::count_where(dark, box(b), unlit), 4) << "the dark legend";
  }
}

// A cold-and-dark start flown by clicks: on the overhead BAT 1 and 2, APU MASTER and START, APU
// BLEED and the fuel pumps; on the pedestal the engine mode selector to START and both
// masters; GEN 1 and 2. The APU available, both engines at idle and every bus powered. Then
// GPWS SYS off: the scripted descent through 400 ft plays no callout.
TEST(PaneltoolModule, ColdAndDarkStartByOverheadClicks) {
  using pellwick::artwork::Action;
  ModuleRoot root;
  std::filesystem::create_directories(root.folder / "SCENERY");
  testkit::write_file(root.folder / "SCENERY" / "stations.txt", "AIRPORT EGVP 51.145607 -1.56654716 296\n");
  testkit::write_file(root.folder / "cold.txt", "start gate EGVP 51.1456 -1.5665 90\nengines cold\n");
  const auto at = [](int feet) {
    char text[64];
    std::snprintf(text, sizeof text, " set:0x49=%.6f wait:1000", (feet + 0.5) / 3.280839895013123);
    return std::string(text);
  };
  // The cold-and-dark set-up leaves the generator switches on; they start off here so that the
  // start switches them on by clicks.
  std::string steps = "--scenario " + testkit::shell_quoted(root.folder / "cold.txt") +
                      " state:elec_gen1_pos=0 state:elec_gen2_pos=0 open:20 open:21 wait:300 print:state:DCEssBus,elec_bat_switch_1_pos,elec_bat_switch_2_pos,"
                      "lovh_apu_master_pos,airc_apubleed,elec_gen1_pos,elec_gen2_pos,gpws_sys,StarterKnob" +
                      control_click("ELEC", Action::ElecBat1) + control_click("ELEC", Action::ElecBat2) +
                      control_click("LOVH", Action::LovhApuMaster) + control_click("LOVH", Action::LovhApuStart) +
                      " wait:25000" + control_click("AIRC", Action::AircApuBleed) +
                      control_click("HYFU", Action::HyfuLeftPump1) + control_click("HYFU", Action::HyfuRightPump1) +
                      control_click("ENGS", Action::EngsModeSelector, true) +
                      control_click("ENGS", Action::EngsMaster1) + " wait:30000" +
                      control_click("ENGS", Action::EngsMaster2) + " wait:30000" +
                      control_click("ELEC", Action::ElecGen1) + control_click("ELEC", Action::ElecGen2) +
                      " wait:1000 print:state:APUAvail,Gen1Power,Gen2Power,DCBatBus,DCBus1,DCBus2,DCEssBus,ACBus1,"
                      "ACBus2,ACEssBus print:vars:0x270,0x283" +
                      control_click("LLOH", Action::LlohGpwsSys) +
                      " print:state:gpws_sys set:0x3C=0 set:0x02=0 set:0x2C=0 set:0x15B=0 set:0x41=-300" + at(1400) +
                      at(460) + at(401) + at(380) + at(301) + " print:sounds";
  const auto run = root.run(steps);
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 22u) << run.out;
  // Cold and dark: the batteries off, the switches this start clicks all off.
  const std::vector<std::string> cold(lines.begin(), lines.begin() + 9);
  EXPECT_EQ(cold, (std::vector<std::string>{"DCEssBus=0", "elec_bat_switch_1_pos=0", "elec_bat_switch_2_pos=0",
                                            "lovh_apu_master_pos=0", "airc_apubleed=0", "elec_gen1_pos=0",
                                            "elec_gen2_pos=0", "gpws_sys=1", "StarterKnob=0"}))
      << run.out;
  const std::vector<std::string> running(lines.begin() + 9, lines.begin() + 19);
  EXPECT_EQ(running, (std::vector<std::string>{"APUAvail=1", "Gen1Power=1", "Gen2Power=1", "DCBatBus=1", "DCBus1=1",
                                               "DCBus2=1", "DCEssBus=1", "ACBus1=1", "ACBus2=1", "ACEssBus=1"}))
      << run.out;
  // Both engines at idle N1 on simhost.
  for (std::size_t i : {19u, 20u}) {
    const auto space = lines[i].find(' ');
    ASSERT_NE(space, std::string::npos) << lines[i];
    EXPECT_NEAR(std::stod(lines[i].substr(space + 1)), simhost::kIdleN1, 0.01) << lines[i];
  }
  EXPECT_EQ(lines[21], "gpws_sys=0");
  for (std::size_t i = 22; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].find(" Play MORVIK_A319_"), std::string::npos) << "no callout: " << lines[i];
}
