#pragma once
// The ND's map tiles: the world cut into 72 tiles of 30 by 30 degrees, numbered 100 x band +
// sector (bands of latitude from the south, sectors of longitude eastward from -180), each with
// four files of places (airports, VOR stations, NDB stations, fixes). The file layout is packed
// and little-endian: a signed 32-bit record count N, then N records of the kind's size.
// Reading them, the tile numbering and the neighbourhood of nine tiles held in memory, and the
// one writer of a tile file (the navigation data tool's).

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pellwick::displays {

enum class MapKind : std::size_t { Airports, Vors, Ndbs, Fixes };
inline constexpr std::size_t kMapKinds = 4;

// One place in memory, the same for the four kinds.
struct MapTileRecord {
  char ident[8] = {};  // the file's ident bytes, then zero bytes
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  std::int32_t value_1 = 0;
  std::int32_t value_2 = 0;  // 0 for fixes
};

// The records of the four kinds loaded around one tile (the module holds one set, shared by
// the ND and the NDZ).
using MapData = std::array<std::vector<MapTileRecord>, kMapKinds>;

// The size of one record of the kind in its file: 29, 28, 28 and 26 bytes.
std::size_t map_record_size(MapKind kind);

// The tile of a position (degrees): band 1 from -90, band 6 holding +90; sector 1 from -180,
// sector 12 holding +180. Positions beyond the globe take the nearest band or sector.
std::int32_t map_tile_of(double latitude, double longitude);

// The nine tiles around `tile`, row by row from the band below: (band - 1, sector - 1) first,
// (band + 1, sector + 1) last; bands and sectors wrap (band 0 is 6, sector 13 is 1).
std::array<std::int32_t, 9> nd_neighbour_tiles(std::int32_t tile);

// The file of a kind and tile under the simulator root, as the program names it
// ("AIRCRAFT\MORVIK\MAPDATA\AP507.MMP").
std::string map_tile_windows_path(MapKind kind, std::int32_t tile);
std::filesystem::path map_tile_path(const std::filesystem::path& root, MapKind kind, std::int32_t tile);
// The file's name alone ("AP507.MMP").
std::string map_tile_file_name(MapKind kind, std::int32_t tile);

// The records of one tile file: none for a file that cannot be read; a count below 0 counts
// as 0, one beyond the whole records the file holds is cut to them (nothing is allocated for
// records that are not there).
std::vector<MapTileRecord> map_tile_read_file(MapKind kind, const std::filesystem::path& file);

// The nine tiles of a kind around `tile`, in neighbour order, appended into `records`
// (cleared first); the count.
std::int32_t map_load_tiles(MapKind kind, const std::filesystem::path& root, std::int32_t tile,
                            std::vector<MapTileRecord>& records);
std::int32_t nd_load_airport_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data);
std::int32_t nd_load_vor_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data);
std::int32_t nd_load_ndb_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data);
std::int32_t nd_load_fix_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data);

// The loaded places of each kind by latitude, for a frame's search of what lies in range: the
// records whose latitude is a number within the poles, their positions beside their indexes
// (read in order, not gathered from the records), in order of latitude (equal latitudes in file
// order); and the indexes of the others, which every search looks at.
struct MapIndexEntry {
  double latitude = 0, longitude = 0;
  std::uint32_t index = 0;
};
struct MapLatitudeIndex {
  std::array<std::vector<MapIndexEntry>, kMapKinds> ordered;
  std::array<std::vector<std::uint32_t>, kMapKinds> unordered;
};
void map_index_by_latitude(const MapData& data, MapLatitudeIndex& index);

// Writes a tile file of the kind with the records (idents cut to the kind's width). False when
// the file cannot be written, with why in `error` when given (a device, a FIFO or a folder by
// the name is never replaced).
bool map_tile_write_file(MapKind kind, const std::filesystem::path& file, std::span<const MapTileRecord> records,
                         std::string* error = nullptr);

}  // namespace pellwick::displays
