#pragma once
// The terminal procedure chart: the SID or STAR records loaded for the chart view, the record
// shown, the picked point, and the square picture the chart is drawn in.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fmc/core/kit/chart_frame.h"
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
