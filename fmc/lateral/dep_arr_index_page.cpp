#include "fmc/lateral/dep_arr_index_page.h"

#include "fmc/fmc.h"
#include "fmc/navdb/arrival_runway.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "runtime/strings.h"
#include "platform/win/system.h"
#include "fmc/core/kit/page.h"
#include "fmc/lateral/procedure_pages.h"

#include "fmc/core/overlays/help_face.h"

// Stand-ins: the DEP/ARR INDEX page is not built yet. Its drawing does nothing; 4L and 4R
// already open the terminal chart view of the origin's SIDs and the destination's STARs.

namespace lunavex {

void dep_arr_index_page_draw(Fmc&) {}
void dep_arr_index_lsk_4l(Fmc& fmc) { load_terminal_chart_view(fmc, 0); }
void dep_arr_index_lsk_4r(Fmc& fmc) { load_terminal_chart_view(fmc, 1); }

namespace {

// The ident of a runway list entry; blank for an index outside the list.
std::string runway_ident(const std::vector<RunwayRecord>& runways, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= runways.size()) return "     ";
  return runways[static_cast<std::size_t>(index)].ident.str();
}

// 1L: the departures, keeping the choices already made on them.
void dep_arr_departures_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  const std::string origin = plan_airport_ident(plan.origin);
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  open_departures(fmc);
  if (data.dep_rwy_index == 0 && data.sid_index == 0) {
    load_side_runways(fmc, true);
    report_procedure_file(fmc, get_sids(fmc.navdb, runtime::trim(origin)));
  }
  if (data.sid_state == 0 && data.dep_rwy_state != 0)
    report_procedure_file(fmc, filter_sids_by_runway(fmc.navdb, procedure_side(fmc, true),
                                                     runway_ident(fmc.navdb.departure_runways, data.dep_rwy_index)));
}

// 2R: the arrivals of the destination.
void dep_arr_arrivals_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  const std::string dest = plan_airport_ident(plan.dest);
  if (!is_airport_ident(fmc.navdb, runtime::trim(dest))) return reject(fmc, FmcMessage::NotInDatabase);
  fmc.core.pages.page_id = page::kArrivalsFirst;
  fmc.lateral.procedure_side = "Dest";
  if (data.arr_rwy_index == 0 && data.star_index == 0) {
    load_side_runways(fmc, false);
    report_procedure_file(fmc, get_stars(fmc.navdb, runtime::trim(dest)));
  }
  if (data.star_state == 0 && data.arr_rwy_state != 0)
    report_procedure_file(fmc, filter_stars_by_runway(fmc.navdb, procedure_side(fmc, false),
                                                      runway_ident(fmc.navdb.arrival_runways, data.arr_rwy_index)));
}

// 1R: not available on this CDU.
void dep_arr_inop_key(Fmc& fmc) { reject(fmc, FmcMessage::KeyFunctionInop); }

}  // namespace

constinit const PageDescriptor kDepArrIndexPage{
    .name = "DEP/ARR INDEX",
    .ids = page::kDepArrIndexFamily,
    .draw = dep_arr_index_page_draw,
    .line_keys = {handler(dep_arr_departures_key), kNoKey, kNoKey, handler(dep_arr_index_lsk_4l), kNoKey, kNoKey,
                  handler(dep_arr_inop_key), handler(dep_arr_arrivals_key), kNoKey, handler(dep_arr_index_lsk_4r), kNoKey, kNoKey},
    .help = {"Departure/Arrival Index", "DepArrIndex"},
};

}  // namespace lunavex
