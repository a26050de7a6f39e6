#pragma once
// The ARRIVALS pages: drawing and line-select keys.

#include <string>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kArrivalsPage;

void arrivals_page_draw(Fmc& fmc, std::string& procedure_side);
void arrivals_lsk_1l(Fmc& fmc);
void arrivals_lsk_2l(Fmc& fmc);
void arrivals_lsk_3l(Fmc& fmc);
void arrivals_lsk_4l(Fmc& fmc);
void arrivals_lsk_5l(Fmc& fmc);
void arrivals_lsk_6l(Fmc& fmc);
void arrivals_lsk_1r(Fmc& fmc);
void arrivals_lsk_2r(Fmc& fmc);
void arrivals_lsk_3r(Fmc& fmc);
void arrivals_lsk_4r(Fmc& fmc);
void arrivals_lsk_5r(Fmc& fmc);

}  // namespace lunavex
