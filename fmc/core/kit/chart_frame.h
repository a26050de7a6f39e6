#pragma once
// Pictures drawn in degrees (the terminal chart, the route map): a user scale whose x is the
// longitude, east positive, and whose y is the latitude, north positive, mapped onto a picture
// of so many pixels. Drawing at chart positions is chart_drawing.h.
//
// The scale is given by its top-left corner and signed extents, as a picture box's scale is:
// a negative height puts north at the top, a negative width mirrors east and west. Longitudes
// are taken within half a turn of the scale's middle, so a picture across the 180th meridian
// (left edge 170, width 20) draws 175 W at 185.

#include <cmath>

namespace lunavex {

// A longitude moved by whole turns to lie within half a turn of `middle`.
inline double longitude_near(double lon, double middle) {
  const double offset = lon - middle;
  return std::isfinite(offset) ? middle + offset - 360.0 * std::round(offset / 360.0) : lon;
}

struct ChartFrame {
  double scale_left = -1, scale_top = 1;      // degrees at the picture's top-left corner
  double scale_width = 2, scale_height = -2;  // signed extents in degrees
  int pixel_width = 1, pixel_height = 1;      // the picture's size

  // North up, (centre_lat, centre_lon) in the middle, half_width degrees to each edge.
  static ChartFrame square(double centre_lat, double centre_lon, double half_width, int pixels) {
    return ChartFrame{centre_lon - half_width, centre_lat + half_width, 2 * half_width, -2 * half_width, pixels, pixels};
  }
  // (left, top) at the top-left pixel and (right, bottom) at the bottom-right one.
  static ChartFrame corners(double left, double top, double right, double bottom, int pixel_width, int pixel_height) {
    return ChartFrame{left, top, right - left, bottom - top, pixel_width, pixel_height};
  }

  double width() const { return std::abs(scale_width); }  // W, degrees
  double left() const { return scale_left; }
  double top() const { return scale_top; }
  double right() const { return scale_left + scale_width; }
  double bottom() const { return scale_top + scale_height; }
  double centre_lon() const { return scale_left + scale_width / 2; }
  double centre_lat() const { return scale_top + scale_height / 2; }

  // A longitude moved by whole turns to lie within half a turn of the scale's middle.
  double unwrapped(double lon) const { return longitude_near(lon, centre_lon()); }
  // Picture pixels of a chart position, and chart units (of x) of a pixel size.
  double x_pixels(double lon) const { return (unwrapped(lon) - scale_left) / scale_width * pixel_width; }
  double y_pixels(double lat) const { return (lat - scale_top) / scale_height * pixel_height; }
  double units(double pixel_size) const { return pixel_size * width() / pixel_width; }
  // The chart position of a picture pixel.
  double lon_at(double x) const { return scale_left + x * scale_width / pixel_width; }
  double lat_at(double y) const { return scale_top + y * scale_height / pixel_height; }
};

}  // namespace lunavex
