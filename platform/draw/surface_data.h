#pragma once
// Inside platform/draw only: a surface's Cairo memory and device-context state, shared by the
// surface's own drawing and the graphics object that draws on the same memory.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/draw.h"
#include "platform/draw/font_caches.h"
#include "platform/draw/smooth_raster.h"

namespace platform::draw {

inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

inline void set_source(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

inline std::uint32_t opaque_argb(Colour c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

struct CachedFont {
  Font font;
  double em = 0;  // pixels
  cairo_scaled_font_t* scaled = nullptr;
  // The same design's wider set, at the same size, for the characters the face lacks (the
  // seven-segment face has no '+'); null when the face has none.
  cairo_scaled_font_t* fallback = nullptr;
};

struct SurfaceData {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string name;
  bool lost = false;
  Font font;
  bool transparent = true;
  Colour fore = rgb(0, 0, 0);
  Colour back = rgb(255, 255, 255);
  PenStyle style = PenStyle::Solid;
  int pen_width = 1;
  Colour fill = rgb(0, 0, 0);
  DrawMode mode = DrawMode::Copy;
  DrawLog* log = nullptr;
  std::vector<CachedFont> fonts;  // scaled fonts in use on this surface
  // The coverage (one byte a pixel, the surface's width a row) of the last few clips that
  // figures were painted through by the graphics object itself rather than by Cairo, each
  // with what that clip was made of: a display sets the same few clips in every frame.
  // The one used longest ago goes first when more are made.
  struct ClipCoverage {
    std::string signature;
    std::shared_ptr<const CoverageMask> coverage;
    std::uint64_t used = 0;
  };
  static constexpr std::size_t kMostClipCoverages = 16;
  std::vector<ClipCoverage> clip_coverages;
  std::uint64_t clip_coverage_uses = 0;

  SurfaceData(int width, int height);
  ~SurfaceData();
  SurfaceData(const SurfaceData&) = delete;
  SurfaceData& operator=(const SurfaceData&) = delete;

  // The font at its size, made on first use and kept (a few fonts are in use on a surface).
  const CachedFont& cached_font(const Font& f);
  cairo_scaled_font_t* scaled_font(const Font& f) { return cached_font(f).scaled; }

  void record(DrawRecord r) {
    if (log) log->records.push_back(std::move(r));
  }

  // Strokes the current path with the pen: fore colour, width and style; a dotted pen's gaps
  // take the text-background colour in opaque mode and stay untouched in transparent mode.
  // The path is used up.
  void stroke_with_pen(cairo_t* c) const;
  // Paints the inside of the current path in the fill colour when `filled` (alternate rule),
  // then outlines it with the pen. The path is used up.
  void fill_and_stroke(cairo_t* c, bool filled) const;
  // A solid one-pixel line in the fore colour (in the draw mode) from (x1, y1) up to, not
  // including, (x2, y2), one pixel per step along its longer axis. False when it reaches too far off the surface
  // to be walked (the caller strokes it then).
  bool plot_thin_line(int x1, int y1, int x2, int y2);
  // A figure too small for its pen: the whole box in the pen's colour.
  void cover_with_pen(cairo_t* c, Rect box) const;

  // Runs `figure` on a Cairo context in the current draw mode. Cairo has no exclusive-or
  // operator: in that mode the figure is drawn on a clear scratch surface first and every
  // pixel it covered is exclusive-or'ed into this surface.
  template <class Figure>
  void draw_figure(Figure&& figure) {
    if (mode == DrawMode::Copy) {
      figure(cr);
      return;
    }
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* sc = cairo_create(scratch);
    figure(sc);
    cairo_destroy(sc);
    cairo_surface_flush(scratch);
    cairo_surface_flush(surface);
    const unsigned char* src = cairo_image_surface_get_data(scratch);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    const int src_stride = cairo_image_surface_get_stride(scratch);
    const int dst_stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
      const auto* s = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * src_stride);
      auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dst_stride);
      for (int x = 0; x < w; ++x)
        if ((s[x] >> 24) != 0) d[x] ^= s[x] & 0x00FFFFFFu;
    }
    cairo_surface_mark_dirty(surface);
    cairo_surface_destroy(scratch);
  }

  // A record of what was just drawn with the current state.
  DrawRecord state_record(DrawRecord::Kind kind, Rect box) const {
    DrawRecord r;
    r.kind = kind;
    r.box = box;
    r.font = font;
    r.fore = fore;
    r.back = back;
    r.transparent = transparent;
    r.style = style;
    r.pen_width = pen_width;
    r.fill = fill;
    r.mode = mode;
    r.pen_argb = opaque_argb(fore);
    r.width = pen_width;
    return r;
  }
};

}  // namespace platform::draw
