#include "fmc/perf/takeoff_ref_page.h"

#include "fmc/fmc.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "runtime/strings.h"
#include "fmc/core/kit/page.h"

// Stand-ins: the TAKEOFF REF page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void takeoff_ref_page_draw(Fmc&) {}
void takeoff_ref_lsk_1l(Fmc&) {}
void takeoff_ref_lsk_2l(Fmc&) {}
void takeoff_ref_lsk_1r(Fmc&) {}
void takeoff_ref_lsk_2r(Fmc&) {}
void takeoff_ref_lsk_3r(Fmc&) {}

// 5R: to the departures of the origin; both airports must be set and the origin known.
void takeoff_ref_departures_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const std::string origin = plan_airport_ident(plan.origin);
  const std::string dest = plan_airport_ident(plan.dest);
  if (runtime::trim(origin).empty() || runtime::trim(dest).empty()) {
    reject(fmc, FmcMessage::AirportsNotSet);
    fmc.core.pages.page_id = page::kRteFirst;
    return;
  }
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  show_origin_departures(fmc);
}

constinit const PageDescriptor kTakeoffRefPage{
    .name = "TAKEOFF REF",
    .ids = page::kTakeoffRefFamily,
    .draw = takeoff_ref_page_draw,
    .line_keys = {handler(takeoff_ref_lsk_1l), handler(takeoff_ref_lsk_2l), kNoKey, go_to(page::kPosInit), go_to(page::kPerfInit), go_to(page::kInitRef),
                  handler(takeoff_ref_lsk_1r), handler(takeoff_ref_lsk_2r), handler(takeoff_ref_lsk_3r), go_to(page::kRteFirst), handler(takeoff_ref_departures_key), kNoKey},
    .help = {"Takeoff Reference", "TakeoffRef"},
};

}  // namespace lunavex
