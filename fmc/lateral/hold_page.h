#pragma once
// The HOLD pages: drawing, line-select keys, and the pattern built when a hold is executed.

#include <cstdint>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kHoldPage;

// Builds hold n's pattern and entry and exports the holds.
void build_hold(Fmc& fmc, std::int16_t& n);
void hold_page_draw(Fmc& fmc);
void hold_lsk_1l(Fmc& fmc);
void hold_lsk_2l(Fmc& fmc);
void hold_lsk_3l(Fmc& fmc);
void hold_lsk_4l(Fmc& fmc);
void hold_lsk_5l(Fmc& fmc);
void hold_lsk_6l(Fmc& fmc);
void hold_lsk_1r(Fmc& fmc);
void hold_lsk_6r(Fmc& fmc);

}  // namespace lunavex
