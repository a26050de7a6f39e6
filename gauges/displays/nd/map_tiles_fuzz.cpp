// Fuzz harness of the ND's map tile reader: a tile file of any bytes, of each kind, gives at most
// the records it holds, never reading past its end; and the same bytes as every kind's file of
// the tile the aircraft is in are drawn on the ND of the test panel (the aircraft moves between
// two tiles, so each input is loaded afresh), every kind of place shown.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gauges/displays/nd/map_tiles.h"
#include "gauges/module/module.h"
#include "gauges/testing/fuzz_panel.h"
#include "testkit/fuzz_input.h"

namespace {

namespace displays = pellwick::displays;

// Two places in neighbouring tiles of the same band, degrees north and east.
constexpr double kPlaces[2][2] = {{51.0, -5.0}, {51.0, 5.0}};
// The simulator's units of the aircraft's position (variables 0x47 and 0x48).
constexpr double kLatitudeUnit = 8.998425275459816e-06, kLongitudeUnit = 1.278976924368144e-12;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::chrono_literals;
  auto& panel = pellwick::testing::fuzz_panel();
  panel.set_state("elec_bat_switch_1_pos", "1");
  auto& s = panel.module().state;
  s.nd_DisplayMode = 2;
  s.nd_DisplayRange = 40;
  s.nd_DisplayARPT = s.nd_DisplayVORD = s.nd_DisplayNDB = s.nd_DisplayWPT = true;
  panel.advance(500ms);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  auto& panel = pellwick::testing::fuzz_panel();
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "tile.dat");
  for (std::size_t kind = 0; kind < displays::kMapKinds; ++kind)
    (void)displays::map_tile_read_file(static_cast<displays::MapKind>(kind), file);

  static int next = 0;
  const double* place = kPlaces[next++ % 2];
  const std::int32_t tile = displays::map_tile_of(place[0], place[1]);
  for (std::size_t kind = 0; kind < displays::kMapKinds; ++kind) {
    const auto tile_file = displays::map_tile_path(panel.root(), static_cast<displays::MapKind>(kind), tile);
    std::filesystem::create_directories(tile_file.parent_path());
    std::filesystem::copy_file(file, tile_file, std::filesystem::copy_options::overwrite_existing);
  }
  panel.pin(0x47, place[0] / kLatitudeUnit);
  panel.pin(0x48, (place[1] < 0 ? place[1] + 360 : place[1]) / kLongitudeUnit);
  panel.advance(110ms);
  return 0;
}
