// The FMC link as the FMC program meets it: the module on the test panel, the program's side
// played on the shared blocks through mappings of the test's own.
#include "gauges/module/fmc_link.h"
#include "gauges/autoflight/fmc_link_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "platform/ipc/shared_block.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using fmlink::BlockId;
using testing::Panel;
using testing::PanelSetup;

constexpr std::int32_t kNav1 = 0x100AC, kNav2 = 0x100AD;

// The FMC program's side: its own mapping of each block.
class FmcSide {
 public:
  explicit FmcSide(const std::string& session) {
    for (const auto& info : fmlink::kBlocks) views_[static_cast<int>(info.id)] = fmlink::open_block(session, info.id);
  }
  bool mapped() const {
    return std::all_of(views_.begin(), views_.end(), [](const auto& v) { return v.valid(); });
  }
  fmlink::FM_Change& change() { return as<fmlink::FM_Change>(); }
  fmlink::FM_Panel& panel() { return as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return as<fmlink::FM_Performance>(); }
  fmlink::FM_Flight_Plan& plan() { return as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_FS2K& fs2k() { return as<fmlink::FM_FS2K>(); }

 private:
  template <class T>
  T& as() {
    auto& v = views_[static_cast<int>(fmlink::block_id_of<T>)];
    if (!v.valid()) throw std::logic_error("block not mapped");
    return *reinterpret_cast<T*>(v.data());
  }
  std::array<platform::ipc::BlockView, 6> views_;
};

class FmcLink : public ::testing::Test {
 protected:
  // The first frame writes the blocks' defaults.
  explicit FmcLink(PanelSetup setup = {}) : panel(std::move(setup)), fmc(session()) { panel.advance(55ms); }
  std::string session() { return panel.sim().os().session(); }
  Module& m() { return panel.module(); }
  // One tick of the link (the frames run along).
  void tick() { panel.advance(55ms); }
  std::vector<simhost::KeyEventRecord> tune_events() {
    std::vector<simhost::KeyEventRecord> out;
    for (const auto& e : panel.key_events())
      if (e.id == kNav1 || e.id == kNav2) out.push_back(e);
    return out;
  }
  void write_settings(const std::string& text) {
    testkit::write_file(panel.root() / kFmcSettingsFile, text);
  }

