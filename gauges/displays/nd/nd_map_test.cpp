// The ND's map layer on the test panel: the places of the map tiles around the aircraft drawn by
// range and bearing in ROSE NAV, only the kind whose option is set, the tuned NAV stations by
// their DME, and the tiles loaded again only when the aircraft enters another tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gauges/displays/nd/map_tiles.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

constexpr draw::Argb kMagenta = 0xFFE500E5u;

MapTileRecord place(const char* ident, double lat, double lon) {
  MapTileRecord r;
  std::strncpy(r.ident, ident, sizeof r.ident);
  r.latitude = lat, r.longitude = lon;
  return r;
}

class NdMap : public NdTest {
 protected:
  NdMap() {
    panel.pin(0x51, 0);
    panel.pin(0x52, 0);
    m().state.nd_DisplayMode = 2;
    m().state.dctl_Range = 2;
    m().state.nd_DisplayRange = 40;
    draw();
    here = nd_aircraft_place(m().panel);
    tile = map_tile_of(here.latitude, here.longitude);
    std::filesystem::create_directories(panel.root() / "AIRCRAFT" / "MORVIK" / "MAPDATA");
  }
  void write(MapKind kind, std::int32_t at, const std::vector<MapTileRecord>& records) {
    ASSERT_TRUE(map_tile_write_file(kind, map_tile_path(panel.root(), kind, at), records));
  }
  // A place `nm` north of the aircraft.
  MapTileRecord north(const char* ident, double nm) { return place(ident, here.latitude + nm / 60.0, here.longitude); }
  // The magenta idents drawn, and where their symbols' vertical strokes start.
  std::vector<std::string> idents() const {
    std::vector<std::string> out;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::String))
      if (r.brush_argb == kMagenta) out.push_back(r.utf8);
    return out;
  }
  std::vector<Point> symbol_tops() const {
    std::vector<Point> out;
    for (const DrawRecord& r : lines(kMagenta))
      if (r.world.size() == 2 && r.world[0].x == r.world[1].x && r.world[1].y - r.world[0].y == 4)
        out.push_back({r.world[0].x, r.world[0].y + 2});
    return out;
  }
  AircraftPlace here;
  std::int32_t tile = 0;
};

TEST_F(NdMap, PlacesWithinHalfTheRangeAheadAndBeside) {
  write(MapKind::Vors, tile, {north("IN", 19.99), north("OUT", 20.01)});
  write(MapKind::Airports, tile, {north("ARPT", 5)});
  m().state.nd_DisplayVORD = true;
  nd().loaded_tile = 0;  // the files were written after the first load
  draw();
  // IN's symbol on the ring, its ident (which the ring would cut) left out.
  EXPECT_TRUE(idents().empty()) << "an ident the ring would cut";
  const auto tops = symbol_tops();
  ASSERT_EQ(tops.size(), 1u) << "only the VOR option is set";
  EXPECT_NEAR(tops[0].x, 0, 1e-4);
  EXPECT_NEAR(tops[0].y, -59.97, 0.01) << "3 units a mile at range 40 in ROSE";

  // With variation 10 a place due north lies 10 degrees left of the top.
  panel.pin(0x52, 10);
  draw();
  const auto turned = symbol_tops();
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_NEAR(std::atan2(turned[0].x, -turned[0].y) * 180 / kPi, -10, 0.01);
}

TEST_F(NdMap, TheTunedStationsShowByTheirDme) {
  struct Case {
    double dme;
    bool shown;
  };
  for (const Case& c : {Case{0, false}, Case{10, true}, Case{20.5, false}}) {
    SCOPED_TRACE(c.dme);
    panel.pin(0x31, 1);    // NAV1 signal
    panel.pin(0x226, 90);  // relative bearing
    panel.pin(0x1F, c.dme);
    draw();
    // The station's circle: 10 NM at 3 units a mile on the right.
    bool circle = false;
    for (const DrawRecord& r : of_kind(DrawRecord::Kind::Ellipse))
      circle = circle || (r.pen_argb == 0xFF737373u && std::abs(r.world[0].x - 28) < 0.01 &&
                          std::abs(r.world[0].y + 2) < 0.01);
    EXPECT_EQ(circle, c.shown);
  }
}

TEST_F(NdMap, TilesLoadAgainOnlyInAnotherTile) {
  write(MapKind::Fixes, tile, {north("FIXA", 5)});
  m().state.nd_DisplayWPT = true;
  nd().loaded_tile = 0;
  draw();
  ASSERT_EQ(idents(), std::vector<std::string>{"FIXA"});
  // A file changed under the loaded tile is not read again while the aircraft stays in it.
  write(MapKind::Fixes, tile, {north("FIXB", 5)});
  draw();
  EXPECT_EQ(idents(), std::vector<std::string>{"FIXA"});
  EXPECT_EQ(nd().loaded_tile, tile);
}

