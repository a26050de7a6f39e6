#pragma once
// The glareshield's lights beside the flight control unit: the master warning and master
// caution lights (CAUT), which a click resets, and the NAV/GPS pushbutton (NGPS).

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Reset the master warning (caution) light; the click sounds in any case, the reset needs
// DC ESS power.
void caut_master_warning_click(Module& m);
void caut_master_caution_click(Module& m);
// Sends the NAV/GPS switch event; gated on DC ESS power.
void ngps_button_click(Module& m);

// The master lights: 1 lit while the light test runs or while powered and raised, else 0.
double caut_master_warning_light(const Module& m);
double caut_master_caution_light(const Module& m);
// The NAV/GPS light: 2 (both) under the light test, nothing without DC ESS power, else 0 (NAV)
// or 1 (GPS) as the simulator's GPS drives the navigation.
double ngps_light(const Module& m);

double caut_master_warning_callback(platform::fsapi::ElementHeader* element);
double caut_master_caution_callback(platform::fsapi::ElementHeader* element);
double ngps_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