  Panel panel;
  FmcSide fmc;
};

TEST_F(FmcLink, TheBlocksExistWithTheirDefaultsAndTheTickRunsEvery55ms) {
  ASSERT_TRUE(fmc.mapped());
  EXPECT_TRUE(panel.sim().win().timer_enabled(m().fmc_link.timer));
  EXPECT_TRUE(m().fmc_blocks_opened);
  EXPECT_TRUE(m().fmc_blocks_initialised);
  EXPECT_EQ(fmc.plan().cur_hold, fmlink::kNoHold);
  // FM_FS2K follows the aircraft from tick to tick.
  panel.pin(0x4A, 1234);
  tick();
  EXPECT_EQ(fmc.fs2k().altitude, 1234.0f);
  panel.pin(0x4A, 2345);
  tick();
  EXPECT_EQ(fmc.fs2k().altitude, 2345.0f);
}

TEST_F(FmcLink, ChangeWordsOfTheFmcAreAnsweredInTheNextTick) {
  struct Case {
    std::int32_t fmlink::FM_Change::*word;
    const char* name;
  };
  for (const Case c : {Case{&fmlink::FM_Change::perf_change, "perf"}, Case{&fmlink::FM_Change::panel_change, "panel"},
                       Case{&fmlink::FM_Change::fltplan_change, "fltplan"}}) {
    fmc.change().*c.word = fmlink::kChangedByFmc;
    tick();
    EXPECT_EQ(fmc.change().*c.word, fmlink::kChangeAcknowledged) << c.name;
    // The gauge's own 3 stays until the FMC answers it.
    fmc.change().*c.word = fmlink::kChangedByGauge;
    tick();
    EXPECT_EQ(fmc.change().*c.word, fmlink::kChangedByGauge) << c.name;
  }
}

TEST_F(FmcLink, HoldCancelRaisesItsOwnChangeAboveTheAnswer) {
  fmc.plan().cur_hold = 0;
  fmc.perf().holding = 1;
  fmc.change().hold_status = fmlink::hold_cancel;
  fmc.change().perf_change = fmlink::kChangedByFmc;  // answered 1 in the same tick
  m().autoflight.lnav.leg_started = 1;
  tick();
  EXPECT_EQ(fmc.change().perf_change, fmlink::kChangedByGauge);  // 3 was raised first; 1 leaves it
  EXPECT_EQ(fmc.change().fltplan_change, fmlink::kChangedByGauge);
  EXPECT_EQ(fmc.change().hold_status, fmlink::hold_exited);
  EXPECT_EQ(fmc.plan().cur_hold, fmlink::kNoHold);
  EXPECT_EQ(fmc.perf().holding, 0);
  EXPECT_EQ(m().autoflight.lnav.leg_started, 0);

  // No active hold: a cancel request changes nothing.
  fmc.change().hold_status = fmlink::hold_cancel;
  fmc.change().perf_change = fmlink::kChangeAcknowledged;
  tick();
  EXPECT_EQ(fmc.change().hold_status, fmlink::hold_cancel);
  EXPECT_EQ(fmc.change().perf_change, fmlink::kChangeAcknowledged);
}

TEST_F(FmcLink, AClearedRouteRewritesEveryDefaultAndSkipsTheRest) {
  write_settings("[FMC_AUTOPILOT]\nMaxTrimAmount=80\n");
  fmc.panel().lnav = 1;
  fmc.perf().clbspd = 290;
  fmc.plan().num_wpt = 12;
  fmc.change().current_point = fmlink::kRouteCleared;
  fmc.change().perf_change = fmlink::kReloadSettings;
  tick();
  EXPECT_EQ(fmc.panel().lnav, fmlink::kModeNotAvailable);
  EXPECT_EQ(fmc.perf().clbspd, 270);
  EXPECT_EQ(fmc.plan().num_wpt, 0);
  EXPECT_NE(fmc.change().current_point, fmlink::kRouteCleared);
  EXPECT_EQ(fmc.change().perf_change, fmlink::kChangeAcknowledged);  // the default, not an answer:
  EXPECT_EQ(m().fmc_link.guidance.MaxTrimAmount, 50.0f);             // the 99 was not taken
}

TEST_F(FmcLink, NinetyNineReadsTheGuidanceSettingsAgain) {
  struct Case {
    const char* file;  // nullptr: no file
    float trim;
  };
  for (const Case c : {Case{"[FMC_AUTOPILOT]\nMaxTrimAmount=20\n", 50}, Case{"[FMC_AUTOPILOT]\nMaxTrimAmount=80\n", 80},
                       Case{nullptr, 50}}) {
    if (c.file != nullptr) write_settings(c.file);
    else std::filesystem::remove(panel.root() / kFmcSettingsFile);
    fmc.change().perf_change = fmlink::kReloadSettings;
    tick();
    EXPECT_EQ(m().fmc_link.guidance.MaxTrimAmount, c.trim) << (c.file ? c.file : "no file");
    EXPECT_EQ(fmc.change().perf_change, fmlink::kChangeAcknowledged);
  }
}

TEST_F(FmcLink, FeedsTheAircraftEveryTickAndStopsTheGuidanceWhilePaused) {
  panel.pin(0x52, 190);  // variation
  panel.pin(0x157, 0);   // calm
  tick();
  EXPECT_FLOAT_EQ(fmc.fs2k().mag_var, -170.0f);
  EXPECT_FLOAT_EQ(fmc.fs2k().wind_speed, 0.01f);
  // The position is the model's.
  const auto& aircraft = panel.sim().host().aircraft;
  EXPECT_NEAR(fmc.fs2k().lat, aircraft.latitude, 1e-4);
  EXPECT_NEAR(fmc.fs2k().lon, aircraft.longitude, 1e-4);

  // The simulator's clock stands still: frozen in the 20th tick after the second last moved.
  // The autotune, the last guidance step, tells whether the guidance ran.
  m().options.Autotune = true;
  fmc.panel().nav1 = 1;
  fmc.plan().wpt[1].frequency = 11390;
  panel.pin(0x05, 7);
  tick();  // the second moved to 7
  for (int t = 1; t < 20; ++t) tick();
  EXPECT_FALSE(m().fmc_link.feed.SimFeedFrozen);
  tick();
  EXPECT_TRUE(m().fmc_link.feed.SimFeedFrozen);
  panel.clear_key_events();
  fmc.change().current_point = 2;  // a new active point would tune the radio
  fmc.plan().wpt[2].frequency = 10970;
  panel.pin(0x4A, 3333);
  fmc.change().perf_change = fmlink::kChangedByFmc;
  tick();
  EXPECT_TRUE(tune_events().empty());
  EXPECT_EQ(fmc.fs2k().altitude, 3333.0f);                           // still fed
  EXPECT_EQ(fmc.change().perf_change, fmlink::kChangeAcknowledged);  // still answered
  panel.pin(0x05, 8);
  tick();
  EXPECT_FALSE(m().fmc_link.feed.SimFeedFrozen);
  // The point the FMC changed while paused is tuned in the first running tick, on both radios
  // (the link sync sets both to autotune).
  ASSERT_EQ(tune_events().size(), 2u);
  EXPECT_EQ(tune_events()[0].id, kNav1);
  EXPECT_EQ(tune_events()[1].id, kNav2);
  for (const auto& e : tune_events()) EXPECT_EQ(e.value, 0x0970);
}

TEST_F(FmcLink, AutotuneSendsTheActivePointsFrequencyOncePerPointChangeByTheFmc) {
  struct Case {
    std::int32_t frequency;
    std::int32_t nav1, nav2;
    std::vector<std::pair<std::int32_t, std::int32_t>> sent;
  };
  const Case cases[] = {
      {11390, 1, 0, {{kNav1, 0x1390}}},
      {10970, 1, 0, {{kNav1, 0x0970}}},
      {0, 1, 1, {}},
      {11390, 0, 1, {{kNav2, 0x1390}}},
      {11645, 1, 1, {{kNav1, 0x1645}, {kNav2, 0x1645}}},
      {11390, 0, 0, {}},
  };
  std::int32_t point = 1;
  for (const auto& c : cases) {
    fmc.panel().nav1 = c.nav1;
    fmc.panel().nav2 = c.nav2;
    ++point;
    fmc.plan().wpt[point].frequency = c.frequency;
    fmc.change().current_point = point;
    panel.clear_key_events();
    tick();
    tick();  // the same point: nothing more
    std::vector<std::pair<std::int32_t, std::int32_t>> sent;
    for (const auto& e : tune_events()) sent.emplace_back(e.id, e.value);
    EXPECT_EQ(sent, c.sent) << c.frequency << " nav " << c.nav1 << c.nav2;
  }
  // A point sequenced by a step of the tick itself (here: written between the change
  // handling and the end of the tick, as the LNAV step does) tunes nothing.
  fmc.panel().nav1 = 1;
  fmc.panel().nav2 = 0;
  fmc.plan().wpt[point].frequency = 11390;
  panel.clear_key_events();
  m().fmc_link.autotune_done = true;
  m().fmc_link.LastCurrentPoint = point;
  fmc_link_nav_autotune(m());
  EXPECT_TRUE(tune_events().empty());
  // An active point outside the plan's entries tunes nothing.
  fmc.change().current_point = 150;
  m().fmc_link.autotune_done = false;
  fmc_link_nav_autotune(m());
  EXPECT_TRUE(tune_events().empty());
}

TEST_F(FmcLink, AClickMakesThePopupAndStartsTheProgramOnce) {
  panel.sim().process().on_shell_execute([](const platform::ShellRequest&) { return pid_t{4242}; });
  panel.click("FMC", 60, 40);
  auto& win = panel.sim().win();
  const auto popup = win.find_window(fmlink::kPopupClass, fmlink::kPopupTitle);
  ASSERT_NE(popup, 0u);
  EXPECT_EQ(popup, m().fmc_link.PopupWindow);
  const auto rect = win.window_rect(popup);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->width, 1);
  EXPECT_EQ(rect->height, 1);
  const auto& requests = panel.sim().process().shell_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].program, kFmcExecutable);
  EXPECT_EQ(requests[0].parameters, "/fs");
  EXPECT_EQ(requests[0].folder, panel.root());
  EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_launched);
  EXPECT_EQ(fmc.change().panel_change, fmlink::kChangedByGauge);

  // Clicks in the states the program has not answered yet are ignored; shown and hidden ask.
  struct Case {
    std::int32_t state, after;
  };
  for (const Case c : {Case{fmlink::popup_launched, fmlink::popup_launched}, Case{fmlink::popup_shown, fmlink::popup_hide_request},
                       Case{fmlink::popup_hidden, fmlink::popup_show_request}, Case{fmlink::popup_hide_request, fmlink::popup_hide_request}}) {
    fmc.panel().fmc_visible = c.state;
    fmc.change().panel_change = fmlink::kChangeAcknowledged;
    panel.click("FMC", 60, 40);
    EXPECT_EQ(fmc.panel().fmc_visible, c.after) << c.state;
    EXPECT_EQ(fmc.change().panel_change, c.after != c.state ? fmlink::kChangedByGauge : fmlink::kChangeAcknowledged) << c.state;
  }
  EXPECT_EQ(requests.size(), 1u);
}

