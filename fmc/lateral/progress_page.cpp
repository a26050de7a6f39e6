/*
 * Recalculates the progress record at the start of each drawing and lays it out as six rows, so
 * the values follow the aircraft from one redraw to the next. Small formatters turn numbers and
 * idents into text, and dashes stand where an ident or passage is missing. The outer columns go
 * through the shared row functions, the two middle ones through a local helper. The record lives
 * in the Fmc and outlasts a drawing, so whatever the calculation leaves alone is shown again; wind
 * and fuel on board come straight from the simulator state.
 */
#include "fmc/lateral/progress_page.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/progress.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

// The two middle columns, centred on these design x.
constexpr std::int16_t kMiddleLeftX = 195;
constexpr std::int16_t kMiddleRightX = 305;

// Changes the record's own bytes, not a copy, including those behind the end of a short ident.
void replace_nul_with_blank(auto& text) {
  for (char& ch : text.bytes)
    if (ch == '\0') ch = ' ';
}

// The cast matters for accented characters: a negative char passed to toupper is undefined
// behaviour.
std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

std::string point_ident_text(const runtime::FixedText<7>& ident) {
  const std::string t = ident.trimmed();
  if (t == "*INTC") return "(INTC)";
  if (t.empty()) return "-----";
  return upper(t);
}

std::string course_text(float course, const runtime::FixedText<7>& ident) {
  if (ident.trimmed().empty()) return "";
  return runtime::format_number(course, "000") + runtime::kDegreeSign;
}

// The switch at 9.9 keeps "10.0" from appearing: 9.9 shows "9.9", while 9.96 already shows "010".
std::string distance_text(float distance) { return runtime::format_number(distance, distance > 9.9f ? "000" : "0.0"); }

// Cut, not rounded: 1259.8 must show 1259, since rounding would give 1260, which is no time of
// day.
std::string time_text(float hhmm) { return runtime::format_number(runtime::truncate_toward_zero(hhmm), "0000") + " Z"; }

// A weight held in thousands of pounds, in the unit the settings choose.
std::string weight_text(const Fmc& fmc, float thousands_lb) {
  return runtime::format_number(fmc.core.config.units == 1 ? lbs_to_kgs(thousands_lb) : thousands_lb, "00.0");
}

// A prediction of zero or less shows dashes instead of a negative weight.
std::string fuel_text(const Fmc& fmc, float fuel) { return fuel > 0 ? weight_text(fmc, fuel) : "--.-"; }

std::string wind_text(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  // Copies, since the correction below works in place: 5 degrees with a variation of 10 east
  // becomes 355.
  float direction = sim.wind_direction;
  double speed = sim.wind_speed;
  if (fmc.core.startup.fs2002_flag == 1) {
    // The older simulator reports the wind against true north and twice as fast.
    subtract_angle_360(direction, get_magnetic_variation(fmc.navdb, sim.lat, sim.lon));
    // Ties go to the even number: 41 gives 20.5 and shows 020, 43 gives 21.5 and shows 022.
    speed = runtime::round_half_even(speed / 2);
  }
  return runtime::format_number(direction, "000") + runtime::kDegreeSign + "/ " + runtime::format_number(speed, "000");
}

// One row of the middle columns, on the label or the data line of row 1 to 6.
void draw_middle(Fmc& fmc, int row, bool label, std::string_view left, std::string_view right) {
  auto& s = fmc.core.screen;
  const auto at = static_cast<std::size_t>(row);
  const std::int16_t y = label ? s.layout.label_left.at(at).y : s.layout.line_left.at(at).y;
  const ScreenFont& font = label ? s.label_font : s.data_font;
  if (!left.empty()) draw_cdu_text(fmc, true, font, ScreenSlot{kMiddleLeftX, y}, left, kAlignCentre);
  if (!right.empty()) draw_cdu_text(fmc, true, font, ScreenSlot{kMiddleRightX, y}, right, kAlignCentre);
}

