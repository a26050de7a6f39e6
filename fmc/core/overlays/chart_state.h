#pragma once
// The terminal procedure chart: the SID or STAR records loaded for the chart view, the record
// shown, the picked point, and the square picture the chart is drawn in.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw/draw.h"
#include "runtime/fixed_text.h"

namespace lunavex {

inline constexpr int kChartLegSlots = 100;

struct TerminalChartLeg {
  runtime::FixedText<7> ident;
  float latitude = 0;   // degrees, north positive
  float longitude = 0;  // degrees, east positive
  std::int32_t altitude1 = 0;  // feet
  std::int32_t altitude2 = 0;
  runtime::FixedText<1> constraint;  // "A", "B", "M", "T", "N"
};

// One procedure record of the file, as the chart holds it. The slots from leg_count on hold
// no leg and are zero-filled.
struct TerminalChart {
  TerminalChart() {
    for (auto& leg : legs) {
      leg.ident.bytes.fill('\0');
      leg.constraint.bytes.fill('\0');
    }
  }
  runtime::FixedText<7> name;
  runtime::FixedText<7> transition;
  runtime::FixedText<3> runway;  // "ALL" for every runway
  std::int16_t leg_count = 0;
  std::array<TerminalChartLeg, kChartLegSlots> legs;
};

// How the picture maps latitude and longitude: x is longitude, y latitude, north up, with the
// reference airport at the centre and `half_width` degrees from the centre to each edge.
struct ChartFrame {
  double centre_lat = 0, centre_lon = 0;
  double half_width = 1;
  int pixels = 1;  // the picture's width and height in pixels

  double width() const { return 2 * half_width; }  // W, degrees
  double top() const { return centre_lat + half_width; }
  double bottom() const { return centre_lat - half_width; }
  double left() const { return centre_lon - half_width; }
  double right() const { return centre_lon + half_width; }
  // Picture pixels of a chart position, and chart units of a pixel size.
  double x_pixels(double lon) const { return (lon - left()) / width() * pixels; }
  double y_pixels(double lat) const { return (top() - lat) / width() * pixels; }
  double units(double pixel_size) const { return pixel_size * width() / pixels; }
};

struct TerminalChartState {
  bool chart_shown = false;
  std::vector<TerminalChart> charts;  // every record of the loaded file, in file order
  std::int16_t chart_count = 0;
  std::int16_t chart_index = 0;
  std::int16_t chart_kind = 0;  // 0 SID (origin), 1 STAR (destination)
  std::int16_t selected_index = 0;
  std::int16_t selected_source = 0;  // 0 flight-plan point, 1 leg of the record shown

  // The picture `term_pic`: its place on the CDU picture in pixels while shown, and the
  // surface it is drawn on. The projection of the last draw is kept for the symbol routines.
  bool picture_visible = false;
  platform::draw::Rect picture_rect;
  std::optional<platform::draw::Surface> picture;
  ChartFrame frame;
};

}  // namespace lunavex