// The start is watched: a start that fails, a CDU that never docks and a program that ends
// without closing its pop-up each put the state back to "none" with a notice saying why, and
// the next click starts the program again. A program that ends in order says nothing.
TEST_F(FmcLink, AStartThatComesToNothingIsUndoneSoTheNextClickStartsItAgain) {
  enum class Outcome { start_fails, never_docks, ends_before_docking, ends_docked, closes_in_order };
  struct Case {
    Outcome outcome;
    const char* notice;  // a part of the notice; null for none
  };
  auto& win = panel.sim().win();
  auto& process = panel.sim().process();
  m().fmc_link.dock_patience = 2s;
  // A start that fails says why as the program said it, naming the file at fault (it said only
  // "could not be started" while the program's own message named the picture).
  for (const Case c : {Case{Outcome::start_fails, "could not be started: Images.Default/fmc_bg.BMP: not a readable bitmap."},
                       Case{Outcome::never_docks, "did not dock within 2 seconds"},
                       Case{Outcome::ends_before_docking, "ended with exit code 1 before its CDU docked"},
                       Case{Outcome::ends_docked, "ended with exit code 1."}, Case{Outcome::closes_in_order, nullptr}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    bool alive = true;
    process.on_shell_execute([&](const platform::ShellRequest&) {
      if (c.outcome != Outcome::start_fails) return pid_t{4242};
      process.set_shell_failure("Images.Default/fmc_bg.BMP: not a readable bitmap");
      return pid_t{0};
    });
    process.on_running([&](pid_t pid, int& code) {
      EXPECT_EQ(pid, 4242);
      if (!alive) code = 1;
      return alive;
    });
    win.clear_message_boxes();
    const std::size_t starts = process.shell_requests().size();
    panel.click("FMC", 60, 40);
    tick();
    if (c.outcome != Outcome::start_fails) {
      EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_launched);
      EXPECT_NE(m().fmc_link.PopupWindow, 0u);
      EXPECT_TRUE(win.message_boxes().empty());
    }
    switch (c.outcome) {
      case Outcome::start_fails: break;
      case Outcome::never_docks: panel.advance(1900ms); EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_launched); panel.advance(200ms); break;
      case Outcome::ends_before_docking: alive = false; tick(); break;
      case Outcome::ends_docked:
        fmc.panel().fmc_visible = fmlink::popup_shown;
        panel.advance(3s);  // docked: no limit any more
        EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_shown);
        alive = false;
        tick();
        break;
      case Outcome::closes_in_order:
        fmc.panel().fmc_visible = fmlink::popup_close_request;
        alive = false;
        tick();
        break;
    }
    EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_none);
    EXPECT_EQ(m().fmc_link.PopupWindow, 0u);
    EXPECT_EQ(win.find_window(fmlink::kPopupClass, ""), 0u);
    if (c.notice == nullptr) {
      EXPECT_TRUE(win.message_boxes().empty());
    } else {
      ASSERT_EQ(win.message_boxes().size(), 1u);
      EXPECT_NE(win.message_boxes()[0].text.find(c.notice), std::string::npos) << win.message_boxes()[0].text;
    }
    // The next click starts the program again.
    process.on_shell_execute([](const platform::ShellRequest&) { return pid_t{4242}; });
    alive = true;
    panel.click("FMC", 60, 40);
    EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_launched);
    EXPECT_EQ(process.shell_requests().size(), starts + 2);
    fmc.panel().fmc_visible = fmlink::popup_close_request;  // closed for the next case
    tick();
    ASSERT_EQ(fmc.panel().fmc_visible, fmlink::popup_none);
  }
  process.on_running(nullptr);
}

