// The map tiles: numbering and neighbourhood by hand, and the loaders on files made by the
// writer, short, lying or missing.
#include "gauges/displays/nd/map_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"

namespace pellwick::displays {
namespace {

// strncpy fills the rest of the field with zeros, but an ident of eight characters leaves no
// terminator, so such a record's ident must be compared by length.
MapTileRecord place(const char* ident, double lat, double lon, std::int32_t v1 = 0, std::int32_t v2 = 0) {
  MapTileRecord r;
  std::strncpy(r.ident, ident, sizeof r.ident);
  r.latitude = lat, r.longitude = lon, r.value_1 = v1, r.value_2 = v2;
  return r;
}

TEST(MapTiles, NumbersAndNeighbours) {
  struct Case {
    double lat, lon;
    std::int32_t tile;
  };
  // The cases sit on and beside the edges. 60.0 opens band 6, as (60 + 90) / 30 + 1 = 6, while
  // 59.99 is still in band 5; longitude -0.01 is in sector 6 and 0 in sector 7. The +90 and +180
  // edges must stay in the last band and sector.
  for (const Case& c : {Case{0, 0, 407}, Case{47.5, 8.5, 507}, Case{-33.9, 151.2, 212}, Case{40.6, -73.8, 504},
                        Case{60.0, 0.0, 607}, Case{59.99, -0.01, 506}, Case{90, 0, 607}, Case{0, 180, 412},
                        Case{0, -180, 401}, Case{-90, -180, 101}}) {
    EXPECT_EQ(map_tile_of(c.lat, c.lon), c.tile) << c.lat << " " << c.lon;
  }
  // Sector 0 becomes 12 and band 7 becomes 1, so the row above the top band is 112, 101, 102.
  EXPECT_EQ(nd_neighbour_tiles(601), (std::array<std::int32_t, 9>{512, 501, 502, 612, 601, 602, 112, 101, 102}));
  // The opposite corner: band 0 becomes 6 and sector 13 becomes 1.
  EXPECT_EQ(nd_neighbour_tiles(112), (std::array<std::int32_t, 9>{611, 612, 601, 111, 112, 101, 211, 212, 201}));
  EXPECT_EQ(map_tile_windows_path(MapKind::Airports, 507), "AIRCRAFT\\MORVIK\\MAPDATA\\AP507.MMP");
  EXPECT_EQ(map_tile_windows_path(MapKind::Fixes, 101), "AIRCRAFT\\MORVIK\\MAPDATA\\FIX101.MMP");
}

class MapTileFiles : public ::testing::Test {
 protected:
  // The folders are made in mixed case while the tile paths are upper case, so the tests also rely
  // on the lookup that ignores case.
  MapTileFiles() { std::filesystem::create_directories(root.path() / "Aircraft" / "Morvik" / "MapData"); }
  std::filesystem::path file(MapKind kind, std::int32_t tile) { return map_tile_path(root.path(), kind, tile); }
  // A file whose count says `n` over the bytes of `records` records.
  void lying_file(MapKind kind, std::int32_t tile, std::int32_t n, std::size_t records) {
    ASSERT_TRUE(map_tile_write_file(kind, file(kind, tile), std::vector<MapTileRecord>(records, place("X", 1, 2))));
    // Opened for reading and writing, because output alone would empty the file; the write then
    // replaces just the four bytes of the count.
    std::fstream f(file(kind, tile), std::ios::binary | std::ios::in | std::ios::out);
    f.write(reinterpret_cast<const char*>(&n), sizeof n);
  }
  // As a member it is built before the constructor's body runs, which already needs its path.
  testkit::TempFolder root{"map-tiles"};
};

// Covers the layout with two values and the one without, checking file sizes as well as contents.
TEST_F(MapTileFiles, WrittenRecordsReadBackPerKind) {
  const std::vector<MapTileRecord> airports{place("EGLL", 51.47, -0.46, 83, 2), place("EGKKX", 51.15, -0.19, 202, 1)};
  const std::vector<MapTileRecord> fixes{place("ABCDEFGH", 51.0, -1.0, 7, 9)};
  ASSERT_TRUE(map_tile_write_file(MapKind::Airports, file(MapKind::Airports, 506), airports));
  ASSERT_TRUE(map_tile_write_file(MapKind::Fixes, file(MapKind::Fixes, 506), fixes));
  EXPECT_EQ(std::filesystem::file_size(file(MapKind::Airports, 506)), 4u + 2 * 29);
  EXPECT_EQ(std::filesystem::file_size(file(MapKind::Fixes, 506)), 4u + 26);

  const auto back = map_tile_read_file(MapKind::Airports, file(MapKind::Airports, 506));
  ASSERT_EQ(back.size(), 2u);
  // Five characters fill the file's ident, so the string ends properly just because the record in
  // memory has zeros after it.
  EXPECT_STREQ(back[1].ident, "EGKKX");
  EXPECT_EQ(back[1].latitude, 51.15);
  EXPECT_EQ(back[1].value_1, 202);
  EXPECT_EQ(back[1].value_2, 1);
  const auto fix = map_tile_read_file(MapKind::Fixes, file(MapKind::Fixes, 506));
  ASSERT_EQ(fix.size(), 1u);
  // All eight bytes are compared, so anything left after the sixth would show; a string comparison
  // would stop at the first zero.
  EXPECT_EQ(std::string(fix[0].ident, 8), std::string("ABCDEF\0\0", 8)) << "a fix's ident holds six characters";
  EXPECT_EQ(fix[0].value_2, 0) << "fixes keep no second value";
}

// The order shows through the idents: 405 comes first of the nine, so its three records stand
// before those of 506.
TEST_F(MapTileFiles, NineTilesLoadInNeighbourOrder) {
  // Tiles 405 (first neighbour of 506) and 506 hold 3 and 4 airports; one is empty, the rest missing.
  ASSERT_TRUE(map_tile_write_file(MapKind::Airports, file(MapKind::Airports, 405),
                                  std::vector{place("A1", 1, 1), place("A2", 1, 1), place("A3", 1, 1)}));
  ASSERT_TRUE(map_tile_write_file(MapKind::Airports, file(MapKind::Airports, 506),
                                  std::vector{place("B1", 1, 1), place("B2", 1, 1), place("B3", 1, 1),
                                              place("B4", 1, 1)}));
  // An empty list still writes the four-byte count of 0.
  ASSERT_TRUE(map_tile_write_file(MapKind::Airports, file(MapKind::Airports, 507), std::vector<MapTileRecord>{}));
  MapData data;
  EXPECT_EQ(nd_load_airport_tiles(root.path(), 506, data), 7);
  const auto& airports = data[static_cast<std::size_t>(MapKind::Airports)];
  ASSERT_EQ(airports.size(), 7u);
  EXPECT_STREQ(airports[0].ident, "A1");
  // Index 3 is the first record after the three of tile 405.
  EXPECT_STREQ(airports[3].ident, "B1");
  EXPECT_EQ(nd_load_vor_tiles(root.path(), 506, data), 0) << "no files at all";
}

TEST_F(MapTileFiles, ACountTheFileDoesNotHoldIsCut) {
  struct Case {
    std::int32_t n;
    std::size_t records;
    std::size_t read;
  };
  // 1000 is cut to the two records there, and counts of 0 or below give none. The largest count
  // would ask for about 60 GB at 28 bytes a record if it were believed.
  for (const Case& c : {Case{1000, 2, 2}, Case{-5, 2, 0}, Case{0, 2, 0}, Case{2147483647, 1, 1}}) {
    SCOPED_TRACE(c.n);
    lying_file(MapKind::Vors, 506, c.n, c.records);
    EXPECT_EQ(map_tile_read_file(MapKind::Vors, file(MapKind::Vors, 506)).size(), c.read);
  }
  // A 3-byte file and a record cut short.
  std::ofstream(file(MapKind::Ndbs, 506), std::ios::binary) << "abc";
  // Three bytes are too few for the count itself.
  EXPECT_TRUE(map_tile_read_file(MapKind::Ndbs, file(MapKind::Ndbs, 506)).empty());
  lying_file(MapKind::Ndbs, 506, 2, 2);
  // Room for the count, one whole record and 20 of the second's 28 bytes, while the count still
  // says 2; the cut record must be dropped.
  std::filesystem::resize_file(file(MapKind::Ndbs, 506), 4 + 28 + 20);
  EXPECT_EQ(map_tile_read_file(MapKind::Ndbs, file(MapKind::Ndbs, 506)).size(), 1u);
}

}  // namespace
}  // namespace pellwick::displays
