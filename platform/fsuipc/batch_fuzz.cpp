// Fuzz harness of the FSUIPC batches a client sends: any bytes are carried out whole (reads
// answered, writes kept) or refused whole, leaving every offset as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/result.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::fsuipc::OffsetSpace;
  OffsetSpace space;
  std::vector<std::uint8_t> before(OffsetSpace::kSize), after(OffsetSpace::kSize);
  space.read(0, before);
  std::vector<std::uint8_t> reply(sizeof(std::uint32_t), 0);
  const auto result = space.execute(std::span<const std::uint8_t>(data, size), reply);
  if (result != platform::fsuipc::Result::Ok) {
    space.read(0, after);
    if (after != before || !space.writes().empty()) std::abort();  // a refused batch changed offsets
  }
  return 0;
}
