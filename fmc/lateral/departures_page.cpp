#include "fmc/lateral/departures_page.h"

// Stand-ins: the DEPARTURES pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void departures_page_draw(Fmc&, std::string&) {}
void departures_lsk_1l(Fmc&) {}
void departures_lsk_2l(Fmc&) {}
void departures_lsk_3l(Fmc&) {}
void departures_lsk_4l(Fmc&) {}
void departures_lsk_5l(Fmc&) {}
void departures_lsk_6l(Fmc&) {}
void departures_lsk_1r(Fmc&) {}
void departures_lsk_2r(Fmc&) {}
void departures_lsk_3r(Fmc&) {}
void departures_lsk_4r(Fmc&) {}
void departures_lsk_5r(Fmc&) {}

}  // namespace lunavex
