#pragma once
// Drawing on the chart picture in chart coordinates (x longitude, y latitude, north up), with
// the projection of the current draw; the chart font and the record shown. Used by the chart
// and its symbols.

#include <string_view>

#include "fmc/core/overlays/chart_state.h"
#include "fmc/fmc.h"
#include "platform/draw/draw.h"

namespace lunavex {

// The picture's font: the main window's, Arial 9.75 points, not rescaled with the CDU.
inline const platform::draw::Font kChartFont{"Arial", 9.75, false};

// The procedure record shown, or nullptr when chart_index names none.
inline const TerminalChart* shown_chart(const Fmc& fmc) {
  const auto& c = fmc.core.chart;
  if (c.chart_index < 0 || c.chart_index >= c.chart_count || static_cast<std::size_t>(c.chart_index) >= c.charts.size())
    return nullptr;
  return &c.charts[static_cast<std::size_t>(c.chart_index)];
}

}  // namespace lunavex

namespace lunavex::chart_canvas {

// A line between two chart positions, in the picture's current colour and pen width.
void line(platform::draw::Surface& picture, const ChartFrame& frame, double lon1, double lat1, double lon2,
          double lat2);
// A circle around (lon, lat) of radius r chart units.
void circle(platform::draw::Surface& picture, const ChartFrame& frame, double lon, double lat, double r);
// A text in the chart font with its top-left corner at (lon, lat).
void text(platform::draw::Surface& picture, const ChartFrame& frame, double lon, double lat, std::string_view s);
// A text's width and height in chart units.
double text_width(const platform::draw::Surface& picture, const ChartFrame& frame, std::string_view s);
double text_height(const platform::draw::Surface& picture, const ChartFrame& frame, std::string_view s);

}  // namespace lunavex::chart_canvas
