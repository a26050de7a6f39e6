#pragma once
// The INIT/REF INDEX page: the prompts of the initialisation and reference pages.

namespace lunavex {

struct Fmc;

void init_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
