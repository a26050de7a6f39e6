// The CDU in its own window and docked into the gauge module's pop-up window, on the headless
// window system: placement by StartPos, the pop-up commands and their answers, the aspect of
// the face on every resize, keeping the CDU on the screen, and the focus return.
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/core/testing/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/shell/context_menu.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/testing/gauge_session.h"
#include "link/protocol.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

namespace fs = std::filesystem;
using fmlink::BlockId;
using platform::win::Rect;
using platform::win::WindowHandle;
using namespace std::chrono_literals;

constexpr platform::win::ProcessId kSim = 2000;


TEST(PopupPosition, EveryStartPosPresetAroundThePanel) {
  const Rect panel{10, 20, 1001, 601};  // odd sizes: the centre falls on halves
  struct Case {
    std::int16_t start_pos;
    int left, top;
  };
  const Case cases[] = {
      {0, 384, 128},  // 383.5 and 128.5: halves go to even
      {1, 10, 20},          {2, 757, 20}, {3, 10, 237}, {4, 757, 237},
      {5, 20, 40},          // FSLeft 10, FSTop 20 from the panel's corner
      {-1, 384, 128},       {6, 384, 128}, {32767, 384, 128},  // no placement of their own: the centre
  };
  for (const auto& c : cases)
    EXPECT_EQ(popup_position(c.start_pos, panel, 254, 384, 10, 20), (Rect{c.left, c.top, 254, 384})) << c.start_pos;
}

// The program on the headless desktop with the simulator's windows, the gauge module's blocks
// and a program folder of the test's own (the settings file is written).
class Docking : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::make_unique<lunavex::testing::ProgramFolder>("docking_" + std::string(info->name()));
    program_ = folder_->program();
  }
  void close_fmc() override {
    fmc.reset();
    folder_.reset();
  }

  void setting(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(write_ini_string(section, key, value, program_ / "Lunavex.cfg"));
  }
  int stored(const std::string& section, const std::string& key) {
    return read_ini_int(section, key, program_ / "Lunavex.cfg");
  }

  // The simulator's main window with its panel at (10, 20), 1000 x 600, on the screen.
  void simulator() {
    sim = win.add_foreign_window(kSim, "FS98MAIN", "Flight Simulator", {0, 0, 1920, 1080});
    panel = win.add_foreign_window(kSim, "FS98CHILD", "Main Panel", {10, 20, 1000, 600}, sim);
  }
  // The gauge module's pop-up window, 1 x 1 at (0, 0) as it makes it.
  void popup_appears() { popup = win.add_foreign_window(kSim, "RZ518FMC", "Corvane 737 FMC Pop", {0, 0, 1, 1}); }

  void start(std::string_view command_line) {
    fmc = std::make_unique<Fmc>(os, program_);
    install_cdu_shell(*fmc);
    ASSERT_EQ(Main(*fmc, command_line), StartupResult::Running)
        << (win.message_boxes().empty() ? "" : win.message_boxes()[0].text);
  }
  void tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) win.advance(500ms);
  }

  // The gauge module asks for a pop-up state change.
  void gauge_command(std::int32_t state) {
    panel_block().fmc_visible = state;
    blocks->as<fmlink::FM_Change>().panel_change = fmlink::kChangedByGauge;
  }
  fmlink::FM_Panel& panel_block() { return blocks->as<fmlink::FM_Panel>(); }

  StartupState& st() { return fmc->core.startup; }
  WindowPlacementState& place() { return fmc->core.placement; }
  Rect rect(WindowHandle w) { return win.window_rect(w).value_or(Rect{}); }

  // The user moves the form back into its own window, as the menu's undock command does.
  void undock_by_hand() {
    win.set_parent(st().bg_picture, st().fmc_form, 0, 0);
    win.show_window(st().fmc_form, true);
    st().docked = false;
  }

  platform::win::HeadlessSystem win;
  platform::HeadlessProcess fmc_process{session()};
  platform::Os os{.win = &win, .sys = &fmc_process};
  std::unique_ptr<Fmc> fmc;
  WindowHandle sim = 0, panel = 0, popup = 0;

 private:
  std::unique_ptr<lunavex::testing::ProgramFolder> folder_;
  fs::path program_;
};

