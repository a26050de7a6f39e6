#pragma once
// The POS REF page: the aircraft's position and ground speed.

namespace lunavex {

struct Fmc;

void pos_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
