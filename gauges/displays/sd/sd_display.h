#pragma once
// The system display of the SD and SDZ gauges: a display canvas of 151 x 147 design units
// showing the page the ECAM control panel selects.
//
// Stand-in until the system display's frame and pages come: it draws its black background
// and keeps the page number it is given.

#include <cstdint>

#include "gauges/displays/canvas/display_canvas.h"

namespace pellwick::displays {

inline constexpr std::int32_t kSdDesignWidth = 151, kSdDesignHeight = 147;

class SdDisplay final : public DisplayCanvas {
 public:
  SdDisplay(platform::fsapi::ElementHeader* element, bool zoom);
  ~SdDisplay() override;

  void draw(draw::Dc& dc) override;
  void clear_background(draw::Dc& dc) override;

  // The page shown (`sd_Mode`), copied in by the gauges before each draw.
  std::int32_t page = 0;
};

}  // namespace pellwick::displays
