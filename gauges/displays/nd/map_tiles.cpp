/*
 * Turns a position into a tile number, a tile number into file names, and tile files into records
 * in memory and back. Reading takes a file's records in one block as a packed type and converts
 * them to the common MapTileRecord; the writer uses the same packed types the other way, so each
 * layout is stated once. The nd_load functions gather nine files of one kind into the caller's
 * MapData, and map_index_by_latitude sorts positions that refer to those records by index. No
 * state is kept here, so the caller must rebuild the index after a load.
 */
#include "gauges/displays/nd/map_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/sys/paths.h"
#include "runtime/file_read.h"

namespace pellwick::displays {

namespace {

// The records as they lie in the files.
#pragma pack(push, 1)
struct AirportFileRecord {
  // An ident may fill its field with no zero byte after it; the terminator comes from the wider
  // ident in memory.
  char ident[5];
  double latitude, longitude;
  std::int32_t value_1, value_2;
};
// Shared by VORs and NDBs, whose files have the same layout.
struct NavaidFileRecord {
  char ident[4];
  double latitude, longitude;
  std::int32_t value_1, value_2;
};
// There is no value_2 here, which from_file and to_file detect at compile time.
struct FixFileRecord {
  char ident[6];
  double latitude, longitude;
  std::int32_t value_1;
};
#pragma pack(pop)
// Stops the build if padding creeps in: 5 + 16 + 8 = 29, 4 + 16 + 8 = 28 and 6 + 16 + 4 = 26.
// Records are copied as raw bytes, so one stray byte would shift those after it.
static_assert(sizeof(AirportFileRecord) == 29);
static_assert(sizeof(NavaidFileRecord) == 28);
static_assert(sizeof(FixFileRecord) == 26);

// Indexed by the value of MapKind, so the order must follow the enumeration.
constexpr const char* kPatterns[kMapKinds] = {"AIRCRAFT\\MORVIK\\MAPDATA\\AP%d.MMP",
                                              "AIRCRAFT\\MORVIK\\MAPDATA\\VOR%d.MMP",
                                              "AIRCRAFT\\MORVIK\\MAPDATA\\NDB%d.MMP",
                                              "AIRCRAFT\\MORVIK\\MAPDATA\\FIX%d.MMP"};

template <class FileRecord>
MapTileRecord from_file(const FileRecord& f) {
  MapTileRecord r;
  // r.ident starts as eight zero bytes and the widest file ident is six, so at least two zeros
  // follow and the result is a terminated string.
  std::memcpy(r.ident, f.ident, sizeof f.ident);
  r.latitude = f.latitude;
  r.longitude = f.longitude;
  r.value_1 = f.value_1;
  // Without the field, value_2 keeps its default of 0.
  if constexpr (requires { f.value_2; }) r.value_2 = f.value_2;
  return r;
}

template <class FileRecord>
FileRecord to_file(const MapTileRecord& r) {
  FileRecord f{};
  // Copies no more than the narrower side holds: a fix keeps 6 of the 8 bytes, a VOR 4.
  std::memcpy(f.ident, r.ident, std::min(sizeof f.ident, sizeof r.ident));
  f.latitude = r.latitude;
  f.longitude = r.longitude;
  f.value_1 = r.value_1;
  if constexpr (requires { f.value_2; }) f.value_2 = r.value_2;
  return f;
}

// The n records, read in one piece (a record at a time was most of a tile change's time).
template <class FileRecord>
std::vector<MapTileRecord> read_records(std::ifstream& in, std::int32_t n) {
  // The caller has already cut n to what the file holds, so a false count does not set the size of
  // this buffer.
  std::vector<char> bytes(static_cast<std::size_t>(n) * sizeof(FileRecord));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read still reports its bytes in gcount, and the division drops a record that is cut
  // off.
  const auto whole = static_cast<std::size_t>(in.gcount()) / sizeof(FileRecord);
  std::vector<MapTileRecord> records;
  records.reserve(whole);
  for (std::size_t i = 0; i < whole; ++i) {
    FileRecord f;
    // Copied out rather than cast in place, since the buffer holds plain bytes and not FileRecord
    // objects.
    std::memcpy(&f, bytes.data() + i * sizeof f, sizeof f);
    records.push_back(from_file(f));
  }
  return records;
}

template <class FileRecord>
void append_records(std::string& out, std::span<const MapTileRecord> records) {
  for (const MapTileRecord& r : records) {
    const FileRecord f = to_file<FileRecord>(r);
    out.append(reinterpret_cast<const char*>(&f), sizeof f);
  }
}

// The 30-degree band or sector from the lower edge `from`, 1 to `last`.
std::int32_t slice(double value, double from, std::int32_t last) {
  if (!(value >= from)) return 1;  // below, or not a number
  const double n = std::floor((value - from) / 30.0) + 1;
  // Compared as a double before the cast, so an infinite or huge value gives the last slice
  // instead of overflowing the integer. The upper edge lands here too: for +90, 180 / 30 + 1 = 7
  // becomes band 6.
  return n >= last ? last : static_cast<std::int32_t>(n);
}

}  // namespace

std::size_t map_record_size(MapKind kind) {
  switch (kind) {
    case MapKind::Airports: return sizeof(AirportFileRecord);
    case MapKind::Vors:
    case MapKind::Ndbs: return sizeof(NavaidFileRecord);
    case MapKind::Fixes: return sizeof(FixFileRecord);
  }
  return 0;
}

// For 47.5, 8.5 the band is floor(137.5 / 30) + 1 = 5 and the sector floor(188.5 / 30) + 1 = 7,
// giving 507. Sectors end at 12, so / 100 and % 100 take the two apart again.
std::int32_t map_tile_of(double latitude, double longitude) {
  return 100 * slice(latitude, -90.0, 6) + slice(longitude, -180.0, 12);
}

std::array<std::int32_t, 9> nd_neighbour_tiles(std::int32_t tile) {
  const std::int32_t band = tile / 100, sector = tile % 100;
  // Corrects a step of one over either edge, which is enough for offsets of -1 to 1 from a valid
  // tile.
  auto wrap = [](std::int32_t n, std::int32_t last) { return n < 1 ? last : n > last ? 1 : n; };
  std::array<std::int32_t, 9> out{};
  std::size_t i = 0;
  for (std::int32_t db = -1; db <= 1; ++db)
    for (std::int32_t ds = -1; ds <= 1; ++ds) out[i++] = 100 * wrap(band + db, 6) + wrap(sector + ds, 12);
  return out;
}

std::string map_tile_windows_path(MapKind kind, std::int32_t tile) {
  char buf[64];
  // Even an eleven-character number makes at most 42 characters, well within the buffer.
  std::snprintf(buf, sizeof buf, kPatterns[static_cast<std::size_t>(kind)], tile);
  return buf;
}

std::string map_tile_file_name(MapKind kind, std::int32_t tile) {
  const std::string path = map_tile_windows_path(kind, tile);
  return path.substr(path.rfind('\\') + 1);
}

std::filesystem::path map_tile_path(const std::filesystem::path& root, MapKind kind, std::int32_t tile) {
  return platform::resolve_path(root, map_tile_windows_path(kind, tile));
}

std::vector<MapTileRecord> map_tile_read_file(MapKind kind, const std::filesystem::path& file) {
  if (!runtime::regular_file_fault(file).empty()) return {};  // a FIFO is never opened to wait on
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::int32_t n = 0;
  // A file too short for the count ends here, which keeps the subtraction from its size below from
  // wrapping under zero.
  if (!in.read(reinterpret_cast<char*>(&n), sizeof n)) return {};
  // The count is checked against what the file holds before anything is allocated.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || n <= 0 || size > runtime::kDataFileLimit) return {};
  const std::uintmax_t whole = (size - sizeof n) / map_record_size(kind);
  // The minimum is taken in the wide type and cannot exceed n, so it fits the cast back. A VOR
  // file of 52 bytes that counts 2 gives (52 - 4) / 28 = 1.
  n = static_cast<std::int32_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(n), whole));
  switch (kind) {
    case MapKind::Airports: return read_records<AirportFileRecord>(in, n);
    case MapKind::Vors:
    case MapKind::Ndbs: return read_records<NavaidFileRecord>(in, n);
    case MapKind::Fixes: return read_records<FixFileRecord>(in, n);
  }
  return {};
}

