#pragma once
// The aft pedestal (APED): the parking brake handle, the rudder trim knob with its readout, the
// speed brake lever's five zones and the flap lever. It acts on the simulator through key
// events; no control needs power.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

void aped_parking_brake_click(Module& m);
// A left press turns the knob left and trims left, a right press right (again at each repeat
// while held); any other call, a release, brings the knob back to the centre.
void aped_rudder_trim_click(Module& m, std::uint32_t flags);
// The speed brake zones, top to bottom: ARM, RET, 1, 2, FULL.
void aped_speed_brake_arm_click(Module& m);
void aped_speed_brake_ret_click(Module& m);
void aped_speed_brake_half_click(Module& m);
void aped_speed_brake_3_click(Module& m);
void aped_speed_brake_full_click(Module& m);
// The flap lever one position up (towards 0) or down (towards 4), sending the handle value.
void aped_flap_lever_up_click(Module& m);
void aped_flap_lever_down_click(Module& m);

// The rudder trim readout: "R 00.0" right or centred, "L 02.5" left, in degrees.
void aped_rudder_trim_text(const Module& m, char* text, int size);

double aped_parking_brake_callback(platform::fsapi::ElementHeader* element);
double aped_rudder_trim_knob_callback(platform::fsapi::ElementHeader* element);
double aped_rudder_trim_window_callback(platform::fsapi::ElementHeader* element);
double aped_speed_brake_callback(platform::fsapi::ElementHeader* element);
double aped_flap_lever_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
