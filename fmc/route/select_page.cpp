#include "fmc/route/select_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/direct_to.h"
#include "fmc/model/plan/fix_geometry.h"
#include "fmc/model/plan/fix_info_reset.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/saved_plans.h"
#include "fmc/model/plan/sim_plan_import.h"
#include "fmc/navdb/geodesy.h"
#include "platform/sys/paths.h"
#include "runtime/format.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr int kRowsPerPage = 6;
constexpr int kMostPages = 100;
constexpr std::size_t kMostFiles = 600;
constexpr std::size_t kNameField = 44;

// The 27 texts of the page, rows 1 to 6; a cell without an item stays empty.
struct SelectScreen {
  std::string title;
  std::string page_number;
  std::array<std::string, 7> label_left, label_right, data_left, data_right;
};

// The page shown counts from 0 (page id 700).
int page_index(const Fmc& fmc) { return fmc.core.pages.page_id - page::kSelectFirst; }

// The item row `row` (1 to 6) of the page shown stands for.
int item_of_row(const Fmc& fmc, int row) { return kRowsPerPage * page_index(fmc) + row - 1; }

// ---- the identifier search's candidates ("Waypoint" and "Fix") ---------------------------

// The candidates that exist: the search's count, never more than the list holds.
int candidate_count(const NavDatabase& nav) {
  return std::clamp<int>(nav.selection_count, 0, static_cast<int>(nav.selection_list.size()));
}

// What a candidate shows and what a FIX INFO choice takes from it.
struct CandidateFix {
  std::string ident;
  std::string label;      // "ABC - (VOR) NAME", or the intersection's ident
  std::string frequency;  // as stored; "---.--" for an intersection
  float lat = 0, lon = 0;
  std::int32_t fix_type = 0;  // 1 VOR, 2 NDB, 3 intersection
};

std::optional<CandidateFix> navaid_fix(const std::vector<NavaidRecord>& table, std::int32_t record, const char* kind,
                                       std::int32_t fix_type) {
  if (record < 0 || static_cast<std::size_t>(record) >= table.size()) return std::nullopt;
  const NavaidRecord& n = table[static_cast<std::size_t>(record)];
  return CandidateFix{n.ident.trimmed(), n.ident.trimmed() + " - (" + kind + ") " + n.name.trimmed(), n.frequency.str(),
                      n.lat, n.lon, fix_type};
}

// Candidate k of the list; nothing for an entry past the list, one whose record is not in its
// table, or a kind this page does not show.
std::optional<CandidateFix> candidate_fix(const NavDatabase& nav, int k) {
  if (k < 0 || k >= candidate_count(nav)) return std::nullopt;
  const SelectionCandidate c = nav.selection_list[static_cast<std::size_t>(k)];
  switch (c.table_kind) {
    case table_kind::kVor: return navaid_fix(nav.vors, c.record_index, "VOR", 1);
    case table_kind::kNdb: return navaid_fix(nav.ndbs, c.record_index, "NDB", 2);
    case table_kind::kIntersection: {
      if (c.record_index < 0 || static_cast<std::size_t>(c.record_index) >= nav.intersections.size()) return std::nullopt;
      const IntersectionRecord& fix = nav.intersections[static_cast<std::size_t>(c.record_index)];
      return CandidateFix{fix.ident.trimmed(), fix.ident.trimmed(), "---.--", fix.lat, fix.lon, 3};
    }
    default: return std::nullopt;
  }
}

int list_candidates(const Fmc& fmc, SelectScreen& s) {
  const int n = candidate_count(fmc.navdb);
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const auto fix = candidate_fix(fmc.navdb, item_of_row(fmc, row));
    if (!fix) continue;
    const auto r = static_cast<std::size_t>(row);
    s.label_left[r] = fix->label;
    s.data_left[r] = fix->frequency;
    s.data_right[r] = position_text(fix->lat, fix->lon);
  }
  return n;
}

// ---- the gate positions of the REF AIRPORT ("Gatrix") ------------------------------------