std::int32_t map_load_tiles(MapKind kind, const std::filesystem::path& root, std::int32_t tile,
                            std::vector<MapTileRecord>& records) {
  records.clear();
  // The tile folder is looked up once for the nine files: finding each of its folders by name
  // whatever their case lists them, which was most of a tile change's time.
  const std::string windows_path = map_tile_windows_path(kind, tile);
  const std::filesystem::path folder = platform::resolve_path(root, windows_path.substr(0, windows_path.rfind('\\')));
  for (const std::int32_t t : nd_neighbour_tiles(tile)) {
    const std::string name = map_tile_file_name(kind, t);
    const std::filesystem::path found = platform::find_entry_nocase(folder, name);
    // With no entry found the plain name goes to the reader, which gives no records for a missing
    // file, so the other tiles still load.
    const std::vector<MapTileRecord> one = map_tile_read_file(kind, found.empty() ? folder / name : found);
    records.insert(records.end(), one.begin(), one.end());
  }
  return static_cast<std::int32_t>(records.size());
}

// This loader and the three after it replace the vector of their own kind and leave the other
// kinds in data alone.
std::int32_t nd_load_airport_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data) {
  return map_load_tiles(MapKind::Airports, root, tile, data[static_cast<std::size_t>(MapKind::Airports)]);
}
std::int32_t nd_load_vor_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data) {
  return map_load_tiles(MapKind::Vors, root, tile, data[static_cast<std::size_t>(MapKind::Vors)]);
}
std::int32_t nd_load_ndb_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data) {
  return map_load_tiles(MapKind::Ndbs, root, tile, data[static_cast<std::size_t>(MapKind::Ndbs)]);
}
std::int32_t nd_load_fix_tiles(const std::filesystem::path& root, std::int32_t tile, MapData& data) {
  return map_load_tiles(MapKind::Fixes, root, tile, data[static_cast<std::size_t>(MapKind::Fixes)]);
}

