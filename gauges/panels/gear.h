#pragma once
// The landing gear: the lever (GLVR), which sends the simulator's gear toggle, and the three
// gear position lights (GIND).

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The gear lever's toggle event, with the loud click; it needs no power.
void glvr_gear_lever_click(Module& m);

// The lever's picture: the simulator's lever position.
double glvr_lever_image(const Module& m);
// A gear light from the gear's position: 2 (both legends) under the light test, nothing while
// the gear is up (0), the green arrow (0) when down and locked (16383) and UNLK (1) in between.
double gind_light(const Module& m, double position);

double glvr_lever_callback(platform::fsapi::ElementHeader* element);
double gind_left_light_callback(platform::fsapi::ElementHeader* element);
double gind_nose_light_callback(platform::fsapi::ElementHeader* element);
double gind_right_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
