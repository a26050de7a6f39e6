#pragma once
// The IDENT page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void ident_page_draw(Fmc& fmc);
void ident_lsk_5r(Fmc& fmc);

}  // namespace lunavex
