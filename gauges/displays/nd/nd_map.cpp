// The ND's map layer: the airports, VOR stations, NDB stations or fixes of the map tiles around
// the aircraft (the kinds whose option button is set), and the two tuned NAV stations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gauges/displays/nd/map_tiles.h"
#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace pellwick::displays {

namespace {

constexpr std::int32_t kArcMode = 3;
constexpr std::int32_t kNav1Ident = 0x2F, kNav2Ident = 0x38;
// A route point this near a tuned station (ND units, a label's height) labels the station.
constexpr double kSameStationUnits = 8;

// The most places of one kind a frame measures exactly, and the most it draws: the nearest
// ones. A region's tiles put a few hundred places of a kind within the range (265 fixes within
// 40 NM of Heathrow); a tile of any content keeps the frame's cost bounded.
constexpr std::size_t kMaxMeasuredPlaces = 4096;
constexpr std::size_t kMaxDrawnPlaces = 1024;

struct PlaceInRange {
  std::uint32_t index;
  double distance;  // NM, or its square on the flat earth where it only orders the places
};

bool nearer(const PlaceInRange& a, const PlaceInRange& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

// The places of one kind within `r_max` NM of the aircraft, in the order of the records, with
// their distances: those whose latitude alone does not put them beyond the range, found from
// the latitude index, then measured. Where more than kMaxMeasuredPlaces lie in that band, the
// nearest of them on a flat earth about the aircraft are measured; where more than
// kMaxDrawnPlaces lie in range, the nearest are kept.
void places_in_range(const std::vector<MapTileRecord>& records, const std::vector<MapIndexEntry>& ordered,
                     const std::vector<std::uint32_t>& unordered, const AircraftPlace& aircraft, double r_max,
                     std::vector<PlaceInRange>& band, std::vector<PlaceInRange>& out) {
  out.clear();
  auto beyond_south = [&](const MapIndexEntry& e) {
    return e.latitude < aircraft.latitude && nd_surely_beyond(aircraft, e.latitude, r_max);
  };
  auto not_beyond_north = [&](const MapIndexEntry& e) {
    return !(e.latitude > aircraft.latitude && nd_surely_beyond(aircraft, e.latitude, r_max));
  };
  const auto first = std::partition_point(ordered.begin(), ordered.end(), beyond_south);
  const auto last = std::partition_point(first, ordered.end(), not_beyond_north);
  auto measure = [&](std::uint32_t i, double latitude, double longitude) {
    if (nd_surely_beyond(aircraft, latitude, r_max)) return;
    const double d = nd_distance_from_aircraft(aircraft, latitude, longitude);
    if (d <= r_max) out.push_back({i, d});
  };
  if (static_cast<std::size_t>(last - first) <= kMaxMeasuredPlaces) {
    for (auto it = first; it != last; ++it) measure(it->index, it->latitude, it->longitude);
  } else {
    const double east = std::cos(aircraft.latitude * 0.017453292519943295);
    band.clear();
    for (auto it = first; it != last; ++it) {
      const double north = it->latitude - aircraft.latitude;
      double west = std::fmod(std::fabs(it->longitude - aircraft.longitude), 360.0);
      if (west > 180) west = 360 - west;
      const double flat = north * north + west * west * east * east;
      band.push_back({it->index, std::isnan(flat) ? 0.0 : flat});
    }
    std::nth_element(band.begin(), band.begin() + kMaxMeasuredPlaces, band.end(), nearer);
    band.resize(kMaxMeasuredPlaces);
    std::sort(band.begin(), band.end(), [](const PlaceInRange& a, const PlaceInRange& b) { return a.index < b.index; });
    for (const PlaceInRange& p : band) measure(p.index, records[p.index].latitude, records[p.index].longitude);
  }
  for (const std::uint32_t i : unordered) measure(i, records[i].latitude, records[i].longitude);
  if (out.size() > kMaxDrawnPlaces) {
    std::nth_element(out.begin(), out.begin() + kMaxDrawnPlaces, out.end(), nearer);
    out.resize(kMaxDrawnPlaces);
  }
  std::sort(out.begin(), out.end(), [](const PlaceInRange& a, const PlaceInRange& b) { return a.index < b.index; });
}

}  // namespace

void NdDisplay::nd_draw_map(draw::Graphics& g) {
  const StateStore& s = module.state;
  const bool arc = s.nd_DisplayMode == kArcMode;
  const double range = static_cast<std::uint32_t>(s.nd_DisplayRange);
  const double r_max = arc ? range : range / 2;
  const double k = 120.0 / range;
  const Painter p{g};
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
    map_index_by_latitude(data, module.displays.map_index);
  }
  const MapLatitudeIndex& index = module.displays.map_index;

  const AircraftDataSnapshot& a = nd_snapshot(module);
  const bool options[kMapKinds] = {s.nd_DisplayARPT != 0, s.nd_DisplayVORD != 0, s.nd_DisplayNDB != 0,
                                   s.nd_DisplayWPT != 0};
  set_colour_pen(efis_colour::kMagenta);
  draw::GraphicsPen* pen = colour_pen.get();
  // Hundreds of one small symbol and of short idents that stay from frame to frame: drawn from
  // masks.
  g.set_figure_cache(true);
  std::vector<PlaceInRange> band, in_range;
  for (std::size_t kind = 0; kind < kMapKinds; ++kind) {
    if (!options[kind]) continue;
    places_in_range(data[kind], index.ordered[kind], index.unordered[kind], aircraft, r_max, band, in_range);
    for (const PlaceInRange& place : in_range) {
      const MapTileRecord& r = data[kind][place.index];
      const double d = place.distance;
      const NdPoint at = nd_place_at(aircraft, r.latitude, r.longitude, d, k, a.mag_heading);
      const double x = at.x, y = at.y;
      if (!clip.may_show(x - 2, y - 3, x + 5 + 60, y + 14)) continue;
      p.line(pen, x, y - 2, x, y + 2);
      p.line(pen, x - 2, y, x + 2, y);
      p.line(pen, x - 1.5, y - 1.5, x + 1.5, y + 1.5);
      p.line(pen, x - 1.5, y + 1.5, x + 1.5, y - 1.5);
      char ident[sizeof r.ident + 1] = {};
      std::memcpy(ident, r.ident, sizeof r.ident);
      nd_label(g, ident, {x + 5, y - 3}, magenta_brush.get());
    }
  }
  g.set_figure_cache(false);

  // The tuned NAV stations, whatever the option buttons say: at their DME distance on their
  // relative bearing, when the DME gives one within range. A route point of the same ident
  // drawn beside the station labels it already: the station's own label is left out there.
  const std::vector<NdRoutePoint> route = nd_route_points(*this);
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
    const bool labelled = std::any_of(route.begin(), route.end(), [&](const NdRoutePoint& r) {
      return r.ident == ident && std::hypot(r.x - x, r.y - y) <= kSameStationUnits;
    });
    if (!labelled) nd_label(g, ident, {x + 5, y - 3}, grey_brush.get());
  }
}

}  // namespace pellwick::displays
