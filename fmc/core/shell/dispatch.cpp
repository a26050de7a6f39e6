#include "fmc/core/shell/dispatch.h"

#include <array>
#include <cmath>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/config.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/shell/render.h"
#include "fmc/extras/settings_page.h"
#include "fmc/extras/tutorial.h"
#include "fmc/fmc.h"
#include "fmc/lateral/altn_dest_page.h"
#include "fmc/lateral/arrivals_page.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/departures_page.h"
#include "fmc/lateral/fix_info_page.h"
#include "fmc/lateral/hold_page.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/perf/approach_ref_page.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"
#include "fmc/perf/ident_page.h"
#include "fmc/perf/n1_limit_page.h"
#include "fmc/perf/perf_init_page.h"
#include "fmc/perf/perf_limits_page.h"
#include "fmc/perf/pos_init_page.h"
#include "fmc/perf/takeoff_ref_page.h"
#include "fmc/route/import_export_page.h"
#include "fmc/route/recalc.h"
#include "fmc/route/rte_page.h"
#include "fmc/route/select_page.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

using P = PendingModifications;

// ---------------------------------------------------------------------------------------
// Special line-select keys

// An airport ident of the flight plan as the pages read it: zero bytes count as blanks.
std::string airport_ident(const PlanAirport& airport) {
  std::string ident = airport.ident.str();
  for (char& ch : ident)
    if (ch == '\0') ch = ' ';
  return ident;
}

// The ident of a runway list entry; blank for an index outside the list.
std::string runway_ident(const std::vector<RunwayRecord>& runways, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= runways.size()) return "     ";
  return runways[static_cast<std::size_t>(index)].ident.str();
}

// What the procedure readers use of one side of the flight plan and the flight data.
ProcedureSide departure_side(const Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  ProcedureSide side;
  side.airport = runtime::trim(airport_ident(plan.origin));
  side.runway_position = plan.origin.runway_position;
  side.full_runway_count = plan.origin.runway_count;
  side.runway_selected = data.dep_rwy_state != 0;
  side.runway_index = data.dep_rwy_index;
  side.selected_procedure = data.sid_name.trimmed();
  return side;
}

ProcedureSide arrival_side(const Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  ProcedureSide side;
  side.airport = runtime::trim(airport_ident(plan.dest));
  side.runway_position = plan.dest.runway_position;
  side.full_runway_count = plan.dest.runway_count;
  side.runway_selected = data.arr_rwy_state != 0;
  side.runway_index = data.arr_rwy_index;
  side.selected_procedure = data.star_name.trimmed();
  return side;
}

// A procedure file the readers refused is reported as they report it, in a message box.
void report(Fmc& fmc, const ProcedureResult& result) {
  if (!result.ok() && fmc.os.win != nullptr) fmc.os.win->message_box(result.error, "Lunavex");
}

void open_departures(Fmc& fmc) {
  fmc.core.pages.page_id = 400;
  fmc.route.procedure_snapshot = fmc.route.flight_plan;
  fmc.lateral.procedure_side = "Dept";
}

// TAKEOFF REF 5R: to the departures of the origin.
void takeoff_ref_departures_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const std::string origin = airport_ident(plan.origin);
  const std::string dest = airport_ident(plan.dest);
  if (runtime::trim(origin).empty() || runtime::trim(dest).empty()) {
    reject(fmc, FmcMessage::AirportsNotSet);
    fmc.core.pages.page_id = 100;
    return;
  }
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  open_departures(fmc);
  load_departure_runways(fmc.navdb, plan.origin.runway_position, plan.origin.runway_count);
  report(fmc, get_sids(fmc.navdb, runtime::trim(origin)));
}

// DEP/ARR INDEX 1L: the departures, keeping the choices already made on them.
void dep_arr_departures_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  const std::string origin = airport_ident(plan.origin);
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  open_departures(fmc);
  if (data.dep_rwy_index == 0 && data.sid_index == 0) {
    load_departure_runways(fmc.navdb, plan.origin.runway_position, plan.origin.runway_count);
    report(fmc, get_sids(fmc.navdb, runtime::trim(origin)));
  }
  if (data.sid_state == 0 && data.dep_rwy_state != 0)
    report(fmc, filter_sids_by_runway(fmc.navdb, departure_side(fmc),
                                      runway_ident(fmc.navdb.departure_runways, data.dep_rwy_index)));
}

