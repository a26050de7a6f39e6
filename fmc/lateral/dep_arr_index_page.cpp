#include "fmc/lateral/dep_arr_index_page.h"

#include "fmc/core/overlays/help_face.h"

// Stand-ins: the DEP/ARR INDEX page is not built yet. Its drawing does nothing; 4L and 4R
// already open the terminal chart view of the origin's SIDs and the destination's STARs.

namespace lunavex {

void dep_arr_index_page_draw(Fmc&) {}
void dep_arr_index_lsk_4l(Fmc& fmc) { load_terminal_chart_view(fmc, 0); }
void dep_arr_index_lsk_4r(Fmc& fmc) { load_terminal_chart_view(fmc, 1); }

}  // namespace lunavex
