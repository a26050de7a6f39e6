#include "fmc/route/rte_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/open.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_activation.h"
#include "fmc/model/plan/route_clear.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/sim_plan_import.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "fmc/route/route_entry.h"
#include "platform/sys/paths.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {

namespace {

constexpr const char* kDashes = "-----";
constexpr int kRowsPerPage = 5;

// The texts of the page's cells, worked out before anything is drawn; rows 1 to 6, all empty
// to begin with.
struct RteScreen {
  std::string title;
  std::string page_number;
  std::array<std::string, 7> label_left, label_right, data_left, data_right;
};

// A display cell as the page reads it: NULs as blanks, trimmed; a line past the cells is blank.
template <std::size_t N>
std::string cell(const std::array<runtime::FixedText<N>, kDisplayLines>& cells, int n) {
  return n >= 0 && n < kDisplayLines ? cells[static_cast<std::size_t>(n)].trimmed() : std::string();
}

// Row `row` shows display line n; rows 1 to 4 also fill the row below from line n + 1, or
// with dashes under a cell that held something.
void show_line(const RouteLines& lines, RteScreen& s, int row, int n) {
  const auto r = static_cast<std::size_t>(row);
  const std::string via = cell(lines.via, n), to = cell(lines.to, n);
  s.data_left[r] = via.empty() ? kDashes : via;
  s.data_right[r] = to.empty() ? kDashes : to;
  if (row > 4) return;
  const std::string via_below = cell(lines.via, n + 1), to_below = cell(lines.to, n + 1);
  s.data_left[r + 1] = !via_below.empty() ? via_below : !via.empty() ? kDashes : "";
  s.data_right[r + 1] = !to_below.empty() ? to_below : !to.empty() ? kDashes : "";
}

void route_labels_at(RteScreen& s, int row) {
  s.label_left[static_cast<std::size_t>(row)] = "VIA";
  s.label_right[static_cast<std::size_t>(row)] = "TO";
}

// Page 1 shows display lines 3 and 4 in rows 4 and 5.
void first_page_route_rows(const Fmc& fmc, RteScreen& s) {
  const RouteLines& lines = fmc.route.route_lines;
  const int last_line = fmc.route.route_line_index.last_line;
  route_labels_at(s, 4);
  s.data_left[4] = s.data_right[4] = kDashes;
  if (last_line >= 0) show_line(lines, s, 4, kFirstRouteLine);
  if (last_line >= 1) {
    s.data_left[4] = cell(lines.via, 3);
    s.data_left[5] = cell(lines.via, 4);
    s.data_right[4] = cell(lines.to, 3);
    s.data_right[5] = cell(lines.to, 4);
  }
}

// Page p + 1 (p >= 1) shows display lines 5p to 5p + 4, up to the entry line.
void later_page_route_rows(const Fmc& fmc, RteScreen& s, int p) {
  const int entry_line = fmc.route.route_line_index.last_line + kFirstRouteLine + 1;
  route_labels_at(s, 1);
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const int n = kRowsPerPage * p + row - 1;
    if (n <= entry_line) show_line(fmc.route.route_lines, s, row, n);
  }
}

void airport_rows(const Fmc& fmc, RteScreen& s) {
  const FlightDataRecord& fd = fmc.perf.flight_data;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  s.label_left[1] = "ORIGIN";
  s.label_right[1] = "DEST";
  // The idents as stored; a never-set ident (NULs) shows nothing.
  auto as_stored = [](std::string text) {
    for (char& c : text)
      if (c == '\0') c = ' ';
    return text;
  };
  s.data_left[1] = as_stored(plan.origin.ident.str());
  s.data_right[1] = as_stored(plan.dest.ident.str());

  s.label_left[2] = "CO ROUTE";
  const std::string co_route = fd.co_route.trimmed();
  s.data_left[2] = co_route.empty() ? "- - - - - - - -" : co_route;
  s.label_right[2] = "FLT NO";
  s.data_right[2] = runtime::from_bool16(fmc.perf.entry_flags.flt_no_entered) ? std::to_string(fd.flt_no) : "- - - -";

  s.label_left[3] = "RUNWAY";
  s.data_left[3] = "---";
  // A selected index outside the loaded runway list shows the dashes as well.
  const auto& runways = fmc.navdb.departure_runways;
  const std::int16_t selected = fd.dep_rwy_index;
  if (fd.dep_rwy_state != 0 && selected >= 0 && static_cast<std::size_t>(selected) < runways.size())
    s.data_left[3] = runways[static_cast<std::size_t>(selected)].ident.trimmed();
  s.label_right[3] = "IMPORT / EXPORT";
  s.data_right[3] = "FLTPLAN >";
}

