/*
 * Draws the ARRIVALS pages and carries out their line keys: the left keys choose a STAR and its
 * transition, the right keys choose a landing runway, drop it again or set its extension distance.
 * The keys work on state shared through `Fmc`: the choices in `flight_data`, the procedure and
 * runway lists in `navdb`, and the flight plan, which is recalculated after each runway change. A
 * runway key that succeeds returns to the first page; a refused one leaves the page alone. Drawing
 * rebuilds the legs list before it looks for discontinuities, and from these it sets or clears the
 * Route bit that EXEC depends on.
 */
#include "fmc/lateral/arrivals_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/procedure_pages.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_activation.h"
#include "fmc/model/plan/route_clear.h"
#include "fmc/model/plan/runway_points.h"
#include "fmc/model/plan/runway_setup.h"
#include "fmc/navdb/procedures.h"
#include "runtime/format.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {

namespace {

// Passed to the procedure calls that both sides share, where false means arrivals.
constexpr bool kArrival = false;
constexpr float kDefaultRunwayExtension = 12.0f;  // NM
constexpr float kShortestRunwayExtension = 1.0f;
constexpr float kLongestRunwayExtension = 25.0f;

int page_index(const Fmc& fmc) { return fmc.core.pages.page_id - page::kArrivalsFirst; }

void show_first_page(Fmc& fmc) { fmc.core.pages.page_id = page::kArrivalsFirst; }

void star_key(Fmc& fmc, int n) {
  if (procedure_key(fmc, kArrival, n, page_index(fmc))) show_first_page(fmc);
}

// Runway row `r`: all or nothing. The STAR's transitions or the STARs narrow to the runway, the
// runway is exported, and the route gains its extension fix (RWY EXT 12.0), runway point and
// missed-approach point; a plan without a destination point or without room for the three, or
// a runway without an opposite ident, is refused with nothing changed. The points are asked for
// first, so that the export is queued only for a runway that is then chosen.
bool choose_runway(Fmc& fmc, int r) {
  // A key beside an empty row is no error: with two runways shown, r = 2 changes nothing and still
  // counts as done, so the first page comes up.
  if (r > shown_runway_count(fmc, kArrival) - 1) return true;
  FlightDataRecord& data = fmc.perf.flight_data;
  EntryFlags& flags = fmc.perf.entry_flags;
  // Held by value, so the ident written at the end stays this runway's, whatever the narrowing
  // does to the list.
  const RunwayRecord runway = fmc.navdb.arrival_runways[static_cast<std::size_t>(r)];
  if (fmc.route.flight_plan.dest_index < 1 || !route_has_room(fmc.route.flight_plan, 3)) {
    reject(fmc, FmcMessage::InvalidEntry);
    return false;
  }
  // Made before the first change, and refusals from here on go through it. The check above can use
  // plain `reject`, because nothing has changed by then.
  ProcedureKeyUndo undo(fmc, kArrival, true);
  if (!reader_ok(fmc, narrow_to_runway(fmc, kArrival, runway))) return undo.refuse();
  const float extension = data.rwy_ext;
  const std::int16_t entered = flags.rwy_ext_entered;
  // The three calls below take only `fmc`, so the row and the distance have to be in place before
  // them. If one fails, the later ones do not run and both RWY EXT fields are put back by hand.
  data.arr_rwy_index = static_cast<std::int16_t>(r);
  data.rwy_ext = kDefaultRunwayExtension;
  flags.rwy_ext_entered = runtime::kTrue16;
  if (!setup_arrival_runway(fmc) || !insert_runway_waypoint(fmc) || !insert_runway_extension_waypoint(fmc)) {
    data.rwy_ext = extension;
    flags.rwy_ext_entered = entered;
    return undo.refuse();
  }
  data.arr_rwy_state = 1;
  data.arr_rwy = runway.ident.view();
  recalc_flight_plan(fmc);
  return true;
}

// 1R on a selected runway: its three points go and RWY EXT is unset; a selected STAR stays.
// The lists follow what is still chosen.
bool deselect_runway(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  ProcedureKeyUndo undo(fmc, kArrival);
  const std::int16_t state = data.arr_rwy_state;
  // The state is cleared before the lists are read, and put back by hand if a read fails. The
  // route is touched only after the reads have succeeded, so a failure leaves its points in place.
  data.arr_rwy_state = 0;
  bool read = reload_full_runways(fmc, kArrival);
  const ProcedureSide side = procedure_side(fmc, kArrival);
  // The full runway list is back, and the STAR side decides how far it narrows again. Without a
  // chosen STAR the airport's STARs are read anew; a STAR alone limits the runways to those it
  // serves and reads its transitions; a chosen transition limits them to its own runway, 27 for
  // "TRA - 27".
  if (read && (fmc.navdb.stars.procedure_count == 0 || data.star_state == 0)) {
    read = reader_ok(fmc, get_stars(fmc.navdb, side.airport));
  } else if (read && data.star_state == 1 && data.star_trans_state == 0) {
    PlanAirport& dest = fmc.route.flight_plan.dest;
    read = reader_ok(fmc, filter_arrival_runways_by_star(fmc.navdb, side, chosen_procedure(fmc, kArrival), dest.runways_listed)) &&
           reader_ok(fmc, get_transition(fmc.navdb, side, chosen_procedure(fmc, kArrival)));
  } else if (read && data.star_state == 1 && data.star_trans_state == 1) {
    const ProcedureLists& stars = fmc.navdb.stars;
    // An index outside the list of transitions falls back to "ALL" instead of reading past its
    // end.
    const int t = data.star_trans_index;
    const std::string runway =
        t >= 0 && t < static_cast<int>(stars.transitions.size()) ? stars.transitions[static_cast<std::size_t>(t)].runway.trimmed() : "ALL";
    PlanAirport& dest = fmc.route.flight_plan.dest;
    read = reader_ok(fmc, restrict_arrival_runways(fmc.navdb, side, runway, dest.runways_listed));
  }
  if (!read) {
    data.arr_rwy_state = state;
    return undo.refuse();
  }
  // The count after narrowing is kept across the removal and the recalculation and written back at
  // the end, so it holds whatever those calls do to it.
  const std::int32_t listed = fmc.route.flight_plan.dest.runways_listed;
  data.arr_rwy = "";
  remove_runway_waypoints(fmc);
  fmc.perf.entry_flags.rwy_ext_entered = runtime::kFalse16;
  data.rwy_ext = 0;
  recalc_flight_plan(fmc);
  fmc.route.flight_plan.dest.runways_listed = listed;
  return true;
}

// 3R with a selected runway: RWY EXT from 1.0 to 25.0 NM moves the extension fix and the
// missed-approach point; anything else is refused and the distance kept.
bool runway_extension_entry(Fmc& fmc) {
  const std::string& mark = fmc.core.startup.decimal_separator;
  const auto number = runtime::parse_locale_number(fmc.core.pages.scratchpad, mark.empty() ? '.' : mark[0]);
  const float value = number ? static_cast<float>(*number) : 0.0f;
  // The negated range also refuses a NaN. Both limits are accepted: 1 and 25 pass, 0.9 and 25.1 do
  // not.
  if (!number || !(value >= kShortestRunwayExtension && value <= kLongestRunwayExtension)) {
    reject(fmc, FmcMessage::InvalidEntry);
    return false;
  }
  FlightDataRecord& data = fmc.perf.flight_data;
  const float before = data.rwy_ext;
  const std::int16_t entered = fmc.perf.entry_flags.rwy_ext_entered;
  data.rwy_ext = value;
  fmc.perf.entry_flags.rwy_ext_entered = runtime::kTrue16;
  // The insertion takes the distance from `flight_data`, hence the assignment before it. It can
  // fail for lack of room in the plan, and then the old distance and flag return.
  if (!insert_runway_extension_waypoint(fmc)) {
    data.rwy_ext = before;
    fmc.perf.entry_flags.rwy_ext_entered = entered;
    reject(fmc, FmcMessage::InvalidEntry);
    return false;
  }
  recalc_flight_plan(fmc);
  // Cleared only on success, so that a refused entry is still there once the message is gone.
  fmc.core.pages.scratchpad.clear();
  return true;
}

void runway_key(Fmc& fmc, int n) {
  const FlightDataRecord& data = fmc.perf.flight_data;
  bool done = true;
  // Five rows to a page: 3R on the second page is 1 * 5 + 3 - 1 = 7, the eighth runway. Once a
  // runway is selected (state 1) only 1R and 3R act; other keys, and every key in any further
  // state, change nothing and just show the first page.
  if (data.arr_rwy_state == 0) done = choose_runway(fmc, page_index(fmc) * 5 + n - 1);
  else if (n == 1 && data.arr_rwy_state == 1) done = deselect_runway(fmc);
  else if (n == 3 && data.arr_rwy_state == 1) done = runway_extension_entry(fmc);
  if (done) show_first_page(fmc);
}

// A row of the legs list from 1 on that a route discontinuity follows.
bool arrival_legs_discontinuity(const LegsList& legs) {
  for (int r = 1; r <= legs.last_row && r < kLegsRows; ++r)
    if (legs.connected[static_cast<std::size_t>(r)] == runtime::kFalse16) return true;
  return false;
}

// EXEC lights for a route that is entered, not active, with CRZ ALT and without a
// discontinuity; a discontinuity puts it out.
void update_route_light(Fmc& fmc, bool discontinuity) {
  auto& pending = fmc.core.pages.pending_modifications;
  const bool set = (pending & PendingModifications::Route) != 0;
  const FlightDataRecord& data = fmc.perf.flight_data;
  // Status 1 is an active route, which has nothing to execute; 2 and -1 are the open ones. With no
  // discontinuity but CRZ ALT missing, neither branch below runs and the bit stays as it was.
  const bool open = data.route_status == 2 || data.route_status == -1;
  if (runtime::from_bool16(data.route_entered) && open && runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) &&
      !discontinuity) {
    if (!set) pending = static_cast<std::uint8_t>(pending | PendingModifications::Route);
  } else if (discontinuity && set) {
    pending = static_cast<std::uint8_t>(pending & ~PendingModifications::Route);
    // The pending activation goes together with the bit, so that no activation waits behind a dark
    // light.
    fmc.route.activation_pending = false;
  }
}

