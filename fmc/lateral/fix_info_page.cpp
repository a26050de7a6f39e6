/*
 * Draws the FIX INFO page and handles its left line keys. Key 1L turns the scratchpad ident into a
 * reference fix, trying the route first, then the navigation tables, then the airports. Keys 2L to
 * 4L put a radial, a distance or a radial/distance point on that fix, 5L does the abeam point and
 * 6L erases. The state lives in fmc.lateral.fix_info: the keys write it, the draw function only
 * reads it, and changes of the fix itself are also sent over the link. A zero in the record mostly
 * means "no value", so the text helpers turn it into blanks or dashes.
 */
#include "fmc/lateral/fix_info_page.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/fix_geometry.h"
#include "fmc/model/plan/fix_info_reset.h"
#include "fmc/model/plan/fix_intersections.h"
#include "fmc/model/plan/fix_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "link/protocol.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {

namespace {

// The ETA and DTG columns of rows 2 to 5, left-aligned from these design x.
constexpr std::int16_t kEtaX = 175;
constexpr std::int16_t kDtgX = 285;

// The gauge module's kinds of reference fix.
enum FixType : std::int32_t { kFixVor = 1, kFixNdb = 2, kFixIntersection = 3, kFixAirport = 4, kFixRoutePoint = 5 };

// ---- texts ----------------------------------------------------------------------------

std::string radial_part(float radial) { return runtime::format_number(radial, "000") + runtime::kDegreeSign + "/ "; }

// A distance from the fix with a tenth below 100 NM, whole from 100 to 999; nothing above.
std::optional<std::string> fix_distance_text(float distance) {
  // The limits leave a gap at the top: 999 is still shown, 999.5 gives nothing, and each caller
  // decides what an absent text means for its own field.
  if (distance < 100) return runtime::format_number(distance, "#.0");
  if (distance <= 999) return runtime::format_number(distance, "000");
  return std::nullopt;
}

// A distance of exactly 0 counts as not computed and blanks the field. Beyond 999 NM the radial is
// still shown, with nothing after the slash.
std::string aircraft_text(const FixInfoRecord& fix) {
  if (fix.ref_ident.view() == "     " || fix.aircraft_distance == 0) return "";
  return radial_part(fix.aircraft_radial) + fix_distance_text(fix.aircraft_distance).value_or("");
}

// Dashes need both values at 0, so a point due magnetic north stays visible: radial 0 and distance
// 10 give radial 000 and distance 10.
std::string line_text(const FixInfoRecord& fix, std::size_t n) {
  if (fix.line_radial[n] == 0 && fix.line_distance[n] == 0) return "---";
  if (fix.line_distance[n] > 999) return "";
  return radial_part(fix.line_radial[n]) + runtime::format_number(fix.line_distance[n], "##0");
}

// Unlike the aircraft's field, a distance above 999 blanks the whole text, the radial included.
std::string abeam_text(const FixInfoRecord& fix) {
  if (fix.abeam_radial == 0 && fix.abeam_distance == 0) return "";
  const auto distance = fix_distance_text(fix.abeam_distance);
  return distance ? radial_part(fix.abeam_radial) + *distance : "";
}

// Altitudes at or above the transition altitude are written as flight levels: with 18000 set,
// 24000 gives "FL240" and 9000 gives "09000". An altitude of 0 means no prediction and stays
// blank.
std::string altitude_text(const Fmc& fmc, float altitude) {
  if (altitude == 0) return "";
  if (altitude >= static_cast<float>(fmc.perf.flight_data.trans_alt))
    return "FL" + runtime::format_number(altitude / 100.0, "000");
  return runtime::format_number(altitude, "00000");
}

// hhmm and the tens of seconds of the fractional minute: 1234.5 shows "1234.3".
std::string eta_text(float eta) {
  if (eta == 0) return "";
  const double whole = runtime::truncate_toward_zero(eta);
  const double tens = runtime::truncate_toward_zero((eta - whole) * 60 / 10);
  return runtime::format_number(whole, "0000") + "." + runtime::format_number(tens, "0");
}

// Blank from 999 up, where fix_distance_text still shows 999 itself. Below 100 the text has a
// leading zero and a tenth: 5.2 gives "05.2", while 150 gives "150".
std::string dtg_text(float dtg) {
  if (dtg == 0 || dtg >= 999) return "";
  return runtime::format_number(dtg, dtg < 100 ? "00.0" : "000");
}

// Draws at a free x position, for the columns that lie between the row's left and right fields.
// Empty text draws nothing, so callers can pass a blank value straight through.
void draw_at(Fmc& fmc, const ScreenFont& font, std::int16_t x, std::int16_t y, std::string_view text) {
  if (!text.empty()) draw_cdu_text(fmc, true, font, ScreenSlot{x, y}, text, kAlignLeft);
}

// ETA, DTG and ALT of a row's point.
void draw_point_values(Fmc& fmc, int row, float eta, float dtg, float altitude) {
  auto& s = fmc.core.screen;
  const std::int16_t y = s.layout.line_centre.at(static_cast<std::size_t>(row)).y;
  draw_at(fmc, s.data_font, kEtaX, y, eta_text(eta));
  draw_at(fmc, s.data_font, kDtgX, y, dtg_text(dtg));
  const std::string alt = altitude_text(fmc, altitude);
  if (!alt.empty()) draw_row_data(fmc, row, Side::Right, alt);
}

// What 2L-5L copy: the fix, the radial in three digits, "/" and the whole distance.
void copy_to_scratchpad(Fmc& fmc, float radial, float distance, std::int16_t line) {
  auto& lateral = fmc.lateral;
  // The distance is cut, not rounded: fix ABC, radial 45 and distance 12.7 give "ABC045/12".
  const std::string text = lateral.fix_info.ref_ident.trimmed() + runtime::format_number(radial, "000") + "/" +
                           runtime::whole_text(static_cast<long long>(runtime::truncate_toward_zero(distance)));
  fmc.core.pages.scratchpad = text;
  lateral.fix_copy_text = text;
  lateral.fix_copy_line = line;
}

bool has_fix(const Fmc& fmc) { return !fmc.lateral.fix_info.ref_ident.trimmed().empty(); }

// The variation is taken at the fix, not at the aircraft, because the radials belong to the fix.
// update_fix_radial_distance does the same, so both convert alike.
float fix_variation(Fmc& fmc) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  return get_magnetic_variation(fmc.navdb, fix.ref_lat, fix.ref_lon);
}

