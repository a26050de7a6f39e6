#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

SdDisplay::SdDisplay(platform::fsapi::ElementHeader* element, bool zoom)
    : DisplayCanvas(element, zoom, kSdDesignWidth, kSdDesignHeight) {}

SdDisplay::~SdDisplay() { delete_snapshot(); }

// Stand-in: the page is not drawn yet, only the background.
void SdDisplay::draw(draw::Dc& dc) { clear_background(dc); }

void SdDisplay::clear_background(draw::Dc& dc) {
  const draw::GdiHandle old_brush = dc.select_object(brush(Brush::Black));
  const draw::GdiHandle old_pen = dc.select_object(pen(Pen::Black));
  canvas_rectangle(dc, -76, -74, 76, 74);
  dc.select_object(old_brush);
  dc.select_object(old_pen);
}

}  // namespace pellwick::displays
