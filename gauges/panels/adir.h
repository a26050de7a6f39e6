#pragma once
// The ADIRS panel (ADIR): the data selector, the three IR pushbuttons (ALIGN while on) and the
// ON BAT legend, which only the light test lights.

#include <cstdint>

namespace pellwick {

struct Module;

void adir_data_selector_click(Module& m, std::uint32_t flags);
// Each needs DC ESS power; the quiet click sounds in any case.
void adir_ir1_click(Module& m);
void adir_ir2_click(Module& m);
void adir_ir3_click(Module& m);

double adir_data_selector_image(const Module& m);
double adir_ir1_light(const Module& m);
double adir_ir2_light(const Module& m);
double adir_ir3_light(const Module& m);
double adir_on_bat_light(const Module& m);

}  // namespace pellwick
