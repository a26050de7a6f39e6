#pragma once
// The chart font and the record shown; the drawing at chart positions (chart_canvas) is the
// kit's. Used by the chart and its symbols.

#include <string_view>

#include "fmc/core/kit/chart_drawing.h"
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
