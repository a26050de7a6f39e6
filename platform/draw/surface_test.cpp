#include "platform/draw/draw.h"
#include "platform/draw/system_window.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::draw {
namespace {

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kGreen = rgb(13, 255, 13);
constexpr Colour kGrey = rgb(13, 13, 13);
constexpr Colour kRed = rgb(200, 0, 0);

int count_pixels(const Surface& s, Rect r, Colour c) {
  int n = 0;
  for (int y = r.top; y < r.bottom(); ++y)
    for (int x = r.left; x < r.right(); ++x) n += s.pixel(x, y) == c;
  return n;
}

TEST(DrawText, WindowsFaceNamesResolveToTheMetricCompatibleFonts) {
  EXPECT_EQ(resolve_face_name("Arial"), "Liberation Sans");
  EXPECT_EQ(resolve_face_name("courier new"), "Liberation Mono");
  EXPECT_EQ(resolve_face_name("DSEG7 Classic"), "DSEG7 Classic");
  EXPECT_EQ(resolve_face_name("Quartz"), "DSEG7 Classic");

  Surface s(10, 10);
  const std::string text = "ACT RTE 1 / 2";
  const TextSize arial = s.measure_text(Font{"Arial", 14, false}, text);
  EXPECT_EQ(arial, s.measure_text(Font{"Liberation Sans", 14, false}, text));
  EXPECT_NE(arial.width, s.measure_text(Font{"Courier New", 14, false}, text).width);
  // 14 points are 18.7 pixels at 96 per inch; the line box is a little taller.
  EXPECT_GE(arial.height, 19);
  EXPECT_LE(arial.height, 23);
  EXPECT_LT(s.measure_text(Font{"Arial", 10, false}, text).width, arial.width);
  EXPECT_LT(arial.width, s.measure_text(Font{"Arial", 14, true}, text).width);
  EXPECT_EQ(s.measure_text(Font{"Arial", 14, false}, "").width, 0);
}

TEST(DrawText, Windows1252TextIsConvertedBeforeDrawing) {
  Surface s(60, 40, kGrey);
  const Font font{"Arial", 14, false};
  // A degree sign is one byte in Windows-1252 and not valid UTF-8 on its own.
  const std::string degrees = "270\xB0";
  EXPECT_GT(s.measure_text(font, degrees).width, s.measure_text(font, "270").width);
  s.set_font(font);
  s.set_fore_colour(kGreen);
  s.draw_text(0, 0, degrees);
  const TextSize digits = s.measure_text(font, "270");
  EXPECT_GT(count_pixels(s, Rect::from_edges(digits.width, 0, 60, 40), kGrey), 0);
  EXPECT_LT(count_pixels(s, Rect::from_edges(digits.width, 0, 60, 40), kGrey), (60 - digits.width) * 40);
}

// A '+' in the panels' seven-segment face is a cross: a vertical and a horizontal bar through
// the middle of its cell, its corners dark (the face alone has no '+' and drew a box).
TEST(DrawText, TheSegmentFaceDrawsEverySignOfAReadout) {
  const Font quartz{"Quartz", 18, false};
  for (const std::string text : {"+", "+07", "-07"}) {
    Surface s(120, 40, kBlack);
    s.set_font(quartz);
    s.set_fore_colour(kGreen);
    s.draw_text(0, 0, text);
    const TextSize sign = s.measure_text(quartz, text.substr(0, 1));
    ASSERT_GT(sign.width, 6) << text;
    EXPECT_EQ(sign.width, s.measure_text(quartz, "8").width) << text << ": the sign takes a digit's cell";
    const auto lit_near = [&](int x, int y) {
      return count_pixels(s, Rect{x - 1, y - 1, 3, 3}, kBlack) < 9;
    };
    const int cx = sign.width / 2, cy = sign.height / 2;
    EXPECT_TRUE(lit_near(cx - sign.width / 4, cy)) << text << ": the bar left of the middle";
    EXPECT_TRUE(lit_near(cx + sign.width / 4, cy)) << text << ": the bar right of the middle";
    const bool plus = text[0] == '+';
    EXPECT_EQ(lit_near(cx, cy - sign.height / 6), plus) << text << ": above the middle";
    EXPECT_EQ(lit_near(cx, cy + sign.height / 6), plus) << text << ": below the middle";
    for (const auto& [x, y] : {std::pair{1, 1}, {sign.width - 2, 1}, {1, sign.height - 2}, {sign.width - 2, sign.height - 2}})
      EXPECT_FALSE(lit_near(x, y)) << text << ": corner " << x << "," << y;
    // The digits after the sign are drawn as before.
    if (text.size() > 1) EXPECT_LT(count_pixels(s, Rect{sign.width, 0, 120 - sign.width, 40}, kBlack), (120 - sign.width) * 40) << text;
  }
}

TEST(DrawText, TopLeftPlacementAndTheOpaqueBox) {
  const Font font{"Arial", 14, false};
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    Surface s(200, 60, kRed);
    s.set_font(font);
    s.set_transparent(transparent);
    s.set_fore_colour(kGreen);
    s.set_text_background(kGrey);
    s.draw_text(20, 10, "MOD RTE");
    const TextSize size = s.measure_text(font, "MOD RTE");
    const Rect box = Rect{20, 10, size.width, size.height};
    // Nothing outside the measured box changes.
    int outside_changed = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) outside_changed += !box.contains(x, y) && s.pixel(x, y) != kRed;
    EXPECT_EQ(outside_changed, 0);
    // The glyphs are in the fore colour; opaque mode leaves no trace of what was below.
    EXPECT_GT(count_pixels(s, box, kGreen), 20);
    const int red_in_box = count_pixels(s, box, kRed);
    if (transparent) {
      EXPECT_GT(red_in_box, box.width * box.height / 2);
    } else {
      EXPECT_EQ(red_in_box, 0);
    }
  }
}

