#pragma once
// The radio management panel (RMP): two mode buttons choosing which frequency it shows
// (`RMPMode`), that frequency in two readouts (whole part and decimals), and the first
// navigation receiver's course with its knob. Every control clicks quietly and acts only with
// DC ESS power; the readouts are empty without it.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;
enum class Power;

// The course knob of the RMP and of RADN: the first receiver's course (variable 0x2D) one
// degree down or up on a left click, ten on a right click, kept within 1..360 (0 is 360),
// sent with event 0x100B4; quiet click by `power`.
void nav1_course_step(Module& m, std::uint32_t flags, bool up, Power power);

void rmp_mode1_click(Module& m);
void rmp_mode2_click(Module& m);
void rmp_course_dec_click(Module& m, std::uint32_t flags);
void rmp_course_inc_click(Module& m, std::uint32_t flags);

// The readouts: "1%01d%01d" from BCD digits 3 and 2 of the frequency shown (variable 0x17 in
// mode 0, 0x366 in mode 1), ".%01d%01d" from digits 1 and 0, the course "%03d"; empty without
// DC ESS power.
void rmp_whole_text(const Module& m, char* text, int size);
void rmp_fraction_text(const Module& m, char* text, int size);
// The course as the receiver holds it, "%03d"; empty without power (RADN shows it too).
void nav1_course_text(const Module& m, char* text, int size);

double rmp_whole_window_callback(platform::fsapi::ElementHeader* element);
double rmp_fraction_window_callback(platform::fsapi::ElementHeader* element);
double rmp_course_window_callback(platform::fsapi::ElementHeader* element);
// The mode buttons' bars: shown while `RMPMode` is 0 (first) or 1 (second).
double rmp_mode1_bar_callback(platform::fsapi::ElementHeader* element);
double rmp_mode2_bar_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