std::string runway_extension_text(const Fmc& fmc) {
  if (!runtime::from_bool16(fmc.perf.entry_flags.rwy_ext_entered)) return "- - . - NM";
  return runtime::format_number(fmc.perf.flight_data.rwy_ext, "00.0") + " NM";
}

void draw_arrival_lists(Fmc& fmc, int p) {
  // Stored before the heading uses it, and kept for `arrivals_page_step`, which takes it as the
  // limit for NEXT.
  fmc.lateral.arrivals_page_count = static_cast<std::int16_t>(procedure_page_count(fmc, kArrival));
  const std::string dest = runtime::trim(plan_airport_ident(fmc.route.flight_plan.dest));
  draw_page_heading(fmc, dest + " ARRIVALS", std::to_string(p + 1) + " / " + std::to_string(fmc.lateral.arrivals_page_count));
  draw_row_label(fmc, 1, Side::Left, "STARS");
  draw_row_label(fmc, 1, Side::Right, "RUNWAYS");
  draw_procedure_column(fmc, kArrival, p);
  const FlightDataRecord& data = fmc.perf.flight_data;
  if (data.arr_rwy_state != 0) {
    // Can be null, and then the mark is drawn without an ident.
    const RunwayRecord* runway = chosen_runway(fmc, kArrival);
    draw_row_data(fmc, 1, Side::Right, right_mark(data.arr_rwy_state) + (runway ? runtime::upper(runway->ident.trimmed()) : ""));
    draw_row_label(fmc, 3, Side::Right, "RWY EXT");
    draw_row_data(fmc, 3, Side::Right, runway_extension_text(fmc));
  } else {
    const int shown = shown_runway_count(fmc, kArrival);
    for (int row = 1; row <= 5; ++row) {
      // Row 1 of the second page is index 5; rows past the end of the list stay blank.
      const int r = p * 5 + row - 1;
      if (r < shown)
        draw_row_data(fmc, row, Side::Right, runtime::upper(fmc.navdb.arrival_runways[static_cast<std::size_t>(r)].ident.trimmed()));
    }
  }
  draw_row_data(fmc, 6, Side::Left, any_choice_active(fmc, kArrival) ? "< ERASE" : "< INDEX");
  draw_row_data(fmc, 6, Side::Right, "ROUTE >");
}

}  // namespace