TEST_F(Docking, ADockedStartPlacesThePopupByStartPosAndTellsTheGaugeModule) {
  setting("FMC_POSITION", "StartPos", "3");  // bottom left corner on the panel's
  simulator();
  popup_appears();
  start("/fs");
  EXPECT_TRUE(st().docked);
  EXPECT_TRUE(place().docked_once);
  EXPECT_FALSE(win.window_visible(st().fmc_form));
  EXPECT_EQ(rect(popup), (Rect{10, 20 + 600 - 768, 508, 768}));
  EXPECT_EQ(win.parent_of(st().bg_picture), popup);
  EXPECT_EQ(rect(st().bg_picture), rect(popup));
  // The position is kept as offsets from the panel.
  EXPECT_EQ(stored("FMC_POSITION", "FSLeft"), 0);
  EXPECT_EQ(stored("FMC_POSITION", "FSTop"), 600 - 768);
  EXPECT_EQ(stored("FMC_POSITION", "StartPos"), 3);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_shown);
  EXPECT_EQ(blocks->as<fmlink::FM_Change>().panel_change, fmlink::kChangedByFmc);
}

TEST_F(Docking, StartPosFiveTakesTheStoredOffsets) {
  setting("FMC_POSITION", "StartPos", "5");
  setting("FMC_POSITION", "FSLeft", "10");
  setting("FMC_POSITION", "FSTop", "20");
  simulator();
  popup_appears();
  start("/fs");
  EXPECT_EQ(rect(popup), (Rect{20, 40, 508, 768}));
}

TEST_F(Docking, HideAndShowAreCarriedOutAndAnswered) {
  setting("FMC_POSITION", "StartPos", "1");
  simulator();
  popup_appears();
  start("/fs");
  tick();
  ASSERT_EQ(panel_block().fmc_visible, fmlink::popup_shown);
  win.set_focus(st().bg_picture);

  gauge_command(fmlink::popup_hide_request);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_hidden);
  EXPECT_TRUE(place().cdu_hidden);
  EXPECT_TRUE(st().docked);
  EXPECT_EQ(rect(popup), (Rect{0, 0, 1, 1}));
  EXPECT_EQ(rect(st().bg_picture).width, 0);  // 1 x 1 twips
  EXPECT_EQ(win.focused_window(), sim);
  const int presents = win.presents();
  tick();  // hidden: nothing is drawn
  EXPECT_EQ(win.presents(), presents);

  gauge_command(fmlink::popup_show_request);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_shown);
  EXPECT_FALSE(place().cdu_hidden);
  EXPECT_EQ(rect(popup), (Rect{10, 20, 508, 768}));  // where it was, at cdu_width x cdu_height
  EXPECT_EQ(rect(st().bg_picture), rect(popup));
  EXPECT_TRUE(st().focus_return_armed);
  EXPECT_GT(win.presents(), presents);
}

TEST_F(Docking, CommandsOutOfTheirStateChangeNothing) {
  simulator();
  popup_appears();
  struct Case {
    const char* what;
    bool docked;
    std::int32_t command;
  };
  const Case cases[] = {
      {"hide while undocked", false, fmlink::popup_hide_request},
      {"show while not hidden", true, fmlink::popup_show_request},
      {"dock while docked", true, fmlink::popup_ready},
  };
  for (const auto& c : cases) {
    start(c.docked ? "/fs" : "");
    tick();
    const Rect popup_was = rect(popup), picture_was = rect(st().bg_picture);
    const auto queued = fmc->core.link.queue_count;
    fmc->core.link.incoming.panel.fmc_visible = c.command;
    update_Panel_Window_Command(*fmc);
    EXPECT_EQ(st().docked, c.docked) << c.what;
    EXPECT_FALSE(place().cdu_hidden) << c.what;
    EXPECT_EQ(fmc->core.link.queue_count, queued) << c.what;
    EXPECT_EQ(rect(popup), popup_was) << c.what;
    EXPECT_EQ(rect(st().bg_picture), picture_was) << c.what;
    shutdown_program(*fmc);
    fmc.reset();
  }
}

