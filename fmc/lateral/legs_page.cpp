#include "fmc/lateral/legs_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/constraint_entry.h"
#include "fmc/model/plan/direct_to.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_activation.h"
#include "fmc/model/plan/route_edit.h"
#include "fmc/model/plan/route_points.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "link/protocol.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr int kRowsPerPage = 5;

// The legs list row of line key k (1 to 5) on the LEGS page shown.
std::int16_t key_row(const Fmc& fmc, int k) {
  return static_cast<std::int16_t>((fmc.core.pages.page_id - page::kLegsFirst) * kRowsPerPage + k);
}
constexpr std::int16_t kRow6LabelY = 269;
constexpr std::int16_t kLeftEnd = 55;
constexpr std::int16_t kCentreX = 254;
constexpr std::int16_t kRightEnd = 450;
constexpr std::int32_t kMachAltitude = 26000;  // speeds at and above it show as Mach numbers

// Five characters of code 0: the screen shows them as empty boxes (an entry is required).
std::string boxes() { return std::string(5, '\0'); }

std::string deg(double value) { return runtime::format_number(value, "000") + runtime::kDegreeSign; }

// A line end in design units: halves to even.
std::int16_t line_end(double x) { return runtime::to_int16(x); }

// The ETA as the time of day "hhmm"; minutes that round to 60 carry into the hour.
std::string time_of_day(float eta) {
  const double rounded = std::floor(std::fabs(double(eta)) + 0.5);
  long long hours = static_cast<long long>(rounded) / 100, minutes = static_cast<long long>(rounded) % 100;
  if (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
  return runtime::format_number(double((hours % 24) * 100 + minutes), "0000");
}

// A course brought into 0 to under 360.
double course_0_360(double course) {
  const double c = std::fmod(course, 360.0);
  return c < 0 ? c + 360.0 : c;
}

// The intercept course as INTC CRS shows it: an entered course is stored plus 1000.
double shown_intercept_course(const Fmc& fmc) {
  const float course = fmc.lateral.intc_course;
  return course_0_360(course >= 1000 ? course - 1000.0 : course);
}

// The texts of one drawing. Rows 1 to 6; the right column of rows 1 to 5 is a speed part and an
// altitude part, the speed in the large font when it was entered.
struct LegsScreen {
  std::array<std::string, 7> label_left, label_centre, label_right, data_left, data_centre;
  std::array<std::string, 7> speed, altitude;
  std::array<bool, 7> speed_entered{};
  std::array<bool, 7> discontinuity_lines{};  // "ROUTE DISCONTINUITY" between two lines
};

bool list_has_discontinuity(const LegsList& list) {
  const int count = std::clamp<int>(list.last_row, 0, kLegsRows - 1);
  if (list.last_row <= 0) return true;  // no active point: nothing to activate
  for (int i = 0; i <= count; ++i)
    if (!runtime::from_bool16(list.connected[static_cast<std::size_t>(i)])) return true;
  return false;
}

// The Mach number of the flight phase a predicted speed belongs to, by the row's distance
// from the origin against T/C and T/D.
float phase_mach(const Fmc& fmc, float cum_distance) {
  const auto& fd = fmc.perf.flight_data;
  const auto& profile = fmc.perf.vnav_profile;
  if (cum_distance < profile.tc_distance) return fd.clbmach;
  const float descent_from = fmc.route.flight_plan.total_distance - profile.td_distance;
  if (cum_distance > descent_from) return fd.desmach;
  return fd.crzmach;
}

void speed_part(const Fmc& fmc, const LegsList& list, std::size_t i, LegsScreen& s, std::size_t r) {
  const int speed = list.speed[i];
  const std::int32_t altitude = list.altitude1[i];
  if (speed > 1000) {
    s.speed_entered[r] = true;
    const float knots = static_cast<float>(speed - 1000);
    s.speed[r] = altitude >= kMachAltitude
                     ? runtime::format_number(cas_to_mach(knots, static_cast<float>(altitude)), ".000")
                     : runtime::format_number(knots, "000");
  } else if (speed >= 1) {
    s.speed[r] = altitude >= kMachAltitude ? runtime::format_number(phase_mach(fmc, list.cum_distance[i]), ".000")
                                           : runtime::format_number(speed, "000");
  } else {
    s.speed[r] = "---";
  }
}

// Label left and centre of the active waypoint: the live heading and distance from the aircraft.
void active_waypoint_labels(Fmc& fmc, const LegsList& list, LegsScreen& s) {
  if (!all_blocks_linked(fmc)) {
    s.label_left[1] = "- - - HDG";
    s.label_centre[1] = "- - - NM";
    return;
  }
  const auto& aircraft = fmc.core.link.sim_state;
  const float distance = great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, list.latitude[1], list.longitude[1]);
  float heading = fmc.navdb.gc_course;
  subtract_angle_360(heading, aircraft.mag_var);
  s.label_left[1] = deg(heading) + " HDG";
  s.label_centre[1] = runtime::format_number(distance, "###.0") + " NM";
}

