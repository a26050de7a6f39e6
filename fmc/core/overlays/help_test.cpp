/*
 * Checks how the help box gets its text and its place: which RTF file a page id leads to, whether
 * the help files of the source tree can be read, and how the box is styled, scrolled, scaled and
 * drawn. A test sets the page id in the Fmc that Cockpit holds, shows the page help or the general
 * help, then reads back the text box, the draw log or the picture. Help files are looked up in a
 * Help folder under the cockpit's own folder, so a test has to put them there before it shows the
 * page.
 */
#include "fmc/core/overlays/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fmc/core/kit/screen.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/testing/cockpit.h"
#include "platform/win/rich_text.h"

namespace lunavex {
namespace {

using platform::draw::DrawRecord;
using platform::win::ScrollRequest;
using testing::Cockpit;

// An id between the page families: no page has it.
constexpr PageId kNoPage = 70;

class Help : public ::testing::Test {
 protected:
  // Binary mode keeps the RTF bytes as given. The stream is a temporary, so the file is flushed
  // and closed when the statement ends and can be read at once.
  void write_help(const std::string& name, const std::string& rtf) {
    std::filesystem::create_directories(screen.folder() / "Help");
    std::ofstream(screen.folder() / "Help" / name, std::ios::binary) << rtf;
  }
  // Builds RTF with a bold title and the given number of lines, one paragraph each, so 60 lines
  // give 61 paragraphs. The colour table and the sizes (\fs counts half points: 28 is 14 points,
  // 20 is 10) are there to be overridden by the box's own styling.
  static std::string long_text(const std::string& title, int lines) {
    std::string rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\fs28\\b " + title + "\\b0\\fs20\\par ";
    for (int i = 1; i <= lines; ++i) rtf += "\\cf1 Line " + std::to_string(i) + "\\cf0  of the help\\par ";
    return rtf + "}";
  }
  HelpState& help() { return screen.fmc().core.help; }
  platform::win::RichTextBox& box() { return screen.fmc().core.help.help_text; }
  void show_page(std::int16_t id) {
    screen.fmc().core.pages.page_id = id;
    show_page_help(screen.fmc());
  }
  // Help mode as the menu's help item enters it.
  void enter_help() {
    // The flag has to be set before the face is loaded and the screen updated, as both should
    // already see help mode; clearing face_drawn marks the face as not yet drawn.
    help().help_shown = true;
    screen.screen_state().face_drawn = false;
    load_face_surface(screen.fmc());
    update_screen(screen.fmc(), true);
  }