TEST_F(Docking, DockingTwiceUsesThePresetFirstAndTheStoredOffsetsThen) {
  setting("FMC_POSITION", "StartPos", "4");  // bottom right
  simulator();
  start("/fs");  // no pop-up yet: the program asks for one
  EXPECT_FALSE(st().docked);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_dock_request);

  popup_appears();
  gauge_command(fmlink::popup_ready);
  tick();
  EXPECT_TRUE(st().docked);
  EXPECT_EQ(rect(popup), (Rect{10 + 1000 - 508, 20 + 600 - 768, 508, 768}));
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_shown);

  // Undocked, the preset changed meanwhile: the second docking keeps the stored offsets.
  undock_by_hand();
  setting("FMC_POSITION", "StartPos", "1");
  win.move_window(popup, {0, 0, 1, 1});
  gauge_command(fmlink::popup_ready);
  tick();
  EXPECT_TRUE(st().docked);
  EXPECT_EQ(rect(popup), (Rect{10 + 1000 - 508, 20 + 600 - 768, 508, 768}));
}

TEST_F(Docking, AReadyWithoutThePopupWindowLeavesTheCduInItsOwnWindow) {
  simulator();
  start("/fs");
  tick();
  const Rect form_was = rect(st().fmc_form);
  gauge_command(fmlink::popup_ready);  // but the pop-up window is gone again
  tick();
  EXPECT_FALSE(st().docked);
  EXPECT_TRUE(win.window_visible(st().fmc_form));
  EXPECT_EQ(rect(st().fmc_form), form_was);
  EXPECT_EQ(win.parent_of(st().bg_picture), st().fmc_form);
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_ready);  // nothing claimed
  popup_appears();
  tick();
  EXPECT_TRUE(st().docked);
  EXPECT_EQ(win.parent_of(st().bg_picture), popup);
}

TEST_F(Docking, AReadyPopupWithoutTheSimulatorWaitsForIt) {
  popup_appears();
  start("/fs");
  EXPECT_FALSE(st().docked);
  tick();  // the program asks for a pop-up; the gauge module has one ready
  gauge_command(fmlink::popup_ready);
  tick(2);
  EXPECT_FALSE(st().docked);
  simulator();
  tick();
  EXPECT_TRUE(st().docked);
  EXPECT_EQ(win.parent_of(st().bg_picture), popup);
}

TEST_F(Docking, UndockedAResizeKeepsTheFaceAspectByTheLeadingSide) {
  start("");
  const auto form = st().fmc_form;
  fmc->core.help.help_shown = true;
  win.move_window(form, {100, 50, 254, 500});
  place().resize_side = 0;  // as the mouse handler sets them on the right edge
  place().resize_pending = true;
  fmc_form::FormResize(*fmc, 0, kHitRight);
  // The aspect at once, and the help box over the screen follows the new scale.
  EXPECT_EQ(rect(form), (Rect{100, 50, 254, 384}));
  EXPECT_FLOAT_EQ(fmc->core.config.screen_scale, 0.5f);
  EXPECT_EQ(fmc->core.help.help_text.rect(), (platform::draw::Rect{7, 47, 239, 265}));
  ASSERT_FALSE(win.interactions().empty());
  EXPECT_EQ(win.interactions().back().window, form);
  EXPECT_TRUE(win.interactions().back().resize);
  EXPECT_EQ(win.interactions().back().edge, platform::win::ResizeEdge::Right);

  // The user drags the window out; the height follows the width.
  struct Case {
    std::int16_t side;
    int dragged_width, dragged_height, width, height;
  };
  const Case cases[] = {
      {0, 400, 500, 400, 605},  // 400 x 768 / 508 = 604.7
      {1, 400, 700, 463, 700},  // 700 x 508 / 768 = 463.02
  };
  for (const auto& c : cases) {
    place().resize_side = c.side;
    place().resize_pending = true;
    win.move_window(form, {100, 50, c.dragged_width, c.dragged_height});
    EXPECT_EQ(rect(form), (Rect{100, 50, c.width, c.height})) << c.side;
    EXPECT_EQ(rect(st().bg_picture), (Rect{100, 50, c.width, c.height})) << c.side;
    EXPECT_FLOAT_EQ(fmc->core.config.screen_scale, c.height / 768.0f) << c.side;
    EXPECT_EQ(stored("FMC_SIZE", "Width"), fmc->core.config.cdu_width) << c.side;
    EXPECT_EQ(stored("FMC_SIZE", "Height"), fmc->core.config.cdu_height) << c.side;
    EXPECT_FALSE(place().resize_pending);
  }
  EXPECT_EQ(fmc->core.config.cdu_height, 10500);
  // A size change the program did not start keeps its size.
  win.move_window(form, {100, 50, 300, 300});
  EXPECT_EQ(rect(form), (Rect{100, 50, 300, 300}));
}