// DEP/ARR INDEX 2R: the arrivals of the destination.
void dep_arr_arrivals_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const auto& data = fmc.perf.flight_data;
  const std::string dest = airport_ident(plan.dest);
  if (!is_airport_ident(fmc.navdb, runtime::trim(dest))) return reject(fmc, FmcMessage::NotInDatabase);
  fmc.core.pages.page_id = 500;
  fmc.lateral.procedure_side = "Dest";
  if (data.arr_rwy_index == 0 && data.star_index == 0) {
    load_arrival_runways(fmc.navdb, plan.dest.runway_position, plan.dest.runway_count);
    report(fmc, get_stars(fmc.navdb, runtime::trim(dest)));
  }
  if (data.star_state == 0 && data.arr_rwy_state != 0)
    report(fmc, filter_stars_by_runway(fmc.navdb, arrival_side(fmc),
                                       runway_ident(fmc.navdb.arrival_runways, data.arr_rwy_index)));
}

void dep_arr_inop_key(Fmc& fmc) { reject(fmc, FmcMessage::KeyFunctionInop); }

void import_sim_plan_key(Fmc& fmc) {
  fmc.core.pages.selection_mode = "FS2000";
  fmc.core.pages.page_id = 700;
}

void clear_whole_route_key(Fmc& fmc) {
  std::string everything;
  clear_route(fmc, everything);
  fmc.core.pages.page_id = 100;
}

// ---------------------------------------------------------------------------------------
// The line-select table: for each page, what each of the twelve keys does.

struct LineKey {
  void (*call)(Fmc&) = nullptr;  // the page's handler
  PageId go_to = -1;             // or the page the key shows
};
constexpr LineKey C(void (*f)(Fmc&)) { return {f, -1}; }
constexpr LineKey G(PageId page) { return {nullptr, page}; }
constexpr LineKey N{};

struct LineSelectRow {
  PageId first;
  PageId last;
  std::array<LineKey, 12> keys;  // 1L..6L, then 1R..6R
};

