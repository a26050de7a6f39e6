#include "fmc/lateral/arrivals_page.h"

// Stand-ins: the ARRIVALS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void arrivals_page_draw(Fmc&, std::string&) {}
void arrivals_lsk_1l(Fmc&) {}
void arrivals_lsk_2l(Fmc&) {}
void arrivals_lsk_3l(Fmc&) {}
void arrivals_lsk_4l(Fmc&) {}
void arrivals_lsk_5l(Fmc&) {}
void arrivals_lsk_6l(Fmc&) {}
void arrivals_lsk_1r(Fmc&) {}
void arrivals_lsk_2r(Fmc&) {}
void arrivals_lsk_3r(Fmc&) {}
void arrivals_lsk_4r(Fmc&) {}
void arrivals_lsk_5r(Fmc&) {}

}  // namespace lunavex