TEST(DrawLines, SolidDottedAndWide) {
  struct Case {
    PenStyle style;
    bool transparent;
    int width;
    int fore_pixels_min, fore_pixels_max, back_pixels;
  };
  // Horizontal line from x 10 to x 50 at y 20: 40 pixels long, the end point left out.
  const Case cases[] = {
      {PenStyle::Solid, true, 1, 40, 40, 0},
      {PenStyle::Dot, true, 1, 18, 22, 0},
      {PenStyle::Dot, false, 1, 18, 22, 18},
      {PenStyle::Solid, true, 3, 120, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width * 10 + int(c.style) + 100 * c.transparent);
    Surface s(64, 40, kBlack);
    s.set_pen_style(c.style);
    s.set_transparent(c.transparent);
    s.set_pen_width(c.width);
    s.set_fore_colour(kGreen);
    s.set_text_background(kGrey);
    s.draw_line(10, 20, 50, 20);
    const int fore = count_pixels(s, s.rect(), kGreen);
    EXPECT_GE(fore, c.fore_pixels_min);
    EXPECT_LE(fore, c.fore_pixels_max);
    EXPECT_GE(count_pixels(s, s.rect(), kGrey), c.back_pixels);
    EXPECT_EQ(s.pixel(50, 20), kBlack);
    EXPECT_EQ(s.pixel(10, 20), kGreen);
    // Transparent dots leave the gaps as they were; a solid or opaque line covers all 40.
    const int untouched_on_row = count_pixels(s, Rect::from_edges(0, 20, 64, 21), kBlack) - (64 - 40);
    if (c.style == PenStyle::Dot && c.transparent) {
      EXPECT_NEAR(untouched_on_row, 20, 2);
    } else {
      EXPECT_EQ(untouched_on_row, 0);
    }
  }
}