// The REF AIRPORT as a file name: one to four letters or digits, upper case; anything else
// names no file.
std::optional<std::string> gate_file_airport(const Fmc& fmc) {
  const std::string airport = fmc.perf.flight_data.ref_airport.trimmed();
  if (airport.empty() || airport.size() > 4) return std::nullopt;
  for (const char c : airport)
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  return runtime::upper(airport);
}

std::string upper_ident(const runtime::FixedText<4>& ident) { return runtime::upper(ident.trimmed()); }

// Reads the REF AIRPORT's gate file into gate_list and gate_count: records 0 to 99, a record
// that lies wholly or partly past the end blank; the list ends at the last record of the
// airport. False, with both unchanged, when there is no such file.
bool read_gate_list(Fmc& fmc) {
  const auto airport = gate_file_airport(fmc);
  if (!airport) return false;
  const auto path =
      platform::resolve_path(fmc.core.config.sim_root, "\\Gatrix\\Positions\\" + *airport + ".pf2");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;

  std::array<char, sizeof(GatePositionRecord) * kGateRecords> bytes{};
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const auto whole_records = static_cast<std::size_t>(in.gcount()) / sizeof(GatePositionRecord);

  RouteState& route = fmc.route;
  route.gate_count = 0;
  for (std::size_t i = 0; i < kGateRecords; ++i) {
    GatePositionRecord& record = route.gate_list[i];
    record = GatePositionRecord{};
    if (i < whole_records) std::memcpy(&record, bytes.data() + i * sizeof record, sizeof record);
    if (upper_ident(record.ident) == *airport) route.gate_count = static_cast<std::int32_t>(i + 1);
  }
  return true;
}

// "KSEA03": the record's ident and its index in two digits.
std::string gate_text(const Fmc& fmc, int k) {
  return upper_ident(fmc.route.gate_list[static_cast<std::size_t>(k)].ident) + runtime::format_number(k, "00");
}

int list_gates(Fmc& fmc, SelectScreen& s) {
  if (!read_gate_list(fmc)) {
    fmc.core.pages.page_id = page::kPosInit;  // POS INIT shows at the next redraw
    return 0;
  }
  const int n = fmc.route.gate_count;
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const int k = item_of_row(fmc, row);
    if (k < 0 || k >= n) continue;
    // The name as stored; its zero bytes show as blanks.
    std::string name = fmc.route.gate_list[static_cast<std::size_t>(k)].name.str();
    std::replace(name.begin(), name.end(), '\0', ' ');
    s.data_left[static_cast<std::size_t>(row)] = gate_text(fmc, k) + " - " + name;
  }
  return n;
}

// ---- the simulator's flight plans ("FS2000") -----------------------------------------------

// The plan files of the simulator's folder, at most 600, in name order.
std::vector<std::string> list_sim_plans(const Fmc& fmc) {
  auto files = platform::list_files(sim_plan_folder(fmc), "*.pln");
  if (files.size() > kMostFiles) files.resize(kMostFiles);
  return files;
}

// A file name without its extension (the last four characters).
std::string without_extension(const std::string& file) { return file.substr(0, file.size() >= 4 ? file.size() - 4 : 0); }

int list_sim_plan_rows(const Fmc& fmc, SelectScreen& s) {
  const auto files = list_sim_plans(fmc);
  const int n = static_cast<int>(files.size());
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const int k = item_of_row(fmc, row);
    if (k < 0 || k >= n) continue;
    s.data_left[static_cast<std::size_t>(row)] = without_extension(files[static_cast<std::size_t>(k)]).substr(0, kNameField);
  }
  return n;
}

// ---- the saved plans ("FMCPLANS") ----------------------------------------------------------

int list_saved_plan_rows(const Fmc& fmc, SelectScreen& s) {
  const auto plans = list_saved_plans(fmc);
  const int n = static_cast<int>(plans.size());
  for (int row = 1; row <= kRowsPerPage; ++row) {
    const int k = item_of_row(fmc, row);
    if (k < 0 || k >= n) continue;
    const SavedPlanEntry& plan = plans[static_cast<std::size_t>(k)];
    s.label_left[static_cast<std::size_t>(row)] = plan.description;
    s.data_left[static_cast<std::size_t>(row)] = "< " + plan.name;
  }
  return n;
}