void arrivals_page_draw(Fmc& fmc, std::string& procedure_side) {
  rebuild_legs_list(fmc);
  const bool discontinuity = arrival_legs_discontinuity(fmc.route.legs_list);
  const int p = page_index(fmc);
  // The side is matched by its exact text. "Dept" draws only a heading for the origin, with the
  // page count stored by the last destination drawing; any other text draws neither heading nor
  // lists.
  if (procedure_side == "Dest") {
    draw_arrival_lists(fmc, p);
  } else if (procedure_side == "Dept") {
    const std::string origin = runtime::trim(plan_airport_ident(fmc.route.flight_plan.origin));
    draw_page_heading(fmc, origin + " ARRIVALS", std::to_string(p + 1) + " / " + std::to_string(fmc.lateral.arrivals_page_count));
  }
  draw_scratchpad_line(fmc);
  draw_row_6_divider(fmc);
  update_route_light(fmc, discontinuity);
}

void arrivals_lsk_1l(Fmc& fmc) { star_key(fmc, 1); }
void arrivals_lsk_2l(Fmc& fmc) { star_key(fmc, 2); }
void arrivals_lsk_3l(Fmc& fmc) { star_key(fmc, 3); }
void arrivals_lsk_4l(Fmc& fmc) { star_key(fmc, 4); }
void arrivals_lsk_5l(Fmc& fmc) { star_key(fmc, 5); }

