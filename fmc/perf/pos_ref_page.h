#pragma once
// The POS REF page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void pos_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