void legs_view_row(Fmc& fmc, const LegsList& list, std::size_t i, LegsScreen& s, std::size_t r) {
  if (static_cast<int>(i) == fmc.perf.flight_data.legs_step_index) s.data_centre[r] = "<CTR>";
  const std::string ident = list.ident[i].trimmed();
  const bool hold = list.course[i] == kHoldRowMark && list.leg_distance[i] == kHoldRowMark;
  if (hold) {
    s.label_left[r] = "HOLD AT";
    s.data_left[r] = ident;
  } else if (!ident.empty()) {
    s.label_left[r] = deg(list.course[i]);
    s.label_centre[r] = runtime::format_number(list.leg_distance[i], "###.0") + " NM";
    if (fmc.core.pages.page_id == page::kLegsFirst && r == 1) active_waypoint_labels(fmc, list, s);
    s.data_left[r] = ident == "*INTC" ? "(INTC)" : ident;
  } else {
    s.label_left[r] = "THEN";
    s.data_left[r] = boxes();
  }
  if (hold || !ident.empty()) {
    speed_part(fmc, list, i, s, r);
    s.altitude[r] = " / " + runtime::trim(format_altitude_constraint(fmc, static_cast<std::int16_t>(i)));
  }
  if (i >= 1 && list.ident[i - 1].trimmed().empty()) {
    s.label_left[r].clear();
    s.label_centre[r] = "ROUTE DISCONTINUITY";
    s.discontinuity_lines[r] = true;
  }
}

void rte_data_row(const LegsList& list, std::size_t i, LegsScreen& s, std::size_t r) {
  s.label_centre[r] = "ETA";
  s.label_right[r] = "WIND";
  s.data_left[r] = list.ident[i].trimmed();
  s.data_centre[r] = time_of_day(list.eta[i]) + " Z";
  s.speed[r] = runtime::format_number(list.wind_direction[i], "000") + " / " + runtime::format_number(list.wind_speed[i], "00");
}

// Row 6 of the page state: its texts in `s`, what is drawn after the rows in `row6_right`.
struct Row6 {
  std::string right;
  bool right_small = false;
  enum class Lines { Divider, DirectIntercept, EditCourse, HoldAt } lines = Lines::Divider;
};

std::string prompt_6r(const Fmc& fmc, bool discontinuity) {
  const auto& fd = fmc.perf.flight_data;
  if (!discontinuity && fmc.lateral.map_plan_mode) return "STEP >";
  if (!runtime::from_bool16(fd.pos_init_complete)) return "POS INIT >";
  if (!runtime::from_bool16(fd.perf_init_complete)) return "PERF INIT >";
  if (fd.route_status == 1 && runtime::from_bool16(fd.route_entered) && !discontinuity) {
    if (fd.legs_data_mode == 0) return "DATA >";
    if (fd.legs_data_mode == 1) return "LEGS >";
  }
  return "";
}

Row6 row_6(const Fmc& fmc, bool discontinuity, LegsScreen& s) {
  const auto& flags = fmc.perf.entry_flags;
  Row6 row;
  if (flags.legs_edit_state == 1) {
    s.label_left[6] = "DIRECT TO";
    s.data_left[6] = boxes();
    s.label_right[6] = "INTC LEG";
    row.right = "TO " + boxes();
    row.lines = Row6::Lines::DirectIntercept;
  } else if (flags.legs_edit_state == 2 || flags.legs_edit_state == 3) {
    s.data_left[6] = "< ERASE";
    s.label_right[6] = "INTC CRS";
    row.right = runtime::format_number(shown_intercept_course(fmc), "000") + " >";
    row.right_small = fmc.lateral.intc_course < 1000;
    row.lines = Row6::Lines::EditCourse;
  } else if (runtime::from_bool16(flags.hold_at_pending)) {
    s.label_centre[6] = "HOLD AT";
    s.data_left[6] = boxes();
    row.right = "PPOS >";
    row.lines = Row6::Lines::HoldAt;
  } else {
    row.right = prompt_6r(fmc, discontinuity);
  }
  return row;
}

// Two lines on a label line, from the left end to the centred text and from it to the right end.
void lines_beside_centre(Fmc& fmc, std::int16_t y, std::string_view centred) {
  const double w = text_width(fmc, fmc.core.screen.label_font, centred);
  draw_line(fmc, kLeftEnd, y, line_end(kCentreX - w / 2), y);
  draw_line(fmc, line_end(kCentreX + w / 2), y, kRightEnd, y);
}

void draw_row_6(Fmc& fmc, const Row6& row) {
  auto& sc = fmc.core.screen;
  const std::int16_t y = kRow6LabelY;
  switch (row.lines) {
    case Row6::Lines::DirectIntercept:
      draw_line(fmc, line_end(65 + text_width(fmc, sc.label_font, "DIRECT TO")), y,
                line_end(kRightEnd - text_width(fmc, sc.label_font, "INTC LEG")), y);
      break;
    case Row6::Lines::EditCourse:
      draw_line(fmc, 65, y, line_end(kRightEnd - text_width(fmc, sc.label_font, "INTC CRS")), y);
      break;
    case Row6::Lines::HoldAt: lines_beside_centre(fmc, y, "HOLD AT"); break;
    case Row6::Lines::Divider: draw_divider(fmc, y); break;
  }
  if (row.right.empty()) return;
  draw_cdu_text(fmc, true, row.right_small ? sc.label_font : sc.data_font, sc.layout.line_right[6], row.right, kAlignRight);
}

// The right column of a row: a constraint's altitude in the large font with the speed before
// it; else an entered speed large before a medium altitude; else both as one medium text.
void draw_right_column(Fmc& fmc, const LegsScreen& s, std::size_t r) {
  auto& sc = fmc.core.screen;
  const ScreenSlot end = sc.layout.line_right[r];
  std::string altitude = s.altitude[r];
  const char last = altitude.empty() ? '\0' : altitude.back();
  if (last == 'A' || last == 'B' || last == 'T') {
    if (last == 'T') altitude.pop_back();
    draw_cdu_text(fmc, true, sc.data_font, end, altitude, kAlignRight);
    const ScreenSlot before{line_end(kRightEnd - text_width(fmc, sc.data_font, altitude)), end.y};
    if (!s.speed[r].empty())
      draw_cdu_text(fmc, true, s.speed_entered[r] ? sc.data_font : sc.small_data_font, before, s.speed[r], kAlignRight);
  } else if (s.speed_entered[r]) {
    if (!altitude.empty()) draw_cdu_text(fmc, true, sc.small_data_font, end, altitude, kAlignRight);
    const ScreenSlot before{line_end(kRightEnd - text_width(fmc, sc.small_data_font, altitude)), end.y};
    draw_cdu_text(fmc, true, sc.data_font, before, s.speed[r], kAlignRight);
  } else if (!s.speed[r].empty() || !altitude.empty()) {
    draw_cdu_text(fmc, true, sc.small_data_font, end, s.speed[r] + altitude, kAlignRight);
  }
}

