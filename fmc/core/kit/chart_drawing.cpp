// Drawing at chart positions: the frame's pixels, held inside the integer range.
#include "fmc/core/kit/chart_drawing.h"

#include <algorithm>

namespace lunavex::chart_canvas {

using platform::draw::Font;
using platform::draw::Surface;

namespace {

// Pixel coordinates far outside the picture are held at a distance that keeps the clipped
// line's direction and stays well inside the integer range.
int pixel(double v) {
  constexpr double kFar = 1e6;
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar)));
}

}  // namespace

void line(Surface& picture, const ChartFrame& frame, double lon1, double lat1, double lon2, double lat2) {
  picture.draw_line(pixel(frame.x_pixels(lon1)), pixel(frame.y_pixels(lat1)), pixel(frame.x_pixels(lon2)),
                    pixel(frame.y_pixels(lat2)));
}

void circle(Surface& picture, const ChartFrame& frame, double lon, double lat, double r, bool filled) {
  const double radius = std::abs(r) / frame.width() * frame.pixel_width;
  if (!std::isfinite(radius)) return;
  picture.draw_circle(pixel(frame.x_pixels(lon)), pixel(frame.y_pixels(lat)), std::min(radius, 1e6), filled);
}

void dot(Surface& picture, const ChartFrame& frame, double lon, double lat) {
  picture.draw_dot(pixel(frame.x_pixels(lon)), pixel(frame.y_pixels(lat)));
}

void text(Surface& picture, const ChartFrame& frame, const Font& font, double lon, double lat, std::string_view s) {
  picture.set_font(font);
  picture.set_transparent(true);
  picture.draw_text(pixel(frame.x_pixels(lon)), pixel(frame.y_pixels(lat)), s);
}

double text_width(const Surface& picture, const ChartFrame& frame, const Font& font, std::string_view s) {
  return frame.units(picture.measure_text(font, s).width);
}

double text_height(const Surface& picture, const ChartFrame& frame, const Font& font, std::string_view s) {
  return frame.units(picture.measure_text(font, s).height);
}

}  // namespace lunavex::chart_canvas
