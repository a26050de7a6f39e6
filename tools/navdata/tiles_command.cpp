/*
 * Loads the navigation tables of a Data folder through the FMC's loaders and sorts the airports,
 * VORs, NDBs and fixes by the map tile their position falls in. Everything is gathered in memory
 * first, in one map per kind keyed by tile number. Only then is one file written per kind and
 * tile, so a load that throws leaves no output behind. Bad arguments and failed writes leave as
 * exceptions.
 */
#include "tools/navdata/tiles_command.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <vector>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "gauges/displays/nd/map_tiles.h"

namespace navdata {

namespace {

namespace fs = std::filesystem;
using namespace lunavex;
using pellwick::displays::MapKind;
using pellwick::displays::MapTileRecord;

MapTileRecord record(const std::string& ident, double lat, double lon, std::int32_t value_1, std::int32_t value_2) {
  MapTileRecord r;
  // An ident longer than the field is cut, and one that fills it gets no terminating zero from
  // this copy.
  std::memcpy(r.ident, ident.data(), std::min(ident.size(), sizeof r.ident));
  r.latitude = lat, r.longitude = lon, r.value_1 = value_1, r.value_2 = value_2;
  return r;
}

// A station's frequency in kHz from its text: VORs give MHz, NDBs kHz; 0 when unreadable.
std::int32_t kilohertz(const std::string& text, double factor) {
  char* end = nullptr;
  const double f = std::strtod(text.c_str(), &end);
  // An end pointer still at the start means no number was read; text after a number is ignored.
  // Infinity and NaN are refused because lround has no result for them.
  if (end == text.c_str() || !std::isfinite(f)) return 0;
  // "110.55" with factor 1000 gives 110550; rounding keeps a product just under the whole number
  // from losing 1 kHz.
  return static_cast<std::int32_t>(std::lround(f * factor));
}

}  // namespace

int tiles_command(const std::vector<std::string>& args) {
  if (args.size() != 3 || args[1] != "--out") throw std::invalid_argument("tiles needs a Data folder and --out DIR");
  const fs::path data = args[0], out = args[2];
  if (!fs::is_directory(data)) throw std::invalid_argument("no Data folder " + data.string());
  NavDatabase nav;
  load_navigation_tables(nav, data);

  // Each place in the tile of its position, kinds in the files' order.
  std::map<std::int32_t, std::vector<MapTileRecord>> tiles[pellwick::displays::kMapKinds];
  auto put = [&](MapKind kind, MapTileRecord r) {
    tiles[static_cast<std::size_t>(kind)][pellwick::displays::map_tile_of(r.latitude, r.longitude)].push_back(r);
  };
  // The last index is inclusive here and in the loops below, so a negative one means no pass at
  // all.
  for (std::int32_t i = 0; i <= nav.airport_last; ++i) {
    const AirportRecord& a = nav.airports[static_cast<std::size_t>(i)];
    put(MapKind::Airports, record(a.ident.trimmed(), a.lat, a.lon, a.elevation, a.runway_count));
  }
  for (std::int32_t i = 0; i <= nav.vor_last; ++i) {
    const NavaidRecord& v = nav.vors[static_cast<std::size_t>(i)];
    put(MapKind::Vors, record(v.ident.trimmed(), v.lat, v.lon, kilohertz(v.frequency.trimmed(), 1000.0), 0));
  }
  for (std::int32_t i = 0; i <= nav.ndb_last; ++i) {
    const NavaidRecord& n = nav.ndbs[static_cast<std::size_t>(i)];
    put(MapKind::Ndbs, record(n.ident.trimmed(), n.lat, n.lon, kilohertz(n.frequency.trimmed(), 1.0), 0));
  }
  for (std::int32_t i = 0; i <= nav.isc_last; ++i) {
    const IntersectionRecord& x = nav.intersections[static_cast<std::size_t>(i)];
    put(MapKind::Fixes, record(x.ident.trimmed(), x.lat, x.lon, 0, 0));
  }

  fs::create_directories(out);
  std::size_t written = 0, places = 0;
  for (std::size_t kind = 0; kind < pellwick::displays::kMapKinds; ++kind) {
    for (std::int32_t band = 1; band <= 6; ++band) {
      for (std::int32_t sector = 1; sector <= 12; ++sector) {
        // Band 3 and sector 7 give tile 307. The numbers must agree with the keys from
        // map_tile_of, or the lookup finds nothing.
        const std::int32_t tile = 100 * band + sector;
        const auto found = tiles[kind].find(tile);
        const std::vector<MapTileRecord> none;
        // `none` outlives the reference, so a tile without places is written as an empty list.
        const std::vector<MapTileRecord>& records = found == tiles[kind].end() ? none : found->second;
        const fs::path name = pellwick::displays::map_tile_file_name(static_cast<MapKind>(kind), tile);
        std::string error;
        if (!pellwick::displays::map_tile_write_file(static_cast<MapKind>(kind), out / name, records, &error))
          throw std::runtime_error((out / name).string() + ": " + error);
        ++written;
        places += records.size();
      }
    }
  }
  std::cout << written << " tile files, " << places << " places\n";
  return 0;
}

}  // namespace navdata
