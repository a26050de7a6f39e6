#pragma once
// The ground proximity warnings and the altitude alert.
//
// The GPWS step watches the height above the ground, the vertical speed, the airspeed and the
// landing configuration in eight alert modes, and makes the radio-altitude callouts of the
// final approach; it plays its callout files itself and raises the frame's callout hold after
// each. The altitude alert raises the `altalert` sound request on entering and on leaving the
// band 250 to 1000 ft from the FCU's selected altitude.

#include <cstdint>

namespace pellwick {

struct Module;

// Alert modes as `gpws_alert_code` holds them.
namespace gpws_mode {
inline constexpr std::int32_t none = 0, sink_rate = 1, terrain_closure = 2, terrain_closure_flaps = 3,
                              altitude_loss = 4, gear = 5, flaps = 6, glide_slope = 7, windshear = 8;
}

// The hold lengths, in advances of the simulator's 18 Hz tick counter plus one.
inline constexpr std::uint32_t kAlertHoldTicks = 45;
inline constexpr std::uint32_t kCalloutHoldTicks = 15;

// The height up to which the terrain closure mode (flaps up) uses its upper limit, from the
// airspeed in knots: rising from 1650 ft between 220 and 310 kt, 30 ft below 220 kt, else 2450.
std::int32_t gpws_terrain_ceiling(double airspeed);

// The ground proximity warnings and radio-altitude callouts, once a frame while the simulator
// is neither paused nor slewing and no callout hold runs. Sounds only with the GPWS system
// switch and the Callouts option; the modes, the hold and the alert code work without them.
void gpws_step(Module& m);

// The altitude alert against the FCU's selected altitude, once a frame; silent (keeping its
// state) without DC ESS power or with no altitude selected.
void alt_alert_step(Module& m);

}  // namespace pellwick