TEST_F(FmcLink, NoSecondProgramWhileItsWindowExists) {
  write_settings("[FMC_MAIN]\nIdentName= A319 \n");
  EXPECT_EQ(fmc_window_title(m()), "A319 FMC");
  panel.sim().win().add_foreign_window(4242, "SDL_app", "A319 FMC", {0, 0, 508, 768});
  panel.click("FMC", 60, 40);
  EXPECT_NE(m().fmc_link.PopupWindow, 0u);
  EXPECT_TRUE(panel.sim().process().shell_requests().empty());
  EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_launched);
}

TEST_F(FmcLink, DockAndCloseRequestsAreAnsweredInTheTick) {
  auto& win = panel.sim().win();
  fmc.panel().fmc_visible = fmlink::popup_dock_request;
  tick();
  EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_ready);
  EXPECT_EQ(fmc.change().panel_change, fmlink::kChangedByGauge);
  const auto popup = win.find_window(fmlink::kPopupClass, fmlink::kPopupTitle);
  ASSERT_NE(popup, 0u);
  // The program docks its window, then undocks it; the pop-up goes, the program's window stays.
  const auto cdu = win.add_foreign_window(4242, "SDL_app", "A319 FMC", {0, 0, 508, 768}, popup);
  fmc.panel().fmc_visible = fmlink::popup_close_request;
  fmc.change().panel_change = fmlink::kChangeAcknowledged;
  tick();
  EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_none);
  EXPECT_EQ(fmc.change().panel_change, fmlink::kChangedByGauge);
  EXPECT_EQ(win.find_window(fmlink::kPopupClass, ""), 0u);
  EXPECT_EQ(m().fmc_link.PopupWindow, 0u);
  EXPECT_TRUE(win.window_exists(cdu));
  EXPECT_EQ(win.parent_of(cdu), 0u);
  // A new dock request makes a new pop-up.
  fmc.panel().fmc_visible = fmlink::popup_dock_request;
  tick();
  EXPECT_EQ(fmc.panel().fmc_visible, fmlink::popup_ready);
  EXPECT_NE(win.find_window(fmlink::kPopupClass, fmlink::kPopupTitle), 0u);
}

