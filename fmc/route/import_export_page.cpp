#include "fmc/route/import_export_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/route/recalc.h"
#include "fmc/route/route_clear.h"

// Stand-ins: the FLT PLAN IMPORT/EXPORT page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void import_export_page_draw(Fmc&) {}
void import_export_lsk_3l(Fmc&) {}
void import_export_lsk_3r(Fmc&) {}

// 1L: the simulator's flight plans in the selection list.
void import_sim_plan_key(Fmc& fmc) {
  fmc.core.pages.selection_mode = "FS2000";
  fmc.core.pages.page_id = page::kSelectFirst;
}

// 6R: the whole route goes and RTE page 1 shows.
void clear_whole_route_key(Fmc& fmc) {
  std::string everything;
  clear_route(fmc, everything);
  fmc.core.pages.page_id = page::kRteFirst;
}

constinit const PageDescriptor kImportExportPage{
    .name = "FLT PLAN IMPORT/EXPORT",
    .ids = page::kImportExportFamily,
    .draw = import_export_page_draw,
    .line_keys = {handler(import_sim_plan_key), kNoKey, handler(import_export_lsk_3l), kNoKey, kNoKey, go_to(page::kRteFirst),
                  kNoKey, kNoKey, handler(import_export_lsk_3r), kNoKey, kNoKey, handler(clear_whole_route_key)},
    .help = {"Import/Export Flight Plans", "FltPlan"},
};

}  // namespace lunavex
