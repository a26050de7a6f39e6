// One frame of each drawing layer the displays use:
// - the graphics object's frame of a flight display, 2000 anti-aliased lines of widths 1 to 3
//   and 200 texts under a world scale, against the same drawing on raw Cairo in the same run
//   (goal: the ratio below 1.5);
// - a device-context frame like the engine display's at its 149 x 147 pixels: the background,
//   60 lines, 10 filled polygons, 4 arcs and 30 texts (goal: under 0.3 ms).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/draw/graphics.h"

namespace {

using namespace platform::draw;

// The same pseudo-random figures for both sides.
struct Scene {
  struct Line {
    double x1, y1, x2, y2;
    double width;
    Argb colour;
  };
  struct Text {
    double x, y;
    std::string text;
    // Also the index into the fonts, ems and widths arrays, so those must keep the same order.
    int font;  // 0, 1, 2: 7, 8, 9 points
    Alignment align;
  };
  std::vector<Line> lines;
  std::vector<Text> texts;

  // The seed is fixed, so each Scene built holds identical figures. The order of the calls to next
  // matters: a braced initialiser evaluates left to right, which keeps the sequence the same
  // across compilers.
  Scene() {
    std::uint32_t seed = 12345;
    auto next = [&](double range) {
      seed = seed * 1664525u + 1013904223u;
      // The multiplication wraps modulo 2^32. The upper 24 bits divided by 2^24 give a fraction
      // from 0 up to but not including 1, so the result stays below range.
      return (seed >> 8) / double(1u << 24) * range;
    };
    const Argb colours[] = {0xFFFFFFFFu, 0xFF00FF00u, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFF00u};
    for (int i = 0; i < 2000; ++i) {
      const double x = next(181), y = next(178);
      // The end lies at most 15 units from the start on each axis. Widths repeat after 3 lines and
      // colours after 5, so the 15 pairings come round in turn and the pen changes at each line.
      lines.push_back(Line{x, y, x + next(30) - 15, y + next(30) - 15, 1.0 + i % 3, colours[i % 5]});
    }
    for (int i = 0; i < 200; ++i) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%d", 100 + i * 7);
      // Font and alignment both follow i % 3, so a given font is drawn with one alignment only.
      texts.push_back(Text{next(160) + 10, next(160), buffer, i % 3, static_cast<Alignment>(i % 3)});
    }
  }
};

// Divided by the scale of 2 this is 181 x 178 world units, the ranges the line starts are drawn
// from; change them together.
constexpr int kFlightWidth = 362, kFlightHeight = 356;  // a zoomed flight display
constexpr double kFlightScale = 2.0;

void graphics_frame(Surface& surface, const Scene& scene, const std::array<GraphicsFont, 3>& fonts) {
  Graphics g(surface);
  g.scale_transform(kFlightScale, kFlightScale);
  g.clear(0xFF000000u);
  g.set_smoothing_mode(SmoothingMode::HighQuality);
  g.set_text_rendering_hint(TextRenderingHint::AntiAlias);
  // One pen is altered for each line, so the frame measures the setters and not the making of 2000
  // pens.
  GraphicsPen pen(0xFFFFFFFFu, 1);
  for (const auto& l : scene.lines) {
    pen.set_colour(l.colour);
    pen.set_width(l.width);
    g.draw_line(pen, l.x1, l.y1, l.x2, l.y2);
  }
  const SolidBrush white{0xFFFFFFFFu};
  for (const auto& t : scene.texts)
    g.draw_string(t.text, fonts[t.font], Point{t.x, t.y}, StringFormat{t.align}, white);
}

