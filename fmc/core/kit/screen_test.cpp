/*
 * Checks how screen texts and lines are placed, sized, coloured, recorded, erased and repainted.
 * The tests call the drawing routines on a Cockpit's Fmc and judge them by the lists and counts in
 * the screen state, by the draw log and by the pixels of the work surface. The log gathers records
 * until it is cleared, so a test clears it just before the step it wants to see alone. Pixel tests
 * first fill the screen area with the background, so that any other colour there comes from the
 * page. A text replay leaves recording off, which matters to a test that records again afterwards.
 */
#include "fmc/core/kit/screen.h"

#include <gtest/gtest.h>

#include "fmc/core/shell/render.h"
#include "fmc/core/testing/cockpit.h"

namespace lunavex {
namespace {

using platform::draw::DrawRecord;
using platform::draw::Rect;
using testing::Cockpit;

// Written out rather than taken from background_colour(), so that the colour test compares that
// function with an independent value.
constexpr platform::draw::Colour kBackground = platform::draw::rgb(13, 13, 13);

std::vector<DrawRecord> texts(Cockpit& c) { return c.draw_log().of_kind(DrawRecord::Kind::Text); }

// The right and bottom edges are exclusive. Each comparison adds 1 for a pixel of another colour
// and 0 for the background.
int non_background_pixels(const platform::draw::Surface& s, Rect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom(); ++y)
    for (int x = r.left; x < r.right(); ++x) n += s.pixel(x, y) != kBackground;
  return n;
}

// Scales the four edges, not the width and height, and cuts each to a whole pixel.
Rect screen_pixels(float scale) {
  return Rect::from_edges(int(kScreenArea.left * scale), int(kScreenArea.top * scale),
                          int(kScreenArea.right() * scale), int(kScreenArea.bottom() * scale));
}

// The default picture has scale 1, so pixel boxes can be compared with design slots directly.
TEST(ScreenLayout, TextsLandOnTheirSlotsByAlignment) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  const auto& l = s.layout;
  struct Case {
    const ScreenSlot* slot;
    std::int16_t alignment;
    const char* text;
  };
  const Case cases[] = {
      {&l.line_right[1], kAlignRight, "250/FL350"},   {&l.line_left[4], kAlignLeft, "< INDEX"},
      {&l.title_slot, kAlignCentre, "ACT RTE 1"},     {&l.title_slot, kAlignCentre, "X"},
      {&l.label_centre[6], kAlignCentre, "VIA"},      {&l.scratchpad_slot, kAlignLeft, "INVALID ENTRY"},
      {&l.page_number_slot, kAlignCentre, "1 / 2"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // Drops the previous case's record, so that the single text expected below is this one.
    c.draw_log().clear();
    draw_cdu_text(c.fmc(), true, s.data_font, *k.slot, k.text, k.alignment);
    ASSERT_EQ(texts(c).size(), 1u);
    const Rect box = texts(c)[0].box;
    // Vertically centred on the slot's y; horizontally ending, starting or centred on its x.
    EXPECT_NEAR((box.top + box.bottom()) / 2.0, k.slot->y, 1.0);
    const double anchor = k.alignment == kAlignLeft    ? box.left
                          : k.alignment == kAlignRight ? box.right()
                                                       : (box.left + box.right()) / 2.0;
    EXPECT_NEAR(anchor, k.slot->x, 1.0);
  }
  // The rows of the table: labels 17 units above their lines, 38 apart but 39 between 3 and 4.
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(l.line_left[row].y - l.label_left[row].y, 17) << row;
    EXPECT_EQ(l.label_right[row].x, 450);
    EXPECT_EQ(l.line_centre[row].x, 254);
  }
  // 210 - 171 = 39, the one wider step; the last line then lies at 286.
  EXPECT_EQ(l.line_left[4].y - l.line_left[3].y, 39);
  EXPECT_EQ(l.line_left[6].y, 286);
}

