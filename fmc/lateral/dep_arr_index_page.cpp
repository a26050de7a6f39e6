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

std::string plan_airport_ident(const PlanAirport& airport) {
  std::string ident = airport.ident.str();
  for (char& ch : ident)
    if (ch == '\0') ch = ' ';
  return ident;
}

void open_departures(Fmc& fmc) {
  fmc.core.pages.page_id = page::kDeparturesFirst;
  fmc.route.procedure_snapshot = fmc.route.flight_plan;
  fmc.lateral.procedure_side = "Dept";
}

void show_origin_departures(Fmc& fmc) {
  open_departures(fmc);
  reload_full_runways(fmc, true);
  report_procedure_file(fmc, get_sids(fmc.navdb, runtime::trim(plan_airport_ident(fmc.route.flight_plan.origin))));
}

bool load_side_runways(Fmc& fmc, bool departure) {
  auto& nav = fmc.navdb;
  const PlanAirport& airport = departure ? fmc.route.flight_plan.origin : fmc.route.flight_plan.dest;
  const bool loaded = departure ? load_departure_runways(nav, airport.runway_position, airport.runway_count)
                                : load_arrival_runways(nav, airport.runway_position, airport.runway_count);
  if (loaded) return true;
  (departure ? nav.departure_runways : nav.arrival_runways).clear();
  reject(fmc, FmcMessage::DataNotFound);
  return false;
}

void report_procedure_file(Fmc& fmc, const ProcedureResult& result) {
  if (!result.ok() && fmc.os.win != nullptr) fmc.os.win->message_box(result.error, "Lunavex");
}

ProcedureSide procedure_side(const Fmc& fmc, bool departure) {
  const auto& airport = departure ? fmc.route.flight_plan.origin : fmc.route.flight_plan.dest;
  const auto& data = fmc.perf.flight_data;
  ProcedureSide side;
  side.airport = runtime::trim(plan_airport_ident(airport));
  side.runway_position = airport.runway_position;
  side.full_runway_count = airport.runway_count;
  // A chosen runway that its list no longer holds narrows nothing.
  const auto& runways = departure ? fmc.navdb.departure_runways : fmc.navdb.arrival_runways;
  const std::string ident = departure ? data.dep_rwy.trimmed() : data.arr_rwy.trimmed();
  side.runway_selected = (departure ? data.dep_rwy_state : data.arr_rwy_state) != 0 &&
                         listed_runway_index(runways, airport.runways_listed, ident) >= 0;
  if (side.runway_selected) side.runway_ident = ident;
  side.selected_procedure = departure ? data.sid_name.trimmed() : data.star_name.trimmed();
  side.selected_index = departure ? data.sid_index : data.star_index;
  return side;
}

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