TEST_F(Docking, AfterADockedStartAndAnUndockTheFormIsNotWatched) {
  simulator();
  popup_appears();
  start("/fs");
  undock_by_hand();
  place().resize_pending = true;
  win.move_window(st().fmc_form, {0, 0, 400, 400});
  EXPECT_EQ(rect(st().fmc_form), (Rect{0, 0, 400, 400}));
  EXPECT_TRUE(place().resize_pending);
}

TEST_F(Docking, ADockedPopupIsBroughtToTheAspectAndARepaintAtItsSizeChangesNothing) {
  setting("FMC_POSITION", "StartPos", "1");
  simulator();
  popup_appears();
  start("/fs");
  // The user sizes the pop-up window: the width leads, as no resize was made since start.
  win.move_window(popup, {10, 20, 300, 300});
  EXPECT_EQ(rect(popup), (Rect{10, 20, 300, 454}));  // 300 x 768 / 508 = 453.5
  EXPECT_EQ(rect(st().bg_picture), rect(popup));
  EXPECT_EQ(fmc->core.config.cdu_width, 4500);
  EXPECT_EQ(fmc->core.config.cdu_height, 6810);
  EXPECT_TRUE(st().focus_return_armed);

  // A repaint at that size neither moves anything nor writes the settings.
  setting("FMC_POSITION", "FSLeft", "77");
  win.paint(popup);
  EXPECT_EQ(rect(popup), (Rect{10, 20, 300, 454}));
  EXPECT_EQ(stored("FMC_POSITION", "FSLeft"), 77);

  // A resize by the top edge: the height leads.
  place().resize_side = 1;
  fmc_form::FormResize(*fmc, 1, kHitTop);
  EXPECT_EQ(win.interactions().back().window, popup);
  win.move_window(popup, {10, 20, 300, 600});
  EXPECT_EQ(rect(popup), (Rect{10, 20, 397, 600}));  // 600 x 508 / 768 = 396.9
  EXPECT_EQ(stored("FMC_POSITION", "FSLeft"), 0);
}

TEST_F(Docking, TheCduIsKeptOnTheScreen) {
  win.set_screen_rect({0, 0, 1280, 1024});
  start("");
  // Undocked and taller than the screen: as tall as the screen, the width following, the
  // bottom edge on the screen.
  win.move_window(st().fmc_form, {100, 50, 508, 1100});
  win.move_window(st().bg_picture, {0, 0, 508, 1100});
  fit_cdu_window(*fmc);
  EXPECT_EQ(rect(st().fmc_form), (Rect{100, 0, 677, 1024}));  // 1024 x 508 / 768 = 677.3
  EXPECT_EQ(rect(st().bg_picture).height, 1024);
  shutdown_program(*fmc);
  fmc.reset();

  // Docked and wider than the screen: as wide as the screen at left 0.
  win.set_screen_rect({0, 0, 1000, 2000});
  simulator();
  popup_appears();
  start("/fs");
  win.move_window(popup, {200, 10, 1200, 1000});
  EXPECT_EQ(rect(popup), (Rect{0, 10, 1000, 1512}));  // 1000 x 768 / 508 = 1511.8
  EXPECT_EQ(rect(st().bg_picture), rect(popup));
}

