#pragma once
// The glareshield and main-panel instruments' part of the artwork table.

#include <cstdint>
#include <optional>
#include <string_view>

#include "gauges/panels/artwork_builder.h"

namespace pellwick::artwork {

// The glareshield and main-panel instruments' controls (CHRO, NGPS, CAUT, SALT, SASI, SADI,
// RMI, GLVR, GIND, ABRK, CLCK, REG), from their first image id; nullopt for any other gauge.
std::optional<Controls> main_panel_controls(std::string_view gauge, std::int32_t first);

}  // namespace pellwick::artwork