bool legs_have_discontinuity(const LegsList& legs) {
  const int last = std::min<int>(legs.last_row, kLegsRows - 1);
  for (int r = 0; r <= last; ++r)
    if (legs.connected[static_cast<std::size_t>(r)] == runtime::kFalse16) return true;
  return false;
}

std::string title_of(std::int16_t route_status) {
  if (route_status == 2) return "MOD RTE";
  if (route_status == 1) return "ACT RTE";
  return "RTE";
}

std::string prompt_6r(const Fmc& fmc, bool discontinuity) {
  const FlightDataRecord& fd = fmc.perf.flight_data;
  if (fmc.route.activate_armed) return "ACTIVATE >";
  if (!runtime::from_bool16(fd.pos_init_complete)) return "POS INIT >";
  if (!runtime::from_bool16(fd.perf_init_complete)) return "PERF INIT >";
  const std::int16_t status = fd.route_status;
  if ((status == 2 || status == -1) && runtime::from_bool16(fd.route_entered) &&
      runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) && !fmc.route.activation_pending &&
      !discontinuity)
    return "ACTIVATE >";
  return "";
}

// Labels, then data; 2L in the small font when it shows the company route.
void draw_rte_screen(Fmc& fmc, const RteScreen& s) {
  draw_page_heading(fmc, s.title, s.page_number);
  draw_scratchpad_line(fmc);
  for (int row = 1; row <= 6; ++row) draw_row_label(fmc, row, Side::Left, s.label_left[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 6; ++row)
    draw_row_label(fmc, row, Side::Right, s.label_right[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 6; ++row) {
    const std::string& text = s.data_left[static_cast<std::size_t>(row)];
    if (row == 2) {
      auto& screen = fmc.core.screen;
      const bool company_route = runtime::trim(text) == fmc.perf.flight_data.co_route.trimmed();
      draw_cdu_text(fmc, true, company_route ? screen.label_font : screen.data_font, screen.layout.line_left[2], text,
                    kAlignLeft);
    } else {
      draw_row_data(fmc, row, Side::Left, text);
    }
  }
  for (int row = 1; row <= 6; ++row) draw_row_data(fmc, row, Side::Right, s.data_right[static_cast<std::size_t>(row)]);
  draw_row_6_divider(fmc);
}

}  // namespace

void rte_page_draw(Fmc& fmc) {
  rebuild_legs_list(fmc);
  rebuild_route_lines(fmc);

  FlightDataRecord& fd = fmc.perf.flight_data;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const bool discontinuity = legs_have_discontinuity(fmc.route.legs_list);
  const int last_line = fmc.route.route_line_index.last_line;
  const int page = fmc.core.pages.page_id - page::kRteFirst;  // 0 for RTE page 1

  RteScreen s;
  s.title = title_of(fd.route_status);
  fmc.route.rte_page_count = static_cast<std::int16_t>(last_line > 0 ? (last_line - 1) / kRowsPerPage + 2 : 1);
  s.page_number = std::to_string(page + 1) + " / " + std::to_string(fmc.route.rte_page_count);
  if (page == 0) airport_rows(fmc, s);

  if (runtime::from_bool16(fd.route_entered)) {
    if (page == 0)
      first_page_route_rows(fmc, s);
    else
      later_page_route_rows(fmc, s, page);
  } else if (!plan.origin.ident.trimmed().empty() && !plan.dest.ident.trimmed().empty()) {
    route_labels_at(s, 4);
    s.data_left[4] = s.data_right[4] = kDashes;
  }

  s.data_right[6] = prompt_6r(fmc, discontinuity);
  auto& pending = fmc.core.pages.pending_modifications;
  if (discontinuity && (pending & PendingModifications::Route) != 0) {
    pending = static_cast<std::uint8_t>(pending & ~PendingModifications::Route);
    fmc.route.activation_pending = false;  // EXEC goes dark for the route
  }
  s.data_left[6] = fmc.route.erase_offered ? "< ERASE" : "";

  draw_rte_screen(fmc, s);

  if (plan.dest_index >= 1 && !runtime::from_bool16(fd.route_entered)) fd.route_entered = runtime::kTrue16;
}

namespace {

bool on_first_page(const Fmc& fmc) { return fmc.core.pages.page_id == page::kRteFirst; }

// What every entry key checks first; false when the entry was refused. The fields of page 1
// (1L, 2L, 1R, 2R, 3R) work there before a route is entered; 1L and 1R refuse an empty entry.
bool entry_checks(Fmc& fmc, bool page_one_field, bool empty_refused) {
  const bool route_entered = runtime::from_bool16(fmc.perf.flight_data.route_entered);
  const std::string entry = runtime::trim(fmc.core.pages.scratchpad);
  if ((!route_entered && !(page_one_field && on_first_page(fmc))) || runtime::upper(entry) == "DELETE" ||
      (empty_refused && entry.empty())) {
    reject(fmc, FmcMessage::InvalidEntry);
    return false;
  }
  fmc.route.erase_offered = false;
  fmc.route.activate_armed = false;
  return true;
}

// The display line of row 1 to 5 on the RTE page shown.
std::int16_t display_line(const Fmc& fmc, int row) {
  return static_cast<std::int16_t>(kRowsPerPage * (fmc.core.pages.page_id - page::kRteFirst) + row - 1);
}

void via_of_row(Fmc& fmc, int row) {
  std::int16_t line = display_line(fmc, row);
  enter_route_via(fmc, line);
}

void to_of_row(Fmc& fmc, int row) {
  std::int16_t line = display_line(fmc, row);
  enter_route_to(fmc, line);
}

bool both_airports_set(const FlightPlanRecord& plan) {
  return !plan.origin.ident.trimmed().empty() && !plan.dest.ident.trimmed().empty();
}

void recalc_and_rebuild(Fmc& fmc) {
  recalc_flight_plan(fmc);
  rebuild_legs_list(fmc);
  rebuild_route_lines(fmc);
}

// The airport a whole ident in the scratchpad names; nullptr, with the entry refused, when
// there is none.
const AirportRecord* entered_airport(Fmc& fmc) {
  const std::int32_t index = find_airport_index(fmc.navdb, runtime::trim(fmc.core.pages.scratchpad));
  if (index < 0) {
    reject(fmc, FmcMessage::DataNotFound);
    return nullptr;
  }
  if (static_cast<std::size_t>(index) >= fmc.navdb.airports.size()) {
    reject(fmc, FmcMessage::InvalidEntry);
    return nullptr;
  }
  return &fmc.navdb.airports[static_cast<std::size_t>(index)];
}

// REF AIRPORT takes the origin when it was not entered or the origin changed; GATE then
// becomes the whole airport, where no gate jump is armed.
void ref_airport_follows_origin(Fmc& fmc, const AirportRecord& airport, bool changed) {
  FlightDataRecord& data = fmc.perf.flight_data;
  EntryFlags& flags = fmc.perf.entry_flags;
  const bool entered = runtime::from_bool16(flags.ref_airport_entered);
  if (entered && !changed) return;
  data.ref_airport = airport.ident.view();
  data.ref_airport_lat = airport.lat;
  data.ref_airport_lon = airport.lon;
  flags.ref_airport_entered = runtime::kTrue16;
  if (entered || !runtime::from_bool16(flags.gate_entered)) {
    data.gate_lat = airport.lat;
    data.gate_lon = airport.lon;
    data.gate = "ANY GATE";
    flags.gate_entered = runtime::kTrue16;
    data.gate_not_chosen = runtime::kTrue16;
  }
}

// 1L on page 1. A changed origin takes the RTE backups and clears the route behind it.
void origin_entry(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string old = runtime::trim(plan_airport_ident(plan.origin));
  const AirportRecord* airport = entered_airport(fmc);
  if (airport == nullptr) return;
  const bool changed = !old.empty() && old != airport->ident.trimmed();
  if (changed) take_rte_backups(fmc);

  copy_airport_record(plan.origin, *airport);
  set_airport_point(plan, 0, plan.origin);
  plan.connected[static_cast<std::size_t>(last_plan_point(plan))] = runtime::kTrue16;
  plan.via[0] = "";
  ref_airport_follows_origin(fmc, *airport, changed);
  fmc.core.pages.scratchpad.clear();

  if (changed) {
    std::string departure_side = "DEPT";
    clear_route(fmc, departure_side);
    ref_airport_follows_origin(fmc, *airport, changed);  // the clear blanked it
    fmc.route.erase_offered = true;
  }
  if (both_airports_set(plan)) recalc_and_rebuild(fmc);
}

// 1R on page 1. A changed destination takes the RTE backups and clears the arrival side.
void dest_entry(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string old = runtime::trim(plan_airport_ident(plan.dest));
  const AirportRecord* airport = entered_airport(fmc);
  if (airport == nullptr) return;
  if (plan.dest_index < 0 || plan.dest_index >= kPlanPoints) return reject(fmc, FmcMessage::InvalidEntry);
  const bool changed = !old.empty() && old != airport->ident.trimmed();
  if (changed) take_rte_backups(fmc);

  copy_airport_record(plan.dest, *airport);
  if (plan.dest_index == 0) plan.dest_index = 1;
  const auto at = static_cast<std::size_t>(plan.dest_index);
  set_airport_point(plan, plan.dest_index, plan.dest);
  plan.connected[at] = runtime::kTrue16;
  plan.via[at] = "";
  fmc.core.pages.scratchpad.clear();

  if (changed) {
    std::string arrival_side = "DEST";
    clear_route(fmc, arrival_side);
    fmc.route.erase_offered = true;
  }
  if (both_airports_set(plan)) recalc_and_rebuild(fmc);
}

// 2L on page 1: a simulator plan of that name; else the IMPORT / EXPORT page. A name with
// folder parts never reaches the file system.
void co_route_entry(Fmc& fmc) {
  std::string name = fmc.core.pages.scratchpad;
  const std::string plan_name = runtime::trim(name);
  if (!plan_name.empty() && !platform::is_plain_file_name(plan_name)) return reject(fmc, FmcMessage::InvalidEntry);
  if (load_co_route(fmc, name)) return;
  reject(fmc, FmcMessage::DataNotFound);
  fmc.core.pages.page_id = page::kImportExport;
}

// 3L on page 1: "RW" and a runway of the origin selects it for departure; nothing typed opens
// the origin's DEPARTURES.
void runway_entry(Fmc& fmc) {
  PlanAirport& origin = fmc.route.flight_plan.origin;
  if (!is_airport_ident(fmc.navdb, runtime::trim(plan_airport_ident(origin))))
    return reject(fmc, FmcMessage::NotInDatabase);
  const std::string entry = runtime::trim(fmc.core.pages.scratchpad);
  if (entry.empty()) return show_origin_departures(fmc);
  origin.runways_listed = origin.runway_count;  // the whole list is loaded: all of it counts
  if (!load_departure_runways(fmc.navdb, origin.runway_position, origin.runway_count))
    return reject(fmc, FmcMessage::InvalidEntry);
  if (entry.rfind("RW", 0) != 0) return reject(fmc, FmcMessage::InvalidEntry);

  const std::string wanted = runtime::trim(entry.substr(2));
  const auto& runways = fmc.navdb.departure_runways;
  const std::size_t count = std::min<std::size_t>(runways.size(), static_cast<std::size_t>(std::max(origin.runway_count, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    if (runways[i].ident.trimmed() != wanted) continue;
    fmc.perf.flight_data.dep_rwy_index = static_cast<std::int16_t>(i);
    fmc.perf.flight_data.dep_rwy_state = 1;
    fmc.perf.flight_data.dep_rwy = runways[i].ident.view();  // the runway is held by its ident
    fmc.core.pages.scratchpad.clear();
    return;
  }
  reject(fmc, FmcMessage::NotInDatabase);
}

// 2R on page 1: a whole number 0 to 9999 (a fraction is cut off).
void flight_number_entry(Fmc& fmc) {
  const std::string& mark = fmc.core.startup.decimal_separator;
  const auto number = runtime::parse_locale_number(fmc.core.pages.scratchpad, mark.empty() ? '.' : mark[0]);
  const double value = number ? std::trunc(*number) : -1;
  if (!(value >= 0 && value <= 9999)) return reject(fmc, FmcMessage::InvalidEntry);
  fmc.perf.flight_data.flt_no = static_cast<std::int16_t>(value);
  fmc.perf.entry_flags.flt_no_entered = runtime::kTrue16;
  fmc.core.pages.scratchpad.clear();
}

// The first display line from the first route line on whose TO is blank: ERASE blanks the
// lines from there. All filled: it stays.
void mark_backup_line_end(RouteLines& lines) {
  for (int n = kFirstRouteLine; n < kDisplayLines; ++n) {
    if (!lines.to[static_cast<std::size_t>(n)].trimmed().empty()) continue;
    lines.backup_line_end = static_cast<std::int16_t>(n);
    return;
  }
}

// ACTIVATE: the backups of the route that EXEC will make active; EXEC lights.
void arm_activation(Fmc& fmc, bool unless_lit) {
  RouteState& route = fmc.route;
  auto& pending = fmc.core.pages.pending_modifications;
  const bool lit = (pending & PendingModifications::Route) != 0;
  route.activate_armed = false;
  take_rte_backups(fmc);
  mark_backup_line_end(route.route_lines);
  if (unless_lit && lit) return;
  route.activation_pending = true;
  route.erase_offered = false;
  pending = static_cast<std::uint8_t>(pending | PendingModifications::Route);
}

}  // namespace

void rte_lsk_1l(Fmc& fmc) {
  if (!entry_checks(fmc, true, true)) return;
  if (on_first_page(fmc)) return origin_entry(fmc);
  via_of_row(fmc, 1);
}

void rte_lsk_2l(Fmc& fmc) {
  if (!entry_checks(fmc, true, false)) return;
  if (on_first_page(fmc)) return co_route_entry(fmc);
  via_of_row(fmc, 2);
}

void rte_lsk_3l(Fmc& fmc) {
  if (!entry_checks(fmc, false, false)) return;
  if (on_first_page(fmc)) return runway_entry(fmc);
  via_of_row(fmc, 3);
}

void rte_lsk_4l(Fmc& fmc) {
  if (!entry_checks(fmc, false, false)) return;
  if (!on_first_page(fmc)) via_of_row(fmc, 4);  // the first route line's VIA is not entered
}

void rte_lsk_5l(Fmc& fmc) {
  if (entry_checks(fmc, false, false)) via_of_row(fmc, 5);
}

void rte_lsk_1r(Fmc& fmc) {
  if (!entry_checks(fmc, true, true)) return;
  if (on_first_page(fmc)) return dest_entry(fmc);
  to_of_row(fmc, 1);
}

void rte_lsk_2r(Fmc& fmc) {
  if (!entry_checks(fmc, true, false)) return;
  if (on_first_page(fmc)) return flight_number_entry(fmc);
  to_of_row(fmc, 2);
}

void rte_lsk_3r(Fmc& fmc) {
  if (!entry_checks(fmc, true, false)) return;
  if (on_first_page(fmc)) {
    fmc.core.pages.page_id = page::kImportExport;
    return;
  }
  to_of_row(fmc, 3);
}

void rte_lsk_4r(Fmc& fmc) {
  if (entry_checks(fmc, false, false)) to_of_row(fmc, 4);
}

void rte_lsk_5r(Fmc& fmc) {
  if (entry_checks(fmc, false, false)) to_of_row(fmc, 5);
}

// ERASE: back to the route of the last airport change, ACTIVATE or EXEC. Before any of them
// there is nothing to go back to, and the prompt only goes away.
void rte_lsk_6l(Fmc& fmc) {
  RouteState& route = fmc.route;
  if (!route.erase_offered) return;
  route.erase_offered = false;
  if (!route.rte_backup.taken) return;

  const std::int16_t status_before = fmc.perf.flight_data.route_status;
  route.flight_plan = route.rte_backup.plan;
  restore_flight_data(fmc);
  holds_follow_plan(fmc);
  for (int n = std::max<int>(route.route_lines.backup_line_end, 0); n < kDisplayLines; ++n) {
    route.route_lines.to[static_cast<std::size_t>(n)] = "";
    route.route_lines.via[static_cast<std::size_t>(n)] = "";
  }
  recalc_and_rebuild(fmc);
  // The gauge module heard of the modification; it hears of the status put back as well.
  const std::int16_t status = fmc.perf.flight_data.route_status;
  if (status != status_before) send(fmc, fmlink::change::route_status, status);
}

// ACTIVATE, or the page the activation still needs.
void rte_lsk_6r(Fmc& fmc) {
  if (fmc.route.activate_armed) return arm_activation(fmc, true);
  const FlightDataRecord& data = fmc.perf.flight_data;
  if (!runtime::from_bool16(data.pos_init_complete)) {
    fmc.core.pages.page_id = page::kPosInit;
    return;
  }
  if (!runtime::from_bool16(data.perf_init_complete)) {
    fmc.core.pages.page_id = page::kPerfInit;
    return;
  }
  const std::int16_t status = data.route_status;
  const bool ready = (status == static_cast<std::int16_t>(RouteStatus::Modified) ||
                      status == static_cast<std::int16_t>(RouteStatus::NoRoute)) &&
                     runtime::from_bool16(data.route_entered) &&
                     runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) &&
                     !legs_have_discontinuity(fmc.route.legs_list);
  if (ready) arm_activation(fmc, false);
}

void rte_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kRteFirst, fmc.route.rte_page_count);
}

// EXEC on an RTE page: the route becomes active and the page offers neither ERASE nor ACTIVATE.
void exec_rte(Fmc& fmc) {
  activate_route(fmc);
  fmc.route.erase_offered = false;
  fmc.route.activate_armed = false;
}

constinit const PageDescriptor kRtePage{
    .name = "RTE",
    .ids = page::kRte,
    .draw = rte_page_draw,
    .line_keys = {handler(rte_lsk_1l), handler(rte_lsk_2l), handler(rte_lsk_3l), handler(rte_lsk_4l), handler(rte_lsk_5l), handler(rte_lsk_6l),
                  handler(rte_lsk_1r), handler(rte_lsk_2r), handler(rte_lsk_3r), handler(rte_lsk_4r), handler(rte_lsk_5r), handler(rte_lsk_6r)},
    .page_step = rte_page_step,
    .exec = exec_rte,
    .exec_bit = PendingModifications::Route,
    .exec_image = true,
    .help = {"Route", "Rte"},
};

}  // namespace lunavex
