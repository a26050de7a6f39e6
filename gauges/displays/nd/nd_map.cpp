// The ND's map layer: the airports, VOR stations, NDB stations or fixes of the map tiles around
// the aircraft (the kinds whose option button is set), and the two tuned NAV stations.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "gauges/displays/nd/map_tiles.h"
#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/module.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace pellwick::displays {

namespace {

constexpr std::int32_t kArcMode = 3;
constexpr std::int32_t kNav1Ident = 0x2F, kNav2Ident = 0x38;

}  // namespace

void NdDisplay::nd_draw_map(draw::Graphics& g) {
  const StateStore& s = module.state;
  const bool arc = s.nd_DisplayMode == kArcMode;
  const double range = static_cast<std::uint32_t>(s.nd_DisplayRange);
  const double r_max = arc ? range : range / 2;
  const double k = 120.0 / range;
  const Painter p{g};
  const draw::StringFormat no_format{};
  const ClipTest clip{g};

  // The tiles around the aircraft, loaded again only when it enters another tile.
  MapData& data = module.displays.map_data;
  const AircraftPlace aircraft = nd_aircraft_place(module.panel);
  const std::int32_t tile = map_tile_of(aircraft.latitude, aircraft.longitude);
  if (tile != loaded_tile) {
    loaded_tile = tile;
    for (auto& records : data) records = {};
    const std::filesystem::path root = module.os.sys->current_folder();
    nd_load_airport_tiles(root, tile, data);
    nd_load_vor_tiles(root, tile, data);
    nd_load_ndb_tiles(root, tile, data);
    nd_load_fix_tiles(root, tile, data);
  }

  const AircraftDataSnapshot& a = nd_snapshot(module);
  const bool options[kMapKinds] = {s.nd_DisplayARPT != 0, s.nd_DisplayVORD != 0, s.nd_DisplayNDB != 0,
                                   s.nd_DisplayWPT != 0};
  set_colour_pen(efis_colour::kMagenta);
  draw::GraphicsPen* pen = colour_pen.get();
  // Hundreds of one small symbol and of short idents that stay from frame to frame: drawn from
  // masks.
  g.set_figure_cache(true);
  for (std::size_t kind = 0; kind < kMapKinds; ++kind) {
    if (!options[kind]) continue;
    for (const MapTileRecord& r : data[kind]) {
      // The distance first: what lies out of range costs no bearing, and what lies too far
      // north or south no distance.
      if (nd_surely_beyond(aircraft, r.latitude, r_max)) continue;
      const double d = nd_distance_from_aircraft(aircraft, r.latitude, r.longitude);
      if (!(d <= r_max)) continue;
      const NdPoint at = nd_place_at(aircraft, r.latitude, r.longitude, d, k, a.mag_heading);
      const double x = at.x, y = at.y;
      if (!clip.may_show(x - 2, y - 3, x + 5 + 60, y + 14)) continue;
      p.line(pen, x, y - 2, x, y + 2);
      p.line(pen, x - 2, y, x + 2, y);
      p.line(pen, x - 1.5, y - 1.5, x + 1.5, y + 1.5);
      p.line(pen, x - 1.5, y + 1.5, x + 1.5, y - 1.5);
      char ident[sizeof r.ident + 1] = {};
      std::memcpy(ident, r.ident, sizeof r.ident);
      nd_text(g, ident, small_font.get(), {x + 5, y - 3}, &no_format, magenta_brush.get());
    }
  }
  g.set_figure_cache(false);

  // The tuned NAV stations, whatever the option buttons say: at their DME distance on their
  // relative bearing, when the DME gives one within range.
  struct Station {
    float signal, dme, bearing;
    std::int32_t ident_var;
  };
  for (const Station& st : {Station{a.nav1_signal, a.nav1_dme, a.nav1_radial, kNav1Ident},
                            Station{a.nav2_signal, a.nav2_dme, a.nav2_radial, kNav2Ident}}) {
    if (!(st.signal > 0)) continue;
    char ident[20];
    simvar_read_text(module.panel, st.ident_var, ident);
    if (!(st.dme > 0 && st.dme <= r_max)) continue;
    const double radius = k * st.dme;
    const double angle = (st.bearing - 180.0) * 0.017453292;
    const double x = -radius * std::sin(angle), y = radius * std::cos(angle);
    set_colour_pen(efis_colour::kGrey);
    p.ellipse(colour_pen.get(), x - 2, y - 2, 4, 4);
    nd_text(g, ident, small_font.get(), {x + 5, y - 3}, &no_format, grey_brush.get());
  }
}

}  // namespace pellwick::displays
