// The EFIS display object and the PFD frame: the world scale of the element's image, the off
// picture and the image flags, the dimmed pens and brushes, the fonts and formats, and what a
// layer leaves behind.
#include "gauges/displays/pfd/efis_display.h"

#include <gtest/gtest.h>

#include "gauges/displays/pfd/efis_test_support.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

TEST_F(PfdTest, TheWorldScaleFollowsTheElementsImage) {
  draw();
  const ScaleCase cases[] = {
      {181, 178, 0.99f},  // the design size itself
      {362, 356, 2.0f},
      {200, 178, 1.0f},  // the height decides
      {181, 200, 1.0f},  // the width decides
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    OwnDisplay<EfisDisplay> own(m(), c.width, c.height);
    own.display.pfd_render(&own.dc);
    EXPECT_EQ(own.display.scale, c.scale);
    EXPECT_EQ(own.display.centre_x, 90.5f);
    EXPECT_EQ(own.display.centre_y, 89.0f);
    // The level horizon through the attitude's centre, (85.5, 89.0) in design units.
    std::optional<DrawRecord> horizon;
    for (const DrawRecord& r : own.log.of_kind(DrawRecord::Kind::Line))
      if (near(r.world[0], Point{-200, 0}) && near(r.world[1], Point{200, 0})) horizon = r;
    ASSERT_TRUE(horizon);
    EXPECT_NEAR(horizon->points[0].y, 89.0 * c.scale, 1e-4);
    EXPECT_NEAR((horizon->points[0].x + horizon->points[1].x) / 2, 85.5 * c.scale, 1e-4);
  }
}

TEST_F(PfdTest, OffIsAllBlackAndTheImageFlagsLoseBit31EitherWay) {
  testkit::TempFolder folder("pfd-off");
  platform::fsapi::ElementHeader* child = element();
  for (const bool off : {true, false}) {
    SCOPED_TRACE(off);
    // The zoom window's flag turns the main PFD off.
    m().state.PFDZoomed = off;
    child->image_flags = 0x80000005u;
    log.clear();
    panel.advance(std::chrono::milliseconds(55));
    EXPECT_EQ(child->image_flags, 0x5u);
    const auto file = folder / (off ? "off.png" : "on.png");
    panel.write_png("PFD", file);
    const draw::Surface picture = draw::Surface::load_bitmap(file);
    const int black = draw::count_pixels(picture, picture.rect(), draw::rgb(0, 0, 0));
    if (off) {
      EXPECT_EQ(black, picture.width() * picture.height());
      ASSERT_EQ(log.records.size(), 1u) << "the clear alone";
      EXPECT_EQ(log.records[0].brush_argb, 0xFF000000u);
    } else {
      EXPECT_GT(draw::count_pixels(picture, picture.rect(), draw::rgb(0, 171, 229)), 1000) << "sky";
    }
  }
}

TEST_F(PfdTest, BrightnessDimsEveryColourButBlack) {
  struct Case {
    draw::Argb colour;
    std::int32_t brightness;
    draw::Argb dimmed;
  };
  const Case cases[] = {
      {0xFF808080u, 90, 0xFF737373u},   // 128 x 90 / 100 = 115
      {0xFF00BFFFu, 90, 0xFF00ABE5u},   // the sky: 191 -> 171, 255 -> 229
      {0x80FFFFFFu, 35, 0x80595959u},   // alpha kept; 255 x 35 / 100 = 89
      {0xFFB8860Bu, 100, 0xFFB8860Bu},  // full brightness changes nothing
  };
  for (const Case& c : cases) {
    pfd().brightness = c.brightness;
    EXPECT_EQ(pfd().efis_dim_argb(c.colour), c.dimmed) << std::hex << c.colour;
  }

  pfd().brightness = 90;
  pfd().pfd_create_pens_brushes();
  ASSERT_TRUE(pfd().grey_brush && pfd().black_brush && pfd().white_pen && pfd().colour_pen && pfd().red_brush);
  EXPECT_EQ(pfd().grey_brush->colour, 0xFF737373u);
  EXPECT_EQ(pfd().black_brush->colour, 0xFF000000u);
  EXPECT_EQ(pfd().white_brush->colour, kWhite90);
  EXPECT_EQ(pfd().green_brush->colour, kGreen90);
  EXPECT_EQ(pfd().orange_brush->colour, 0xFFE59400u);  // 165 -> 148
  EXPECT_EQ(pfd().red_brush->colour, kRed90);
  EXPECT_EQ(pfd().white_pen->colour(), kWhite90);
  EXPECT_EQ(pfd().colour_pen->colour(), kWhite90);
  EXPECT_EQ(pfd().colour_pen->width(), 1.0);
  pfd().pfd_delete_pens_brushes();
  EXPECT_FALSE(pfd().grey_brush || pfd().red_brush || pfd().white_pen || pfd().colour_pen);
}

