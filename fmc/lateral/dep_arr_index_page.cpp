/*
 * Draws the index page that leads to the departure and arrival pages and the terminal charts, and
 * handles its line keys. The descriptor at the end ties the drawing and the keys together. Both
 * side keys run open_side, which checks the airport, switches the page and then refreshes the
 * lists to suit what is already chosen there. The page is therefore already switched when a list
 * read is reported. Chart calls use 0 for the origin and 1 for the destination.
 */
#include "fmc/lateral/dep_arr_index_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/overlays/chart_loading.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/fmc.h"
#include "fmc/lateral/procedure_pages.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr bool kDeparture = true;
constexpr bool kArrival = false;

// Opens a side's page (1L: DEPARTURES with the plan's snapshot; 2R: ARRIVALS). Its lists are
// read afresh, with every runway counted, only while nothing is chosen on that side; a chosen
// runway without a chosen procedure narrows the procedures to it.
void open_side(Fmc& fmc, bool departure) {
  // An ident the database does not know ends the key here, before the page id or a list changes.
  const std::string airport = runtime::trim(plan_airport_ident(side_airport(fmc, departure)));
  if (!is_airport_ident(fmc.navdb, airport)) return reject(fmc, FmcMessage::NotInDatabase);
  if (departure) {
    open_departures(fmc);
  } else {
    fmc.core.pages.page_id = page::kArrivalsFirst;
    // departures_page_draw writes its heading and page count only while this string is "Dept", so
    // the arrivals value keeps it from doing so.
    fmc.lateral.procedure_side = "Dest";
  }
  const ProcedureChoice choice = procedure_choice(fmc, departure);
  // State 0 means not chosen. This test and the next exclude each other through runway_state, and
  // with a procedure chosen neither runs, so the lists stay as that choice left them.
  if (choice.procedure_state == 0 && choice.transition_state == 0 && choice.runway_state == 0) {
    reload_full_runways(fmc, departure);
    report_procedure_file(fmc, departure ? get_sids(fmc.navdb, airport) : get_stars(fmc.navdb, airport));
  }
  if (choice.procedure_state == 0 && choice.runway_state != 0) {
    const ProcedureSide side = procedure_side(fmc, departure);
    if (side.runway_selected)
      report_procedure_file(fmc, departure ? filter_sids_by_runway(fmc.navdb, side, side.runway_ident)
                                           : filter_stars_by_runway(fmc.navdb, side, side.runway_ident));
  }
}

void dep_arr_departures_key(Fmc& fmc) { open_side(fmc, kDeparture); }
void dep_arr_arrivals_key(Fmc& fmc) { open_side(fmc, kArrival); }

// 1R: not available on this CDU.
void dep_arr_inop_key(Fmc& fmc) { reject(fmc, FmcMessage::KeyFunctionInop); }

}  // namespace

// Origin and destination with the departure and arrival prompts, and the chart prompts of the
// airports that have a procedure file. Without both airports RTE page 1 shows instead.
void dep_arr_index_page_draw(Fmc& fmc) {
  const std::string origin = runtime::trim(plan_airport_ident(fmc.route.flight_plan.origin));
  const std::string dest = runtime::trim(plan_airport_ident(fmc.route.flight_plan.dest));
  if (origin.empty() || dest.empty()) {
    reject(fmc, FmcMessage::AirportsNotSet);
    fmc.core.pages.page_id = page::kRteFirst;
    return;
  }
  draw_page_heading(fmc, "DEP/ARR INDEX", "1 / 1");
  draw_row_data(fmc, 1, Side::Left, "< DEP");
  draw_row_data(fmc, 1, Side::Centre, origin);
  draw_row_data(fmc, 1, Side::Right, "ARR >");
  draw_row_data(fmc, 2, Side::Centre, dest);
  draw_row_data(fmc, 2, Side::Right, "ARR >");
  draw_row_label(fmc, 6, Side::Left, "DEP");
  draw_row_label(fmc, 6, Side::Centre, "OTHER");
  draw_row_label(fmc, 6, Side::Right, "ARR");
  draw_row_data(fmc, 6, Side::Left, "< -----");
  draw_row_data(fmc, 6, Side::Right, "----- >");

  const bool sid_charts = !terminal_chart_file(fmc, 0).empty();
  const bool star_charts = !terminal_chart_file(fmc, 1).empty();
  if (sid_charts) {
    draw_row_label(fmc, 4, Side::Left, "VIEW SID CHARTS");
    draw_row_data(fmc, 4, Side::Left, "< " + origin);
  }
  if (star_charts) {
    draw_row_label(fmc, 4, Side::Right, "VIEW STAR CHARTS");
    draw_row_data(fmc, 4, Side::Right, dest + " >");
  }
  if (sid_charts || star_charts) {
    const ScreenState& s = fmc.core.screen;
    draw_cdu_text(fmc, true, s.label_font, s.layout.line_centre[3], "TERMINAL PROCEDURE CHARTS", kAlignCentre);
    draw_divider(fmc, s.layout.label_left[3].y);
    draw_divider(fmc, s.layout.label_left[5].y);
  }
  draw_scratchpad_line(fmc);
}

// The 4L and 4R keys are bound even when their prompt is not drawn, so the loader can be called
// for a side whose chart file name is empty.
void dep_arr_index_lsk_4l(Fmc& fmc) { load_terminal_chart_view(fmc, 0); }
void dep_arr_index_lsk_4r(Fmc& fmc) { load_terminal_chart_view(fmc, 1); }

// The keys run 1L to 6L, then 1R to 6R: the eighth entry is 2R, the arrivals key. constinit fixes
// the table before any dynamic initialisation runs.
constinit const PageDescriptor kDepArrIndexPage{
    .name = "DEP/ARR INDEX",
    .ids = page::kDepArrIndexFamily,
    .draw = dep_arr_index_page_draw,
    .line_keys = {handler(dep_arr_departures_key), kNoKey, kNoKey, handler(dep_arr_index_lsk_4l), kNoKey, kNoKey,
                  handler(dep_arr_inop_key), handler(dep_arr_arrivals_key), kNoKey, handler(dep_arr_index_lsk_4r), kNoKey, kNoKey},
    .help = {"Departure/Arrival Index", "DepArrIndex"},
};

}  // namespace lunavex