bool map_tile_write_file(MapKind kind, const std::filesystem::path& file, std::span<const MapTileRecord> records,
                         std::string* error) {
  const auto n = static_cast<std::int32_t>(records.size());
  std::string bytes(reinterpret_cast<const char*>(&n), sizeof n);
  switch (kind) {
    case MapKind::Airports: append_records<AirportFileRecord>(bytes, records); break;
    case MapKind::Vors:
    case MapKind::Ndbs: append_records<NavaidFileRecord>(bytes, records); break;
    case MapKind::Fixes: append_records<FixFileRecord>(bytes, records); break;
  }
  const platform::FileWrite written = platform::write_file(file, bytes);
  // Assigned whatever the outcome, so text from an earlier call does not linger.
  if (error != nullptr) *error = written.error;
  return written.ok();
}

void map_index_by_latitude(const MapData& data, MapLatitudeIndex& index) {
  for (std::size_t kind = 0; kind < kMapKinds; ++kind) {
    const std::vector<MapTileRecord>& records = data[kind];
    std::vector<MapIndexEntry>& ordered = index.ordered[kind];
    std::vector<std::uint32_t>& unordered = index.unordered[kind];
    ordered.clear();
    unordered.clear();
    for (std::uint32_t i = 0; i < records.size(); ++i) {
      // False for NaN and infinities as well as for values past the poles. NaN must stay out of
      // the sort, whose less-than gives no consistent order with it. The longitude is not tested.
      if (std::abs(records[i].latitude) <= 90) {
        ordered.push_back({records[i].latitude, records[i].longitude, i});
      } else {
        unordered.push_back(i);
      }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MapIndexEntry& a, const MapIndexEntry& b) { return a.latitude < b.latitude; });
  }
}

}  // namespace pellwick::displays