  Cockpit screen{testing::solid_colour_picture()};
};

TEST_F(Help, EachPageHasItsFile) {
  auto& flags = screen.fmc().perf.entry_flags;
  auto& data = screen.fmc().perf.flight_data;
  struct Case {
    std::int16_t page;
    bool hold_at;
    std::int16_t data_mode;
    const char* file;
  };
  // Families of pages share a file: the first and last RTE pages both give Rte.rtf. A LEGS page
  // gives RteData.rtf in data mode 1, but a pending hold wins over that and gives LegsHold.rtf. An
  // empty name means the page has no help, as for the second CLB page.
  const Case cases[] = {
      {page::kInitRef, false, 0, "Help\\InitRefIndex.rtf"}, {page::kIdent, false, 0, "Help\\Ident.rtf"},   {page::kPosInit, false, 0, "Help\\PosInit.rtf"},
      {page::kPosRef, false, 0, ""},                      {page::kPerfInit, false, 0, "Help\\PerfInit.rtf"}, {page::kPerfLimits, false, 0, "Help\\PerfLimit.rtf"},
      {page::kTakeoffRef, false, 0, "Help\\TakeoffRef.rtf"},  {kNoPage, false, 0, ""},                   {page::kApproachRef, false, 0, "Help\\ApproachRef.rtf"},
      {page::kRteFirst, false, 0, "Help\\Rte.rtf"},        {page::kRteLast, false, 0, "Help\\Rte.rtf"},     {page::kLegsFirst, false, 0, "Help\\Legs.rtf"},
      {page::kLegsFirst + 3, false, 1, "Help\\RteData.rtf"},    {page::kLegsFirst + 3, true, 1, "Help\\LegsHold.rtf"}, {page::kDepArrIndex, false, 0, "Help\\DepArrIndex.rtf"},
      {page::kDeparturesFirst + 1, false, 0, "Help\\Dept.rtf"},       {page::kArrivalsFirst, false, 0, "Help\\Arr.rtf"},     {page::kProgress, false, 0, "Help\\Prog.rtf"},
      {page::kProgressBlank, false, 0, ""},                     {page::kSelectFirst + 2, false, 0, "Help\\SelWaypoint.rtf"}, {page::kImportExport, false, 0, "Help\\FltPlan.rtf"},
      {page::kClbFirst, false, 0, "Help\\Clb.rtf"},        {page::kClbFirst + 1, false, 0, ""},                  {page::kCrzFirst, false, 0, "Help\\Crz.rtf"},
      {page::kCrzFirst + 1, false, 0, ""},                    {page::kDesFirst, false, 0, "Help\\Des.rtf"},    {page::kDesFirst + 1, false, 0, ""},
      {page::kFixInfo, false, 0, "Help\\Fix.rtf"},       {page::kN1Limit, false, 0, "Help\\N1.rtf"},     {page::kHoldFirst + 4, false, 0, "Help\\RteHold.rtf"},
      {page::kAltnDest, false, 0, ""},                    {page::kSettings, false, 0, "Help\\Settings.rtf"}};
  // Each row sets the page, the hold flag and the data mode anew, so nothing carries over from the
  // row before.
  for (const auto& k : cases) {
    screen.fmc().core.pages.page_id = k.page;
    flags.hold_at_pending = runtime::to_bool16(k.hold_at);
    data.legs_data_mode = k.data_mode;
    EXPECT_EQ(page_help_file(screen.fmc()), k.file) << k.page;
  }
}

TEST_F(Help, OurHelpFilesAreReadableAndCoverEveryPageOfTheTable) {
  const auto folder = std::filesystem::path(COCKPIT_SOURCE_DIR) / "assets" / "help";
  for (PageId id : {page::kInitRef, page::kIdent, page::kPosInit, page::kPerfInit, page::kPerfLimits,
                     page::kTakeoffRef, page::kApproachRef, page::kRteFirst, page::kLegsFirst, page::kDepArrIndex,
                     page::kDeparturesFirst, page::kArrivalsFirst, page::kProgress, page::kSelectFirst,
                     page::kImportExport, page::kClbFirst, page::kCrzFirst, page::kDesFirst, page::kFixInfo,
                     page::kN1Limit, page::kHoldFirst, page::kSettings}) {
    screen.fmc().core.pages.page_id = id;
    // Drops the five characters of "Help\", so "Help\Legs.rtf" becomes "Legs.rtf". An empty name
    // would make substr throw, so the list may hold only pages that have a file.
    const std::string file = page_help_file(screen.fmc()).substr(5);
    ASSERT_TRUE(std::filesystem::exists(folder / file)) << file;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const auto doc = platform::win::read_rich_text_file(entry.path());
    // Stops before the indexing below if a file came out without a title and at least one
    // paragraph of text.
    ASSERT_GE(doc.paragraphs.size(), 2u);
    EXPECT_TRUE(doc.paragraphs[0].runs.at(0).bold);  // the title
    ++files;
  }
  // Counts each entry of the folder, so the number has to change together with the help files. It
  // is larger than the 22 pages listed above because some files are not the plain help of a page
  // id, such as the hold and data variants of LEGS.
  EXPECT_EQ(files, 25);
}

TEST_F(Help, ThePageHelpShowsItsFileAndPagesDownToTheEnd) {
  write_help("Legs.rtf", long_text("LEGS", 60));
  show_page(page::kLegsFirst);
  EXPECT_TRUE(box().visible());
  EXPECT_EQ(box().rect(), (platform::draw::Rect::from_edges(15, 95, 493, 625)));
  EXPECT_EQ(box().background(), platform::draw::rgb(13, 13, 13));
  // The title and 60 lines.
  ASSERT_EQ(box().document().paragraphs.size(), 61u);
  // Paragraphs are joined by CR LF: 6 characters for the title, 20 for the first line, and the L
  // of the second make 27.
  EXPECT_EQ(box().text().substr(0, 27), "LEGS\r\nLine 1 of the help\r\nL");
  // The whole text takes the screen colour and the box's size, bold stays.
  for (const auto& p : box().document().paragraphs)
    for (const auto& r : p.runs) {
      // The file asks for red on part of each line, so this fails if the file's own colours
      // survive.
      EXPECT_EQ(r.colour, text_colour(screen.fmc()));
      EXPECT_EQ(r.points, kHelpFontPoints);
    }
  EXPECT_TRUE(box().document().paragraphs[0].runs[0].bold);

  enter_help();
  auto texts = screen.draw_log().of_kind(DrawRecord::Kind::Text);
  // Fetches the text records again at each call, so it also sees what is drawn after a later
  // clear.
  auto drawn = [&](const std::string& t) {
    for (const auto& r : screen.draw_log().of_kind(DrawRecord::Kind::Text))
      if (r.text == t) return true;
    return false;
  };
  EXPECT_TRUE(drawn("LEGS"));
  EXPECT_TRUE(drawn("Line 1 of the help"));
  EXPECT_FALSE(drawn("Line 60 of the help"));

  int pages = 0;
  while (box().scroll(ScrollRequest::PageDown) != 0) ++pages;
  EXPECT_GE(pages, 1);
  // Kept to show that a scroll at the end, which returns 0, also leaves the first visible line
  // where it was.
  const int last_first = box().first_visible_line();
  EXPECT_EQ(box().scroll(ScrollRequest::PageDown), 0);  // stops at the end
  EXPECT_EQ(box().first_visible_line(), last_first);
  screen.draw_log().clear();
  update_screen(screen.fmc(), true);
  EXPECT_TRUE(drawn("Line 60 of the help"));
  EXPECT_FALSE(drawn("Line 1 of the help"));
}

TEST_F(Help, APageWithoutAFileKeepsTheBoxAndABadFileShowsItEmpty) {
  show_page(page::kClbFirst + 1);
  EXPECT_TRUE(box().visible());
  EXPECT_EQ(box().text(), "");  // nothing shown yet in this run
  write_help("Clb.rtf", "{\\rtf1 Climb\\par}");
  show_page(page::kClbFirst);
  EXPECT_EQ(box().text(), "Climb");
  // This page has no file, so the climb text of the page before stays in the box.
  show_page(page::kClbFirst + 1);
  EXPECT_EQ(box().text(), "Climb");
  // The group is never closed. The box still holds "Climb" at this point, so the empty text below
  // shows that an unreadable file clears it.
  write_help("Crz.rtf", "{\\rtf1 broken");
  EXPECT_NO_THROW(show_page(page::kCrzFirst));
  EXPECT_EQ(box().text(), "");
  EXPECT_NO_THROW(show_page(page::kDesFirst));  // no file at all
  EXPECT_EQ(box().text(), "");
  EXPECT_NO_THROW(enter_help());
}

TEST_F(Help, TheGeneralHelpAndAResizeThatFollowsTheScale) {
  write_help("General.rtf", long_text("GENERAL", 3));
  show_general_help(screen.fmc());
  EXPECT_EQ(box().text().substr(0, 7), "GENERAL");
  screen.fmc().core.config.screen_scale = 1.5f;
  // After a change of scale the box is placed and its text styled by separate calls; the first
  // gives the rectangle, the second the font size.
  place_help_box(screen.fmc());
  style_help_text(screen.fmc());
  // The box of 15, 95 with 478 x 530 pixels, times 1.5: 22.5 and 142.5 end as 22 and 142, the size
  // as 717 x 795.
  EXPECT_EQ(box().rect(), (platform::draw::Rect{22, 142, 717, 795}));
  EXPECT_EQ(box().document().paragraphs[1].runs[0].points, kHelpFontPoints * 1.5);
}

// The help of the LEGS page on the CDU face, for a look: build/.../help_page.png.
TEST_F(Help, TheHelpPageAsAPicture) {
  const auto assets = std::filesystem::path(COCKPIT_SOURCE_DIR) / "assets" / "help";
  std::filesystem::create_directories(screen.folder() / "Help");
  // copy_file throws if the target already exists, so this relies on a folder without a Legs.rtf.
  std::filesystem::copy_file(assets / "Legs.rtf", screen.folder() / "Help" / "Legs.rtf");
  screen.fmc().core.pages.page_id = page::kLegsFirst;
  show_page_help(screen.fmc());
  enter_help();
  const auto out = std::filesystem::current_path() / "help_page.png";
  screen.picture().pixels().write_png(out);
  EXPECT_TRUE(std::filesystem::exists(out));
  // Text in the screen colour inside the box.
  int lit = 0;
  // Scans the box's rectangle at scale 1. Strong green with little red counts as text; the
  // near-black background fails on green, and white or red text would fail on red.
  for (int y = 95; y < 625; ++y)
    for (int x = 15; x < 493; ++x)
      if (screen.picture_pixel(x, y).g > 100 && screen.picture_pixel(x, y).r < 100) ++lit;
  EXPECT_GT(lit, 500);
}

}  // namespace
}  // namespace lunavex
