/*
 * Drives the help face as a user would, with button presses on a CDU picture, and checks paging,
 * chart stepping and both ways of closing. A headless system stands in for the platform, so held
 * buttons repeat when a test advances the clock, without real waiting. Help and procedure files
 * are written into the cockpit's own folder before the view that reads them is opened. Since no
 * mouse-up is sent, each press must be released by resetting the key state by hand.
 */
#include "fmc/core/overlays/help_face.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fmc/core/overlays/chart.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/navdata_writer.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::colour_of;
using testing::Cockpit;

// A CDU picture on a headless clock, with a flight plan from KSEA to KPDX.
class HelpFace : public ::testing::Test {
 protected:
  HelpFace() {
    // The repeat timer depends on this system, so it must be in place before a test presses a
    // button.
    screen.fmc().os.win = &win;
    auto& plan = fmc().route.flight_plan;
    plan.origin.ident = "KSEA";
    plan.dest.ident = "KPDX";
    plan.origin.latitude = 47.0f;
    plan.origin.longitude = -122.0f;
    plan.dest_index = 1;
  }
  Fmc& fmc() { return screen.fmc(); }

  // A press of a help face button with the left button, held for `held`, then released.
  void press(HelpButton button, std::chrono::milliseconds held = 0ms) {
    // These x values lie near the middle of each button, and y 730 is inside all three (705 to 750
    // and 715 to 765). They fit a screen_scale of 1 only.
    const int x = button == HelpButton::Previous ? 228 : button == HelpButton::Next ? 295 : 477;
    ASSERT_TRUE(help_face_mouse_down(fmc(), x, 730));
    // Runs the repeats that fall due while the button is down; 300 ms gives two, at 150 and 300.
    win.advance(held);
    fmc().core.keys.key_held = false;
    stop_clr_timer(fmc());
    fmc().core.screen.pressed_key_shown = 0;
  }

  // Writes procedures named SID1, SID2 and so on, each with a single leg. The file is named after
  // the plan's origin, KSEA, which is where kind 0 looks.
  void write_sids(int records) {
    std::vector<SourceProcedure> procedures;
    for (int i = 0; i < records; ++i)
      procedures.push_back({"KSEA", "SID" + std::to_string(i + 1), "ELN", "ALL", {{"ELN", 47.4f, -121.8f, 0, 0, 'N'}}});
    std::filesystem::create_directories(screen.folder() / "Data" / "SID");
    write_procedure_file(procedures, screen.folder() / "Data" / "SID" / "KSEA.fmc");
  }

  // Declared before screen, so it is destroyed after it and the pointer stored in the Fmc stays
  // valid for as long as the Fmc lives.
  platform::win::HeadlessSystem win;
  Cockpit screen{testing::solid_colour_picture()};
};

TEST_F(HelpFace, TheButtonsAreFoundByTheirDesignRectanglesEdgesIncluded) {
  struct Case {
    float scale;
    int x, y;
    HelpButton button;
  };
  // Covers corners, the gap between Previous and Next (259 lies between 258 and 265) and the row
  // just below them. At 1.5 the top edge is 1057.5, so row 1058 is the first inside.
  const Case cases[] = {{1.0f, 198, 705, HelpButton::Previous}, {1.0f, 258, 750, HelpButton::Previous},
                        {1.0f, 259, 720, HelpButton::None},     {1.0f, 265, 705, HelpButton::Next},
                        {1.0f, 450, 715, HelpButton::Close},    {1.0f, 505, 765, HelpButton::Close},
                        {1.0f, 300, 751, HelpButton::None},     {1.5f, 297, 1058, HelpButton::Previous},
                        {1.5f, 296, 1058, HelpButton::None}};
  for (const auto& k : cases) {
    fmc().core.config.screen_scale = k.scale;
    EXPECT_EQ(help_button_at(fmc(), k.x, k.y), k.button) << k.scale << " " << k.x << "," << k.y;
  }
}

