#pragma once
// What the ND's layers share: the aircraft data they read, the shared blocks' views, texts in
// the display's single-byte code page drawn and measured in UTF-8, identifier fields read as
// text, the DME distance's format, and the test of whether a figure can show in the clip.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A route point the flight-plan layer draws: its index (-1 the departure airport), ident,
// place in the ND's units about the aircraft and whether a direct-to reached it. Empty
// without both blocks or an active point.
struct NdRoutePoint {
  std::int32_t index;
  std::string ident;
  double x, y;
  std::int32_t direct;
};
std::vector<NdRoutePoint> nd_route_points(const NdDisplay& nd);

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

// Whether a figure within the world box (corners in any order, turned and scaled by the
// transform) can show inside the clip. Drawing a figure that cannot is left out: the clip
// would hide all of it, and every figure drawn through the clip's two curves costs alike.
struct ClipTest {
  const draw::Graphics& g;
  std::optional<platform::Rect> clip = g.clip_bounds();

  bool may_show(double x1, double y1, double x2, double y2) const {
    if (!clip) return true;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const draw::Point corner :
         {draw::Point{x1, y1}, draw::Point{x1, y2}, draw::Point{x2, y1}, draw::Point{x2, y2}}) {
      const draw::Point d = g.to_device(corner);
      left = std::min(left, d.x), right = std::max(right, d.x);
      top = std::min(top, d.y), bottom = std::max(bottom, d.y);
    }
    // A pixel's width around it for the pen and the smoothing.
    return right >= clip->left - 1 && left <= clip->right() + 1 && bottom >= clip->top - 1 &&
           top <= clip->bottom() + 1;
  }
};

}  // namespace pellwick::displays
