#pragma once
// The eight display gauges: PFD, ND, EWD and SD in the main panel, and their zoom gauges
// PFDZ, NDZ, EWDZ and SDZ in panel windows 50 to 53. Each owns its display object, copies
// brightness, off state and page into it before it draws, and draws on the ticks its display
// is given: the main PFD and ND at every pre-draw, the zoomed flight displays on even ticks,
// the engine and warning displays when the tick mod 4 is 1, the system displays when it is 2.

#include <cstdint>
#include <string_view>

namespace platform::fsapi {
struct GaugeHeader;
struct ElementHeader;
}  // namespace platform::fsapi

namespace pellwick {

void pfd_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void pfdz_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void nd_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void ndz_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void ewd_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void ewdz_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void sd_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void sdz_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// A display gauge's element list: a top static image and its one child, the drawing surface;
// null for any other gauge.
platform::fsapi::ElementHeader* const* display_elements(std::string_view gauge);

}  // namespace pellwick
