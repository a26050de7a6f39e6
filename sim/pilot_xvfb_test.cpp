// A person in simhost's window on a private Xvfb under a window manager, by keys and mouse
// clicks only (xdotool, as a user's hand): the cockpit cold and dark at the end of a runway
// powered up on the overhead, the engines started on the pedestal, the aircraft lined up by the
// rudder keys, the take-off by the thrust keys and the keyboard's stick, the gear up and a climb
// through 1000 ft. On a 1024 x 768 screen the window stands whole on the screen, the PEDESTAL
// strip opens the pedestal, and the zoom windows leave the FCU uncovered. Two cockpits in two
// sessions open apart, each title naming its session, and the end of one leaves the other's
// blocks and windows as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "gauges/panels/artwork.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "sim/panel_config.h"
#include "sim/panel_view.h"
#include "sim/program_runs.h"
#include "testkit/testkit.h"

// SDL keeps its session-bus connection for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace fs = std::filesystem;
namespace art = pellwick::artwork;
using namespace platform::win;
using namespace std::chrono_literals;
using art::Action;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;
using testkit::wait_until;

// A display of `width` x `height` with a window manager, as a user's desktop; the test is skipped
// without Xvfb, openbox or xdotool.
#define NEED_DESKTOP(width, height)                                                            \
  display_ = std::make_unique<XvfbDisplay>(width, height);                                     \
  if (!display_->available()) GTEST_SKIP() << display_->why_not();                             \
  if (!display_->start_window_manager()) GTEST_SKIP() << display_->why_not();                  \
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is missing"; \
  static_cast<void>(0)