const std::array<LineSelectRow, 22> kLineSelect{{
    {0, 0, {G(10), G(20), G(40), G(60), G(80), N, N, N, N, N, N, N}},
    {10, 10, {N, N, N, N, N, G(0), N, N, N, N, C(ident_lsk_5r), G(20)}},
    {20, 20, {N, C(pos_init_lsk_2l), C(pos_init_lsk_3l), N, N, G(0), N, N, N, N, N, G(100)}},
    {40, 40, {C(perf_init_lsk_1l), N, C(perf_init_lsk_3l), C(perf_init_lsk_4l), C(perf_init_lsk_5l), G(0),
              C(perf_init_lsk_1r), C(perf_init_lsk_2r), N, C(perf_init_lsk_4r), C(perf_init_lsk_5r), G(60)}},
    {50, 50, {N, C(perf_limits_lsk_2l), C(perf_limits_lsk_3l), C(perf_limits_lsk_4l), N, G(0),
              N, C(perf_limits_lsk_2r), C(perf_limits_lsk_3r), C(perf_limits_lsk_4r), N, N}},
    {60, 60, {C(takeoff_ref_lsk_1l), C(takeoff_ref_lsk_2l), N, G(20), G(40), G(0),
              C(takeoff_ref_lsk_1r), C(takeoff_ref_lsk_2r), C(takeoff_ref_lsk_3r), G(100),
              C(takeoff_ref_departures_key), N}},
    {80, 80, {N, N, N, N, N, G(0), C(approach_ref_lsk_1r), C(approach_ref_lsk_2r), C(approach_ref_lsk_3r),
              C(approach_ref_lsk_4r), N, N}},
    {100, 199, {C(rte_lsk_1l), C(rte_lsk_2l), C(rte_lsk_3l), C(rte_lsk_4l), C(rte_lsk_5l), C(rte_lsk_6l),
                C(rte_lsk_1r), C(rte_lsk_2r), C(rte_lsk_3r), C(rte_lsk_4r), C(rte_lsk_5r), C(rte_lsk_6r)}},
    {200, 299, {C(legs_lsk_1l), C(legs_lsk_2l), C(legs_lsk_3l), C(legs_lsk_4l), C(legs_lsk_5l), C(legs_lsk_6l),
                C(legs_lsk_1r), C(legs_lsk_2r), C(legs_lsk_3r), C(legs_lsk_4r), C(legs_lsk_5r), C(legs_lsk_6r)}},
    {300, 300, {C(dep_arr_departures_key), N, N, C(dep_arr_index_lsk_4l), N, N,
                C(dep_arr_inop_key), C(dep_arr_arrivals_key), N, C(dep_arr_index_lsk_4r), N, N}},
    {400, 499, {C(departures_lsk_1l), C(departures_lsk_2l), C(departures_lsk_3l), C(departures_lsk_4l),
                C(departures_lsk_5l), C(departures_lsk_6l), C(departures_lsk_1r), C(departures_lsk_2r),
                C(departures_lsk_3r), C(departures_lsk_4r), C(departures_lsk_5r), G(100)}},
    {500, 599, {C(arrivals_lsk_1l), C(arrivals_lsk_2l), C(arrivals_lsk_3l), C(arrivals_lsk_4l),
                C(arrivals_lsk_5l), C(arrivals_lsk_6l), C(arrivals_lsk_1r), C(arrivals_lsk_2r),
                C(arrivals_lsk_3r), C(arrivals_lsk_4r), C(arrivals_lsk_5r), G(100)}},
    {700, 799, {C(select_lsk_1l), C(select_lsk_2l), C(select_lsk_3l), C(select_lsk_4l), C(select_lsk_5l),
                C(select_lsk_6l), N, N, N, N, N, N}},
    {800, 800, {C(import_sim_plan_key), N, C(import_export_lsk_3l), N, N, G(100),
                N, N, C(import_export_lsk_3r), N, N, C(clear_whole_route_key)}},
    {900, 900, {C(clb_lsk_1l), C(clb_lsk_2l), C(clb_lsk_3l), C(clb_lsk_4l), C(clb_lsk_5l), C(clb_lsk_6l),
                N, N, N, N, N, N}},
    {1000, 1000, {C(crz_lsk_1l), C(crz_lsk_2l), N, N, C(crz_lsk_5l), C(crz_lsk_6l),
                  C(crz_lsk_1r), N, N, N, N, N}},
    {1100, 1100, {N, C(des_lsk_2l), C(des_lsk_3l), N, C(des_lsk_5l), N,
                  N, N, N, N, C(des_lsk_5r), C(des_lsk_6r)}},
    {1200, 1200, {C(fix_info_lsk_1l), C(fix_info_lsk_2l), C(fix_info_lsk_3l), C(fix_info_lsk_4l),
                  C(fix_info_lsk_5l), C(fix_info_lsk_6l), N, N, N, N, N, N}},
    {1400, 1400, {C(n1_limit_lsk_1l), C(n1_limit_lsk_2l), C(n1_limit_lsk_3l), C(n1_limit_lsk_4l), N,
                  C(n1_limit_lsk_6l), C(n1_limit_lsk_1r), C(n1_limit_lsk_2r), C(n1_limit_lsk_3r),
                  C(n1_limit_lsk_4r), N, C(n1_limit_lsk_6r)}},
    {1500, 1599, {C(hold_lsk_1l), C(hold_lsk_2l), C(hold_lsk_3l), C(hold_lsk_4l), C(hold_lsk_5l), C(hold_lsk_6l),
                  C(hold_lsk_1r), N, N, N, N, C(hold_lsk_6r)}},
    {1600, 1600, {C(altn_dest_lsk_1l), C(altn_dest_lsk_2l), C(altn_dest_lsk_3l), C(altn_dest_lsk_4l),
                  C(altn_dest_lsk_5l), N, N, N, N, N, N, C(altn_dest_lsk_6r)}},
    {9999, 9999, {C(settings_lsk_1l), C(settings_lsk_2l), C(settings_lsk_3l), C(settings_lsk_4l), N,
                  C(settings_lsk_6l), C(settings_lsk_1r), C(settings_lsk_2r), C(settings_lsk_3r),
                  C(settings_lsk_4r), N, C(settings_lsk_6r)}},
}};

