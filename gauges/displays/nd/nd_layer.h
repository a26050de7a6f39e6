#pragma once
// What the ND's route layer and information blocks share: the aircraft data they read, the
// shared blocks' views, texts in the display's single-byte code page drawn and measured in
// UTF-8, identifier fields read as text, and the DME distance's format.

#include <cstddef>
#include <string>
#include <string_view>

#include "gauges/displays/pfd/efis_display.h"
#include "link/blocks.h"

namespace pellwick {
struct AircraftDataSnapshot;
struct Module;
}  // namespace pellwick

namespace pellwick::displays {

// The module's snapshot; an empty one while it has none.
const AircraftDataSnapshot& nd_snapshot(const Module& m);

// The module's views of the flight-plan and change blocks; null while either is not mapped,
// so that a layer draws nothing of the route without both.
struct NdRouteBlocks {
  const fmlink::FM_Flight_Plan* plan = nullptr;
  const fmlink::FM_Change* change = nullptr;
  explicit operator bool() const { return plan != nullptr && change != nullptr; }
};
NdRouteBlocks nd_route_blocks(Module& m);

// An identifier field as text: up to its first zero byte, or all eight characters when it
// fills the field.
std::string nd_ident(const fmlink::BlockIdent& ident);

// A DME distance: "%4.1f" below 100 NM, from 100 on the whole miles as "%3d".
std::string nd_dme_text(double nm);

// A Windows-1252 text drawn at a point with the format's alignment (nothing without the
// font, format or brush), and its width as measured in the font (0 without the font).
void nd_text(draw::Graphics& g, std::string_view text, const draw::GraphicsFont* font, draw::Point at,
             const draw::StringFormat* format, const draw::SolidBrush* brush);
double nd_text_width(const draw::Graphics& g, std::string_view text, const draw::GraphicsFont* font);

}  // namespace pellwick::displays