TEST(DrawFigures, CirclesOutlinedInThePenAndFilledInTheFillColour) {
  DrawLog log;
  Surface s(60, 60, kGrey);
  s.attach_log(&log);
  s.set_fore_colour(kGreen);
  s.set_pen_width(1);
  s.draw_circle(30, 30, 10);
  // The ring passes 10 pixels from the centre; inside and outside stay as they were.
  EXPECT_EQ(s.pixel(30, 30), kGrey);
  EXPECT_EQ(s.pixel(40, 30), kGreen);
  EXPECT_EQ(s.pixel(30, 20), kGreen);
  EXPECT_EQ(s.pixel(45, 30), kGrey);
  s.set_fill_colour(kRed);
  s.draw_circle(30, 30, 10, true);
  EXPECT_EQ(s.pixel(30, 30), kRed);
  EXPECT_EQ(s.pixel(40, 30), kGreen);
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].kind, DrawRecord::Kind::Ellipse);
  EXPECT_EQ(log.records[0].box, (Rect::from_edges(20, 20, 40, 40)));
  EXPECT_FALSE(log.records[0].filled);
  EXPECT_TRUE(log.records[1].filled);
  EXPECT_EQ(log.records[1].fill, kRed);
  // A dot as wide as the pen.
  Surface d(10, 10, kBlack);
  d.set_fore_colour(kGreen);
  d.draw_dot(4, 4);
  EXPECT_EQ(count_pixels(d, d.rect(), kGreen), 1);
  d.set_pen_width(3);
  d.draw_dot(4, 4);
  EXPECT_EQ(count_pixels(d, d.rect(), kGreen), 9);
  EXPECT_EQ(d.pixel(3, 5), kGreen);
}

TEST(DrawFigures, ExclusiveOrTwiceLeavesThePictureAsItWas) {
  Surface s(40, 40, kGrey);
  s.fill_rect(Rect{0, 0, 20, 40}, kBlack);
  s.set_fore_colour(kRed);
  s.set_draw_mode(DrawMode::Xor);
  s.draw_line(5, 10, 35, 10);
  // Each pixel takes the pen's colour exclusive-or'ed with what was there.
  EXPECT_EQ(s.pixel(10, 10), kRed);
  EXPECT_EQ(s.pixel(25, 10), rgb(13 ^ 200, 13, 13));
  s.draw_circle(20, 20, 8, false);
  s.draw_dot(2, 30);
  s.draw_circle(20, 20, 8, false);
  s.draw_dot(2, 30);
  s.draw_line(5, 10, 35, 10);
  EXPECT_EQ(count_pixels(s, Rect{0, 0, 20, 40}, kBlack), 20 * 40);
  EXPECT_EQ(count_pixels(s, Rect::from_edges(20, 0, 40, 40), kGrey), 20 * 40);
  // Back in copy mode the pen covers what is there.
  s.set_draw_mode(DrawMode::Copy);
  s.draw_line(5, 10, 35, 10);
  EXPECT_EQ(s.pixel(25, 10), kRed);
}

