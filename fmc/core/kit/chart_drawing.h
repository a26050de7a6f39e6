#pragma once
// Drawing on a picture at chart positions (fmc/core/kit/chart_frame.h): lines, circles, dots
// and texts, for the terminal chart and the route map alike.

#include <string_view>

#include "fmc/core/kit/chart_frame.h"
#include "platform/draw/draw.h"

namespace lunavex::chart_canvas {

// A line between two chart positions in the picture's current colour, pen style and width.
void line(platform::draw::Surface& picture, const ChartFrame& frame, double lon1, double lat1, double lon2,
          double lat2);
// A circle around (lon, lat) of radius r in x units, round on the picture; `filled` paints its
// inside in the picture's fill colour.
void circle(platform::draw::Surface& picture, const ChartFrame& frame, double lon, double lat, double r,
            bool filled = false);
// A dot at (lon, lat) as wide as the pen.
void dot(platform::draw::Surface& picture, const ChartFrame& frame, double lon, double lat);
// A text in `font`, transparent, with its top-left corner at (lon, lat).
void text(platform::draw::Surface& picture, const ChartFrame& frame, const platform::draw::Font& font, double lon,
          double lat, std::string_view s);
// A text's width and height in chart units.
double text_width(const platform::draw::Surface& picture, const ChartFrame& frame, const platform::draw::Font& font,
                  std::string_view s);
double text_height(const platform::draw::Surface& picture, const ChartFrame& frame, const platform::draw::Font& font,
                   std::string_view s);

}  // namespace lunavex::chart_canvas