TEST(ScreenFonts, SizesFollowTheScaleInWholePoints) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  struct Case {
    float scale;
    double label, data, scratchpad, small_data;
  };
  // Only 0.75 shows the cut: 10 becomes 7.5 and then 7, and 14 becomes 10.5 and then 10. The other
  // scales give whole sizes by themselves.
  const Case cases[] = {{1.0f, 10, 14, 14, 12}, {0.75f, 7, 10, 10, 9}, {1.5f, 15, 21, 21, 18}, {0.5f, 5, 7, 7, 6}};
  for (const auto& k : cases) {
    c.config().screen_scale = k.scale;
    scale_fonts(c.fmc());
    EXPECT_EQ(s.label_font.font.points, k.label) << k.scale;
    EXPECT_EQ(s.data_font.font.points, k.data) << k.scale;
    EXPECT_EQ(s.scratchpad_font.font.points, k.scratchpad) << k.scale;
    EXPECT_EQ(s.small_data_font.font.points, k.small_data) << k.scale;
    EXPECT_EQ(s.pic10.points, k.label);
    EXPECT_EQ(s.pic12.points, k.small_data);
    EXPECT_EQ(s.pic14.points, k.scratchpad);
    EXPECT_EQ(s.data_font.font.face, "Arial");
    EXPECT_FALSE(s.data_font.font.bold);
  }
  // While the docked CDU is hidden the sizes stay.
  c.fmc().core.placement.cdu_hidden = true;
  c.config().screen_scale = 1.0f;
  scale_fonts(c.fmc());
  // 7 is left from the last case, scale 0.5; a rescale to 1 would have given 14.
  EXPECT_EQ(s.data_font.font.points, 7);
}

TEST(ScreenColours, TextAndDimFollowTheIntensity) {
  Cockpit c{testing::solid_colour_picture()};
  struct Case {
    std::int16_t intensity;
    int text_green, dim_green;
  };
  // Dim green is the intensity less 159, but at least 13: 255 gives 96, 172 gives exactly 13, and
  // 160 would give 1 and is raised to 13.
  const Case cases[] = {{255, 255, 96}, {172, 172, 13}, {160, 160, 13}, {13, 13, 13}};
  for (const auto& k : cases) {
    c.config().cdu_intensity = k.intensity;
    EXPECT_EQ(text_colour(c.fmc()), platform::draw::rgb(13, k.text_green, 13)) << k.intensity;
    EXPECT_EQ(dim_colour(c.fmc()), platform::draw::rgb(13, k.dim_green, 13)) << k.intensity;
  }
  EXPECT_EQ(background_colour(), kBackground);
}

TEST(DisplayList, AFullListDropsFurtherTextsAndLines) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  // The closing 1 is kAlignLeft. These calls fill the list to its last entry, so the next text is
  // the first without room.
  for (int i = 0; i < kDisplayListSize; ++i) draw_cdu_text(c.fmc(), true, s.label_font, s.layout.line_left[1], "A", 1);
  c.draw_log().clear();
  draw_cdu_text(c.fmc(), true, s.label_font, s.layout.line_left[2], "LOST", 1);
  EXPECT_EQ(s.display_count, kDisplayListSize);
  EXPECT_TRUE(texts(c).empty());
  // The last entry must still be the old text: a full list refuses the new one and does not
  // overwrite.
  EXPECT_EQ(s.display_list[kDisplayListSize - 1].text, "A");

  // Each divider takes one entry of the line list, which has its own count and limit apart from
  // the texts.
  for (int i = 0; i < kLineListSize; ++i) draw_divider(c.fmc(), 269);
  c.draw_log().clear();
  draw_line(c.fmc(), 60, 100, 200, 100);
  EXPECT_EQ(s.line_count, kLineListSize);
  EXPECT_TRUE(c.draw_log().of_kind(DrawRecord::Kind::Line).empty());
}