// A number typed into the scratchpad, in the user's decimal format; nothing for anything else.
std::optional<double> typed_number(const Fmc& fmc, std::string_view text) {
  const std::string& separator = fmc.core.startup.decimal_separator;
  // Only the first character of the separator setting counts, and an empty setting falls back to a
  // point. Values that are not finite are dropped here, so the range checks of the callers see
  // real numbers only.
  const auto value = runtime::parse_locale_number(text, separator.empty() ? '.' : separator[0]);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// ---- the reference fix ----------------------------------------------------------------

// A new reference fix: the old lines and abeam point go, the aircraft's radial and distance
// from it are computed.
void set_reference_fix(Fmc& fmc, std::string_view ident, float lat, float lon) {
  // Clearing comes first because it would wipe the new ident and position. The radial and distance
  // come last because they are computed from the position just stored.
  clear_fix_info(fmc);
  FixInfoRecord& fix = fmc.lateral.fix_info;
  fix.ref_ident = ident;
  fix.ref_lat = lat;
  fix.ref_lon = lon;
  fmc.core.pages.scratchpad.clear();
  update_fix_radial_distance(fmc);
}

// The fix as a route point or an airport: the record, then its kind, then the change word.
void announce_fix(Fmc& fmc, FixType type) {
  queue(fmc, fmlink::fltplan::fix_info);
  send(fmc, fmlink::change::fix_type, static_cast<std::int32_t>(type));
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
}

// A search result reduced to what a reference fix needs, so that one path can set it whichever
// table it came from.
struct CandidateFix {
  std::string ident;
  float lat = 0, lon = 0;
  FixType type = kFixRoutePoint;
};

// Reads one navigation record by index, and gives nothing when the index lies outside the table.
// The ident is cut to ident_length characters before trimming: 3 for a VOR or NDB, 5 for an
// intersection.
template <class Table>
std::optional<CandidateFix> from_table(const Table& table, std::int32_t record, std::size_t ident_length, FixType type) {
  if (record < 0 || static_cast<std::size_t>(record) >= std::size(table)) return std::nullopt;
  const auto& r = table[static_cast<std::size_t>(record)];
  return CandidateFix{runtime::trim(r.ident.view().substr(0, ident_length)), r.lat, r.lon, type};
}

// The one candidate of the identifier search as a reference fix.
std::optional<CandidateFix> single_candidate(const Fmc& fmc) {
  const NavDatabase& nav = fmc.navdb;
  if (nav.selection_list.empty()) return std::nullopt;
  const SelectionCandidate c = nav.selection_list.front();
  switch (c.table_kind) {
    case table_kind::kVor: return from_table(nav.vors, c.record_index, 3, kFixVor);
    case table_kind::kNdb: return from_table(nav.ndbs, c.record_index, 3, kFixNdb);
    case table_kind::kIntersection: return from_table(nav.intersections, c.record_index, 5, kFixIntersection);
    case table_kind::kTempWaypoint: {
      const auto& route = fmc.route;
      // Temporary waypoints count from 0: with a count of 4, indexes 0 to 3 pass. The index must
      // also fit the array itself, whatever the count says.
      if (c.record_index < 0 || c.record_index >= route.temp_waypoint_count ||
          static_cast<std::size_t>(c.record_index) >= route.temp_waypoints.size())
        return std::nullopt;
      const TemporaryWaypoint& w = route.temp_waypoints[static_cast<std::size_t>(c.record_index)];
      return CandidateFix{w.ident.trimmed(), w.latitude, w.longitude, kFixRoutePoint};
    }
    case table_kind::kUserWaypoint: {
      const auto& lateral = fmc.lateral;
      // User waypoints count from 1, unlike the temporary ones: with a count of 4, indexes 1 to 4
      // pass and 0 is refused.
      if (c.record_index < 1 || c.record_index > lateral.user_waypoint_count ||
          static_cast<std::size_t>(c.record_index) >= lateral.user_waypoints.size())
        return std::nullopt;
      const UserWaypoint& w = lateral.user_waypoints[static_cast<std::size_t>(c.record_index)];
      return CandidateFix{w.ident.trimmed(), w.latitude, w.longitude, kFixRoutePoint};
    }
    default: return std::nullopt;
  }
}

// ---- the RAD/DIS lines ----------------------------------------------------------------

// A radial/distance point fixed on the fix. It is no radial or circle of the gauge module's,
// so it exports neither; its distance to go and ETA come with the next update on a leg ahead.
void set_radial_distance_point(Fmc& fmc, std::size_t n, double radial, double distance) {
  FixInfoRecord& fix = fmc.lateral.fix_info;
  // The typed radial is magnetic and the position needs a true course, so the variation is added
  // and the sum wrapped once. Radial 355 with variation 10 gives 365, then 5. The line itself
  // keeps the typed 355.
  float true_radial = static_cast<float>(radial) + fix_variation(fmc);
  if (true_radial < 0) true_radial += 360;
  if (true_radial >= 360) true_radial -= 360;
  double course = true_radial;
  // The latitude must be stored before the longitude is computed, since the longitude call takes
  // it as input.
  fix.line_lat[n] = destination_latitude(fix.ref_lat, course, distance);
  fix.line_lon[n] = destination_longitude(fix.ref_lat, fix.ref_lon, course, fix.line_lat[n], distance);
  fix.line_distance[n] = static_cast<float>(distance);
  fix.line_radial[n] = static_cast<float>(radial);
  // Zeros blank the ETA, DTG and ALT columns, so values of an earlier entry on this line do not
  // linger beside the new point.
  fix.line_eta[n] = fix.line_dtg[n] = fix.line_alt[n] = 0;
  fix.export_radial[n] = fix.export_distance[n] = fmlink::kNoFixLine;
  fix.line_count = std::max<std::int16_t>(fix.line_count, static_cast<std::int16_t>(n + 1));
  fmc.core.pages.scratchpad.clear();
}

// Handles keys 2L to 4L, with n from 0 to 2. The place of the slash decides the meaning: "/25" is
// a distance, "090" a radial and "090/25" a fixed point. The first two go on to be intersected
// with the route, while the third is computed here from the fix alone.
void enter_line(Fmc& fmc, std::int16_t n) {
  auto& pages = fmc.core.pages;
  FixInfoRecord& fix = fmc.lateral.fix_info;
  const auto k = static_cast<std::size_t>(n);
  const std::string text = runtime::trim(pages.scratchpad);
  // Lines are drawn about the fix: without one there is nothing to draw them about.
  if (!has_fix(fmc)) return reject(fmc, FmcMessage::InvalidEntry);
  // An empty scratchpad reads the line out instead of entering one, provided that line is within
  // the count in use.
  if (text.empty() && fix.line_count >= n + 1) return copy_to_scratchpad(fmc, fix.line_radial[k], fix.line_distance[k], n);
  if (text == "DELETE") {
    remove_fix_line(fmc, n);
    pages.scratchpad.clear();
    return;
  }
  const std::size_t slash = text.find('/');
  if (slash == 0) {
    const auto d = typed_number(fmc, std::string_view(text).substr(1));
    // The test is written as a negated range, so 0 and negative distances are refused along with
    // those above 999.9.
    if (!d || !(*d > 0 && *d <= 999.9)) return reject(fmc, FmcMessage::InvalidEntry);
    // The intersection call receives only the mode and the line, so the typed value is left in
    // fmc.lateral before it. The radial branch below works the same way.
    fmc.lateral.fix_entered_distance = static_cast<float>(*d);
    return intersect_fix_line_with_route(fmc, FixLineMode::Distance, n);
  }
  if (slash == std::string::npos) {
    const auto r = typed_number(fmc, text);
    if (!r) return reject(fmc, FmcMessage::InvalidEntry);
    if (!(*r >= 0 && *r < 360)) return;  // a radial out of range is ignored
    fmc.lateral.fix_entered_radial = static_cast<float>(*r);
    return intersect_fix_line_with_route(fmc, FixLineMode::Radial, n);
  }
  const auto r = typed_number(fmc, std::string_view(text).substr(0, slash));
  const auto d = typed_number(fmc, std::string_view(text).substr(slash + 1));
  if (!r || !d) return reject(fmc, FmcMessage::InvalidEntry);
  // Both parts are cut to whole numbers before the range check: "359.9/12.7" becomes 359 and 12,
  // while "090/0.9" becomes distance 0 and is refused.
  const double radial = runtime::truncate_toward_zero(*r), distance = runtime::truncate_toward_zero(*d);
  if (!(distance > 0 && distance <= 999.9 && radial >= 0 && radial < 360)) return reject(fmc, FmcMessage::InvalidEntry);
  set_radial_distance_point(fmc, k, radial, distance);
}

}  // namespace