// The user's hand: xdotool on the test's display (XvfbDisplay points DISPLAY at it).
bool xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// With COCKPIT_SCREENSHOTS set, the screen (the desktop window of `desktop`) as a PNG of that folder.
void screenshot(const System& desktop, const char* name) {
  const char* folder = std::getenv("COCKPIT_SCREENSHOTS");
  if (folder == nullptr) return;
  const XvfbDisplay::Picture p = XvfbDisplay::grab(desktop.desktop_window());
  if (p.width <= 0) return;
  platform::draw::Surface shot(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.at(x, y);
      shot.fill_rect({x, y, 1, 1}, platform::draw::rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    }
  shot.write_png(fs::path(folder) / name);
}

// A cockpit of the test's own session: simhost with the gauge module in a root of the test's,
// started with `scenario` (none: its own start), and the test's look at its windows and blocks.
class CockpitOnX : public platform::ipc::testing::OwnSession {
 protected:
  CockpitOnX() { export_session(); }
  // simhost ends in order, its blocks taken away, before the session is looked at.
  void TearDown() override {
    if (host_) EXPECT_EQ(host_->stop(SIGTERM), 0) << host_->errors();
  }

  void start(const std::string& scenario, const std::string& name) {
    root_ = std::make_unique<SimulatorRoot>(name);
    root_->add_gauge_module();
    std::vector<std::string> args;
    if (!scenario.empty()) {
      std::ofstream(root_->path() / "scenario.txt") << scenario;
      args = {"--scenario", (root_->path() / "scenario.txt").string()};
    }
    host_ = std::make_unique<ProgramRun>(*root_, "simhost", args);
    desktop_ = make_sdl_system(session());
    std::string error;
    const auto config = simhost::read_panel_config(root_->path() / "Gauges" / "panel.cfg", error);
    ASSERT_TRUE(config) << error;
    config_ = *config;
    panel_ = simhost::testing::wait_for_main_panel(*desktop_);
    ASSERT_NE(panel_, 0u) << "simhost's main window never showed\n" << host_->errors();
    ASSERT_TRUE(wait_until([&] { return fs2k() != nullptr; }, 60s)) << "the module's blocks never came";
  }

  // The aircraft as the module feeds it to the FMC (its FM_FS2K block).
  const fmlink::FM_FS2K* fs2k() {
    if (!fs2k_view_.valid()) fs2k_view_ = fmlink::open_block(session(), fmlink::BlockId::FS2K);
    return fs2k_view_.valid() ? reinterpret_cast<const fmlink::FM_FS2K*>(fs2k_view_.data()) : nullptr;
  }

  // The window of panel `id` (0 the main panel's window), once it shows.
  WindowHandle window_of(int id) {
    if (id == simhost::kMainPanel) return panel_;
    const auto& w = config_window(id);
    WindowHandle found = 0;
    wait_until([&] { return (found = desktop_->find_window("SimPanelWindow", w.title)) != 0 && XvfbDisplay::shown(found); },
               10s);
    return found;
  }
  const simhost::PanelWindowConfig& config_window(int id) const {
    return *std::find_if(config_.windows.begin(), config_.windows.end(), [id](const auto& w) { return w.id == id; });
  }

  // The screen point of a gauge's panel point (gauge pixels of its face) in window `id`.
  std::optional<std::pair<int, int>> screen_point(int id, const std::string& gauge, double gx, double gy) {
    const simhost::PanelWindowConfig& w = config_window(id);
    const auto place = std::find_if(w.gauges.begin(), w.gauges.end(), [&](const auto& g) { return g.name == gauge; });
    const art::GaugeArt* face = art::find(gauge);
    const WindowHandle handle = window_of(id);
    const auto at = handle != 0 ? desktop_->window_rect(handle) : std::nullopt;
    if (place == w.gauges.end() || face == nullptr || !at) return std::nullopt;
    const simhost::PanelView view = simhost::fit_panel(w.rect.width, w.rect.height, at->width, at->height);
    const double px = place->rect.left + gx * place->rect.width / face->width;
    const double py = place->rect.top + gy * place->rect.height / face->height;
    return std::pair{at->left + view.x(px), at->top + view.y(py)};
  }
  std::optional<std::pair<int, int>> area_point(int id, const std::string& gauge, Action action) {
    const art::GaugeArt* face = art::find(gauge);
    if (face == nullptr) return std::nullopt;
    for (const art::PlacedArea& p : art::placed_areas(*face))
      if (p.area->action == action)
        return screen_point(id, gauge, p.x + p.area->width / 2.0, p.y + p.area->height / 2.0);
    return std::nullopt;
  }
  // A click as the hand gives it: the pointer there, a moment, the button.
  void click(int id, const std::string& gauge, Action action, bool right = false) {
    const auto at = area_point(id, gauge, action);
    ASSERT_TRUE(at) << gauge << " in window " << id;
    click_at(at->first, at->second, right);
  }
  static void click_at(int x, int y, bool right = false) {
    ASSERT_TRUE(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(xdotool(std::string("click ") + (right ? "3" : "1")));
    std::this_thread::sleep_for(250ms);
  }
  // The keyboard on simhost's main window: a click on a bare part of its panel gives it the focus.
  void screenshot(const char* name) const { ::screenshot(*desktop_, name); }
  void focus_main() {
    const auto at = simhost::testing::main_panel_point(*desktop_, panel_, 1000, 640);
    ASSERT_TRUE(at);
    click_at(at->first, at->second);
  }

  // The display outlives everything that looks at it.
  std::unique_ptr<XvfbDisplay> display_;
  std::unique_ptr<SimulatorRoot> root_;
  std::unique_ptr<ProgramRun> host_;
  std::unique_ptr<System> desktop_;
  simhost::PanelConfig config_;
  WindowHandle panel_ = 0;
  platform::ipc::BlockView fs2k_view_;
};

// What the aircraft does, for the failure messages.
std::string flying(const fmlink::FM_FS2K& a) {
  std::ostringstream out;
  out << a.ias << " kt, " << a.height_agl << " ft above the ground, heading " << a.true_heading << ", pitch " << a.pitch
      << ", fuel flow " << a.total_fuel_flow;
  return out.str();
}

constexpr int kOverhead = 20, kPedestal = 21;
// EGLL's runway 27R: its end, course and elevation (the simulator root's stations).
constexpr double kRunwayCourse = 269.69;

TEST_F(CockpitOnX, ByKeysAndClicksAPersonPowersUpStartsTheEnginesLinesUpTakesOffAndClimbsThrough1000Ft) {
  NEED_DESKTOP(1280, 1024);
  // Cold and dark at the end of 27R, turned 30 degrees off its course.
  start("start gate EGLL 51.477676 -0.433261 240\nengines cold\n", "pilot_take_off");
  const auto a = [&] { return *fs2k(); };

  // Power: the batteries, the left tank's pumps and the others, the APU and its bleed.
  click(0, "MPBK", Action::MpbkOverheadOpen);
  for (const Action act : {Action::ElecBat1, Action::ElecBat2})
    click(kOverhead, "ELEC", act);
  for (const Action act : {Action::HyfuLeftPump1, Action::HyfuLeftPump2, Action::HyfuCtrPump1, Action::HyfuCtrPump2,
                           Action::HyfuRightPump1, Action::HyfuRightPump2})
    click(kOverhead, "HYFU", act);
  click(kOverhead, "LOVH", Action::LovhApuMaster);
  click(kOverhead, "LOVH", Action::LovhApuStart);
  click(kOverhead, "AIRC", Action::AircApuBleed);
  screenshot("pilot_overhead.png");
  click(kOverhead, "OHBK", Action::OhbkClose);
  // The engines: the mode selector to IGN START (right button), both masters; they start once the
  // APU's bleed is there.
  click(0, "MPBK", Action::MpbkPedestalOpen);
  click(kPedestal, "ENGS", Action::EngsModeSelector, true);
  click(kPedestal, "ENGS", Action::EngsMaster1);
  click(kPedestal, "ENGS", Action::EngsMaster2);
  screenshot("pilot_pedestal.png");
  click(kPedestal, "CPBK", Action::CpbkClose);
  ASSERT_TRUE(wait_until([&] { return a().total_fuel_flow > 1.2f; }, 150s)) << "both engines at idle; " << flying(a());

  // Line up: the parking brake off, a little thrust, the right rudder held until on the course.
  focus_main();
  screenshot("pilot_engines_running.png");
  ASSERT_TRUE(xdotool("key ctrl+period"));
  ASSERT_TRUE(xdotool("keydown F3"));
  std::this_thread::sleep_for(600ms);
  ASSERT_TRUE(xdotool("keyup F3"));
  ASSERT_TRUE(wait_until([&] { return a().ground_speed > 3; }, 30s)) << "rolling; " << flying(a());
  ASSERT_TRUE(xdotool("keydown x"));
  const bool lined_up = wait_until([&] { return std::fabs(a().true_heading - kRunwayCourse) < 4; }, 60s);
  ASSERT_TRUE(xdotool("keyup x"));
  ASSERT_TRUE(lined_up) << "lined up; " << flying(a());

  // Take-off: flaps 1, full thrust, the stick back at 135 kt until the aircraft climbs, the gear up.
  ASSERT_TRUE(xdotool("key F7"));
  ASSERT_TRUE(xdotool("key F4"));
  ASSERT_TRUE(wait_until([&] { return a().ias > 135; }, 120s)) << "the take-off roll; " << flying(a());
  ASSERT_TRUE(xdotool("keydown Down"));
  const bool rotated = wait_until([&] { return a().height_agl > 50 || a().pitch > 12; }, 20s);
  ASSERT_TRUE(xdotool("keyup Down"));
  ASSERT_TRUE(rotated) << "the rotation; " << flying(a());
  ASSERT_TRUE(wait_until([&] { return a().height_agl > 100; }, 30s)) << "lift-off; " << flying(a());
  ASSERT_TRUE(xdotool("key g"));
  const bool climbed = wait_until([&] { return a().height_agl > 1000; }, 120s);
  screenshot("pilot_climb.png");
  EXPECT_TRUE(climbed) << "through 1000 ft; " << flying(a());
  EXPECT_NEAR(a().true_heading, kRunwayCourse, 10) << "along the runway's course";
}

// On a 1024 x 768 screen: the main window and its frame stand on the screen, its PEDESTAL strip
// opens the pedestal, and the zoom windows open clear of the FCU.
TEST_F(CockpitOnX, OnA1024By768ScreenTheWindowFitsThePedestalOpensAndTheZoomsLeaveTheFcuUncovered) {
  NEED_DESKTOP(1024, 768);
  start("start runway EGLL 27R\nengines running\n", "pilot_small_screen");
  const WindowHandle main = desktop_->find_window(fmlink::kSimulatorClass, "");
  const auto main_at = desktop_->window_rect(main);
  ASSERT_TRUE(main_at);
  EXPECT_GE(main_at->left, 0);
  EXPECT_GE(main_at->top, 0);
  EXPECT_LE(main_at->right(), 1024);
  EXPECT_LE(main_at->bottom(), 768);
  screenshot("small_main.png");

  click(0, "MPBK", Action::MpbkPedestalOpen);
  const WindowHandle pedestal = window_of(kPedestal);
  ASSERT_NE(pedestal, 0u) << "the pedestal opened";
  const auto pedestal_at = desktop_->window_rect(pedestal);
  ASSERT_TRUE(pedestal_at);
  EXPECT_LE(pedestal_at->bottom(), 768);
  EXPECT_LE(pedestal_at->right(), 1024);
  // Its lowest control, the aft pedestal's strip, is on the screen.
  const auto aft = area_point(kPedestal, "CPBK", Action::CpbkAftPedestal);
  ASSERT_TRUE(aft);
  EXPECT_LT(aft->second, 768);
  screenshot("small_pedestal.png");
  click(kPedestal, "CPBK", Action::CpbkClose);

  // Each display clicked opens its zoom window, which covers no part of the FCU.
  const auto fcu_top_left = area_point(0, "APLT", Action::ApltAp1);
  ASSERT_TRUE(fcu_top_left);
  const simhost::PanelWindowConfig& main_panel = config_window(simhost::kMainPanel);
  const auto fcu = std::find_if(main_panel.gauges.begin(), main_panel.gauges.end(), [](const auto& g) { return g.name == "APLT"; });
  ASSERT_NE(fcu, main_panel.gauges.end());
  const art::GaugeArt* aplt = art::find("APLT");
  const auto fcu_a = screen_point(0, "APLT", 0, 0), fcu_b = screen_point(0, "APLT", aplt->width, aplt->height);
  ASSERT_TRUE(fcu_a && fcu_b);
  const platform::Rect fcu_on_screen =
      platform::Rect::from_edges(fcu_a->first, fcu_a->second, fcu_b->first, fcu_b->second);
  const struct {
    const char* display;
    Action zoom;
    int window;
  } zooms[] = {{"PFD", Action::PfdZoom, 50}, {"ND", Action::NdZoom, 51}, {"EWD", Action::EwdZoom, 52}, {"SD", Action::SdZoom, 53}};
  for (const auto& z : zooms) {
    click(0, z.display, z.zoom);
    const WindowHandle zoom = window_of(z.window);
    ASSERT_NE(zoom, 0u) << z.display << " zoomed";
    const auto at = desktop_->window_rect(zoom);
    ASSERT_TRUE(at);
    EXPECT_TRUE(platform::intersection(*at, fcu_on_screen).empty())
        << z.display << "'s zoom at " << at->left << "," << at->top << " " << at->width << "x" << at->height
        << " covers the FCU at " << fcu_on_screen.left << "," << fcu_on_screen.top;
    EXPECT_LE(at->bottom(), 768) << z.display;
    screenshot((std::string("small_zoom_") + z.display + ".png").c_str());
    // A click on the zoom closes it again.
    click_at(at->left + at->width / 2, at->top + at->height / 2);
    EXPECT_TRUE(wait_until([&] { return !XvfbDisplay::shown(zoom); }, 10s)) << z.display << " zoom closed";
  }
}

// The title simhost's main window `window` shows (xdotool's reading of it).
std::string title_of(WindowHandle window) {
  std::string title = testkit::run_command("xdotool getwindowname " + std::to_string(window), false).out;
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  return title;
}

// Two cockpits on one desktop in two sessions: the second opens apart from the first, each
// title naming its session; each FMC docks into its own cockpit's pop-up; an interrupt ends the
// second cockpit and its FMC alone, the first one's FMC and blocks running on. Beside the first,
// cdutool runs its FMC in a session of its own and linktool shows the served blocks but neither
// makes nor removes them.
TEST_F(CockpitOnX, TwoCockpitsInTwoSessionsStayApartAndTheToolsBesideOneTakeTheirOwn) {
  NEED_DESKTOP(1280, 1024);
  // Parked at a gate with the battery master on: the CDU has power at a click.
  const std::string parked = "start gate EGLL 51.4724 -0.4891 180\n";
  start(parked, "two_sessions_first");
  // The first cockpit's FMC, before the second window opens over part of the first.
  const WindowHandle first_popup = simhost::testing::open_fmc_by_click(*desktop_, session());
  ASSERT_NE(first_popup, 0u) << host_->errors();
  const std::string other = session() + "-b";
  SimulatorRoot second_root("two_sessions_second");
  second_root.add_gauge_module();
  std::ofstream(second_root.path() / "scenario.txt") << parked;
  auto second = std::make_unique<ProgramRun>(
      second_root, "simhost", std::vector<std::string>{"--scenario", (second_root.path() / "scenario.txt").string()},
      std::vector<std::string>{"COCKPIT_SESSION=" + other});
  auto second_desktop = make_sdl_system(other);
  const WindowHandle second_panel = simhost::testing::wait_for_main_panel(*second_desktop);
  ASSERT_NE(second_panel, 0u) << second->errors();

  const WindowHandle first_main = desktop_->find_window(fmlink::kSimulatorClass, "");
  const WindowHandle second_main = second_desktop->find_window(fmlink::kSimulatorClass, "");
  ASSERT_NE(first_main, second_main) << "each session finds its own simulator";
  EXPECT_NE(title_of(first_main).find("(session " + session() + ")"), std::string::npos) << title_of(first_main);
  EXPECT_NE(title_of(second_main).find("(session " + other + ")"), std::string::npos) << title_of(second_main);
  const auto a = desktop_->window_rect(first_main), b = desktop_->window_rect(second_main);
  ASSERT_TRUE(a && b);
  EXPECT_GE(std::max(std::abs(a->left - b->left), std::abs(a->top - b->top)), 48) << "opened apart";

  // Both FMCs running, each docked into its own pop-up.
  const WindowHandle second_popup = simhost::testing::open_fmc_by_click(*second_desktop, other);
  ASSERT_NE(second_popup, 0u) << second->errors();
  EXPECT_NE(first_popup, second_popup);
  WindowHandle first_cdu = 0, second_cdu = 0;
  ASSERT_TRUE(wait_until([&] {
    first_cdu = desktop_->find_child_window(first_popup, "LunavexCDU", "");
    second_cdu = second_desktop->find_child_window(second_popup, "LunavexCDU", "");
    return first_cdu != 0 && second_cdu != 0;
  }, 90s)) << "each CDU docked into its own cockpit's pop-up";
  screenshot("two_cockpits.png");

  // Beside the first cockpit: cdutool in a session of its own, linktool shows and refuses.
  const fs::path tools = fs::path(std::getenv("COCKPIT_BINARY_DIR")) / "tools";
  const auto cdutool = testkit::run_command(in_session(testkit::shell_quoted(tools / "cdutool/cdutool") + " 6L 2L type:EGLL 2L"));
  EXPECT_EQ(cdutool.status, 0) << cdutool.out;
  EXPECT_NE(cdutool.out.find("EGLL"), std::string::npos) << cdutool.out;
  const std::string linktool = testkit::shell_quoted(tools / "linktool/linktool");
  EXPECT_EQ(testkit::run_command(in_session(linktool + " dump CHNG")).status, 0);
  for (const char* writes : {" create", " remove", " set PANL fmc_visible 6"}) {
    const auto refused = testkit::run_command(in_session(linktool + writes));
    EXPECT_NE(refused.status, 0) << writes << ": " << refused.out;
    EXPECT_NE(refused.out.find("serves the cockpit session"), std::string::npos) << refused.out;
  }
  for (const auto& info : fmlink::kBlocks)
    EXPECT_TRUE(fmlink::open_block(session(), info.id).valid()) << "the first cockpit's block " << info.mapping_name;

  // An interrupt ends the second cockpit; the first cockpit's FMC and blocks run on.
  EXPECT_EQ(second->stop(SIGINT), 0) << second->errors();
  second.reset();
  EXPECT_FALSE(wait_until([&] { return !desktop_->window_exists(first_cdu); }, 5s)) << "the first FMC ended";
  EXPECT_NE(desktop_->find_child_window(first_popup, "LunavexCDU", ""), 0u);
  for (const auto& info : fmlink::kBlocks)
    EXPECT_TRUE(fmlink::open_block(session(), info.id).valid()) << "the first cockpit's block " << info.mapping_name;
  EXPECT_TRUE(platform::ipc::list_session_objects(other).empty()) << "the second cockpit's blocks went with it";
  second_desktop.reset();
}

}  // namespace
