#pragma once
// The INIT/REF INDEX page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void init_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