// The same picture with Cairo's own calls: the pixel-centre offset, the scale, a stroke per
// line and a text per string, placed as the graphics object places them.
void cairo_frame(cairo_surface_t* surface, const Scene& scene, cairo_font_face_t* face,
                 const std::array<double, 3>& ems, const std::array<std::vector<double>, 3>& widths) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // The offset must come before the scale to be half a device pixel: the point (10, 20) lands on
  // (20.5, 40.5). After the scale it would be a whole pixel.
  cairo_translate(cr, 0.5, 0.5);
  cairo_scale(cr, kFlightScale, kFlightScale);
  for (const auto& l : scene.lines) {
    // Unpacks 0xAARRGGBB: 0xFFFF00FF becomes 1, 0, 1. Alpha can be fixed at 1 because the scene's
    // colours are all opaque.
    cairo_set_source_rgba(cr, ((l.colour >> 16) & 255) / 255.0, ((l.colour >> 8) & 255) / 255.0,
                          (l.colour & 255) / 255.0, 1);
    cairo_set_line_width(cr, l.width);
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
    cairo_stroke(cr);
  }
  cairo_set_font_face(cr, face);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (std::size_t i = 0; i < scene.texts.size(); ++i) {
    const auto& t = scene.texts[i];
    const double em = ems[t.font];
    cairo_set_font_size(cr, em);
    // The layout box is the advance plus a margin of em / 6 on both sides. With an advance of 20
    // and an em of 12 the box is 24; centred on x = 100 it begins at 88 and the text runs from 90
    // to 110.
    const double box = widths[t.font][i] + em / 3;
    const double left = t.align == Alignment::Near ? t.x : t.align == Alignment::Centre ? t.x - box / 2 : t.x - box;
    // Cairo places text by its baseline, while t.y is the top of the box, hence the shift down by
    // a part of the em.
    cairo_move_to(cr, left + em / 6, t.y + em * 0.905);
    cairo_show_text(cr, t.text.c_str());
  }
  cairo_destroy(cr);
}

// Built before the timed loop, so fonts, surfaces and measuring cost the frames nothing. It owns
// two raw Cairo pointers that the destructor releases, so it must not be copied.
struct FlightBench {
  Scene scene;
  std::array<GraphicsFont, 3> fonts{GraphicsFont("Arial", 7), GraphicsFont("Arial", 8), GraphicsFont("Arial", 9)};
  Surface surface{kFlightWidth, kFlightHeight};
  cairo_surface_t* raw = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFlightWidth, kFlightHeight);
  cairo_font_face_t* face = cairo_toy_font_face_create("Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                                                       CAIRO_FONT_WEIGHT_NORMAL);
  // Members are initialised in order of declaration, so fonts has to stay above this one.
  std::array<double, 3> ems{fonts[0].em(), fonts[1].em(), fonts[2].em()};
  std::array<std::vector<double>, 3> widths;  // the raw side's advances, measured once

  FlightBench() {
    Graphics g(surface);
    for (int f = 0; f < 3; ++f)
      for (const auto& t : scene.texts) {
        Point a, b;
        g.measure_string(t.text, fonts[f], Point{0, 0}, StringFormat{}, a, b);
        // Takes off the em / 3 that cairo_frame adds again, which leaves the bare advance. Texts
        // are pushed in scene order, so widths[f][i] belongs to scene.texts[i].
        widths[f].push_back(b.x - a.x - fonts[f].em() / 3);
      }
  }
  ~FlightBench() {
    cairo_font_face_destroy(face);
    cairo_surface_destroy(raw);
  }
};

void BM_FlightFrameGraphics(benchmark::State& state) {
  FlightBench b;
  for (auto _ : state) {
    graphics_frame(b.surface, b.scene, b.fonts);
    benchmark::DoNotOptimize(b.surface.pixels().data);
  }
}
BENCHMARK(BM_FlightFrameGraphics)->Unit(benchmark::kMillisecond);

void BM_FlightFrameRawCairo(benchmark::State& state) {
  FlightBench b;
  for (auto _ : state) {
    cairo_frame(b.raw, b.scene, b.face, b.ems, b.widths);
    // Cairo requires a flush before the pixels are read directly; it also brings any pending
    // drawing into the measured time.
    cairo_surface_flush(b.raw);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(b.raw));
  }
}
BENCHMARK(BM_FlightFrameRawCairo)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so that the ratio compares them under the same load.
void BM_FlightFrameRatio(benchmark::State& state) {
  FlightBench b;
  using Clock = std::chrono::steady_clock;
  // The braces matter: without them both sums would start with indeterminate values.
  Clock::duration graphics{}, cairo{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    graphics_frame(b.surface, b.scene, b.fonts);
    benchmark::DoNotOptimize(b.surface.pixels().data);
    // Ends the first span and starts the second, so no time falls between the two.
    const auto t1 = Clock::now();
    cairo_frame(b.raw, b.scene, b.face, b.ems, b.widths);
    cairo_surface_flush(b.raw);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(b.raw));
    const auto t2 = Clock::now();
    graphics += t1 - t0;
    cairo += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["graphics_ms"] = std::chrono::duration<double, std::milli>(graphics).count() / n;
  state.counters["cairo_ms"] = std::chrono::duration<double, std::milli>(cairo).count() / n;
  // Converted to double first, as dividing whole-number durations truncates: 3 ms over 2 ms would
  // give 1 and not 1.5. The totals are divided, so this is not a mean of the ratios per iteration.
  state.counters["ratio"] = std::chrono::duration<double>(graphics) / std::chrono::duration<double>(cairo);
}
BENCHMARK(BM_FlightFrameRatio)->Unit(benchmark::kMillisecond);

