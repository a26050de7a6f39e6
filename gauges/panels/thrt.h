#pragma once
// The thrust levers (THRT): three drag areas (lever 1, lever 2, both levers) that set the
// simulator's levers from the pointer's height, and each lever's forward and reverse pictures,
// which move with the lever's value and swap while it is in reverse. No sound, no power rule.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
struct GaugeHeader;
struct MousePoint;
}  // namespace platform::fsapi

namespace pellwick {

struct Module;

// The lever value at `y` pixels below the top of a 388-pixel drag area: 16383 at the top,
// falling to -4096 at the bottom and held there below it (and at 16383 above the top).
std::int32_t thrt_lever_value(std::int32_t y);

// A drag on lever 1, lever 2 or both at `y` in the area: the lever events with its value.
void thrt_lever1_drag(Module& m, std::int32_t y);
void thrt_lever2_drag(Module& m, std::int32_t y);
void thrt_both_drag(Module& m, std::int32_t y);

// The mouse functions of the three areas (they read the pointer's place).
std::int32_t thrt_lever1_mouse(const platform::fsapi::MousePoint* point, std::uint32_t flags);
std::int32_t thrt_lever2_mouse(const platform::fsapi::MousePoint* point, std::uint32_t flags);
std::int32_t thrt_both_mouse(const platform::fsapi::MousePoint* point, std::uint32_t flags);

// The pictures' slider value: the lever's variable as a whole number, never below 0 (a lever
// in reverse stands at idle).
double thrt_lever1_callback(platform::fsapi::ElementHeader* element);
double thrt_lever2_callback(platform::fsapi::ElementHeader* element);

// At each pre-update: each lever's forward picture while its variable is 0 or more, its
// reverse picture otherwise (the other picture hidden by its own flag only).
void thrt_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

}  // namespace pellwick
