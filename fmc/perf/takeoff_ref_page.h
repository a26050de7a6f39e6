#pragma once
// The TAKEOFF REF page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kTakeoffRefPage;

void takeoff_ref_page_draw(Fmc& fmc);
void takeoff_ref_lsk_1l(Fmc& fmc);
void takeoff_ref_lsk_2l(Fmc& fmc);
void takeoff_ref_lsk_1r(Fmc& fmc);
void takeoff_ref_lsk_2r(Fmc& fmc);
void takeoff_ref_lsk_3r(Fmc& fmc);

}  // namespace lunavex