TEST_F(FmcLink, ThePfdsCopiesOfV1ThePhaseAndN1FollowTheBlocksEveryFrame) {
  struct Case {
    std::int32_t v1;
    float n1;
    std::int32_t climb, cruise, descent;
    std::int32_t want_n1;
  };
  const Case cases[] = {
      {140, 85.9f, 1, 0, 0, 85},
      {0, 30.99f, 0, -1, 0, 30},  // any value but 0 is a phase
      {152, 0.0f, 0, 0, 7, 0},
      {0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0},
      {0, 1e30f, 0, 0, 0, 2147483647},
  };
  // The vertical guidance's status step owns the phase words; with the simulator's clock
  // standing still the guidance does not run, so the words stay as set here.
  panel.pin(0x05, 7);
  for (int t = 0; t < 21; ++t) tick();
  ASSERT_TRUE(m().fmc_link.feed.SimFeedFrozen);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v1 << " " << c.n1);
    fmc.panel().v1 = c.v1;
    fmc.panel().n1_1 = c.n1;
    fmc.change().climb_status = c.climb;
    fmc.change().cruise_status = c.cruise;
    fmc.change().descent_status = c.descent;
    tick();
    EXPECT_EQ(m().fmc_pfd_v1, c.v1);
    EXPECT_EQ(m().fmc_pfd_n1, c.want_n1);
    EXPECT_EQ(m().fmc_climb_active, c.climb != 0);
    EXPECT_EQ(m().fmc_cruise_active, c.cruise != 0);
    EXPECT_EQ(m().fmc_descent_active, c.descent != 0);
  }
}

