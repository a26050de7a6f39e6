#include "gauges/displays/sd/sd_display.h"

namespace pellwick::displays {

SdDisplay::SdDisplay(platform::fsapi::ElementHeader* element, bool zoom)
    : DisplayCanvas(element, zoom, kSdDesignWidth, kSdDesignHeight) {}

SdDisplay::~SdDisplay() { delete_snapshot(); }

// Stand-in: the page is not drawn yet, only the background.
void SdDisplay::draw(draw::Dc& dc) { clear_background(dc); }

// Stand-in: the system display's own background comes with its frame.
void SdDisplay::clear_background(draw::Dc& dc) { fill_black(dc, -76, -74, 76, 74); }

}  // namespace pellwick::displays
