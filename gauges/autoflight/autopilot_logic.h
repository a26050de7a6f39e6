#pragma once
// The autopilot and flight control unit logic on the systems tick: the FCU's values become
// the simulator's autopilot and autothrottle commands.

#include <cstdint>

namespace pellwick {

struct Module;

// The FCU's modes as the state store holds them (aplt_HMode, aplt_VMode, aplt_SMode), set by
// the FCU's knobs and buttons and acted on by the logic.
namespace fcu {
constexpr std::int32_t kHeading = 0, kRunway = 1, kLocalizer = 2, kNav = 3, kApproach = 4;
constexpr std::int32_t kVerticalSpeed = 0, kManagedVertical = 1, kGlideSlope = 2, kLevelOff = 3;
constexpr std::int32_t kSelectedSpeed = 0, kManagedSpeed = 1;
}  // namespace fcu

void aplt_mode_logic(Module& m);

}  // namespace pellwick
