#include "fmc/lateral/dep_arr_index_page.h"

// Stand-ins: the DEP/ARR INDEX page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void dep_arr_index_page_draw(Fmc&) {}
void dep_arr_index_lsk_4l(Fmc&) {}
void dep_arr_index_lsk_4r(Fmc&) {}

}  // namespace lunavex