TEST_F(PfdTest, FontsAndFormatsLastWhilePensAndBrushesLastAFrame) {
  draw();
  const EfisDisplay& d = pfd();
  ASSERT_TRUE(d.small_font && d.medium_font && d.large_font && d.centre_format && d.far_format);
  EXPECT_EQ(d.small_font->points(), 7);
  EXPECT_EQ(d.medium_font->points(), 8);
  EXPECT_EQ(d.large_font->points(), 9);
  for (const auto* font : {d.small_font.get(), d.medium_font.get(), d.large_font.get()}) {
    EXPECT_EQ(font->family(), "Arial");
    EXPECT_EQ(font->style(), draw::FontStyle::Regular);
  }
  EXPECT_EQ(d.centre_format->alignment, draw::Alignment::Centre);
  EXPECT_EQ(d.far_format->alignment, draw::Alignment::Far);
  EXPECT_FALSE(d.white_pen || d.colour_pen || d.grey_brush || d.white_brush || d.sky_blue_brush || d.green_brush ||
               d.black_brush || d.orange_brush || d.red_brush)
      << "no pen or brush outlives its frame";
  EXPECT_FALSE(log.of_kind(DrawRecord::Kind::String).empty()) << "the frame drew with them";
}

// One PFD frame drawn three times is one picture three times: the texts that cross the
// edges of the tapes' windows and of the altitude drum's are painted the same way the first
// time as after (at the zoom window's size, where no other test draws this frame first).
TEST_F(PfdTest, TheSameFrameDrawnThreeTimesGivesThreeEqualPictures) {
  panel.pin(0x3D, 213.4);
  panel.pin(0x4A, 4321.7);
  panel.pin(0x4F, 7.3);
  panel.pin(0x4D, -2.9);
  draw();
  OwnDisplay<EfisDisplay> own(m(), 362, 356);
  std::vector<std::vector<draw::Colour>> pictures;
  for (int i = 0; i < 3; ++i) {
    own.display.pfd_render(&own.dc);
    std::vector<draw::Colour>& picture = pictures.emplace_back();
    for (int y = 0; y < own.surface.height(); ++y)
      for (int x = 0; x < own.surface.width(); ++x) picture.push_back(own.surface.pixel(x, y));
  }
  // The frame crosses the windows' edges with texts.
  int crossing = 0;
  for (const DrawRecord& r : own.log.of_kind(DrawRecord::Kind::String))
    if (r.clip && !intersection(*r.clip, r.box).empty() && intersection(*r.clip, r.box) != r.box) ++crossing;
  EXPECT_GT(crossing, 2);
  for (int i = 1; i < 3; ++i) {
    int differing = 0;
    for (std::size_t k = 0; k < pictures[0].size(); ++k) differing += pictures[i][k] != pictures[0][k];
    EXPECT_EQ(differing, 0) << "pixels of drawing " << i + 1 << " that differ from the first";
  }
}

TEST_F(PfdTest, TheAttitudeLeavesTransformClipAndPenAsItFound) {
  panel.pin(0x4F, 30);
  panel.pin(0x4D, 5);
  panel.pin(0x318, 1);
  m().systems.gpws_alert_code = 8;
  draw();
  OwnElement own(181, 178);
  draw::Graphics g(own.dc);
  g.scale_transform(0.99, 0.99);
  g.translate_transform(3, 4);
  draw::GraphicsPath box;
  box.add_rectangle(10, 10, 100, 90);
  g.set_clip(box);
  const Point before = g.to_device(Point{20, 30});
  const std::optional<draw::Rect> clip = g.clip_bounds();

  pfd().pfd_create_pens_brushes();
  pfd().pfd_draw_attitude(g);
  EXPECT_EQ(g.to_device(Point{20, 30}), before);
  EXPECT_EQ(g.clip_bounds(), clip);
  EXPECT_EQ(pfd().colour_pen->width(), 1.0);
  EXPECT_EQ(pfd().colour_pen->colour(), kYellow90);
  EXPECT_EQ(pfd().white_pen->width(), 1.0);
  pfd().pfd_delete_pens_brushes();
}

}  // namespace
}  // namespace pellwick::displays::testing
