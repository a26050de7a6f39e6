#pragma once
// The registry of the module's gauges: one row per gauge, in the order of the simulator's
// gauge table (`GaugeTable`), from which the module's exported tables are built. A gauge or a
// display is one file and one row here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::fsapi {
struct GaugeHeader;    // the simulator's record of one gauge
struct ElementHeader;  // one element of a gauge's element tree
struct MouseRect;      // one record of a gauge's mouse-rectangle list
}  // namespace platform::fsapi

namespace pellwick {

// The simulator calls a gauge with its header, a service identifier and an extra value.
using GaugeCallback = void (*)(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

struct GaugeRow {
  std::string_view name;  // as the panel configuration places it ("MSYS")
  int width = 0;          // default width, panel pixels
  GaugeCallback callback = nullptr;                                  // null: none
  platform::fsapi::ElementHeader* const* elements = nullptr;         // null-ended element list
  const platform::fsapi::MouseRect* mouse = nullptr;                 // mouse rectangles, type 0 ends
};

inline constexpr std::size_t kGaugeCount = 51;

// The 51 rows in table order.
const std::array<GaugeRow, kGaugeCount>& gauge_table();

}  // namespace pellwick