void draw_legs_screen(Fmc& fmc, const LegsScreen& s, const Row6& row6) {
  auto& sc = fmc.core.screen;
  const auto& l = sc.layout;
  const auto text = [&](const ScreenFont& font, const ScreenSlot& slot, const std::string& t, std::int16_t align,
                        bool transparent = true) {
    if (!t.empty()) draw_cdu_text(fmc, transparent, font, slot, t, align);
  };
  for (std::size_t r = 1; r <= 6; ++r) text(sc.label_font, l.label_left[r], s.label_left[r], kAlignLeft);
  for (std::size_t r = 1; r <= 6; ++r) text(sc.label_font, l.label_right[r], s.label_right[r], kAlignRight);
  for (std::size_t r = 1; r <= 6; ++r) text(sc.label_font, l.label_centre[r], s.label_centre[r], kAlignCentre);
  const bool first_page = fmc.core.pages.page_id == page::kLegsFirst;
  for (std::size_t r = 1; r <= 6; ++r)
    text(sc.data_font, l.line_left[r], s.data_left[r], kAlignLeft, !(first_page && r == 1));
  for (std::size_t r = 1; r <= 5; ++r) text(sc.data_font, l.line_centre[r], s.data_centre[r], kAlignCentre);
  for (std::size_t r = 1; r <= 5; ++r) {
    draw_right_column(fmc, s, r);
    if (s.discontinuity_lines[r]) lines_beside_centre(fmc, l.label_centre[r].y, s.label_centre[r]);
  }
  draw_row_6(fmc, row6);
}

// EXEC lights for a continuous route that is not active; a discontinuity puts it out.
void update_route_bit(Fmc& fmc, bool discontinuity) {
  auto& pending = fmc.core.pages.pending_modifications;
  const bool set = (pending & PendingModifications::Route) != 0;
  if (discontinuity && set) {
    pending = static_cast<std::uint8_t>(pending & ~PendingModifications::Route);
    fmc.route.activation_pending = false;
  } else if (!discontinuity && fmc.perf.flight_data.route_status != 1 && !set) {
    pending = static_cast<std::uint8_t>(pending | PendingModifications::Route);
  }
}

}  // namespace

float cas_to_mach(float speed, float altitude) {
  const double v = speed, h = altitude;
  const double d = std::pow(1 - 6.875586e-06 * h, 5.2558797);
  const double q = std::pow(1 + std::pow(v / 661.4786, 2) / 5, 3.5) - 1;
  return static_cast<float>(std::sqrt((std::pow(q / d + 1, 2.0 / 7.0) - 1) * 5));
}

std::string format_altitude_constraint(const Fmc& fmc, std::int16_t row) {
  const LegsList& list = fmc.route.legs_list;
  if (row < 0 || row >= kLegsRows) return "";
  const auto i = static_cast<std::size_t>(row);
  const std::int32_t a1 = list.altitude1[i], a2 = list.altitude2[i];
  const std::int32_t ta = fmc.perf.flight_data.trans_alt;
  if (a1 == 0) return "-----";
  const auto level = [&](std::int32_t a) {
    return a >= ta ? "FL" + runtime::format_number(a / 100.0, "000") : runtime::format_number(a, "#####");
  };
  std::string text;
  if (a2 == 0) {
    text = runtime::trim(level(a1) + std::string(list.constraint[i].view()));
  } else {
    text = runtime::trim(level(a1)) + " " + (a2 >= ta ? " " : "") + level(a2);
    text = runtime::trim(text) + "B";
  }
  if (!text.empty() && text.back() == 'N') text.pop_back();
  return text;
}

void legs_page_draw(Fmc& fmc) {
  rebuild_legs_list(fmc);
  const LegsList& list = fmc.route.legs_list;
  const auto& fd = fmc.perf.flight_data;
  const int count = list.last_row;
  const bool discontinuity = list_has_discontinuity(list);
  const PageId id = fmc.core.pages.page_id;

  fmc.lateral.legs_page_count = static_cast<std::int16_t>(std::trunc((count - 1) / 5.0) + 1);
  const std::string title = fd.route_status == 2 ? "MOD RTE LEGS" : fd.route_status == 1 ? "ACT RTE LEGS" : "RTE LEGS";
  draw_page_heading(fmc, title, std::to_string(id - 199) + " / " + std::to_string(fmc.lateral.legs_page_count));
  draw_scratchpad_line(fmc);

  LegsScreen s;
  for (std::size_t r = 1; r <= kRowsPerPage; ++r) {
    const auto i = static_cast<std::int16_t>((id - page::kLegsFirst) * kRowsPerPage + static_cast<int>(r));
    if (i == count) {
      s.data_left[r] = "-----";
    } else if (i >= 1 && i < count && i < kLegsRows) {
      if (fd.legs_data_mode == 0)
        legs_view_row(fmc, list, static_cast<std::size_t>(i), s, r);
      else if (fd.legs_data_mode == 1)
        rte_data_row(list, static_cast<std::size_t>(i), s, r);
    }
  }
  const Row6 row6 = row_6(fmc, discontinuity, s);
  draw_legs_screen(fmc, s, row6);
  update_route_bit(fmc, discontinuity);
}

