/*
 * Checks the tutorial list, the placing of the picker, the two-stage inactivity timer and the
 * label colours and tags. The fixture puts a headless window system into the cockpit's Fmc, so
 * time moves only when a test calls advance and timers fire at exact milliseconds. Tutorial files
 * are written to the folder the list is read from, and results are read from the overlay state.
 * The fixture's state lasts for a whole test, so loops over cases reset what the previous row
 * left.
 */
#include "fmc/core/overlays/overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fmc/core/testing/cockpit.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::Cockpit;

// A CDU picture whose program folder may hold tutorials, on a headless clock.
class Overlays : public ::testing::Test {
 protected:
  Overlays() { screen.fmc().os.win = &win; }
  // The list goes by file names alone, so the content does not matter.
  void add_tutorial_file(const std::string& name) {
    std::filesystem::create_directories(screen.folder() / "Tutorials");
    std::ofstream(screen.folder() / "Tutorials" / name) << "tutorial";
  }
  Fmc& fmc() { return screen.fmc(); }
  OverlayState& o() { return screen.fmc().core.overlays; }

  // Declared before the cockpit, so it is destroyed after it and the Fmc's pointer stays valid
  // while the cockpit is taken down.
  platform::win::HeadlessSystem win;
  Cockpit screen{testing::solid_colour_picture()};
};

TEST_F(Overlays, TheTutorialListHoldsTheFmcFilesWithoutTheirExtension) {
  EXPECT_FALSE(fill_tutorial_list(fmc()));  // no Tutorials folder
  add_tutorial_file("notes.txt");
  EXPECT_FALSE(fill_tutorial_list(fmc()));
  EXPECT_TRUE(o().tutorial_names.empty());
  EXPECT_EQ(o().tutorial_start.tag, "0");  // START keeps its colour and tag
  EXPECT_EQ(o().tutorial_start.colour, kLabelDisabled);

  add_tutorial_file("basics.FMC");
  add_tutorial_file("Approach.fmc");
  // A folder with the right ending must not turn up in the list.
  std::filesystem::create_directories(screen.folder() / "Tutorials" / "folder.fmc");
  ASSERT_TRUE(fill_tutorial_list(fmc()));
  EXPECT_EQ(o().tutorial_names, (std::vector<std::string>{"Approach", "basics"}));
  EXPECT_EQ(o().tutorial_selected, 0);
  EXPECT_EQ(o().tutorial_start.tag, "1");
  EXPECT_EQ(o().tutorial_start.colour, kLabelEnabled);
  EXPECT_EQ(o().tutorial_exit.colour, kLabelWhite);
}

TEST_F(Overlays, ThePickerIsCentredOnTheCduPicture) {
  place_tutorial_picker(fmc());
  const auto& picker = o().tutorial_picker;
  EXPECT_TRUE(picker.shown);
  // The picture is 508 x 768, so its centre is 254, 384; a panel 300 pixels wide would stand at
  // 254 - 150 = 104.
  EXPECT_EQ(picker.left, 508 / 2 - picker.width / 2);
  EXPECT_EQ(picker.top, 768 / 2 - picker.height / 2);
}

