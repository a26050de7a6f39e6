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

// A go-around begun in the air (the TO/GA button, a thrust lever into its detent; the request 2
// already made): the simulator's TO/GA mode engaged when it is off, and the approach's modes
// left at once, so that the vertical guidance's TO/GA step flies the climb: the localizer or
// approach mode becomes HDG on the heading flown, the glide slope V/S toward the FCU altitude.
// The logic ends the simulator's TO/GA again when the request ends in the air (the climb
// captured, the button pressed again, the speed mode changed).
void aplt_begin_go_around(Module& m);

}  // namespace pellwick