// ---- the frame ----------------------------------------------------------------------------

void draw_select_screen(Fmc& fmc, const SelectScreen& s) {
  draw_page_heading(fmc, s.title, s.page_number);
  draw_scratchpad_line(fmc);
  for (int row = 1; row <= 6; ++row) draw_row_label(fmc, row, Side::Left, s.label_left[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 6; ++row) draw_row_label(fmc, row, Side::Right, s.label_right[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 6; ++row) draw_row_data(fmc, row, Side::Left, s.data_left[static_cast<std::size_t>(row)]);
  for (int row = 1; row <= 6; ++row) draw_row_data(fmc, row, Side::Right, s.data_right[static_cast<std::size_t>(row)]);
}

std::string title_of(const Fmc& fmc, const std::string& mode) {
  if (mode == "Waypoint" || mode == "Fix") return "SELECT DESIRED WAYPOINT";
  if (mode == "Gatrix") return "SELECT AIRCRAFT POSITION";
  if (mode == "FS2000")
    return fmc.core.startup.fs2002_flag == 1 ? "SELECT FS2002 FLIGHT PLAN" : "SELECT FS2000 FLIGHT PLAN";
  if (mode == "FMCPLANS") return "SELECT FMC FILE";
  return "";
}

// ---- the choices --------------------------------------------------------------------------

bool legs_edit_open(const Fmc& fmc) { return fmc.perf.entry_flags.legs_edit_state != 0; }

// The candidate goes into the plan DIRECT at the opener's position and the CDU returns to the
// opener. A plan without room for it keeps everything and says so on the opener's page.
void choose_waypoint(Fmc& fmc, int k) {
  if (!candidate_fix(fmc.navdb, k)) return;
  RouteState& route = fmc.route;
  if (!route_has_room(route.flight_plan)) {
    fmc.core.pages.page_id = route.return_page;
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  route.selected_candidate = static_cast<std::int16_t>(k);
  if (legs_edit_open(fmc)) set_direct_course_to_candidate(fmc, route.selected_candidate);
  if (!insert_waypoint(fmc, route.selected_candidate, route.insert_position, "DIRECT", 0, 0, "N")) {
    fmc.core.pages.page_id = route.return_page;
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  recalc_flight_plan(fmc);
  if (legs_edit_open(fmc)) set_active_waypoint(fmc, route.insert_position);
}

// The candidate becomes the FIX INFO reference fix; the old lines go, the gauge module hears of
// the new fix, and FIX INFO shows.
void choose_fix(Fmc& fmc, int k) {
  const auto chosen = candidate_fix(fmc.navdb, k);
  if (!chosen) return;
  clear_fix_info(fmc);
  FixInfoRecord& fix = fmc.lateral.fix_info;
  fix.ref_ident = chosen->ident;
  fix.ref_lat = chosen->lat;
  fix.ref_lon = chosen->lon;
  fmc.core.link.staging.change.fix_type = chosen->fix_type;
  fmc.core.pages.scratchpad.clear();
  update_fix_radial_distance(fmc);
  fmc.core.link.staging.change.fltplan_change = fmlink::kChangedByFmc;
  queue(fmc, fmlink::change::fix_type);
  queue(fmc, fmlink::change::fltplan_change);
  queue(fmc, fmlink::fltplan::fix_info);
  fmc.core.pages.page_id = page::kFixInfo;
}

// The gate becomes the aircraft's position on POS INIT, which then offers the gate jump. A
// damaged record (a place off the globe, a heading that is no number) is not taken: the jump
// would put the aircraft nowhere. It says INVALID ENTRY and the list stays.
void choose_gate(Fmc& fmc, int k) {
  if (!read_gate_list(fmc)) return;
  if (k < 0 || k >= fmc.route.gate_count) return;
  const GatePositionRecord& gate = fmc.route.gate_list[static_cast<std::size_t>(k)];
  if (!position_on_globe(gate.latitude, gate.longitude) || !std::isfinite(gate.heading))
    return reject(fmc, FmcMessage::InvalidEntry);
  FlightDataRecord& data = fmc.perf.flight_data;
  data.gate = gate_text(fmc, k);
  data.gate_lat = gate.latitude;
  data.gate_lon = gate.longitude;
  data.gate_heading = gate.heading;
  fmc.perf.entry_flags.gate_entered = kTrue16;
  data.gate_not_chosen = kFalse16;
  fmc.core.pages.page_id = page::kPosInit;
}

// The plan of the listing of this moment is loaded; RTE page 1 shows whatever its outcome.
void choose_saved_plan(Fmc& fmc, int k) {
  const auto plans = list_saved_plans(fmc);
  if (k < 0 || k >= static_cast<int>(plans.size())) return;
  load_plan(fmc, plans[static_cast<std::size_t>(k)].name);
  fmc.core.pages.page_id = page::kRteFirst;
}

// The plan file becomes the route and its name the company route; RTE page 1 shows. A file
// that cannot be used changes nothing and says so there.
void choose_sim_plan(Fmc& fmc, int k) {
  const auto files = list_sim_plans(fmc);
  if (k < 0 || static_cast<std::size_t>(k) >= files.size()) return;
  const std::string& file = files[static_cast<std::size_t>(k)];
  const bool imported = import_sim_plan(fmc, sim_plan_folder(fmc) / file);
  fmc.core.pages.page_id = page::kRteFirst;
  if (!imported) return reject(fmc, FmcMessage::InvalidEntry);
  fmc.perf.flight_data.co_route = without_extension(file);
}

void choose_row(Fmc& fmc, int row) {
  const std::string& mode = fmc.core.pages.selection_mode;
  const int k = item_of_row(fmc, row);
  if (mode == "Waypoint") return choose_waypoint(fmc, k);
  if (mode == "Fix") return choose_fix(fmc, k);
  if (mode == "Gatrix") return choose_gate(fmc, k);
  if (mode == "FS2000") return choose_sim_plan(fmc, k);
  if (mode == "FMCPLANS") return choose_saved_plan(fmc, k);
}

}  // namespace

void select_page_draw(Fmc& fmc, std::string& selection_mode) {
  SelectScreen s;
  s.title = title_of(fmc, selection_mode);
  int n = 0;
  if (selection_mode == "Waypoint" || selection_mode == "Fix")
    n = list_candidates(fmc, s);
  else if (selection_mode == "Gatrix")
    n = list_gates(fmc, s);
  else if (selection_mode == "FS2000")
    n = list_sim_plan_rows(fmc, s);
  else if (selection_mode == "FMCPLANS")
    n = list_saved_plan_rows(fmc, s);

  const int pages = std::clamp((n + kRowsPerPage - 1) / kRowsPerPage, 1, kMostPages);
  fmc.route.select_page_count = static_cast<std::int16_t>(pages);
  s.page_number = std::to_string(page_index(fmc) + 1) + " / " + std::to_string(pages);
  draw_select_screen(fmc, s);
}

void select_lsk_1l(Fmc& fmc) { choose_row(fmc, 1); }
void select_lsk_2l(Fmc& fmc) { choose_row(fmc, 2); }
void select_lsk_3l(Fmc& fmc) { choose_row(fmc, 3); }
void select_lsk_4l(Fmc& fmc) { choose_row(fmc, 4); }
void select_lsk_5l(Fmc& fmc) { choose_row(fmc, 5); }
void select_lsk_6l(Fmc& fmc) { choose_row(fmc, 6); }

// The selection page gets a copy of the mode text.
void draw_selection_list(Fmc& fmc) {
  std::string mode = fmc.core.pages.selection_mode;
  select_page_draw(fmc, mode);
}

void select_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kSelectFirst, fmc.route.select_page_count);
}

constinit const PageDescriptor kSelectPage{
    .name = "SELECT DESIRED WPT",
    .ids = page::kSelect,
    .draw = draw_selection_list,
    .line_keys = {handler(select_lsk_1l), handler(select_lsk_2l), handler(select_lsk_3l), handler(select_lsk_4l), handler(select_lsk_5l), handler(select_lsk_6l),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .page_step = select_page_step,
    .help = {"Select Desired Waypoint", "SelWaypoint"},
};

}  // namespace lunavex