// A tile of more places than a frame draws: the nearest 1024 of the kind, in the file's order;
// and where many more share the range's band of latitude out of range beside it, every place
// in range still shows.
TEST_F(NdMap, ACrowdedTileDrawsItsNearestPlacesInFileOrder) {
  struct Case {
    const char* name;
    int in_range;  // due north, the farthest first in the file
    int beside;    // in the band of latitude, 3 degrees of longitude east (out of range)
    int drawn;
  };
  for (const Case& c : {Case{"more than the bound", 1100, 0, 1024}, Case{"a full band beside", 600, 4500, 600}}) {
    SCOPED_TRACE(c.name);
    std::vector<MapTileRecord> records;
    std::vector<std::string> nearest;  // the places expected, in the file's order
    for (int i = 0; i < c.in_range; ++i) {
      char ident[8];
      std::snprintf(ident, sizeof ident, "P%04d", i);
      // 16 NM down to 6 NM: every ident inside the ring and clear of the aircraft symbol.
      const double nm = 16.0 - 10.0 * i / c.in_range;
      records.push_back(north(ident, nm));
      if (i >= c.in_range - c.drawn) nearest.push_back(ident);
    }
    for (int i = 0; i < c.beside; ++i) {
      char ident[8];
      std::snprintf(ident, sizeof ident, "B%04d", i);
      records.push_back(place(ident, here.latitude + (i % 1000) * 0.0003, here.longitude + 3));
    }
    records.push_back(place("POLE", 95, here.longitude));  // no latitude on the globe: never in range
    write(MapKind::Fixes, tile, records);
    m().state.nd_DisplayWPT = true;
    nd().loaded_tile = 0;
    draw();
    EXPECT_EQ(idents(), nearest);
  }
}

using testkit::OpenedFiles;

// Crossing into the band above opens each of the 36 files of the new tile's nine once, and
// moving on inside that tile opens none.
TEST_F(NdMap, CrossingIntoAnotherTileOpensItsThirtySixFilesOnce) {
  pin_position(panel, 59.99, 0.5);
  const std::int32_t before = map_tile_of(59.99, 0.5), after = map_tile_of(60.0, 0.5);
  ASSERT_EQ(before, 507);
  ASSERT_EQ(after, 607);
  std::map<std::string, int> expected;
  for (const MapKind kind : {MapKind::Airports, MapKind::Vors, MapKind::Ndbs, MapKind::Fixes}) {
    for (const std::int32_t t : nd_neighbour_tiles(after)) {
      write(kind, t, {});
      expected[map_tile_file_name(kind, t)] = 1;
    }
    for (const std::int32_t t : nd_neighbour_tiles(before)) write(kind, t, {});
  }
  ASSERT_EQ(expected.size(), 36u);
  draw();
  ASSERT_EQ(nd().loaded_tile, before);

  OpenedFiles opened(panel.root() / "AIRCRAFT" / "MORVIK" / "MAPDATA");
  if (!opened.watching()) GTEST_SKIP() << opened.why_not();
  pin_position(panel, 60.0, 0.5);
  draw();
  EXPECT_EQ(nd().loaded_tile, after);
  EXPECT_EQ(opened.take(), expected);

  pin_position(panel, 60.4, 1.2);
  draw();
  draw();
  EXPECT_EQ(nd().loaded_tile, after);
  EXPECT_TRUE(opened.take().empty());
}

// The cheap test by latitude leaves out only what the distance would leave out, and does leave
// out what lies well beyond: around the aircraft in every direction, near the poles too.
TEST(NdSurelyBeyond, NeverLeavesOutWhatTheDistanceKeeps) {
  for (const double lat0 : {0.0, 51.4724, -33.9, 89.9}) {
    const AircraftPlace aircraft{lat0, -0.4891, 2};
    for (const double nm : {5.0, 20.0, 40.0, 160.0}) {
      for (int bearing = 0; bearing < 360; bearing += 15) {
        for (const double scale : {0.5, 0.999999, 1.0, 1.000001, 1.001, 2.0}) {
          const double b = bearing * kPi / 180, along = nm * scale / 60.0;
          const double lat = lat0 + along * std::cos(b);
          const double lon = aircraft.longitude + along * std::sin(b) / std::max(std::cos(lat0 * kPi / 180), 0.01);
          SCOPED_TRACE(::testing::Message() << lat0 << " " << nm << " " << bearing << " " << scale);
          if (nd_surely_beyond(aircraft, lat, nm)) {
            EXPECT_GT(nd_distance_from_aircraft(aircraft, lat, lon), nm);
          }
        }
      }
      EXPECT_TRUE(nd_surely_beyond(aircraft, lat0 - (nm + 0.01) / 60.0, nm)) << "due south, just beyond";
      EXPECT_FALSE(nd_surely_beyond(aircraft, lat0 - nm / 60.0, nm)) << "due south, at the range";
    }
  }
  // Beyond the poles the latitude says nothing of the distance; nor does a latitude that is no number.
  const AircraftPlace polar{89.5, 10, 0};
  EXPECT_FALSE(nd_surely_beyond(polar, 91.0, 5));
  EXPECT_FALSE(nd_surely_beyond(polar, std::nan(""), 5));
  EXPECT_FALSE(nd_surely_beyond(AircraftPlace{std::nan(""), 0, 0}, 10, 5));
}

}  // namespace
}  // namespace pellwick::displays::testing