TEST_F(Overlays, TheFirstExpiryOnlyMarksTheSecondEndsTheTutorial) {
  auto& running = screen.fmc().extras.tutorial_running;
  struct Case {
    const char* name;
    std::vector<std::chrono::milliseconds> keys;  // tutorial keys, from the start
    std::chrono::milliseconds ends;
  };
  // Without a key the countdown expires at 45 s and 90 s. A key at 40 s moves that to 85 s and 130
  // s. With a further key at 100 s the expiry at 85 s has already left its mark, so the next one,
  // at 145 s, ends the tutorial.
  const Case cases[] = {{"no key", {}, 90s}, {"a key at 40 s", {40s}, 130s}, {"keys at 40 and 100 s", {40s, 100s}, 145s}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    o().tut_timer_mark = false;
    o().tutorial_end_question.shown = false;
    // Highlighted beforehand, so that the check below proves the expiry resets the colour.
    o().tutorial_end_yes.colour = kLabelHighlighted;
    running = true;
    restart_tut_timer(fmc());
    std::chrono::milliseconds now{0};
    for (auto key : k.keys) {
      // advance takes a span and the keys are counted from the start, hence the difference.
      win.advance(key - now);
      now = key;
      restart_tut_timer(fmc());
    }
    // Stops one millisecond short of the end, which pins the moment: still running here, over
    // after the next step.
    win.advance(k.ends - now - 1ms);
    EXPECT_TRUE(running);
    EXPECT_FALSE(o().tutorial_end_question.shown);
    win.advance(1ms);
    EXPECT_FALSE(running);
    EXPECT_FALSE(o().tut_timer_mark);
    const auto& question = o().tutorial_end_question;
    EXPECT_TRUE(question.shown);
    EXPECT_EQ(question.left, 508 / 2 - question.width / 2);
    EXPECT_EQ(o().tutorial_end_yes.colour, kLabelEnabled);
    EXPECT_FALSE(win.timer_enabled(o().tut_timer));
  }
  // A tutorial key after the first expiry does not clear the mark: the next quiet countdown ends it.
  o().tut_timer_mark = false;
  // The first 45 s set the mark and the restart keeps it, so the tutorial ends after 90 s in all,
  // not 135 s.
  running = true;
  restart_tut_timer(fmc());
  win.advance(45s);
  restart_tut_timer(fmc());
  win.advance(45s);
  EXPECT_FALSE(running);
}

TEST_F(Overlays, MenuItemsFollowTheSimulatorWindowAndDocking) {
  struct Case {
    bool simulator, docked, tutorials;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.simulator) + std::to_string(k.docked) + std::to_string(k.tutorials));
    // A new system for each row, so that a simulator window added for one row is not found in the
    // next.
    platform::win::HeadlessSystem system;
    screen.fmc().os.win = &system;
    if (k.simulator) system.add_foreign_window(2000, "FS98MAIN", "Simulator", {0, 0, 800, 600});
    if (k.tutorials) add_tutorial_file("Approach.fmc");
    else std::filesystem::remove_all(screen.folder() / "Tutorials");
    screen.fmc().core.startup.docked = k.docked;
    refresh_menu_items(fmc());
    const auto& items = o().menu_items;
    // Also checks that colour and tag agree, whichever state the item is in.
    auto enabled = [&](int i) {
      EXPECT_EQ(items[i].colour, items[i].tag == "1" ? kLabelEnabled : kLabelDisabled) << items[i].caption;
      return items[i].tag == "1";
    };
    for (int i : {kMenuClose, kMenuResize, kMenuSettings, kMenuHelp, kMenuHelpGeneral, kMenuExit}) EXPECT_TRUE(enabled(i));
    EXPECT_EQ(enabled(kMenuDock), k.simulator && !k.docked);
    EXPECT_EQ(enabled(kMenuUndock), k.simulator && k.docked);
    EXPECT_EQ(enabled(kMenuTutorial), k.tutorials);
    EXPECT_EQ(items[kMenuDock].caption, "Dock FMC to FltSim");
    EXPECT_EQ(screen.fmc().core.startup.sim_window != 0, k.simulator);
    // The row's own system dies at the end of this pass, so the Fmc has to point back to the
    // fixture's before that.
    screen.fmc().os.win = &win;
  }
}

TEST_F(Overlays, TheQuestionsOpenWithTheirAnswerColours) {
  highlight_exit_labels(fmc());
  EXPECT_EQ(o().exit_yes.colour, kLabelHighlighted);
  EXPECT_EQ(o().exit_no.colour, kLabelEnabled);
  // Gives the reset something to undo, as both answers start out in the enabled colour.
  o().tutorial_end_no.colour = kLabelHighlighted;
  reset_tut_end_labels(fmc());
  EXPECT_EQ(o().tutorial_end_yes.colour, kLabelEnabled);
  EXPECT_EQ(o().tutorial_end_no.colour, kLabelEnabled);
}

}  // namespace
}  // namespace lunavex
