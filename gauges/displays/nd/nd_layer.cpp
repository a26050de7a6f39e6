// The ND layers' shared reading of the snapshot, the route blocks and their texts.
#include "gauges/displays/nd/nd_layer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/module/module.h"
#include "runtime/cp1252.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

const AircraftDataSnapshot& nd_snapshot(const Module& m) {
  static const AircraftDataSnapshot kNone{};
  return m.acdata ? *m.acdata : kNone;
}

NdRouteBlocks nd_route_blocks(Module& m) {
  if (!fmc_link_flight_plan_block(m).mapped() || !fmc_link_change_block(m).mapped()) return {};
  return {&m.fmc_blocks.as<fmlink::FM_Flight_Plan>(), &m.fmc_blocks.as<fmlink::FM_Change>()};
}

std::string nd_ident(const fmlink::BlockIdent& ident) {
  const char* bytes = ident.bytes.data();
  const void* zero = std::memchr(bytes, '\0', ident.size());
  return std::string(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : ident.size());
}

std::string nd_dme_text(double nm) {
  char text[16];
  if (nm < 100) {
    std::snprintf(text, sizeof text, "%4.1f", nm);
  } else {
    std::snprintf(text, sizeof text, "%3d", runtime::truncate_to_int32(nm));
  }
  return text;
}

void nd_text(draw::Graphics& g, std::string_view text, const draw::GraphicsFont* font, draw::Point at,
             const draw::StringFormat* format, const draw::SolidBrush* brush) {
  if (font == nullptr || format == nullptr || brush == nullptr) return;
  g.draw_string(runtime::cp1252_to_utf8(text), *font, at, *format, *brush);
}

double nd_text_width(const draw::Graphics& g, std::string_view text, const draw::GraphicsFont* font) {
  return text_width(g, runtime::cp1252_to_utf8(text), font);
}

void NdDisplay::nd_label(draw::Graphics& g, std::string_view text, draw::Point at, const draw::SolidBrush* brush) {
  const draw::GraphicsFont* font = small_font.get();
  if (font == nullptr || brush == nullptr) return;
  const std::string utf8 = runtime::cp1252_to_utf8(text);
  const draw::StringFormat near{};
  draw::Point top_left, bottom_right;
  if (g.measure_string(utf8, *font, at, near, top_left, bottom_right) != draw::Status::Ok) return;
  // The ink within the layout box: GDI+'s padding of a sixth of an em at each end left out, and
  // of the line's height the capitals' band (from below the ascent's top to the baseline).
  const double line = bottom_right.y - top_left.y, pad = line / 6.0;
  const double left = top_left.x + pad, right = bottom_right.x - pad;
  const double top = top_left.y + 0.15 * line, bottom = top_left.y + 0.8 * line;
  const LabelRoom room = label_room;
  for (const draw::Point corner : {draw::Point{left, top}, draw::Point{right, top}, draw::Point{left, bottom},
                                   draw::Point{right, bottom}})
    if (std::hypot(corner.x, corner.y) > room.radius || corner.y > room.lowest) return;
  // The aircraft symbol: its wings 7 units either side, from 5 above the origin to its tail 10 below.
  constexpr double kSymbolHalfWidth = 8, kSymbolTop = -6, kSymbolBottom = 11;
  if (right > -kSymbolHalfWidth && left < kSymbolHalfWidth && bottom > kSymbolTop && top < kSymbolBottom) return;
  g.draw_string(utf8, *font, at, near, *brush);
}

}  // namespace pellwick::displays
