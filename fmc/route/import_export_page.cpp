#include "fmc/route/import_export_page.h"

// Stand-ins: the FLT PLAN IMPORT/EXPORT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void import_export_page_draw(Fmc&) {}
void import_export_lsk_3l(Fmc&) {}
void import_export_lsk_3r(Fmc&) {}

}  // namespace lunavex
