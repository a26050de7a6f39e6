#pragma once
// The panels' pictures, drawn by the artwork tool at build time and carried inside the module
// as one pack (art_pack.h).

#include <cstdint>
#include <span>

namespace pellwick {

// The module's own pack.
std::span<const std::uint8_t> embedded_art_pack();

}  // namespace pellwick