void arrivals_lsk_6l(Fmc& fmc) { erase_or_index_key(fmc, kArrival); }

void arrivals_lsk_1r(Fmc& fmc) { runway_key(fmc, 1); }
void arrivals_lsk_2r(Fmc& fmc) { runway_key(fmc, 2); }
void arrivals_lsk_3r(Fmc& fmc) { runway_key(fmc, 3); }
void arrivals_lsk_4r(Fmc& fmc) { runway_key(fmc, 4); }
void arrivals_lsk_5r(Fmc& fmc) { runway_key(fmc, 5); }

void draw_arrivals(Fmc& fmc) { arrivals_page_draw(fmc, fmc.lateral.procedure_side); }

void arrivals_page_step(Fmc& fmc, PageStep step) {
  step_in_family(fmc.core.pages.page_id, step, page::kArrivalsFirst, fmc.lateral.arrivals_page_count);
}

// EXEC on the first ARRIVALS page activates a modified route that is not active yet.
void exec_arrivals(Fmc& fmc) {
  // Without this check EXEC would activate an already active route again.
  if (fmc.perf.flight_data.route_status == 1) return;
  activate_route(fmc);
}

// `constinit` makes the compiler reject anything but constant initialisation, so the descriptor is
// complete before any code can read it. The line keys run 1L to 6L, then 1R to 6R. `exec_bit` is
// the bit that `update_route_light` sets and clears; EXEC and its light apply to the first page
// only.
constinit const PageDescriptor kArrivalsPage{
    .name = "ARRIVALS",
    .ids = page::kArrivals,
    .draw = draw_arrivals,
    .line_keys = {handler(arrivals_lsk_1l), handler(arrivals_lsk_2l), handler(arrivals_lsk_3l), handler(arrivals_lsk_4l), handler(arrivals_lsk_5l), handler(arrivals_lsk_6l),
                  handler(arrivals_lsk_1r), handler(arrivals_lsk_2r), handler(arrivals_lsk_3r), handler(arrivals_lsk_4r), handler(arrivals_lsk_5r), go_to(page::kRteFirst)},
    .page_step = arrivals_page_step,
    .exec = exec_arrivals,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Route,
    .exec_light_on = On::First,
    .help = {"Arrivals", "Arr"},
};

}  // namespace lunavex