// "1L" -> 0 ... "6L" -> 5, "1R" -> 6 ... "6R" -> 11; -1 for any other text.
int line_key_index(std::string_view key) {
  if (key.size() != 2 || key[0] < '1' || key[0] > '6') return -1;
  const int row = key[0] - '1';
  if (key[1] == 'L') return row;
  if (key[1] == 'R') return 6 + row;
  return -1;
}

// ---------------------------------------------------------------------------------------
// PREV and NEXT

// Steps within base .. base + count - 1.
void step_in_family(PageId& id, std::string_view key, PageId base, int count) {
  if (key == "Prev" && id > base) --id;
  else if (key == "Next" && id < base - 1 + count) ++id;
}

// LEGS in map centre mode: PREV and NEXT move the map centre point by a page's five points.
void map_centre_step(Fmc& fmc, std::string_view key) {
  if (!fmc.lateral.map_plan_mode) return;
  auto& data = fmc.perf.flight_data;
  const int first_shown = (fmc.core.pages.page_id - 200) * 5 + 1;
  int point = data.legs_step_index;
  if (point < first_shown || point > first_shown + 4) return;
  const int dest_index = fmc.route.flight_plan.dest_index;
  if (key == "Prev") {
    point -= 5;
    if (point < 1) point = 1;
  } else if (key == "Next") {
    point += 5;
    if (point >= dest_index) point = dest_index - 1;
  }
  data.legs_step_index = static_cast<std::int16_t>(point);
}

// ---------------------------------------------------------------------------------------
// EXEC

void clear_bit(Fmc& fmc, std::uint8_t bit) { fmc.core.pages.pending_modifications -= bit; }

// Steps 1 to 4 of a route EXEC: the route becomes active and the gauge module is told.
void activate_route(Fmc& fmc) {
  fmc.perf.flight_data.route_status = 1;
  send(fmc, fmlink::change::route_status, 1);
  clear_bit(fmc, P::Route);
  fmc.perf.entry_flags.route_executed = runtime::kTrue16;
  promote_procedure_selections(fmc);
}

// 0 (never executed) becomes 1 and 2 (modified) becomes 3, each telling the gauge module.
template <class Field>
void execute_phase_status(Fmc& fmc, std::int16_t& status, const Field& export_status) {
  if (status != 0 && status != 2) return;
  status = status == 2 ? 3 : 1;
  send(fmc, export_status, 0);
}

