#include "fmc/lateral/altn_dest_page.h"

// Stand-ins: the ALTERNATE DESTS pages is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void altn_dest_page_draw(Fmc&) {}
void altn_dest_detail_page_draw(Fmc&) {}
void altn_dest_lsk_1l(Fmc&) {}
void altn_dest_lsk_2l(Fmc&) {}
void altn_dest_lsk_3l(Fmc&) {}
void altn_dest_lsk_4l(Fmc&) {}
void altn_dest_lsk_5l(Fmc&) {}
void altn_dest_lsk_6r(Fmc&) {}

}  // namespace lunavex