TEST_F(Docking, TheFocusGoesBackToTheSimulatorFocusTimeAfterTheCduWasUsed) {
  setting("FMC_MAIN", "FocusTime", "30");
  simulator();
  popup_appears();
  start("/fs");
  // The wall clock at second 45 of a minute.
  win.set_wall_clock(std::chrono::system_clock::time_point{std::chrono::minutes(29000000) + 45s});
  win.move_window(popup, {30, 30, 508, 768});  // the user drags the docked CDU: armed
  EXPECT_EQ(st().focus_return_second, 15);
  win.set_focus(st().bg_picture);
  win.advance(29s);  // second 14 of the next minute
  EXPECT_EQ(win.focused_window(), st().bg_picture);
  win.advance(1s);
  EXPECT_EQ(win.focused_window(), sim);

  // Again a minute later, while nothing re-arms or disarms it.
  win.advance(1s);
  win.set_focus(popup);
  win.advance(58s);
  EXPECT_EQ(win.focused_window(), popup);
  win.advance(1s);
  EXPECT_EQ(win.focused_window(), sim);

  // A drag disarms it; a window of another program keeps its focus.
  fmc_form::FormDrag(*fmc, 0, 0);
  EXPECT_FALSE(st().focus_return_armed);
  win.set_focus(st().bg_picture);
  win.advance(60s);
  EXPECT_EQ(win.focused_window(), st().bg_picture);
}

TEST_F(Docking, ClosingTheUndockedWindowEndsTheProgram) {
  start("");
  win.request_close(st().fmc_form);
  EXPECT_TRUE(st().ending);
  EXPECT_TRUE(win.quit_requested());
}


TEST_F(Docking, TheMenuDocksAndUndocksThroughTheGaugeModule) {
  simulator();
  start("");
  ASSERT_FALSE(st().docked);
  menu_dock(*fmc);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_dock_request);
  EXPECT_EQ(blocks->as<fmlink::FM_Change>().panel_change, fmlink::kChangedByFmc);

  // The gauge module makes its pop-up window and answers 6: the CDU moves in and says 1.
  popup_appears();
  gauge_command(fmlink::popup_ready);
  tick();
  ASSERT_TRUE(st().docked);
  EXPECT_EQ(win.parent_of(st().bg_picture), popup);
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_shown);

  menu_undock(*fmc);
  EXPECT_FALSE(st().docked);
  EXPECT_EQ(win.parent_of(st().bg_picture), st().fmc_form);
  EXPECT_TRUE(win.window_visible(st().fmc_form));
  EXPECT_EQ(rect(st().bg_picture).left - rect(st().fmc_form).left, 0);
  EXPECT_EQ(rect(st().fmc_form).width, rect(st().bg_picture).width);
  tick();
  EXPECT_EQ(panel_block().fmc_visible, fmlink::popup_close_request);
}

TEST_F(Docking, ResizeGivesTheDesignSizeUndockedAndDocked) {
  simulator();
  start("");
  win.move_window(st().fmc_form, {100, 50, 254, 384});
  relayout_cdu(*fmc, 254 * 15, 384 * 15);
  menu_resize(*fmc);
  EXPECT_EQ(rect(st().fmc_form), (Rect{100, 50, 508, 768}));
  EXPECT_EQ(rect(st().bg_picture).width, 508);
  EXPECT_EQ(rect(st().bg_picture).height, 768);
  EXPECT_FLOAT_EQ(fmc->core.config.screen_scale, 1.0f);
  EXPECT_EQ(stored("FMC_SIZE", "Width"), 7620);
  EXPECT_EQ(stored("FMC_SIZE", "Height"), 11520);
  EXPECT_EQ(stored("FMC_SIZE", "Scale"), 1000);

  // Docked: the pop-up keeps its corner and takes the picture's size.
  popup_appears();
  gauge_command(fmlink::popup_ready);
  tick();
  ASSERT_TRUE(st().docked);
  win.move_window(popup, {40, 60, 300, 400});
  relayout_cdu(*fmc, 300 * 15, 400 * 15);
  menu_resize(*fmc);
  EXPECT_EQ(rect(popup), (Rect{40, 60, 508, 768}));

  // Without a pop-up window of that title the docked Resize still resizes the CDU.
  win.set_title(popup, "gone");
  relayout_cdu(*fmc, 300 * 15, 400 * 15);
  menu_resize(*fmc);
  EXPECT_EQ(rect(st().bg_picture).width, 508);
}

}  // namespace
}  // namespace lunavex
