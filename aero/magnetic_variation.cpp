#include "aero/magnetic_variation.h"

#include <cmath>
#include <string>

#include "runtime/file_read.h"
#include "runtime/rounding.h"

namespace aero {

namespace {

// Whether the grid's values can be a variation grid: none past 180 degrees, and not one value
// everywhere. A file of zeros or of 0xFF is the second, one of noise the first.
std::string implausible_grid(const std::vector<std::int16_t>& grid) {
  bool varies = false;
  for (const std::int16_t value : grid) {
    if (std::fabs(value * kMagVarUnit) > 180.0) return "a value past 180 degrees";
    varies = varies || value != grid.front();
  }
  if (!varies) return "the same value everywhere";
  return {};
}

}  // namespace

std::vector<std::int16_t> read_magnetic_variation_grid(const std::filesystem::path& file, std::string* fault) {
  const auto refuse = [&](std::string why) {
    if (fault) *fault = std::move(why);
    return std::vector<std::int16_t>{};
  };
  const runtime::FileRead read = runtime::read_regular_file(file, kMagVarFileSize);
  // Only a file larger than the grid is judged by its size; any other fault says what the system
  // said (permission denied, a FIFO, missing).
  if (!read.ok())
    return refuse(read.fault == runtime::ReadFault::too_large
                      ? "is not a magnetic variation grid of " + std::to_string(kMagVarFileSize) + " bytes"
                      : read.error);
  const std::string& bytes = read.bytes;
  if (bytes.size() != kMagVarFileSize)
    return refuse(std::to_string(bytes.size()) + " bytes, not a magnetic variation grid of " +
                  std::to_string(kMagVarFileSize) + " bytes");
  std::vector<std::int16_t> grid(static_cast<std::size_t>(kMagVarColumns) * kMagVarRows);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const auto low = static_cast<std::uint8_t>(bytes[kMagVarHeaderSize + 2 * i]);
    const auto high = static_cast<std::uint8_t>(bytes[kMagVarHeaderSize + 2 * i + 1]);
    grid[i] = static_cast<std::int16_t>(low | (high << 8));
  }
  if (std::string why = implausible_grid(grid); !why.empty())
    return refuse("is not a magnetic variation grid (" + why + ")");
  if (fault) fault->clear();
  return grid;
}

std::optional<std::size_t> magnetic_variation_cell(float lat, float lon) {
  if (!std::isfinite(lat) || !std::isfinite(lon)) return std::nullopt;
  const double y = runtime::truncate_toward_zero(lat) + 90;
  double x = runtime::truncate_toward_zero(lon);
  if (x < 0) x += 360;
  if (y < 0 || y >= kMagVarRows || x < 0 || x >= kMagVarColumns) return std::nullopt;
  return kMagVarRows * static_cast<std::size_t>(x) + static_cast<std::size_t>(y);
}

float magnetic_variation_at(std::span<const std::int16_t> grid, const std::filesystem::path& file, float lat,
                            float lon) {
  const auto cell = magnetic_variation_cell(lat, lon);
  if (!cell) return 0;
  std::int16_t value = 0;
  if (!grid.empty()) {
    if (*cell >= grid.size()) return 0;
    value = grid[*cell];
  } else {
    // A FIFO or a device by the name is refused, never opened to wait on.
    const runtime::FileRead read = runtime::read_regular_file_part(file, kMagVarHeaderSize + 2 * *cell, 2);
    if (!read.ok() || read.bytes.size() != 2) return 0;
    const auto low = static_cast<std::uint8_t>(read.bytes[0]), high = static_cast<std::uint8_t>(read.bytes[1]);
    value = static_cast<std::int16_t>(low | (high << 8));
  }
  return static_cast<float>(value * kMagVarUnit);
}

}  // namespace aero
