#pragma once
// The POS INIT page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void pos_init_page_draw(Fmc& fmc);
void pos_init_lsk_2l(Fmc& fmc);

}  // namespace lunavex