// Searches the plan from its first point through the destination, and the first match wins when an
// ident occurs twice. True means the fix is set and announced; false means nothing was changed, so
// the caller can try another source.
bool set_fix_from_route_point(Fmc& fmc, std::string_view ident) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::string wanted = runtime::trim(ident);
  if (wanted.empty()) return false;
  // The destination index is clamped to the plan arrays, so an index out of range can't carry the
  // loop past their end.
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (int k = 0; k <= last; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (plan.ident[at].trimmed() != wanted) continue;
    set_reference_fix(fmc, wanted, plan.latitude[at], plan.longitude[at]);
    announce_fix(fmc, kFixRoutePoint);
    return true;
  }
  return false;
}

// Follows the same contract as the route search: false leaves the record and the scratchpad
// untouched, which lets the caller report the miss itself.
bool set_fix_from_airport(Fmc& fmc, std::string_view ident) {
  const std::int32_t index = find_airport_index(fmc.navdb, ident);
  if (index < 0 || static_cast<std::size_t>(index) >= fmc.navdb.airports.size()) return false;
  const AirportRecord& airport = fmc.navdb.airports[static_cast<std::size_t>(index)];
  set_reference_fix(fmc, airport.ident.trimmed(), airport.lat, airport.lon);
  announce_fix(fmc, kFixAirport);
  return true;
}