TEST(DisplayList, RecordsTextsAndScaledLinesButNotWhileRecordingIsOff) {
  // 381 / 508 and 576 / 768 are both 0.75.
  Cockpit c(testing::solid_colour_picture(381, 576));  // scale 0.75
  auto& s = c.screen_state();
  draw_cdu_text(c.fmc(), false, s.small_data_font, s.layout.line_right[3], "280/", kAlignRight);
  ASSERT_EQ(s.display_count, 1);
  const DisplayListEntry& e = s.display_list[0];
  EXPECT_EQ(e.text, "280/");
  EXPECT_EQ(e.font_name, "Arial");
  // 12 x 0.75. The entry keeps the scaled size, while its slot stays in design units; line entries
  // hold pixels.
  EXPECT_EQ(e.font_size, 9.0f);
  EXPECT_FALSE(e.transparent);
  EXPECT_EQ(e.slot, s.layout.line_right[3]);
  EXPECT_EQ(e.alignment, kAlignRight);

  draw_divider(c.fmc(), 269);  // 55 x 0.75 = 41.25, 269 x 0.75 = 201.75, 450 x 0.75 = 337.5 (halves to even)
  ASSERT_EQ(s.line_count, 1);
  EXPECT_EQ(s.line_list[0].x1, 41);
  EXPECT_EQ(s.line_list[0].y1, 202);
  EXPECT_EQ(s.line_list[0].x2, 338);
  EXPECT_EQ(s.line_list[0].y2, 202);
  const auto lines = c.draw_log().of_kind(DrawRecord::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].style, platform::draw::PenStyle::Dot);
  // The dotted style must not outlast the line.
  EXPECT_EQ(s.work_surface->pen_style(), platform::draw::PenStyle::Solid);

  s.recording_off = true;
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.line_left[1], "DRAWN ONLY", kAlignLeft);
  draw_line(c.fmc(), 60, 100, 200, 100);
  EXPECT_EQ(s.display_count, 1);
  EXPECT_EQ(s.line_count, 1);
  // The log was not cleared, so it holds both the first text and the one drawn with recording off.
  EXPECT_EQ(texts(c).size(), 2u);
}

// draw_cdu_text does not look at cdu_hidden, but the line routines return on it before they record
// or draw.
TEST(DisplayList, WhileHiddenTextsAreRecordedButLinesAreNot) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  c.fmc().core.placement.cdu_hidden = true;
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.line_left[1], "KLAX", kAlignLeft);
  draw_divider(c.fmc(), 269);
  draw_line(c.fmc(), 60, 100, 200, 100);
  draw_scaled_line(c.fmc(), 60, 100, 200, 100);
  EXPECT_EQ(s.display_count, 1);
  EXPECT_EQ(s.line_count, 0);
  EXPECT_EQ(texts(c).size(), 1u);
  EXPECT_TRUE(c.draw_log().of_kind(DrawRecord::Kind::Line).empty());
}

// Draws a page's worth of text and lines the way the page routines do.
void draw_sample_page(Cockpit& c) {
  auto& s = c.screen_state();
  s.work_surface->set_fore_colour(text_colour(c.fmc()));
  s.work_surface->set_text_background(dim_colour(c.fmc()));
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.title_slot, "ACT RTE LEGS", kAlignCentre);
  draw_cdu_text(c.fmc(), true, s.label_font, s.layout.page_number_slot, "1 / 3", kAlignCentre);
  draw_cdu_text(c.fmc(), true, s.label_font, s.layout.label_left[1], "292\xB0", kAlignLeft);
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.line_left[1], "WYPT1", kAlignLeft);
  draw_cdu_text(c.fmc(), true, s.small_data_font, s.layout.line_right[1], "250/ 8000A", kAlignRight);
  draw_cdu_text(c.fmc(), false, s.data_font, s.layout.line_centre[3], "OPAQUE", kAlignCentre);
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.line_right[6], "RTE DATA>", kAlignRight);
  draw_cdu_text(c.fmc(), true, s.scratchpad_font, s.layout.scratchpad_slot, "KLAX/25R", kAlignLeft);
  draw_divider(c.fmc(), s.layout.label_left[6].y);
  draw_line(c.fmc(), 300, 150, 300, 190);
}

