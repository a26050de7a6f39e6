#pragma once
// The autobrake panel (ABRK): the LO, MED and MAX buttons select `abrk_setting` in the
// simulator's switch positions (0 maximum selected on the ground, 1 off, 2 low, 3 medium,
// 4 maximum selected in the air), and at each pre-update of the panel the simulator's switch
// moves one position toward the setting.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
struct GaugeHeader;
}  // namespace platform::fsapi

namespace pellwick {

struct Module;

// A button selects its setting, or switches the autobrake off when it is selected already;
// gated on DC ESS power.
void abrk_lo_click(Module& m);
void abrk_med_click(Module& m);
void abrk_max_click(Module& m);

// Sends one autobrake step toward `abrk_setting` when the simulator's switch differs from it.
void abrk_follow_step(Module& m);
void abrk_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// The buttons' lights (images: DECEL, ON, both): both under the light test; nothing unless the
// button's setting is selected; else ON, or DECEL once the simulator's autobrake decelerates.
double abrk_lo_light(const Module& m);
double abrk_med_light(const Module& m);
double abrk_max_light(const Module& m);

double abrk_lo_light_callback(platform::fsapi::ElementHeader* element);
double abrk_med_light_callback(platform::fsapi::ElementHeader* element);
double abrk_max_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
