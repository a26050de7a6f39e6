// Fuzz harness of what the gauge module reads from the FMC's blocks: the input's first byte
// chooses a block, the next two an offset in it, and the rest is written there; the module's
// link ticks read it, the guidance follows it, and the displays (the ND's route among them)
// draw it; then the blocks go back to their first contents.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gauges/module/module.h"
#include "gauges/testing/fuzz_panel.h"
#include "link/gauge_blocks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::chrono_literals;
  auto& panel = pellwick::testing::fuzz_panel();
  panel.set_state("elec_bat_switch_1_pos", "1");
  panel.set_state("nd_DisplayMode", "2");
  panel.advance(500ms);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  auto& panel = pellwick::testing::fuzz_panel();
  if (size < 3) return 0;
  auto& blocks = panel.module().fmc_blocks;
  auto& view = blocks.view(static_cast<fmlink::BlockId>(data[0] % fmlink::kBlocks.size()));
  if (!view.valid()) return 0;
  const std::size_t at = (std::size_t{data[1]} | std::size_t{data[2]} << 8) % view.size();
  std::memcpy(view.data() + at, data + 3, std::min(size - 3, view.size() - at));
  panel.advance(165ms);
  fmlink::init_blocks(blocks);
  panel.advance(55ms);
  return 0;
}
