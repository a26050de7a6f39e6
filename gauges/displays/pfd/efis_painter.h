#pragma once
// What the PFD's and the ND's layers draw with: figures and texts with pens, brushes, fonts
// and formats that may be missing (what lacks one is left out), frames turned for a while,
// whole numbers as text, and angles brought into range by whole turns.

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "platform/draw/graphics.h"

namespace pellwick::displays {

namespace draw = platform::draw;

struct Painter {
  draw::Graphics& g;

  void line(const draw::GraphicsPen* pen, double x1, double y1, double x2, double y2) const {
    if (pen != nullptr) g.draw_line(*pen, x1, y1, x2, y2);
  }
  void polygon(const draw::GraphicsPen* pen, std::initializer_list<draw::Point> points) const {
    if (pen != nullptr) g.draw_polygon(*pen, {points.begin(), points.end()});
  }
  void fill_polygon(const draw::SolidBrush* brush, std::initializer_list<draw::Point> points) const {
    if (brush != nullptr) g.fill_polygon(*brush, {points.begin(), points.end()});
  }
  void rectangle(const draw::GraphicsPen* pen, double x, double y, double width, double height) const {
    if (pen != nullptr) g.draw_rectangle(*pen, x, y, width, height);
  }
  void ellipse(const draw::GraphicsPen* pen, double x, double y, double width, double height) const {
    if (pen != nullptr) g.draw_ellipse(*pen, x, y, width, height);
  }
  void arc(const draw::GraphicsPen* pen, double x, double y, double width, double height, double start,
           double sweep) const {
    if (pen != nullptr) g.draw_arc(*pen, x, y, width, height, start, sweep);
  }
  void text(const char* s, const draw::GraphicsFont* font, draw::Point at, const draw::StringFormat* format,
            const draw::SolidBrush* brush) const {
    if (font != nullptr && format != nullptr && brush != nullptr) g.draw_string(s, *font, at, *format, *brush);
  }

  // Draws in a frame turned by `degrees` about the origin, then takes back the transform it
  // found by restoring it, never by turning the other way.
  template <class Draw>
  void turned(double degrees, Draw&& draw_in_frame) const {
    const draw::GraphicsState before = g.save();
    g.rotate_transform(degrees);
    draw_in_frame();
    g.restore(before);
  }
};

// The width the graphics object measures for a text (UTF-8) in the font; 0 without a font.
inline double text_width(const draw::Graphics& g, std::string_view utf8, const draw::GraphicsFont* font) {
  if (font == nullptr) return 0;
  draw::Point top_left, bottom_right;
  if (g.measure_string(utf8, *font, draw::Point{0, 0}, draw::StringFormat{}, top_left, bottom_right) != draw::Status::Ok)
    return 0;
  return bottom_right.x - top_left.x;
}

// The text of a whole number.
struct Number {
  explicit Number(long long v) { std::snprintf(text, sizeof text, "%lld", v); }
  char text[24];
};

// The angle with whole turns taken off while it is above 180 and added while it is below
// -180, as repeated subtraction would give; NaN for an angle that is not a finite number
// (which no whole turn brings into range).
inline double within_half_turn(double degrees) {
  if (!std::isfinite(degrees)) return std::numeric_limits<double>::quiet_NaN();
  if (degrees > 180) degrees -= 360 * std::ceil((degrees - 180) / 360);
  if (degrees < -180) degrees += 360 * std::ceil((-180 - degrees) / 360);
  return degrees;
}

// The angle with whole turns added while it is below 0; NaN for one that is not finite.
inline double above_zero_by_turns(double degrees) {
  if (!std::isfinite(degrees)) return std::numeric_limits<double>::quiet_NaN();
  if (degrees < 0) degrees += 360 * std::ceil(-degrees / 360);
  return degrees;
}

}  // namespace pellwick::displays
