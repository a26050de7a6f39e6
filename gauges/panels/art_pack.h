#pragma once
// The pack of the panels' pictures that the artwork tool writes and the module carries: images
// by resource id, each a PNG file's bytes.
//
// Pack layout (little-endian): the eight bytes "PWKART01", a 32-bit count, then per image a
// 32-bit id, a 32-bit size and that many bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/fsapi/fsapi.h"

namespace pellwick {

inline constexpr char kArtPackMagic[8] = {'P', 'W', 'K', 'A', 'R', 'T', '0', '1'};

// The images of a pack, pointing into its bytes; empty when the bytes are no whole pack (a
// count, size or id that does not fit refuses the pack).
std::vector<platform::fsapi::ResourceEntry> read_art_pack(std::span<const std::uint8_t> pack);

}  // namespace pellwick
