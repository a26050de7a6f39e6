// Fuzz harness of the magnetic variation grid's reader: a file of any bytes is taken whole or
// refused, and a look-up in it or in the file answers for any position.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "aero/magnetic_variation.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small inputs stand for the start of a grid; the rest of the file is their bytes repeated.
  std::string bytes(testkit::fuzz_bytes(data, size));
  if (!bytes.empty() && bytes.size() < aero::kMagVarFileSize && bytes[0] == 'G')
    while (bytes.size() < aero::kMagVarFileSize) bytes += bytes.substr(0, aero::kMagVarFileSize - bytes.size());
  const auto file = testkit::fuzz_file(bytes, "magdec.bgl");
  std::string fault;
  const auto grid = aero::read_magnetic_variation_grid(file, &fault);
  const float positions[][2] = {{51.5f, -0.5f}, {-90, 180}, {90, -180}, {NAN, 0}, {0, INFINITY}, {1e30f, 1e30f}};
  for (const auto& p : positions) {
    (void)aero::magnetic_variation_at(grid, file, p[0], p[1]);
    (void)aero::magnetic_variation_at({}, file, p[0], p[1]);
  }
  return 0;
}
