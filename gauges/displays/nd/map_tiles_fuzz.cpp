// Fuzz harness of the ND's map tile reader: a tile file of any bytes, of each kind, gives at most
// the records it holds, never reading past its end.
#include <cstddef>
#include <cstdint>

#include "gauges/displays/nd/map_tiles.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "tile.dat");
  for (std::size_t kind = 0; kind < pellwick::displays::kMapKinds; ++kind)
    (void)pellwick::displays::map_tile_read_file(static_cast<pellwick::displays::MapKind>(kind), file);
  return 0;
}