// ---- the point entry keys 1L to 5L ----------------------------------------------------------

namespace {

// A plan change the keys end with: the recalculation and the rebuilt legs list.
void recalculate(Fmc& fmc) {
  recalc_flight_plan(fmc);
  rebuild_legs_list(fmc);
}

std::string row_ident(const LegsList& list, int r) {
  return r >= 0 && r < kLegsRows ? list.ident[static_cast<std::size_t>(r)].trimmed() : std::string();
}

bool is_hold_row(const LegsList& list, int r) {
  if (r < 0 || r >= kLegsRows) return false;
  const auto i = static_cast<std::size_t>(r);
  return list.course[i] == kHoldRowMark && list.leg_distance[i] == kHoldRowMark;
}

// Where a point entered beside row r goes: in front of the row's point, or after the point
// before a discontinuity row.
std::int16_t row_position(const Fmc& fmc, int r, std::string_view second_ident) {
  const LegsList& list = fmc.route.legs_list;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string ident = row_ident(list, r);
  if (!ident.empty()) return find_waypoint_index(plan, ident, second_ident);
  const std::string before = row_ident(list, r - 1);
  if (before.empty()) return 1;
  return static_cast<std::int16_t>(find_waypoint_index(plan, before, second_ident) + 1);
}

// Candidate 0 of the selection list goes in DIRECT at position p; false when it could not.
bool insert_direct(Fmc& fmc, std::int16_t p) {
  RouteState& route = fmc.route;
  route.selected_candidate = 0;
  route.insert_position = p;
  route.return_page = fmc.core.pages.page_id;
  return insert_waypoint(fmc, route.selected_candidate, route.insert_position, "DIRECT", 0, 0, "N");
}

// The hold being flown: the record of FM_Flight_Plan cur_hold, when the gauge module reports one
// within the table.
const HoldRecord* hold_being_flown(const Fmc& fmc) {
  const std::int32_t cur_hold = fmc.core.link.incoming.fltplan.cur_hold;
  if (cur_hold == fmlink::kNoHold || cur_hold < 0 || cur_hold >= kHoldSlots || cur_hold >= fmc.lateral.hold_count)
    return nullptr;
  return &fmc.lateral.hold_table[static_cast<std::size_t>(cur_hold)];
}

// The slot of the hold a hold row shows: the holds on its fix's point in slot order, as the
// legs list lays them out after the point.
int hold_slot_of_row(const Fmc& fmc, int r) {
  const LegsList& list = fmc.route.legs_list;
  const std::string fix = row_ident(list, r);
  int before = 0;  // hold rows of the same fix just above this one
  while (is_hold_row(list, r - 1 - before) && row_ident(list, r - 1 - before) == fix) ++before;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::int16_t point = find_waypoint_index(plan, fix, "");
  int seen = 0;
  for (int s = 0; s < std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots); ++s) {
    const HoldRecord& h = fmc.lateral.hold_table[static_cast<std::size_t>(s)];
    if (h.hold_fix_ident.trimmed() != fix || h.route_index != point) continue;
    if (seen++ == before) return s;
  }
  return -1;
}

// "DELETE" beside row r: the hold a hold row shows, else the row's point. False: refused.
bool delete_beside_row(Fmc& fmc, int k, int r) {
  const LegsList& list = fmc.route.legs_list;
  const std::string ident = row_ident(list, r);
  // Nothing to delete beside a discontinuity, the end mark or past the list.
  if (r < 1 || r >= list.last_row || ident.empty()) return false;
  if (is_hold_row(list, r)) {
    const int slot = hold_slot_of_row(fmc, r);
    if (slot < 0) return false;
    const HoldRecord* flown = hold_being_flown(fmc);
    if ((k == 1 || k == 2) && flown != nullptr && runtime::from_bool16(flown->active) &&
        flown == &fmc.lateral.hold_table[static_cast<std::size_t>(slot)])
      return false;
    delete_hold_slot(fmc, slot);
    fmc.core.pages.scratchpad.clear();
    return true;
  }
  const std::int16_t point = find_waypoint_index(fmc.route.flight_plan, ident, "");
  // LNAV flies the gauge module's active point: 1L does not delete it from under it.
  const auto& in = fmc.core.link.incoming;
  if (k == 1 && all_blocks_linked(fmc) && in.panel.lnav == 1 && point == in.change.current_point) return false;
  if (point >= fmc.route.flight_plan.dest_index) return false;
  delete_waypoint(fmc, 0, point);
  fmc.perf.entry_flags.legs_edit_state = 0;
  fmc.core.pages.scratchpad.clear();
  recalculate(fmc);
  return true;
}

// A FIX INFO point copied into the scratchpad becomes user waypoint "<fix>NN" in front of row r.
bool enter_fix_info_point(Fmc& fmc, int r) {
  LateralState& lateral = fmc.lateral;
  const int number = lateral.user_waypoint_count + 1;
  if (number > static_cast<int>(kUserWaypoints) - 1 || !route_has_room(fmc.route.flight_plan)) return false;
  const std::string fix = lateral.fix_info.ref_ident.trimmed();
  const auto name = [&](int n) { return (fix + (n < 10 ? "0" : "") + std::to_string(n)).substr(0, 7); };
  int n = 1;
  for (bool taken = true; taken;) {
    taken = false;
    for (int w = 0; w <= lateral.user_waypoint_count && !taken; ++w)
      if (lateral.user_waypoints[static_cast<std::size_t>(w)].ident.trimmed() == name(n)) taken = true;
    if (taken) ++n;
  }
  const FixInfoRecord& info = lateral.fix_info;
  const int line = lateral.fix_copy_line;
  const bool on_line = line >= 0 && line <= 2;
  const float lat = on_line ? info.line_lat[static_cast<std::size_t>(line)] : info.abeam_lat;
  const float lon = on_line ? info.line_lon[static_cast<std::size_t>(line)] : info.abeam_lon;
  const std::int16_t record = add_user_waypoint(fmc, name(n), lat, lon);
  NavDatabase& nav = fmc.navdb;
  nav.selection_list[0] = SelectionCandidate{record, table_kind::kNewUserWaypoint};
  nav.selection_count = 1;
  if (!insert_direct(fmc, row_position(fmc, r, ""))) return false;
  fmc.core.pages.scratchpad.clear();
  recalculate(fmc);
  return true;
}