// The engine display's objects, made once as its canvas makes them, and one frame drawn with
// them: design points already mapped to pixels.
void BM_EngineDisplayDcFrame(benchmark::State& state) {
  GdiObjects objects;
  Surface element(149, 147);
  Dc dc(element, objects);
  // The first three take turns on the lines; the last has the background brush's colour, so the
  // rectangle shows no border.
  const GdiHandle pens[] = {objects.create_pen(PenStyle::Solid, 1, colorref(255, 255, 255)),
                            objects.create_pen(PenStyle::Solid, 1, colorref(0, 192, 0)),
                            objects.create_pen(PenStyle::Solid, 1, colorref(255, 160, 25)),
                            objects.create_pen(PenStyle::Solid, 1, colorref(5, 5, 5))};
  const GdiHandle brushes[] = {objects.create_solid_brush(colorref(5, 5, 5)),
                               objects.create_solid_brush(colorref(0, 192, 0)),
                               objects.create_solid_brush(colorref(255, 160, 25))};
  const GdiHandle fonts[] = {objects.create_font(LogFont{-11, 400, 1, "Arial"}),
                             objects.create_font(LogFont{-10, 400, 1, "Arial"}),
                             objects.create_font(LogFont{-11, 400, 1, "Courier New"})};
  dc.set_bk_mode(BkMode::Transparent);
  int frame = 0;
  for (auto _ : state) {
    // Moves the line ends and changes the numbers, so successive frames are not identical.
    ++frame;
    // Selections outlast the frame: the previous one ends with brushes[2] and pens[0], so both
    // must be chosen again here.
    dc.select_object(brushes[0]);
    dc.select_object(pens[3]);
    dc.rectangle(0, 0, 149, 147);
    for (int i = 0; i < 60; ++i) {
      dc.select_object(pens[i % 3]);
      dc.move_to(5 + (i * 7) % 140, 5 + (i * 13) % 130);
      dc.line_to(10 + (i * 11) % 130, 10 + (i * 5 + frame) % 130);
    }
    for (int i = 0; i < 10; ++i) {
      // No pen is selected here, so the outlines keep pens[2] from the last line (59 % 3 = 2).
      dc.select_object(brushes[1 + i % 2]);
      const int x = 10 + i * 13, y = 20 + (i * 17) % 100;
      const PixelPoint quad[] = {{x, y}, {x + 8, y + 2}, {x + 6, y + 10}, {x - 1, y + 7}, {x, y}};
      dc.polygon(quad);
    }
    dc.select_object(pens[0]);
    for (int i = 0; i < 4; ++i) {
      // Centres fall at x 37 or 112 and y 40 or 100, so with a radius of 25 the arcs stay inside
      // the surface.
      const int cx = 37 + (i % 2) * 75, cy = 40 + (i / 2) * 60;
      // The last two points give only the directions where the arc starts and ends, as in GDI, and
      // need not lie on the circle.
      dc.arc(cx - 25, cy - 25, cx + 25, cy + 25, cx + 18, cy - 18, cx - 18, cy + 18);
    }
    for (int i = 0; i < 30; ++i) {
      dc.select_object(fonts[i % 3]);
      dc.set_text_color(i % 2 ? colorref(0, 192, 0) : colorref(0, 255, 255));
      char buffer[16];
      // Padding to four characters keeps the text length constant, since the value never passes
      // 999: 38 becomes two spaces and 38.
      std::snprintf(buffer, sizeof buffer, "%4d", (i * 37 + frame) % 1000);
      dc.text_out(5 + (i % 5) * 28, 5 + (i / 5) * 22, buffer);
    }
    benchmark::DoNotOptimize(element.pixels().data);
  }
}
BENCHMARK(BM_EngineDisplayDcFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
