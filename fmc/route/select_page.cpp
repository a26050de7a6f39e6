#include "fmc/route/select_page.h"

// Stand-ins: the selection list page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void select_page_draw(Fmc&, std::string&) {}
void select_lsk_1l(Fmc&) {}
void select_lsk_2l(Fmc&) {}
void select_lsk_3l(Fmc&) {}
void select_lsk_4l(Fmc&) {}
void select_lsk_5l(Fmc&) {}
void select_lsk_6l(Fmc&) {}

}  // namespace lunavex
