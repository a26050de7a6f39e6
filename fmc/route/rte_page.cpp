#include "fmc/route/rte_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/route/recalc.h"
#include "runtime/strings.h"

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

// Stand-ins: the RTE page keys are not built yet. They keep their names and do nothing, so the
// line-select dispatch calls them where the keys will be.
void rte_lsk_1l(Fmc&) {}
void rte_lsk_2l(Fmc&) {}
void rte_lsk_3l(Fmc&) {}
void rte_lsk_4l(Fmc&) {}
void rte_lsk_5l(Fmc&) {}
void rte_lsk_6l(Fmc&) {}
void rte_lsk_1r(Fmc&) {}
void rte_lsk_2r(Fmc&) {}
void rte_lsk_3r(Fmc&) {}
void rte_lsk_4r(Fmc&) {}
void rte_lsk_5r(Fmc&) {}
void rte_lsk_6r(Fmc&) {}

void rte_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kRteFirst, fmc.route.rte_page_count);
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

void activate_route(Fmc& fmc) {
  fmc.perf.flight_data.route_status = 1;
  send(fmc, fmlink::change::route_status, 1);
  fmc.core.pages.pending_modifications -= PendingModifications::Route;
  fmc.perf.entry_flags.route_executed = runtime::kTrue16;
  promote_procedure_selections(fmc);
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
