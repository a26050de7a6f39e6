#include "fmc/route/import_export_page.h"

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_clear.h"
#include "fmc/model/plan/saved_plans.h"
#include "runtime/strings.h"

namespace lunavex {

void import_export_page_draw(Fmc& fmc) {
  draw_page_heading(fmc, "FLT PLAN IMPORT/EXPORT", "1/1");
  draw_scratchpad_line(fmc);
  draw_row_label(fmc, 1, Side::Left, "IMPORT FLT PLAN");
  draw_row_label(fmc, 3, Side::Left, "IMPORT FMC DATA");
  draw_row_label(fmc, 3, Side::Right, "EXPORT FMC DATA");
  draw_row_data(fmc, 1, Side::Left, fmc.core.startup.fs2002_flag == 1 ? "< FS2002" : "< FS2000");
  draw_row_data(fmc, 3, Side::Left, "< LOAD");
  draw_row_data(fmc, 6, Side::Left, "< ROUTE");
  draw_row_data(fmc, 3, Side::Right, "SAVE >");
  draw_row_data(fmc, 6, Side::Right, "CLEAR ROUTE >");
  draw_row_6_divider(fmc);
}

// 3L: the saved plans in the selection list.
void import_export_lsk_3l(Fmc& fmc) {
  fmc.core.pages.selection_mode = "FMCPLANS";
  fmc.core.pages.page_id = page::kSelectFirst;
}

// 3R: the state saved under the scratchpad's name. "SAVE COMPLETED" shows only once the file is
// in place; a name that is no plain file name, or a file that cannot be written, keeps the
// name for CLR and says "INVALID ENTRY".
void import_export_lsk_3r(Fmc& fmc) {
  PageState& pages = fmc.core.pages;
  const std::string name = runtime::trim(pages.scratchpad);
  if (name.empty()) {
    pages.scratchpad = message_text(FmcMessage::EnterAFilename);
    return;
  }
  if (!save_plan(fmc, name)) {
    pages.saved_scratchpad = name;
    pages.scratchpad = message_text(FmcMessage::InvalidEntry);
    return;
  }
  pages.scratchpad = message_text(FmcMessage::SaveCompleted);
}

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