TEST(ErasePass, LeavesOnlyTheBackgroundWhereTextAndLinesWere) {
  for (int height : {768, 576, 1024}) {
    SCOPED_TRACE(height);
    // The width follows the face's 508 to 768 proportion in whole pixels: height 1024 gives 677.
    Cockpit c(testing::solid_colour_picture(height * 508 / 768, height));
    auto& s = c.screen_state();
    const Rect screen = screen_pixels(c.config().screen_scale);
    s.work_surface->fill_rect(screen, kBackground);
    draw_sample_page(c);
    // Makes sure there is something to erase; with a blank page the zero below would prove
    // nothing.
    ASSERT_GT(non_background_pixels(*s.work_surface, screen), 200);
    s.recording_off = true;
    replay_display_list(c.fmc(), true);
    replay_line_list(c.fmc(), true);
    EXPECT_EQ(non_background_pixels(*s.work_surface, screen), 0);
    EXPECT_EQ(s.display_count, 0);
    EXPECT_EQ(s.line_count, 0);
  }
}

TEST(Replay, ARedrawRepaintsInTheNewColourAndKeepsTheEntries) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  const Rect screen = screen_pixels(1.0f);
  s.work_surface->fill_rect(screen, kBackground);
  draw_sample_page(c);
  // Lower than the colour the page was drawn in, so any pixel the repaint misses shows up as too
  // bright.
  c.config().cdu_intensity = 120;
  c.draw_log().clear();
  replay_display_list(c.fmc(), false);
  replay_line_list(c.fmc(), false);
  EXPECT_EQ(s.display_count, 8);
  EXPECT_EQ(s.line_count, 2);
  // Every glyph pixel is now at most the new green.
  int brighter = 0, new_colour = 0;
  for (int y = screen.top; y < screen.bottom(); ++y)
    for (int x = screen.left; x < screen.right(); ++x) {
      const auto p = s.work_surface->pixel(x, y);
      brighter += p.g > 120;
      new_colour += p == platform::draw::rgb(13, 120, 13);
    }
  EXPECT_EQ(brighter, 0);
  // Rules out a repaint that merely blanked the page, which would also leave no pixel brighter
  // than the new green.
  EXPECT_GT(new_colour, 100);
  // Replayed texts are opaque.
  ASSERT_EQ(texts(c).size(), 8u);
  // Seven of the eight were recorded as transparent, so this shows that the replay ignores the
  // recorded flag.
  for (const auto& t : texts(c)) EXPECT_FALSE(t.transparent);
}

TEST(Replay, EraseThenRedrawDrawsNothingAndUnpoweredDrawsInTheBackground) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  const Rect screen = screen_pixels(1.0f);
  s.work_surface->fill_rect(screen, kBackground);
  draw_sample_page(c);
  replay_display_list(c.fmc(), true);
  replay_line_list(c.fmc(), true);
  c.draw_log().clear();
  replay_display_list(c.fmc(), false);
  replay_line_list(c.fmc(), false);
  // The erase set both counts to 0, so the second replay finds nothing to draw.
  EXPECT_TRUE(c.draw_log().records.empty());

  // Unpowered: a repaint paints every recorded item in the background colour.
  s.recording_off = false;
  draw_sample_page(c);
  c.fmc().core.link.incoming.panel.cdu_power_1 = 0;
  c.fmc().core.link.incoming.panel.cdu_power_2 = 0;
  replay_display_list(c.fmc(), false);
  replay_line_list(c.fmc(), false);
  EXPECT_EQ(non_background_pixels(*s.work_surface, screen), 0);
  // Painting over an unpowered screen is not an erase: the entries stay for a repaint when power
  // returns.
  EXPECT_EQ(s.display_count, 8);
  // The second power word alone powers the CDU.
  c.fmc().core.link.incoming.panel.cdu_power_2 = 1;
  EXPECT_TRUE(cdu_powered(c.fmc()));
}

TEST(DrawCduText, AnEmptyTextIsRecordedAndDrawsNothing) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  const Rect screen = screen_pixels(1.0f);
  s.work_surface->fill_rect(screen, kBackground);
  s.work_surface->set_fore_colour(text_colour(c.fmc()));
  // An empty text still takes an entry in the list, though it leaves no pixel changed.
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.title_slot, "", kAlignCentre);
  EXPECT_EQ(s.display_count, 1);
  EXPECT_EQ(non_background_pixels(*s.work_surface, screen), 0);
}

}  // namespace
}  // namespace lunavex