TEST(Bitmaps, BmpAndPngRoundTripAndStretchedCopies) {
  const testkit::TempFolder temp("draw_test");
  const auto& dir = temp.path();
  Surface art(4, 3, kBlack);
  art.fill_rect(Rect{0, 0, 2, 3}, kRed);
  art.fill_rect(Rect::from_edges(3, 2, 4, 3), kGreen);
  art.write_bmp(dir / "art.BMP");
  art.write_png(dir / "art.png");
  for (const char* name : {"art.BMP", "art.png"}) {
    SCOPED_TRACE(name);
    const Surface back = Surface::load_bitmap(dir / name);
    ASSERT_EQ(back.width(), 4);
    ASSERT_EQ(back.height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(back.pixel(x, y), art.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(back.name(), (dir / name).string());
  }
  // Twice the size: each source pixel covers two by two, colours kept in the middle of each.
  Surface big(8, 6, kGrey);
  big.stretch_from(art, art.rect(), big.rect());
  EXPECT_EQ(big.pixel(0, 0), kRed);
  EXPECT_EQ(big.pixel(7, 5), kGreen);
  EXPECT_EQ(big.pixel(5, 1), kBlack);
  // A part of the source onto a part of the destination; the rest stays.
  Surface part(8, 6, kGrey);
  part.stretch_from(art, Rect::from_edges(3, 2, 4, 3), Rect::from_edges(1, 1, 2, 2));
  EXPECT_EQ(part.pixel(1, 1), kGreen);
  EXPECT_EQ(count_pixels(part, part.rect(), kGrey), 47);
  // A source rectangle reaching past the source copies only what exists.
  Surface clip(8, 6, kGrey);
  clip.stretch_from(art, Rect::from_edges(2, 0, 6, 3), Rect{0, 0, 4, 3});
  EXPECT_EQ(clip.pixel(0, 0), kBlack);
  EXPECT_EQ(clip.pixel(2, 0), kGrey);
}

TEST(Bitmaps, AMissingOrBadFileIsAnErrorThatNamesIt) {
  const testkit::TempFolder temp("draw_test");
  const auto& dir = temp.path();
  std::ofstream(dir / "broken.BMP") << "BM not really a bitmap";
  for (const char* name : {"missing.BMP", "broken.BMP"}) {
    try {
      (void)Surface::load_bitmap(dir / name);
      ADD_FAILURE() << name << " loaded";
    } catch (const DrawError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_EQ(e.file(), dir / name);
    }
  }
  EXPECT_THROW(Surface(4, 4).write_bmp(dir / "no_such_folder" / "x.BMP"), DrawError);
}

// The bytes of an uncompressed 24-bit BMP's headers declaring `width` x `height`, padded with
// `pixel_bytes` zero bytes of pixels.
std::string bmp_header(std::int32_t width, std::int32_t height, std::size_t pixel_bytes) {
  std::string b(54, '\0');
  const auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, static_cast<std::uint32_t>(54 + pixel_bytes), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return b + std::string(pixel_bytes, '\0');
}

// A bitmap is judged by its header against its file and the largest picture drawn before a
// pixel is decoded (60 x 4,194,312 pixels in 186 bytes took 1.6 GB and seconds to refuse), and
// a FIFO by the name is refused without waiting for a writer.
TEST(Bitmaps, ABitmapAskingMoreThanItHoldsIsRefusedBeforeDecoding) {
  const testkit::TempFolder temp("draw_test");
  const auto& dir = temp.path();
  testkit::write_file(dir / "tall.BMP", bmp_header(60, 4'194'312, 132));
  testkit::write_file(dir / "cut.BMP", bmp_header(40, 40, 100));
  ASSERT_EQ(::mkfifo((dir / "fifo.BMP").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"tall.BMP", "largest picture"}, {"cut.BMP", "its file has 154"}, {"fifo.BMP", "FIFO"}};
  for (const auto& [name, why] : cases) {
    try {
      (void)Surface::load_bitmap(dir / name);
      ADD_FAILURE() << name << " loaded";
    } catch (const DrawError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
      EXPECT_EQ(e.file(), dir / name);
    }
    const std::string bytes = name == std::string("fifo.BMP") ? "" : testkit::read_file(dir / name);
    const std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_THROW((void)Surface::decode_bitmap(in, name), DrawError) << name;
  }
  // A whole one of the same kind still loads.
  testkit::write_file(dir / "whole.BMP", bmp_header(40, 40, 40 * 40 * 3));
  EXPECT_EQ(Surface::load_bitmap(dir / "whole.BMP").width(), 40);
}

// A bitmap is bounded by what it decodes to, whatever its header's other fields say: a 54-byte
// BMP whose compression was 0xFF000000 passed the row check (made for uncompressed ones only)
// and was decoded at 10000 x 10000 in seconds and 853 MB; a PNG's header within the 10000 a
// side cost as much. Both are refused by the pixels a picture may have, the BMP by its
// compression too; what the faces and panels need still loads.
TEST(Bitmaps, ABitmapIsBoundedByTheSizeItDecodesTo) {
  const auto refused = [](const std::string& bytes, const char* why) {
    const std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    try {
      (void)Surface::decode_bitmap(in, "picture");
      ADD_FAILURE() << why << ": decoded";
    } catch (const DrawError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  };
  const auto with_compression = [](std::string bytes, std::uint32_t compression) {
    for (int i = 0; i < 4; ++i) bytes[30 + static_cast<std::size_t>(i)] = static_cast<char>(compression >> (8 * i));
    return bytes;
  };
  refused(with_compression(bmp_header(10000, 10000, 0), 0xFF000000u), "more than the 16777216 pixels");
  // The decoder reads a compression value with its top bit set as no compression at all.
  for (const std::uint32_t compression : {0xFF000000u, 0x80000000u, 0xFFFFFFFFu})
    refused(with_compression(bmp_header(40, 40, 40 * 40 * 3), compression),
            ("a bitmap of compression " + std::to_string(compression) + ", which is not read").c_str());
  // Run lengths and embedded pictures are refused too.
  for (const std::uint32_t compression : {1u, 2u, 4u, 5u}) refused(with_compression(bmp_header(40, 40, 40 * 40 * 3), compression), "picture: ");

  // A PNG's header alone: signature and image header of 8000 x 8000 (the checksum is not read).
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t side : {8000u, 8000u})
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<char>(side >> (8 * i)));
  png += std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
  refused(png, "a bitmap of 8000 x 8000 pixels, more than the 16777216 pixels");

  // The largest face and panel pictures load.
  const std::string face = bmp_header(508, 768, static_cast<std::size_t>((508 * 3 + 3) / 4 * 4) * 768);
  EXPECT_EQ(Surface::decode_bitmap({reinterpret_cast<const std::uint8_t*>(face.data()), face.size()}, "face").width(), 508);
}

TEST(Bitmaps, TheCacheFollowsAChangedFile) {
  const testkit::TempFolder temp("draw_test");
  const auto& dir = temp.path();
  ImageCache cache;
  Surface(2, 2, kRed).write_bmp(dir / "light.BMP");
  EXPECT_EQ(Surface::load_bitmap(dir / "light.BMP", &cache).pixel(0, 0), kRed);
  Surface(3, 2, kGreen).write_bmp(dir / "light.BMP");  // another size, so another file length
  const Surface again = Surface::load_bitmap(dir / "light.BMP", &cache);
  EXPECT_EQ(again.pixel(0, 0), kGreen);
  EXPECT_EQ(again.width(), 3);
  std::filesystem::remove(dir / "light.BMP");
  EXPECT_THROW((void)Surface::load_bitmap(dir / "light.BMP", &cache), DrawError);
}

TEST(Recording, TheLogKeepsWhatWasDrawnWhereInWhichColourAndFont) {
  DrawLog log;
  Surface s(100, 50, kGrey);
  s.attach_log(&log);
  const Font font{"Arial", 10, false};
  s.set_font(font);
  s.set_fore_colour(kGreen);
  s.set_text_background(kGrey);
  s.set_transparent(false);
  s.draw_text(5, 6, "HOLD");
  s.set_pen_style(PenStyle::Dot);
  s.draw_line(1, 2, 30, 2);
  Surface other(4, 4);
  s.stretch_from(other, other.rect(), Rect::from_edges(10, 10, 14, 14));
  ASSERT_EQ(log.records.size(), 3u);
  const DrawRecord& text = log.records[0];
  EXPECT_EQ(text.kind, DrawRecord::Kind::Text);
  EXPECT_EQ(text.text, "HOLD");
  EXPECT_EQ(text.font, font);
  EXPECT_EQ(text.fore, kGreen);
  EXPECT_FALSE(text.transparent);
  const TextSize size = s.measure_text(font, "HOLD");
  EXPECT_EQ(text.box, (Rect{5, 6, size.width, size.height}));
  EXPECT_EQ(log.records[1].kind, DrawRecord::Kind::Line);
  EXPECT_EQ(log.records[1].box, (Rect::from_edges(1, 2, 30, 2)));
  EXPECT_EQ(log.records[1].style, PenStyle::Dot);
  EXPECT_EQ(log.of_kind(DrawRecord::Kind::Copy).size(), 1u);
}

TEST(Surfaces, ALostSurfaceComesBackBlankUntilReloaded) {
  Surface s(4, 4, kRed);
  EXPECT_FALSE(s.lost());
  s.mark_lost();
  EXPECT_TRUE(s.lost());
  s.restore();
  EXPECT_FALSE(s.lost());
  EXPECT_EQ(s.pixel(2, 2), kBlack);
  EXPECT_THROW((void)s.pixel(4, 0), std::out_of_range);
}

TEST(Windows, OnlyThePresentedRectanglesReachTheWindow) {
  MemoryWindow window(20, 10);
  Surface work(20, 10, kGreen);
  window.present(work, Rect::from_edges(2, 3, 6, 5));
  window.present(work, Rect::from_edges(18, 8, 30, 30));  // clipped to the window
  EXPECT_EQ(count_pixels(window.pixels(), window.pixels().rect(), kGreen), 8 + 4);
  ASSERT_EQ(window.presented().size(), 2u);
  EXPECT_EQ(window.presented()[0], (Rect::from_edges(2, 3, 6, 5)));
  window.resize(30, 12);
  EXPECT_EQ(window.inner_width(), 30);
  EXPECT_EQ(window.pixels().pixel(3, 4), kGreen);
}

TEST(Windows, ASystemWindowShowsThePresentedRectangle) {
  win::HeadlessSystem system;
  win::WindowSpec spec;
  spec.rect = win::Rect{0, 0, 30, 20};
  const win::WindowHandle handle = system.create_window(spec, {});
  SystemWindow window(system, handle);
  EXPECT_EQ(window.inner_width(), 30);
  EXPECT_EQ(window.inner_height(), 20);
  Surface work(30, 20, kGrey);
  work.fill_rect(Rect::from_edges(10, 5, 12, 7), rgb(1, 2, 3));
  window.present(work, Rect::from_edges(10, 5, 12, 7));
  EXPECT_EQ(system.pixel(handle, 11, 6), 0xFF010203u);
  EXPECT_EQ(system.pixel(handle, 2, 2), 0u);  // outside the rectangle: not presented
}

// A rectangle that runs past the window's right and bottom edges, or past the surface's, is
// shown where it meets both; every other pixel of the window stays as it was.
TEST(Windows, ASystemWindowShowsOnlyWhatLiesInTheWindowAndOnTheSurface) {
  struct Case {
    const char* name;
    int surface_width, surface_height;
    Rect presented;
    Rect changed;  // the window's pixels that take the surface's colour
  };
  const Case cases[] = {
      {"past the window's right and bottom", 40, 30, Rect{20, 12, 20, 18}, Rect{20, 12, 10, 8}},
      {"past the surface's right and bottom", 12, 9, Rect{5, 5, 20, 20}, Rect{5, 5, 7, 4}},
      {"above and left of both", 40, 30, Rect{-5, -3, 10, 6}, Rect{0, 0, 5, 3}},
      {"wholly outside the window", 60, 60, Rect{35, 25, 10, 10}, Rect{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win::HeadlessSystem system;
    win::WindowSpec spec;
    spec.rect = Rect{0, 0, 30, 20};
    const win::WindowHandle handle = system.create_window(spec, {});
    SystemWindow window(system, handle);
    const Surface work(c.surface_width, c.surface_height, rgb(1, 2, 3));
    window.present(work, c.presented);
    int changed = 0, stray = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool shown = system.pixel(handle, x, y) == 0xFF010203u;
        changed += shown;
        stray += shown != c.changed.contains(x, y);
      }
    EXPECT_EQ(changed, c.changed.width * c.changed.height);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(system.presents(), c.changed.empty() ? 0 : 1);  // nothing is sent for an empty part
  }
}

TEST(Windows, ASystemWindowWhoseWindowIsGoneShowsNothing) {
  win::HeadlessSystem system;
  const win::WindowHandle handle = system.create_window(win::WindowSpec{}, {});
  SystemWindow window(system, handle);
  system.destroy_window(handle);
  EXPECT_EQ(window.inner_width(), 0);
  window.present(Surface(10, 10), Rect{0, 0, 10, 10});
  EXPECT_EQ(system.presents(), 0);
}

}  // namespace
}  // namespace platform::draw