void fix_info_page_draw(Fmc& fmc) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  auto& s = fmc.core.screen;
  draw_page_heading(fmc, "FIX INFO", "1 / 1");

  draw_row_label(fmc, 1, Side::Left, "FIX");
  const std::string ident = fix.ref_ident.trimmed();
  draw_row_data(fmc, 1, Side::Left, ident.empty() ? "-----" : ident);
  draw_row_label(fmc, 1, Side::Centre, "RAD / DIS FR");
  draw_row_data(fmc, 1, Side::Centre, aircraft_text(fix));

  draw_row_label(fmc, 2, Side::Left, "RAD/DIS");
  draw_row_label(fmc, 2, Side::Right, "ALT");
  // ETA and DTG share the label height of row 2, the first line row. Their labels use the same x
  // positions as the values, so the columns stay aligned.
  const std::int16_t label_y = s.layout.label_centre[2].y;
  draw_at(fmc, s.label_font, kEtaX, label_y, "ETA");
  draw_at(fmc, s.label_font, kDtgX, label_y, "DTG");
  for (std::size_t n = 0; n < 3; ++n) {
    const int row = static_cast<int>(n) + 2;
    draw_row_data(fmc, row, Side::Left, line_text(fix, n));
    draw_point_values(fmc, row, fix.line_eta[n], fix.line_dtg[n], fix.line_alt[n]);
  }

  // Row 5 offers the prompt until an abeam point exists, then shows that point. fix_info_lsk_5l
  // tests the same flag, so the key does what the row shows.
  if (runtime::from_bool16(fix.abeam_set)) {
    draw_row_label(fmc, 5, Side::Left, "ABEAM");
    draw_row_data(fmc, 5, Side::Left, abeam_text(fix));
    draw_point_values(fmc, 5, fix.abeam_eta, fix.abeam_dtg, fix.abeam_alt);
  } else {
    draw_row_data(fmc, 5, Side::Left, "< ABM");
  }
  if (fmc.lateral.fix_info_set) draw_row_data(fmc, 6, Side::Left, "< ERASE");
  draw_scratchpad_line(fmc);
}

