#pragma once
// The display brightness panel (DBRT): the PFD, ND and ECAM brightness knobs, a three-position
// selector and the GPWS pushbutton with its test. No control needs power; the knobs make no
// sound.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// One brightness step of a display (percent, 35..100): a left click 5 down while above 35, a
// right click 5 up while below 100. The ECAM control panels' knobs step the same way.
void display_brightness_step(std::int32_t& percent, std::uint32_t flags);

void dbrt_pfd_brightness_click(Module& m, std::uint32_t flags);
void dbrt_nd_brightness_click(Module& m, std::uint32_t flags);
// Steps the EWD's and the SD's brightness, each within its own limits.
void dbrt_ecam_brightness_click(Module& m, std::uint32_t flags);
void dbrt_selector_dec_click(Module& m);
void dbrt_selector_inc_click(Module& m);
// Starts a GPWS test (and asks for its callout) unless one runs.
void dbrt_gpws_test_click(Module& m);

// The GPWS test's progress at a pre-update of the panel: a running test counts on and ends
// once its counter passes 16.
void dbrt_gpws_test_step(Module& m);

// The GPWS pushbutton's image: 0 dark, 1 GPWS lit, 2 G/S lit, 3 both.
double dbrt_gpws_light(const Module& m);

double dbrt_selector_callback(platform::fsapi::ElementHeader* element);
double dbrt_gpws_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
