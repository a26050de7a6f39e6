// Reading the pack of the panels' pictures.
#include "gauges/panels/art_pack.h"

#include <cstring>

namespace pellwick {

namespace {
// Puts four bytes together, lowest first: 01 02 00 00 gives 513. It checks no bounds, so callers
// must.
std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
  return v;
}
}  // namespace

std::vector<platform::fsapi::ResourceEntry> read_art_pack(std::span<const std::uint8_t> pack) {
  std::vector<platform::fsapi::ResourceEntry> out;
  if (pack.size() < 12 || std::memcmp(pack.data(), kArtPackMagic, sizeof kArtPackMagic) != 0) return {};
  const std::uint32_t count = word(pack, 8);
  std::size_t at = 12;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The remaining size is compared by subtraction, because at never passes the end, while adding
    // a large size could wrap.
    if (pack.size() - at < 8) return {};
    const auto id = static_cast<std::int32_t>(word(pack, at));
    const std::uint32_t size = word(pack, at + 4);
    at += 8;
    if (id <= 0 || pack.size() - at < size) return {};
    // The entry points into the pack, whose bytes must outlive the result.
    out.push_back({id, platform::fsapi::resource_kind::bitmap, pack.data() + at, size});
    at += size;
  }
  return out;
}

}  // namespace pellwick