TEST_F(FmcLink, SyncShowsTheFcuAndPowerToTheProgram) {
  auto& st = m().state;
  auto& af = m().autoflight;
  st.DCEssBus = true;
  st.Panellights = true;
  st.aplt_Alt = 12000;
  af.fcu_lnav_engaged = true;
  m().options.Autotune = true;
  fmc.panel().cdu_power_1 = fmc.panel().cdu_power_2 = 0;
  fmc.panel().lnav = 0;
  fmc.panel().vnav = fmlink::kModeNotAvailable;
  fmc.perf().hdg_var = 271.8f;
  panel.clear_key_events();
  fmc_link_sync(m());
  EXPECT_EQ(fmc.panel().cdu_power_1, 1);
  EXPECT_EQ(fmc.panel().cdu_power_2, 1);
  EXPECT_EQ(fmc.panel().lts, 2);
  EXPECT_EQ(fmc.panel().lnav, 1);
  EXPECT_EQ(fmc.panel().vnav, fmlink::kModeNotAvailable);  // never overwritten
  EXPECT_EQ(fmc.perf().mcp_altitude, 12000.0f);
  EXPECT_EQ(fmc.panel().nav1, 1);
  EXPECT_EQ(fmc.panel().nav2, 1);
  std::vector<std::pair<std::int32_t, std::int32_t>> sent;
  for (const auto& e : panel.key_events()) sent.emplace_back(e.id, e.value);
  EXPECT_EQ(sent, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0x1010F, 0}, {0x101FA, 271}}));

  // Lights off and LNAV dropped; then the essential bus goes: the CDUs go dark, nothing else.
  st.Panellights = false;
  af.fcu_lnav_engaged = false;
  fmc_link_sync(m());
  EXPECT_EQ(fmc.panel().lts, 0);
  EXPECT_EQ(fmc.panel().lnav, 0);
  st.DCEssBus = false;
  st.aplt_Alt = 5000;
  fmc_link_sync(m());
  EXPECT_EQ(fmc.panel().cdu_power_1, 0);
  EXPECT_EQ(fmc.panel().cdu_power_2, 0);
  EXPECT_EQ(fmc.perf().mcp_altitude, 12000.0f);
}

// Blocks the module cannot make at its connect (something else holds a name) are made by a
// later pre-update, and their defaults written by the one after.
TEST(FmcLinkStart, BlocksMissingAtConnectAreRetriedEachFrame) {
  Panel panel(PanelSetup{.start = false});
  const std::string session = panel.sim().os().session();
  const auto in_the_way = std::filesystem::path("/dev/shm") / (platform::ipc::session_object_stem(session) + "FM_Panel");
  ASSERT_TRUE(std::filesystem::create_directory(in_the_way));
  panel.start();
  Module& m = panel.module();
  EXPECT_FALSE(m.fmc_blocks_opened);
  for (int frame = 0; frame < 3; ++frame) panel.sim().gauges().frame();
  EXPECT_FALSE(m.fmc_blocks_opened);
  std::filesystem::remove(in_the_way);
  panel.sim().gauges().frame();
  EXPECT_TRUE(m.fmc_blocks_opened);
  EXPECT_FALSE(m.fmc_blocks_initialised);  // opened in this frame, written in the next
  panel.sim().gauges().frame();
  EXPECT_TRUE(m.fmc_blocks_initialised);
  FmcSide fmc(session);
  ASSERT_TRUE(fmc.mapped());
  EXPECT_EQ(fmc.plan().cur_hold, fmlink::kNoHold);
}

