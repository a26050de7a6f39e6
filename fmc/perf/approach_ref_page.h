#pragma once
// The APPROACH REF page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kApproachRefPage;

void approach_ref_page_draw(Fmc& fmc);
void approach_ref_lsk_1r(Fmc& fmc);
void approach_ref_lsk_2r(Fmc& fmc);
void approach_ref_lsk_3r(Fmc& fmc);
void approach_ref_lsk_4r(Fmc& fmc);

}  // namespace lunavex