// The plan of before the open edit comes back with the saved active point, which the gauge
// module is told; the holds follow their fixes into the plan put back.
void restore_legs_backup(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = fmc.route.legs_backup;
  fmc.lateral.intc_course_entered = false;
  plan.current_point = fmc.lateral.legs_saved_active_point;
  send(fmc, fmlink::change::current_point, static_cast<std::int32_t>(plan.current_point));
  fmc.core.cycle.point_set_by_fmc = true;
  holds_follow_plan(fmc);
  recalculate(fmc);
}

// 1L's "DATA NOT FOUND" in an open edit: the plan before the edit comes back, the active point
// stays where this press found it, and the edit ends.
void undo_direct_to_edit(Fmc& fmc) {
  auto& state = fmc.perf.entry_flags.legs_edit_state;
  if (state == 2 || state == 3) restore_legs_backup(fmc);
  state = 0;
}

// The database lookup of an entry that is no plan point, FIX INFO point or lat/lon entry.
void look_up_entry(Fmc& fmc, int k, int r, const std::string& entry, bool direct_opened) {
  NavDatabase& nav = fmc.navdb;
  find_ident_in_databases(nav, entry, fmc.route.temp_waypoints, fmc.route.temp_waypoint_count, fmc.lateral.user_waypoints,
                          fmc.lateral.user_waypoint_count);
  const std::int32_t found = nav.selection_count;
  auto& pages = fmc.core.pages;
  pages.scratchpad.clear();
  const bool edit_open = k == 1 && fmc.perf.entry_flags.legs_edit_state != 0;
  if (found == 0) {
    pages.scratchpad = entry;
    reject(fmc, FmcMessage::DataNotFound);
    if (k == 1) undo_direct_to_edit(fmc);
    return;
  }
  if (found < 0) return recalculate(fmc);
  if (!route_has_room(fmc.route.flight_plan)) {
    pages.scratchpad = entry;
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (found >= 2) {
    pages.selection_mode = "Waypoint";
    fmc.route.insert_position = edit_open ? plan.current_point : row_position(fmc, r, entry);
    fmc.route.return_page = pages.page_id;
    pages.page_id = page::kSelectFirst;
    return recalculate(fmc);
  }
  bool inserted;
  if (edit_open) {
    if (!direct_opened) set_direct_course_to_candidate(fmc, 0);
    fmc.route.insert_position = plan.current_point;
    set_active_waypoint(fmc, fmc.route.insert_position);
    inserted = insert_direct(fmc, plan.current_point);
  } else {
    inserted = insert_direct(fmc, row_position(fmc, r, entry));
  }
  if (!inserted) {
    pages.scratchpad = entry;
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  recalculate(fmc);
}

void legs_point_key(Fmc& fmc, int k) {
  NavDatabase& nav = fmc.navdb;
  std::fill(nav.selection_list.begin(), nav.selection_list.end(), SelectionCandidate{});
  nav.selection_count = 0;
  auto& pages = fmc.core.pages;
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string entry = runtime::trim(pages.scratchpad);
  if (k == 1) {
    fmc.lateral.legs_last_entry = entry;
    fmc.lateral.legs_saved_active_point = plan.current_point;
  }
  const int r = key_row(fmc, k);
  if (fmc.perf.flight_data.legs_data_mode != 0) return recalculate(fmc);

  const LegsList& list = fmc.route.legs_list;
  const std::string ident = row_ident(list, r);
  if (entry.empty()) {
    if (r <= list.last_row - 1) pages.scratchpad = ident;
    return recalculate(fmc);
  }
  if (entry == "DELETE") {
    if (!delete_beside_row(fmc, k, r)) reject(fmc, FmcMessage::InvalidEntry);
    return;
  }
  // A blank row past the end mark stands beside no point: nothing goes into the route there.
  if (r > list.last_row) return reject(fmc, FmcMessage::InvalidEntry);
  if (k == 1) {
    const HoldRecord* flown = hold_being_flown(fmc);
    if (flown != nullptr && fmc.core.link.incoming.change.hold_status != fmlink::hold_none &&
        entry == flown->hold_fix_ident.trimmed()) {
      fmc.perf.entry_flags.legs_edit_state = 0;
      return reject(fmc, FmcMessage::InvalidEntry);
    }
  }
  const std::string copied = runtime::trim(fmc.lateral.fix_copy_text);
  if (!copied.empty() && entry == copied) {
    if (!enter_fix_info_point(fmc, r)) reject(fmc, FmcMessage::InvalidEntry);
    return;
  }

  const bool runway = connect_runway_waypoint(fmc, entry);
  const bool direct_opened = k == 1 && pages.page_id == page::kLegsFirst && open_direct_to_edit(fmc, entry);
  if (runway && entry.rfind("MA-", 0) == 0) {
    recalculate(fmc);
    pages.scratchpad.clear();
    return;
  }
  if (k == 1 && fmc.perf.entry_flags.legs_edit_state != 0 && !ident.empty() && direct_opened) {
    if (!activate_direct_to(fmc, entry)) return reject(fmc, FmcMessage::InvalidEntry);
    recalculate(fmc);
    pages.scratchpad.clear();
    return;
  }
  if (entry.size() == 15) {
    if (!route_has_room(plan) || !make_latlon_waypoint(fmc)) return reject(fmc, FmcMessage::InvalidEntry);
    if (!insert_direct(fmc, row_position(fmc, r, ""))) return reject(fmc, FmcMessage::InvalidEntry);
    pages.scratchpad.clear();
    return recalculate(fmc);
  }
  if (runway) {
    const std::string beside = ident == "*INTC" ? row_ident(list, r + 1) : ident;
    for (int j = 0; j <= plan.dest_index && j < kPlanPoints; ++j) {
      if (plan.ident[static_cast<std::size_t>(j)].trimmed() != beside) continue;
      move_waypoint_up(fmc, entry, static_cast<std::int16_t>(j));
      break;
    }
    pages.scratchpad.clear();
    return recalculate(fmc);
  }
  look_up_entry(fmc, k, r, entry, direct_opened);
}

}  // namespace

void legs_lsk_1l(Fmc& fmc) { legs_point_key(fmc, 1); }
void legs_lsk_2l(Fmc& fmc) { legs_point_key(fmc, 2); }
void legs_lsk_3l(Fmc& fmc) { legs_point_key(fmc, 3); }
void legs_lsk_4l(Fmc& fmc) { legs_point_key(fmc, 4); }
void legs_lsk_5l(Fmc& fmc) { legs_point_key(fmc, 5); }

// ---- 1R to 5R: speed and altitude constraints, hold altitudes and winds -----------------------

namespace {

// The LEGS view hands the entry to the speed part and then always to the altitude part for the
// row's point (a hold row: its hold); either taking it clears the scratchpad. The RTE DATA view
// enters the point's wind.
void legs_constraint_key(Fmc& fmc, int k) {
  auto& pages = fmc.core.pages;
  const std::int16_t r = key_row(fmc, k);
  const std::int16_t view = fmc.perf.flight_data.legs_data_mode;
  if (view == 1) return enter_leg_wind(fmc, r);
  const LegsList& list = fmc.route.legs_list;
  const std::string ident = row_ident(list, r);
  if (view != 0 || ident.empty()) return reject(fmc, FmcMessage::InvalidEntry);

  const bool hold_row = is_hold_row(list, r);
  const int hold_slot = hold_row ? hold_slot_of_row(fmc, r) : -1;
  const std::int16_t point = find_waypoint_index(fmc.route.flight_plan, ident, "");
  // Both parts read the entry as typed: a message that the recalculation after the speed part
  // posts is not an altitude.
  const std::string entry = pages.scratchpad;
  bool taken = false;
  try {
    const bool speed = enter_speed_constraint(fmc, entry, point, hold_row);
    const bool altitude = enter_altitude_constraint(fmc, entry, point, hold_row, hold_slot);
    taken = speed || altitude;
  } catch (const UnreadableEntry&) {
    taken = false;  // a speed stored before stays
  } catch (const runtime::Overflow&) {
    taken = false;
  }
  if (!taken) {
    pages.scratchpad = entry;
    return reject(fmc, FmcMessage::InvalidEntry);
  }
  // A message of the recalculation ("UNABLE CRZ ALTITUDE") stays, with nothing for CLR to bring back.
  if (pages.scratchpad == entry)
    pages.scratchpad.clear();
  else
    pages.saved_scratchpad.clear();
}

}  // namespace

void legs_lsk_1r(Fmc& fmc) { legs_constraint_key(fmc, 1); }
void legs_lsk_2r(Fmc& fmc) { legs_constraint_key(fmc, 2); }
void legs_lsk_3r(Fmc& fmc) { legs_constraint_key(fmc, 3); }
void legs_lsk_4r(Fmc& fmc) { legs_constraint_key(fmc, 4); }
void legs_lsk_5r(Fmc& fmc) { legs_constraint_key(fmc, 5); }

// ---- 6L and 6R: the edit prompts, HOLD AT, STEP and the views --------------------------------

namespace {

const std::int16_t kNotFound = -1;

// The first point from 0 to the destination whose ident is `ident` (both trimmed).
std::int16_t plan_point_of(const FlightPlanRecord& plan, std::string_view ident) {
  const std::string wanted = runtime::trim(ident);
  for (int i = 0; i <= plan.dest_index && i < kPlanPoints; ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == wanted) return static_cast<std::int16_t>(i);
  return kNotFound;
}

// The intercept just made ends the edit as a modified route.
void route_modified_by_intercept(Fmc& fmc) {
  if (fmc.perf.flight_data.route_status == static_cast<std::int16_t>(RouteStatus::Active)) mark_route_modified(fmc);
}

void not_on_intercept_heading(Fmc& fmc) { reject(fmc, FmcMessage::NotOnInterceptHeading); }

// The intercept point computed for point i on its inbound true course: kept when the crossing is
// ahead of the point; `far` when it lies more than 500 NM from it.
enum class Crossing { None, Far, Ahead };
Crossing intercept_crossing(Fmc& fmc, std::int16_t i, float inbound) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto at = static_cast<std::size_t>(i);
  const auto& aircraft = fmc.core.link.sim_state;
  float back = inbound + 180;
  if (back >= 360) back -= 360;
  if (!intersect_courses(fmc, aircraft.lat, aircraft.lon, aircraft.true_heading, plan.latitude[at], plan.longitude[at], back))
    return Crossing::None;
  const LateralState& l = fmc.lateral;
  if (great_circle_distance(fmc.navdb, l.intc_point_lat, l.intc_point_lon, plan.latitude[at], plan.longitude[at]) > 500)
    return Crossing::Far;
  if (!course_within_3_degrees(fmc, l.intc_point_lat, l.intc_point_lon, plan.latitude[at], plan.longitude[at], inbound))
    return Crossing::None;
  return Crossing::Ahead;
}

// HOLD AT: a hold at the first point between origin and destination of that ident, on the
// point's inbound leg, waiting for EXEC on its own HOLD page.
void hold_at(Fmc& fmc, const std::string& entry) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  LateralState& lateral = fmc.lateral;
  auto& pages = fmc.core.pages;
  int point = kNotFound;
  for (int i = 1; i < plan.dest_index && i < kPlanPoints && point == kNotFound; ++i)
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() == entry) point = i;
  if (point == kNotFound) {
    pages.scratchpad.clear();
    return;
  }
  if (lateral.hold_count >= kHoldSlots || lateral.hold_count < 0) return reject(fmc, FmcMessage::InvalidEntry);
  const auto i = static_cast<std::size_t>(point);
  HoldRecord hold;
  hold.hold_fix_ident = plan.ident[i].trimmed();
  hold.hold_fix_lat = plan.latitude[i];
  hold.hold_fix_lon = plan.longitude[i];
  hold.turn_dir = "R";
  hold.inbound_course = plan.course[i] - get_magnetic_variation(fmc.navdb, plan.latitude[i], plan.longitude[i]);
  const std::int32_t altitude = plan.altitude1[i];
  hold.leg_time = altitude <= 14000 ? 60 : 90;
  hold.target_speed = fmc.perf.models.holding_speed(altitude, fmc.perf.flight_data.gw);
  hold.best_speed = hold.target_speed;
  hold.route_index = static_cast<std::int16_t>(point);
  hold.altitude = hold_altitude_at(altitude);
  // The outbound leg flown at the hold's true airspeed in the point's wind.
  const float tas = fmc.perf.models.true_airspeed(hold.target_speed, hold.altitude);
  float outbound = i + 1 < kPlanPoints ? plan.course[i + 1] : 0.0f;
  subtract_angle_360(outbound, fmc.core.link.sim_state.mag_var);
  const double ground_speed = ground_speed_on_course(plan.wind_speed[i], plan.wind_direction[i], tas, outbound);
  hold.leg_distance = static_cast<float>(ground_speed * hold.leg_time / 3600);

  const auto slot = static_cast<std::size_t>(lateral.hold_count);
  lateral.hold_table[slot] = hold;
  ++lateral.hold_count;
  lateral.current_hold_index = static_cast<std::int16_t>(slot);
  pages.page_id = static_cast<PageId>(page::kHoldFirst + static_cast<PageId>(slot));
  fmc.perf.entry_flags.hold_at_pending = runtime::kFalse16;
  pages.scratchpad.clear();
}

