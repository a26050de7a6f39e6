#include "fmc/lateral/hold_page.h"

// Stand-ins: the HOLD pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void build_hold(Fmc&, std::int16_t&) {}
void hold_page_draw(Fmc&) {}
void hold_lsk_1l(Fmc&) {}
void hold_lsk_2l(Fmc&) {}
void hold_lsk_3l(Fmc&) {}
void hold_lsk_4l(Fmc&) {}
void hold_lsk_5l(Fmc&) {}
void hold_lsk_6l(Fmc&) {}
void hold_lsk_1r(Fmc&) {}
void hold_lsk_6r(Fmc&) {}

}  // namespace lunavex
