#pragma once
// The magnetic variation grid (magdec): 360 longitude columns of 181 latitude rows of 16-bit
// values after a 136-byte header, 0.0055 degrees a unit. Column 0 is longitude 0 counting east,
// row 0 is 90 degrees south; a position falls in the cell of its degrees truncated toward zero.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace aero {

inline constexpr std::size_t kMagVarHeaderSize = 136;
inline constexpr int kMagVarColumns = 360;
inline constexpr int kMagVarRows = 181;
inline constexpr double kMagVarUnit = 0.0055;
inline constexpr std::size_t kMagVarFileSize = kMagVarHeaderSize + 2u * kMagVarColumns * kMagVarRows;

// The whole grid of a file, column after column; empty when the file is missing, cannot be
// read, is not exactly the grid's size or holds values no variation grid has (zeros, 0xFF or
// noise), with why in `fault` when given.
std::vector<std::int16_t> read_magnetic_variation_grid(const std::filesystem::path& file, std::string* fault = nullptr);

// The grid cell of a position (column x 181 + row); nullopt for a position outside the grid
// or one that is not a number.
std::optional<std::size_t> magnetic_variation_cell(float lat, float lon);

// The variation in degrees at a position: from `grid` when it is held in memory (not empty),
// otherwise the one cell read from `file`. 0 outside the grid, past the end of a short grid,
// or when the file cannot be read there.
float magnetic_variation_at(std::span<const std::int16_t> grid, const std::filesystem::path& file, float lat,
                            float lon);

}  // namespace aero