// STEP: the map centre moves to the next row, back to row 1 at the destination (or beyond it,
// after points were deleted), and the gauge module centres its map on that point.
void step_map_centre(Fmc& fmc) {
  auto& step = fmc.perf.flight_data.legs_step_index;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  int next = step + 1;
  if (next >= plan.dest_index || next < 1) next = 1;
  step = static_cast<std::int16_t>(next);
  const std::string ident = row_ident(fmc.route.legs_list, next);
  for (int i = 0; i <= plan.dest_index && i < kPlanPoints; ++i) {
    if (plan.ident[static_cast<std::size_t>(i)].trimmed() != ident) continue;
    send(fmc, fmlink::panel::MapCtrPoint, static_cast<std::int32_t>(i));
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
  }
}

}  // namespace

void enter_intercept_leg_to(Fmc& fmc, const std::string& ident) {
  auto& state = fmc.perf.entry_flags.legs_edit_state;
  if (!all_blocks_linked(fmc)) {
    state = 0;
    return reject(fmc, FmcMessage::NotContactedToFltsim);
  }
  FlightPlanRecord& plan = fmc.route.flight_plan;
  fmc.route.legs_backup = plan;
  auto& pages = fmc.core.pages;
  const std::int16_t i = plan_point_of(plan, ident);
  if (i != kNotFound) {
    switch (intercept_crossing(fmc, i, plan.course[static_cast<std::size_t>(i)])) {
      case Crossing::Far: return;
      case Crossing::None:
        state = 0;
        return not_on_intercept_heading(fmc);
      case Crossing::Ahead: break;
    }
    state = 3;
    pages.page_id = page::kLegsFirst;
    legs_lsk_1l(fmc);
    return route_modified_by_intercept(fmc);
  }
  if (state != 1) return;
  // Not a point of the plan: a plain direct-to, unless it names the active point.
  if (runtime::trim(pages.scratchpad) == row_ident(fmc.route.legs_list, 1)) return not_on_intercept_heading(fmc);
  state = 2;
  fmc.route.legs_backup = plan;
  pages.page_id = page::kLegsFirst;
  legs_lsk_1l(fmc);
}