// The end of a CLB, CRZ or DES EXEC: the plan is recomputed and sent again.
void resend_flight_plan(Fmc& fmc) {
  if (fmc.perf.flight_data.route_entered != 0) recalc_flight_plan(fmc);
  queue(fmc, fmlink::fltplan::all);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

void exec_clb(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.clb_mod_copy;
  data.clb_spd_mode = page.speed_mode;
  data.clbmach = page.mach;
  data.clbspd = page.speed;
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::perf::clbspd, data.clbspd);
  send(fmc, fmlink::perf::clbmach, data.clbmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  clear_bit(fmc, P::Clb);
  execute_phase_status(fmc, page.status, fmlink::change::climb_status);
  data.climb_status = page.status;
  resend_flight_plan(fmc);
}

void exec_crz(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.crz_mod_copy;
  data.cruise_status = page.status;
  data.crz_spd_mode = page.speed_mode;
  data.crzmach = page.mach;
  data.crzspd = page.speed;
  // At the old cruise level a new one is flown as a step, when the gauge module's differs.
  if (std::fabs(fmc.core.link.sim_state.altitude - static_cast<float>(data.crz_altitude)) < 100.0f) {
    if (all_blocks_linked(fmc)) file_map(fmc, kFileMapRead, "Performance");
    if (std::fabs(fmc.core.link.incoming.perf.crz_altitude - static_cast<float>(page.crz_altitude)) > 100.0f) {
      send(fmc, fmlink::perf::step_trigger, 1);
      send(fmc, fmlink::perf::step_altitude, page.crz_altitude);
    }
  }
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  if (page.step_to_altitude == page.crz_altitude) page.step_entered = runtime::kFalse16;
  cruise_altitude_penalty(fmc);
  send(fmc, fmlink::perf::crzspd, data.crzspd);
  send(fmc, fmlink::perf::crzmach, data.crzmach);
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  clear_bit(fmc, P::Crz);
  execute_phase_status(fmc, page.status, fmlink::change::cruise_status);
  data.cruise_status = page.status;
  resend_flight_plan(fmc);
}

void exec_des(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.des_mod_copy;
  data.des_spd_mode = page.speed_mode;
  data.destype = page.destype;
  data.desspd = page.speed;
  data.desmach = page.mach;
  send(fmc, fmlink::perf::destype, data.destype);
  send(fmc, fmlink::perf::desspd, data.desspd);
  send(fmc, fmlink::perf::desmach, data.desmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  clear_bit(fmc, P::Des);
  execute_phase_status(fmc, page.status, fmlink::change::descent_status);
  data.descent_status = page.status;
  if (fmc.perf.descent_capture_armed) send(fmc, fmlink::change::descent_capture, fmlink::kDescentNowRequested);
  resend_flight_plan(fmc);
}

void exec_n1_limit(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  fmc.perf.entry_flags.to_rating_executed = runtime::kTrue16;
  fmc.perf.entry_flags.clb_rating_executed = runtime::kTrue16;
  data.clb_rating = data.clb_rating_sel;
  data.to_rating = data.to_rating_sel;
  if (data.to_rating >= 0 && data.to_rating <= 2)
    send(fmc, fmlink::perf::eng_rating, fmlink::kEngineRatings[static_cast<std::size_t>(data.to_rating)]);
  else
    queue(fmc, fmlink::perf::eng_rating);
  send(fmc, fmlink::perf::clbtype, data.clb_rating);
  send(fmc, fmlink::perf::tr_alt, data.thr_red_alt);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  clear_bit(fmc, P::N1Limit);
}

void exec_hold(Fmc& fmc) {
  std::int16_t n = static_cast<std::int16_t>(fmc.core.pages.page_id - 1500);
  // Only a page that shows a hold executes one.
  if (n < 0 || n >= fmc.lateral.hold_count || n >= kHoldSlots) return;
  fmc.lateral.hold_table[static_cast<std::size_t>(n)].executed = runtime::kTrue16;
  clear_bit(fmc, P::Hold);
  fmc.perf.entry_flags.hold_exists = runtime::kTrue16;
  build_hold(fmc, n);
}

void exec_settings(Fmc& fmc) {
  clear_bit(fmc, P::Settings);
  save_settings(fmc);
  fmc.extras.settings_changed = false;
  fmc.core.pages.page_id = fmc.extras.settings_return_page;
  update_screen(fmc, true);
}

// The words typed into the scratchpad that act on the CDU itself. True when one matched.
bool exec_cdu_word(Fmc& fmc) {
  const std::string word = runtime::upper(runtime::trim(fmc.core.pages.scratchpad));
  static constexpr std::array<const char*, 4> kLighting{"DAY", "NIGHT", "NIGHT LIGHT", "NIGHT OFF"};
  for (std::size_t mode = 0; mode < kLighting.size(); ++mode) {
    if (word != kLighting[mode]) continue;
    fmc.core.config.lighting_mode = static_cast<std::int16_t>(mode);
    fmc.core.config.lighting_override = true;
    fmc.core.pages.scratchpad.clear();
    reload_lighting_surfaces(fmc);
    update_screen(fmc, true);
    return true;
  }
  auto& panel = fmc.core.link.incoming.panel;
  if (word == "POWER OFF") {
    panel.cdu_power_1 = 0;
    panel.cdu_power_2 = 0;
  } else if (word == "POWER ON") {
    panel.cdu_power_1 = 1;
    panel.cdu_power_2 = 1;
  } else if (word == "TUTORIAL") {
    if (fill_tutorial_list(fmc)) place_tutorial_picker(fmc);
  } else {
    return false;
  }
  fmc.core.pages.scratchpad.clear();
  update_screen(fmc, true);
  return true;
}

}  // namespace

void handle_line_select_key(Fmc& fmc, std::string_view key) {
  const int index = line_key_index(key);
  if (index < 0) return;
  const PageId id = fmc.core.pages.page_id;
  for (const auto& row : kLineSelect) {
    if (id < row.first || id > row.last) continue;
    const LineKey& action = row.keys[static_cast<std::size_t>(index)];
    if (action.call != nullptr) action.call(fmc);
    else if (action.go_to >= 0) fmc.core.pages.page_id = action.go_to;
    return;
  }
}

void handle_page_key(Fmc& fmc, std::string_view key) {
  auto& id = fmc.core.pages.page_id;
  const auto& lateral = fmc.lateral;
  if (id == 20 && key == "Next") id = 30;
  else if (id == 30 && key == "Prev") id = 20;
  else if (id == 40 && key == "Next") id = 50;
  else if (id == 50 && key == "Prev") id = 40;
  else if (id >= 100 && id <= 199) step_in_family(id, key, 100, fmc.route.rte_page_count);
  else if (id >= 200 && id <= 299) {
    map_centre_step(fmc, key);
    step_in_family(id, key, 200, lateral.legs_page_count);
  } else if (id >= 400 && id <= 499) step_in_family(id, key, 400, lateral.departures_page_count);
  else if (id >= 500 && id <= 599) step_in_family(id, key, 500, lateral.arrivals_page_count);
  else if (id >= 700 && id <= 799) step_in_family(id, key, 700, fmc.route.select_page_count);
  else if (id >= 1600 && id <= 1605) {
    const auto mode = fmc.perf.flight_data.altn_mode;
    if (key == "Prev" && id > 1600) --id;
    else if (key == "Next" && ((mode == 0 && id < 1600 + lateral.altn_count) || (mode == 1 && id < 1605))) ++id;
  }
}

void handle_exec_key(Fmc& fmc) {
  if (exec_cdu_word(fmc)) return;
  const PageId id = fmc.core.pages.page_id;
  const std::uint8_t pending = fmc.core.pages.pending_modifications;
  auto& data = fmc.perf.flight_data;
  const auto has = [pending](std::uint8_t bit) { return (pending & bit) != 0; };
  if (id == 40) {
    if (!has(P::PerfInit)) return;
    data.perf_init_complete = runtime::kTrue16;
    clear_bit(fmc, P::PerfInit);
  } else if (id >= 100 && id <= 199) {
    if (!has(P::Route)) return;
    activate_route(fmc);
    fmc.route.erase_offered = false;
    fmc.route.activate_armed = false;
  } else if (id >= 200 && id <= 299) {
    if (!has(P::Route) || data.route_status == 1) return;
    activate_route(fmc);
    fmc.perf.entry_flags.legs_edit_state = 0;
    fmc.lateral.intc_course_entered = false;
  } else if (id == 500) {
    if (!has(P::Route) || data.route_status == 1) return;
    activate_route(fmc);
  } else if (id == 900) {
    if (has(P::Clb)) exec_clb(fmc);
  } else if (id == 1000) {
    if (has(P::Crz)) exec_crz(fmc);
  } else if (id == 1100) {
    if (has(P::Des)) exec_des(fmc);
  } else if (id == 1400) {
    if (has(P::N1Limit)) exec_n1_limit(fmc);
  } else if (id >= 1500 && id <= 1599) {
    if (has(P::Hold)) exec_hold(fmc);
  } else if (id == 9999) {
    if (has(P::Settings)) exec_settings(fmc);
  }
}

void promote_procedure_selections(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;  // a packed record: its fields are read and written by value
  const auto promoted = [](std::int16_t state) { return state == 1 ? std::int16_t{2} : state; };
  data.sid_state = promoted(data.sid_state);
  data.sid_trans_state = promoted(data.sid_trans_state);
  data.dep_rwy_state = promoted(data.dep_rwy_state);
  data.star_state = promoted(data.star_state);
  data.star_trans_state = promoted(data.star_trans_state);
  data.arr_rwy_state = promoted(data.arr_rwy_state);
}

}  // namespace lunavex
