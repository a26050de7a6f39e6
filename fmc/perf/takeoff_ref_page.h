#pragma once
// The TAKEOFF REF page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void takeoff_ref_page_draw(Fmc& fmc);
void takeoff_ref_lsk_1l(Fmc& fmc);
void takeoff_ref_lsk_2l(Fmc& fmc);
void takeoff_ref_lsk_1r(Fmc& fmc);
void takeoff_ref_lsk_2r(Fmc& fmc);
void takeoff_ref_lsk_3r(Fmc& fmc);

}  // namespace lunavex
