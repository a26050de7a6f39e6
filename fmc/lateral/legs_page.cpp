#include "fmc/lateral/legs_page.h"

// Stand-ins: the RTE LEGS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void legs_page_draw(Fmc&) {}
void legs_lsk_1l(Fmc&) {}
void legs_lsk_2l(Fmc&) {}
void legs_lsk_3l(Fmc&) {}
void legs_lsk_4l(Fmc&) {}
void legs_lsk_5l(Fmc&) {}
void legs_lsk_6l(Fmc&) {}
void legs_lsk_1r(Fmc&) {}
void legs_lsk_2r(Fmc&) {}
void legs_lsk_3r(Fmc&) {}
void legs_lsk_4r(Fmc&) {}
void legs_lsk_5r(Fmc&) {}
void legs_lsk_6r(Fmc&) {}

}  // namespace lunavex
