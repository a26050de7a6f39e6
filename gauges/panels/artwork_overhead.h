#pragma once
// The overhead panels' control tables (ELEC, HYFU, AIRC, LOVH, FLTC, LLOH, RLOH, ADIR), for the
// artwork table. Internal to it; tests read the places through the table.

#include <cstdint>
#include <optional>
#include <string_view>

#include "gauges/panels/artwork_builder.h"

namespace pellwick::artwork {

// The controls of an overhead gauge with images numbered from `first`; none for another gauge.
std::optional<Controls> overhead_controls(std::string_view gauge, std::int32_t first);

// A box in gauge pixels.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
// Where a pushbutton light of `width` x `height` at (x, y) shows its upper legend (FAULT, AVAIL,
// OPEN) and its lower one (OFF, ON, ALTN, MAN, ALIGN) when lit.
struct LegendBoxes {
  Box upper, lower;
};
LegendBoxes pushbutton_legend_boxes(int x, int y, int width, int height);

}  // namespace pellwick::artwork
