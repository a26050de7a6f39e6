#pragma once
// The panels' element chains and mouse-rectangle lists, built once from the artwork table
// (artwork.h) with the callbacks of each element's role and each area's action bound here.
//
// A mouse list opens with a parent of an empty box and ends with an end-of-parent and an
// end-of-list record; each click area has the hand cursor, a left single click, event 0 and
// data 0. Mouse callbacks carry no context: `on_click<&mpbk_overhead_open_click>` calls the
// named click with the current module.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "gauges/module/module.h"

namespace platform::fsapi {
struct ElementHeader;
struct MouseRect;
struct MousePoint;
}  // namespace platform::fsapi

namespace pellwick {

// The gauge's element list (null-ended, its chain behind the first element), or null when the
// artwork table gives it none.
platform::fsapi::ElementHeader* const* panel_elements(std::string_view gauge);

// The gauge's mouse list, or null for a gauge the artwork table lacks.
const platform::fsapi::MouseRect* panel_mouse(std::string_view gauge);

// A mouse callback over a click of the module: `Click(Module&)` or `Click(Module&, flags)`.
template <auto Click>
std::int32_t on_click(const platform::fsapi::MousePoint* /*point*/, std::uint32_t flags) {
  if (Module* m = current_module()) {
    if constexpr (std::is_invocable_v<decltype(Click), Module&, std::uint32_t>) {
      Click(*m, flags);
    } else {
      Click(*m);
    }
  }
  return 0;
}

}  // namespace pellwick