void enter_intercept_course(Fmc& fmc, float course) {
  if (!all_blocks_linked(fmc)) return not_on_intercept_heading(fmc);
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  // The target of the open edit; a target gone from the plan has no course to intercept.
  const std::int16_t i = plan_point_of(plan, fmc.lateral.legs_last_entry);
  if (i == kNotFound) return not_on_intercept_heading(fmc);
  const auto at = static_cast<std::size_t>(i);
  const float inbound = get_magnetic_variation(fmc.navdb, plan.latitude[at], plan.longitude[at]) + course;
  switch (intercept_crossing(fmc, i, inbound)) {
    case Crossing::Far: return;
    case Crossing::None: return not_on_intercept_heading(fmc);
    case Crossing::Ahead: break;
  }
  fmc.perf.entry_flags.legs_edit_state = 3;
  auto& pages = fmc.core.pages;
  pages.scratchpad = runtime::trim(fmc.lateral.legs_last_entry);
  pages.page_id = page::kLegsFirst;
  legs_lsk_1l(fmc);
  fmc.lateral.intc_course = course + 1000;
  route_modified_by_intercept(fmc);
}

void legs_lsk_6l(Fmc& fmc) {
  auto& flags = fmc.perf.entry_flags;
  auto& pages = fmc.core.pages;
  const std::string entry = runtime::trim(pages.scratchpad);
  if (flags.legs_edit_state == 1) {
    // DIRECT TO: the entry goes to 1L of the first page in a direct-to edit.
    if (entry.empty()) return;
    flags.legs_edit_state = 2;
    fmc.route.legs_backup = fmc.route.flight_plan;
    pages.page_id = page::kLegsFirst;
    return legs_lsk_1l(fmc);
  }
  if (flags.legs_edit_state == 2 || flags.legs_edit_state == 3) {
    // ERASE: the plan and the active point of before the edit.
    restore_legs_backup(fmc);
    flags.legs_edit_state = 0;
    return;
  }
  if (runtime::from_bool16(flags.hold_at_pending) && fmc.perf.flight_data.legs_data_mode == 0) hold_at(fmc, entry);
}