// The distance, ETA and fuel columns of a TO, NEXT or destination row.
void draw_point_values(Fmc& fmc, int row, bool has_ident, float distance, float eta, float fuel) {
  // The ident decides only distance and time. Fuel is drawn either way, so a row without a point
  // can show dashes beside a fuel figure.
  if (has_ident) draw_middle(fmc, row, false, distance_text(distance), time_text(eta));
  else draw_middle(fmc, row, false, "---", "---- Z");
  draw_row_data(fmc, row, Side::Right, fuel_text(fmc, fuel));
}

}  // namespace

void progress_page_draw(Fmc& fmc) {
  // Must run before the idents are blanked and read, as it may write new ones.
  calc_progress(fmc);
  ProgressRecord& r = fmc.lateral.progress_record;
  replace_nul_with_blank(r.from_ident);
  replace_nul_with_blank(r.to_ident);
  replace_nul_with_blank(r.next_ident);
  replace_nul_with_blank(r.dest_ident);

  const auto flt_no = fmc.perf.flight_data.flt_no;
  draw_page_heading(fmc, flt_no >= 1 ? std::to_string(flt_no) + " PROGRESS" : std::string(" PROGRESS"), "1 / 1");

  // FROM: the point passed, with what the update cycle recorded when it was passed.
  draw_row_label(fmc, 1, Side::Left, "FROM");
  draw_middle(fmc, 1, true, "ALT", "ATA");
  draw_row_label(fmc, 1, Side::Right, "FUEL");
  draw_row_data(fmc, 1, Side::Left, point_ident_text(r.from_ident));
  // Both conditions are needed. After a direct-to back to point 1 the record still holds the
  // earlier passage, but with the active point below 2 the row shows dashes beside the old ident.
  if (r.from_altitude != static_cast<std::int32_t>(kNoProgressData) && fmc.core.link.incoming.change.current_point >= 2) {
    // The transition altitude itself counts as a flight level: with 18000 set, 18000 shows FL180
    // and 5000 shows 05000.
    const std::string altitude = r.from_altitude >= fmc.perf.flight_data.trans_alt
                                     ? "FL" + runtime::format_number(r.from_altitude / 100.0, "000")
                                     : runtime::format_number(r.from_altitude, "00000");
    draw_middle(fmc, 1, false, altitude, time_text(r.from_time));
    draw_row_data(fmc, 1, Side::Right, weight_text(fmc, r.from_fuel));
  } else {
    draw_middle(fmc, 1, false, "-----", "---- Z");
    draw_row_data(fmc, 1, Side::Right, "--.-");
  }

  draw_row_label(fmc, 2, Side::Left, course_text(r.to_bearing, r.to_ident));
  draw_middle(fmc, 2, true, "DTG", "ETA");
  draw_row_label(fmc, 2, Side::Right, "FUEL");
  draw_row_data(fmc, 2, Side::Left, point_ident_text(r.to_ident));
  draw_point_values(fmc, 2, !r.to_ident.trimmed().empty(), r.to_distance, r.to_eta, r.to_fuel);

  draw_row_label(fmc, 3, Side::Left, course_text(r.next_course, r.next_ident));
  draw_row_data(fmc, 3, Side::Left, point_ident_text(r.next_ident));
  draw_point_values(fmc, 3, !r.next_ident.trimmed().empty(), r.next_distance, r.next_eta, r.next_fuel);

  const bool has_dest = !r.dest_ident.trimmed().empty();
  draw_row_data(fmc, 4, Side::Left, has_dest ? upper(r.dest_ident.str()) : std::string("----"));
  draw_point_values(fmc, 4, has_dest, r.dest_distance, r.destination_eta, r.dest_fuel);

  draw_row_label(fmc, 5, Side::Right, "FUEL QTY");
  // Bypasses the dashes used for predictions, so empty tanks read "00.0".
  draw_row_data(fmc, 5, Side::Right, weight_text(fmc, fmc.core.link.sim_state.fuel_weight));

  draw_row_label(fmc, 6, Side::Left, "WIND");
  draw_row_data(fmc, 6, Side::Left, wind_text(fmc));
  draw_scratchpad_line(fmc);
}

// Constant initialisation makes the descriptor ready before any dynamic initialiser in another
// source file could read it.
constinit const PageDescriptor kProgressPage{
    .name = "PROGRESS",
    .ids = page::kProgressFamily,
    .draw = progress_page_draw,
    .help = {"Progress", "Prog"},
};

}  // namespace lunavex
