#include "fmc/lateral/legs_page.h"

#include <array>
#include <cmath>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/route/recalc.h"
#include "fmc/route/rte_page.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr int kRowsPerPage = 5;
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
    const float course = fmc.lateral.intc_course;
    const bool entered = course >= 1000;
    row.right = runtime::format_number(course_0_360(entered ? course - 1000.0 : course), "000") + " >";
    row.right_small = !entered;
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

// Stand-ins until the LEGS keys are built: they do nothing.
void legs_lsk_1l(Fmc&) {}
void legs_lsk_2l(Fmc&) {}
void legs_lsk_3l(Fmc&) {}
void legs_lsk_4l(Fmc&) {}
void legs_lsk_5l(Fmc&) {}
void legs_lsk_6l(Fmc&) {}
void legs_lsk_1r(Fmc&) {}
void legs_lsk_2r(Fmc&) {}
void legs_lsk_3r(Fmc&) {}
void legs_lsk_4r(Fmc&) {}
void legs_lsk_5r(Fmc&) {}
void legs_lsk_6r(Fmc&) {}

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