void legs_lsk_6r(Fmc& fmc) {
  auto& flags = fmc.perf.entry_flags;
  auto& pages = fmc.core.pages;
  const std::string entry = runtime::trim(pages.scratchpad);
  if (flags.legs_edit_state == 1) {
    if (!entry.empty()) enter_intercept_leg_to(fmc, entry);
    return;
  }
  if (flags.legs_edit_state == 2 || flags.legs_edit_state == 3) {
    if (row_ident(fmc.route.legs_list, 1).empty()) return reject(fmc, FmcMessage::InvalidEntry);
    fmc.lateral.intc_course_entered = true;
    double course = shown_intercept_course(fmc);
    if (!entry.empty()) {
      const auto typed = read_entry_number(fmc, entry);
      // A course is 0 to 360: below 0 it would read back as a preset course.
      if (!typed || *typed < 0 || *typed > 360) return reject(fmc, FmcMessage::InvalidEntry);
      course = *typed;
    }
    return enter_intercept_course(fmc, static_cast<float>(course));
  }
  auto& data = fmc.perf.flight_data;
  const bool discontinuity = list_has_discontinuity(fmc.route.legs_list);
  if (fmc.lateral.map_plan_mode && !discontinuity) return step_map_centre(fmc);
  if (!runtime::from_bool16(data.pos_init_complete)) {
    pages.page_id = page::kPosInit;
  } else if (!runtime::from_bool16(data.perf_init_complete)) {
    pages.page_id = page::kPerfInit;
  } else if (data.route_status == 1 && runtime::from_bool16(data.route_entered) && !discontinuity) {
    if (data.legs_data_mode == 0)
      data.legs_data_mode = 1;
    else if (data.legs_data_mode == 1)
      data.legs_data_mode = 0;
  }
}

namespace {

// In map centre mode PREV and NEXT move the map centre point by a page's five points, when
// it is one of the five this page shows.
void map_centre_step(Fmc& fmc, PageStep step) {
  if (!fmc.lateral.map_plan_mode) return;
  auto& data = fmc.perf.flight_data;
  const int first_shown = (fmc.core.pages.page_id - page::kLegsFirst) * 5 + 1;
  int point = data.legs_step_index;
  if (point < first_shown || point > first_shown + 4) return;
  const int dest_index = fmc.route.flight_plan.dest_index;
  if (step == PageStep::Prev) {
    point -= 5;
    if (point < 1) point = 1;
  } else {
    point += 5;
    if (point >= dest_index) point = dest_index - 1;
  }
  data.legs_step_index = static_cast<std::int16_t>(point);
}

void legs_page_step(Fmc& fmc, PageStep step) {
  map_centre_step(fmc, step);
  step_in_family(fmc.core.pages.page_id, step, page::kLegsFirst, fmc.lateral.legs_page_count);
}

// EXEC on a LEGS page activates a route that is not active yet and ends the direct-to and
// intercept edit; with the route already active the bit stays.
void exec_legs(Fmc& fmc) {
  if (fmc.perf.flight_data.route_status == 1) return;
  activate_route(fmc);
  fmc.perf.entry_flags.legs_edit_state = 0;
  fmc.lateral.intc_course_entered = false;
}

// The LEGS help follows the page's mode: HOLD AT, then RTE DATA.
HelpText legs_help(const Fmc& fmc) {
  if (fmc.perf.entry_flags.hold_at_pending != 0) return {"(Route Legs) Hold At", "LegsHold"};
  if (fmc.perf.flight_data.legs_data_mode == 1) return {"Route Data", "RteData"};
  return {};
}

}  // namespace


constinit const PageDescriptor kLegsPage{
    .name = "RTE LEGS",
    .ids = page::kLegs,
    .draw = legs_page_draw,
    .line_keys = {handler(legs_lsk_1l), handler(legs_lsk_2l), handler(legs_lsk_3l), handler(legs_lsk_4l), handler(legs_lsk_5l), handler(legs_lsk_6l),
                  handler(legs_lsk_1r), handler(legs_lsk_2r), handler(legs_lsk_3r), handler(legs_lsk_4r), handler(legs_lsk_5r), handler(legs_lsk_6r)},
    .page_step = legs_page_step,
    .exec = exec_legs,
    .exec_bit = PendingModifications::Route,
    .exec_image = true,
    .help = {"Route Legs", "Legs"},
    .help_variant = legs_help,
};

}  // namespace lunavex
