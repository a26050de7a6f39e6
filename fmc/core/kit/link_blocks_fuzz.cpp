// Fuzz harness of what the FMC reads from the gauge module's blocks: the input's first byte
// chooses a block, the next two an offset in it, and the rest is written there; the FMC's 500 ms
// cycle then reads the blocks and draws the pages a pilot looks at in flight.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fmc/core/testing/fuzz_cockpit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  if (size < 3) return 0;
  auto& view = c.blocks().view(static_cast<fmlink::BlockId>(data[0] % fmlink::kBlocks.size()));
  if (!view.valid()) return 0;
  const std::size_t at = (std::size_t{data[1]} | std::size_t{data[2]} << 8) % view.size();
  std::memcpy(view.data() + at, data + 3, std::min(size - 3, view.size() - at));
  for (const char* page : {"PROG", "LEGS", "RTE", "CRZ"}) {
    c.tick();
    c.cockpit().press(page);
  }
  fmlink::init_blocks(c.blocks());  // the next input starts from the module's first contents
  c.tick();
  return 0;
}