// Before the module's first frame the FMC program already finds the blocks' defaults: LNAV and
// VNAV not available, no route point change pending.
TEST(FmcLinkStart, TheBlocksHoldTheirDefaultsBeforeTheFirstFrame) {
  Panel panel;
  FmcSide fmc(panel.sim().os().session());
  ASSERT_TRUE(fmc.mapped());
  EXPECT_EQ(fmc.panel().lnav, fmlink::kModeNotAvailable);
  EXPECT_EQ(fmc.panel().vnav, fmlink::kModeNotAvailable);
  EXPECT_EQ(fmc.perf().clbspd, 270);
  EXPECT_EQ(fmc.plan().cur_hold, fmlink::kNoHold);
}

TEST(FmcLinkEnd, TheProgramIsAskedToExitThenTheBlocksGoAndAReconnectLinksAgain) {
  Panel panel;
  auto& win = panel.sim().win();
  const std::string session = panel.sim().os().session();
  testkit::write_file(panel.root() / kFmcSettingsFile, "[FMC_MAIN]\nIdentName=A319\n");
  FmcSide fmc(session);
  ASSERT_TRUE(fmc.mapped());
  fmc.perf().clbspd = 290;
  panel.sim().process().on_shell_execute([](const platform::ShellRequest&) { return pid_t{4242}; });
  panel.click("FMC", 60, 40);
  ASSERT_NE(win.find_window(fmlink::kPopupClass, ""), 0u);

  // The program: sees the exit request while the module waits, and its window goes at the
  // third look.
  const auto cdu = win.add_foreign_window(4242, "SDL_app", "A319 FMC", {0, 0, 508, 768});
  std::vector<std::int32_t> seen;
  win.on_sleep([&] {
    seen.push_back(fmc.change().fltplan_change);
    if (seen.size() == 3) win.end_process(4242);
  });
  const auto before = win.now();
  panel.reconnect();
  win.on_sleep({});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), fmlink::kExitRequest);
  EXPECT_EQ(win.close_requests(), std::vector<platform::win::WindowHandle>{cdu});
  EXPECT_EQ(win.now() - before, 1000ms + 2 * 100ms);
  // The old mapping holds zeros; the pop-up is gone.
  EXPECT_EQ(fmc.perf().clbspd, 0);
  EXPECT_EQ(fmc.change().fltplan_change, 0);
  EXPECT_EQ(win.find_window(fmlink::kPopupClass, ""), 0u);

  // Linked again: new blocks with their defaults, answered by the tick.
  FmcSide again(session);
  ASSERT_TRUE(again.mapped());
  panel.advance(55ms);
  EXPECT_EQ(again.plan().cur_hold, fmlink::kNoHold);
  again.change().perf_change = fmlink::kChangedByFmc;
  panel.advance(55ms);
  EXPECT_EQ(again.change().perf_change, fmlink::kChangeAcknowledged);

  // A program that never goes is waited for 5 s at most; then the atoms and objects go.
  win.add_foreign_window(4243, "SDL_app", "A319 FMC", {0, 0, 508, 768});
  const auto start = win.now();
  panel.sim().gauges().unload();
  EXPECT_EQ(win.now() - start, 1000ms + 5000ms);
  for (const auto& info : fmlink::kBlocks) EXPECT_EQ(platform::ipc::find_atom(session, info.atom_name), 0) << info.atom_name;
  EXPECT_TRUE(platform::ipc::list_session_objects(session).empty());
}

}  // namespace
}  // namespace pellwick