void fix_info_lsk_1l(Fmc& fmc) {
  auto& pages = fmc.core.pages;
  NavDatabase& nav = fmc.navdb;
  // The old candidates go before anything else, even when the scratchpad is empty, so a later read
  // can't pick up results of an earlier search.
  nav.selection_list.clear();
  nav.selection_count = 0;
  const std::string text = runtime::trim(pages.scratchpad);
  if (text.empty()) return;
  if (text == "DELETE") {
    clear_fix_info(fmc);
    send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    queue(fmc, fmlink::fltplan::fix_info);
    pages.scratchpad.clear();
    return;
  }
  // The route comes first: an ident that is in the plan takes the plan's coordinates, and neither
  // the tables nor the selection page are consulted.
  if (set_fix_from_route_point(fmc, text)) return;

  const auto& route = fmc.route;
  find_ident_in_databases(nav, text, route.temp_waypoints, route.temp_waypoint_count, fmc.lateral.user_waypoints,
                          fmc.lateral.user_waypoint_count);
  if (nav.selection_count < 0) {
    pages.scratchpad.clear();  // longer than any ident
    return;
  }
  if (nav.selection_count == 0) {
    // Airports are the last resort, tried only when the search finds no candidate. The message
    // appears when this fails too.
    if (!set_fix_from_airport(fmc, text)) reject(fmc, FmcMessage::DataNotFound);
    return;
  }
  // With several matches no fix is set here. The list stays filled and the page changes to the
  // selection, with the mode telling it that the choice is for a fix.
  if (nav.selection_count > 1) {
    pages.scratchpad.clear();
    pages.selection_mode = "Fix";
    pages.page_id = page::kSelectFirst;
    return;
  }
  const auto candidate = single_candidate(fmc);
  if (!candidate) return reject(fmc, FmcMessage::InvalidEntry);
  set_reference_fix(fmc, candidate->ident, candidate->lat, candidate->lon);
  // The kind is stored in staging before fix_type is queued below, because the queue call is given
  // only the field and not a value.
  fmc.core.link.staging.change.fix_type = candidate->type;
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
  queue(fmc, fmlink::change::fix_type);
  queue(fmc, fmlink::fltplan::fix_info);
}

void fix_info_lsk_2l(Fmc& fmc) { enter_line(fmc, 0); }
void fix_info_lsk_3l(Fmc& fmc) { enter_line(fmc, 1); }
void fix_info_lsk_4l(Fmc& fmc) { enter_line(fmc, 2); }

// The first press computes the abeam point, and once there is one, later presses copy it to the
// scratchpad. Whatever is typed in the scratchpad is not read.
void fix_info_lsk_5l(Fmc& fmc) {
  const FixInfoRecord& fix = fmc.lateral.fix_info;
  if (!has_fix(fmc)) return reject(fmc, FmcMessage::InvalidEntry);
  if (!runtime::from_bool16(fix.abeam_set)) return intersect_fix_line_with_route(fmc, FixLineMode::Abeam, 0);
  copy_to_scratchpad(fmc, fix.abeam_radial, fix.abeam_distance, 3);
}

// Erases whether or not the prompt is shown. Dropping fix_info_set also takes "< ERASE" off the
// page, until update_fix_radial_distance sets the flag again.
void fix_info_lsk_6l(Fmc& fmc) {
  clear_fix_info(fmc);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
  queue(fmc, fmlink::fltplan::fix_info);
  fmc.core.pages.scratchpad.clear();
  fmc.lateral.fix_info_set = false;
}

// The twelve key slots hold the six left keys first, from top to bottom, and then the right keys,
// which do nothing on this page.
constinit const PageDescriptor kFixInfoPage{
    .name = "FIX INFO",
    .ids = page::kFixInfoFamily,
    .draw = fix_info_page_draw,
    .line_keys = {handler(fix_info_lsk_1l), handler(fix_info_lsk_2l), handler(fix_info_lsk_3l), handler(fix_info_lsk_4l),
                  handler(fix_info_lsk_5l), handler(fix_info_lsk_6l), kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .help = {"Fix Information", "Fix"},
};

}  // namespace lunavex