TEST_F(HelpFace, HelpPagesWhileTheButtonIsHeldAndStopsAtTheEnd) {
  std::filesystem::create_directories(screen.folder() / "Help");
  // 200 lines are far more than the box shows at once, which leaves room for several pages before
  // the end.
  std::string rtf = "{\\rtf1 ";
  for (int i = 1; i <= 200; ++i) rtf += "Line " + std::to_string(i) + "\\par ";
  std::ofstream(screen.folder() / "Help" / "Legs.rtf") << rtf << "}";
  // The current page decides which file is loaded, here Legs.rtf.
  fmc().core.pages.page_id = page::kLegsFirst;
  enter_help(fmc(), false);
  auto& box = fmc().core.help.help_text;
  EXPECT_TRUE(box.visible());
  EXPECT_EQ(screen.picture_pixel(5, 5), colour_of("help_bg.BMP"));

  // A click pages down once; the CDU keys are not pressed.
  press(HelpButton::Next);
  const int one_page = box.first_visible_line();
  EXPECT_GT(one_page, 10);
  EXPECT_EQ(fmc().core.screen.pressed_key_image, "help_next");
  // Held, it pages every 150 ms until the end, then the repeat stops by itself.
  ASSERT_TRUE(help_face_mouse_down(fmc(), 295, 730));
  win.advance(150ms);
  // One page from the earlier click, one from this press and one from the tick at 150 ms.
  EXPECT_EQ(box.first_visible_line(), 3 * one_page);
  win.advance(10s);
  // The furthest the text can scroll: the last line then sits at the bottom of the box.
  EXPECT_EQ(box.first_visible_line(), box.line_count() - box.visible_line_count());
  EXPECT_FALSE(fmc().core.keys.clr_timer_running);
  fmc().core.keys.key_held = false;
  fmc().core.screen.pressed_key_shown = 0;
  press(HelpButton::Previous);
  EXPECT_LT(box.first_visible_line(), box.line_count() - box.visible_line_count());

  press(HelpButton::Close);
  EXPECT_FALSE(fmc().core.help.help_shown);
  EXPECT_FALSE(box.visible());
  EXPECT_EQ(screen.picture_pixel(5, 5), colour_of("fmc_bg.BMP"));
  // Outside the buttons a press is not the help face's.
  enter_help(fmc(), true);
  EXPECT_FALSE(help_face_mouse_down(fmc(), 100, 300));
}

TEST_F(HelpFace, TheChartViewPagesThroughTheProceduresAndClosesWithTheEntryBack) {
  write_sids(7);
  fmc().core.pages.scratchpad = "ABC";
  load_terminal_chart_view(fmc(), 0);
  auto& chart = fmc().core.chart;
  ASSERT_TRUE(chart.chart_shown);
  EXPECT_EQ(chart.chart_index, 0);
  EXPECT_EQ(chart_counter(fmc()), "SID 1 of 7");
  // The standby message stays in the scratchpad while the chart is open; closing brings "ABC"
  // back.
  EXPECT_EQ(fmc().core.pages.scratchpad, "LOADING SIDS STANDBY...");
  EXPECT_EQ(screen.picture_pixel(5, 5), colour_of("help_bg.BMP"));

  press(HelpButton::Previous);  // already at the first
  EXPECT_EQ(chart.chart_index, 0);
  press(HelpButton::Next);
  EXPECT_EQ(chart_counter(fmc()), "SID 2 of 7");
  press(HelpButton::Next, 300ms);  // one step on the press, two repeats
  // From index 1 the press goes to 2 and the two repeats to 3 and 4.
  EXPECT_EQ(chart.chart_index, 4);
  press(HelpButton::Next, 10s);  // stops at the last
  // The press goes to 5 and the first repeat to 6, the last of seven, where the timer stops long
  // before the 10 s are over.
  EXPECT_EQ(chart.chart_index, 6);
  press(HelpButton::Close);
  EXPECT_FALSE(chart.chart_shown);
  EXPECT_EQ(fmc().core.pages.scratchpad, "ABC");
  EXPECT_EQ(screen.picture_pixel(5, 5), colour_of("fmc_bg.BMP"));
}

TEST_F(HelpFace, NoFileOpensNothingAndABadFileSaysSo) {
  fmc().core.pages.scratchpad = "ABC";
  load_terminal_chart_view(fmc(), 1);  // no STAR file for KPDX
  EXPECT_FALSE(fmc().core.chart.chart_shown);
  EXPECT_EQ(fmc().core.pages.scratchpad, "ABC");
  write_sids(2);
  const auto file = screen.folder() / "Data" / "SID" / "KSEA.fmc";
  // Cutting off the last three bytes leaves a file that is found but cannot be read, so the load
  // gets past the missing-file check and fails in the read.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
  load_terminal_chart_view(fmc(), 0);
  EXPECT_FALSE(fmc().core.chart.chart_shown);
  EXPECT_EQ(fmc().core.pages.scratchpad, "DATA NOT FOUND");
  // Had the entry not been put back before the rejection, the standby message would have been
  // saved here in its place.
  EXPECT_EQ(fmc().core.pages.saved_scratchpad, "ABC");
}

}  // namespace
}  // namespace lunavex
