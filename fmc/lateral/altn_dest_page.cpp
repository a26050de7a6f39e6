/*
 * Keeps and draws two lists of airports, the alternates entered by hand and the nearest ones found
 * by a search, with altn_mode choosing the one shown. Line keys 1L to 5L write an airport into
 * altn_dests; 6R switches lists and fills nearest_arpts before it sets the mode. Both paths take
 * an airport's index in navdb and store its position, distance and ETA in a slot. Drawing only
 * reads those stored values, so the figures are as old as the last fill. PREV and NEXT walk
 * between the index and the detail pages by changing page_id.
 */
#include "fmc/lateral/altn_dest_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/clock_eta.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/search.h"
#include "runtime/format.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

// The three middle columns of the index page, centred on these design x.
constexpr std::int16_t kViaX = 157;
constexpr std::int16_t kDistanceX = 254;
constexpr std::int16_t kEtaX = 351;

constexpr float kStandingAltnSpeed = 300;     // kt, for an alternate entered on the ground
constexpr float kStandingNearestSpeed = 400;  // kt, for the nearest airports
// Larger than any distance on the globe in nautical miles, so every real airport sorts ahead of an
// unfilled slot.
constexpr float kUnfilledDistance = 99999;    // a nearest slot the search did not fill

// Mode 1 is the nearest list and mode 0 the entered alternates; the 6R key ignores any other
// value.
bool nearest_mode(const Fmc& fmc) { return fmc.perf.flight_data.altn_mode == 1; }

// The prompt names the list that 6R leads to, not the one on show.
const char* page_prompt(const Fmc& fmc) { return nearest_mode(fmc) ? "PREVIOUS >" : "NEAREST ARPTS >"; }

const char* page_title(const Fmc& fmc) { return nearest_mode(fmc) ? "NEAREST ARPTS" : "ALTERNATE DESTS"; }

// The pages' last page number: one per alternate and the index, or six for the nearest.
int page_total(const Fmc& fmc) { return nearest_mode(fmc) ? 6 : fmc.lateral.altn_count + 1; }

// With two alternates entered the index reads "1 / 3".
std::string page_number(const Fmc& fmc, int page) {
  return std::to_string(page) + " / " + std::to_string(page_total(fmc));
}

// Fills a slot with the airport and its distance and ETA from the aircraft now.
void fill_slot(Fmc& fmc, AltnDestRecord& slot, std::int32_t airport, float standing_speed) {
  // A bad index throws here, so callers check the range first.
  const AirportRecord& a = fmc.navdb.airports.at(static_cast<std::size_t>(airport));
  const auto& sim = fmc.core.link.sim_state;
  const double d = great_circle_distance(fmc.navdb, sim.lat, sim.lon, a.lat, a.lon);
  slot.altn_distance = static_cast<float>(d);
  const double speed = eta_ground_speed(sim.ground_speed, standing_speed);
  // The flight time goes in as minutes: 150 nm at 300 kt gives 30.
  slot.altn_eta = eta_from_clock(sim.hour, sim.minute, 60.0 * d / speed);
}

// The airport's ident and position in a slot, routed direct.
void set_airport(const Fmc& fmc, AltnDestRecord& slot, std::int32_t airport) {
  const AirportRecord& a = fmc.navdb.airports.at(static_cast<std::size_t>(airport));
  slot.altn_ident = a.ident.view();
  slot.altn_lat = a.lat;
  slot.altn_lon = a.lon;
  slot.altn_via = "D";
}

std::string ident_text(const AltnDestRecord& slot) {
  std::string t = slot.altn_ident.trimmed();
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return t;
}

// A text centred at design x on the y of a label or data row.
void draw_column(Fmc& fmc, const ScreenFont& font, std::int16_t x, std::int16_t y, std::string_view text) {
  draw_cdu_text(fmc, true, font, ScreenSlot{x, y}, text, kAlignCentre);
}

void draw_list_row(Fmc& fmc, int row, const AltnDestRecord& slot) {
  const std::string ident = ident_text(slot);
  if (ident.empty()) return;  // a slot no search filled
  auto& s = fmc.core.screen;
  const std::int16_t y = s.layout.line_left.at(static_cast<std::size_t>(row)).y;
  draw_row_data(fmc, row, Side::Left, ident);
  draw_column(fmc, s.data_font, kViaX, y, slot.altn_via.trimmed());
  draw_column(fmc, s.label_font, kDistanceX, y, altn_distance_text(slot.altn_distance));
  draw_column(fmc, s.data_font, kEtaX, y, altn_eta_text(slot.altn_eta));
}

void draw_centre_label(Fmc& fmc, int row, std::string_view text) {
  auto& s = fmc.core.screen;
  draw_cdu_text(fmc, true, s.label_font, s.layout.label_centre.at(static_cast<std::size_t>(row)), text, kAlignCentre);
}

void draw_centre_data(Fmc& fmc, int row, std::string_view text) {
  auto& s = fmc.core.screen;
  draw_cdu_text(fmc, true, s.data_font, s.layout.line_centre.at(static_cast<std::size_t>(row)), text, kAlignCentre);
}

// 1L..5L: the scratchpad's airport becomes alternate k, in line order.
void enter_alternate(Fmc& fmc, int k) {
  auto& lateral = fmc.lateral;
  // Lines fill without gaps: with one alternate entered, 2L is accepted and 3L refused. 1L needs
  // no predecessor.
  if (fmc.core.pages.page_id != page::kAltnDest || fmc.perf.flight_data.altn_mode != 0 ||
      (k > 1 && lateral.altn_count < k - 1)) {
    reject(fmc, FmcMessage::InvalidEntry);
    return;
  }
  const std::int32_t airport = find_airport_index(fmc.navdb, fmc.core.pages.scratchpad);
  // Covers both a failed lookup and an index past the table, before set_airport reads the record.
  if (airport < 0 || static_cast<std::size_t>(airport) >= fmc.navdb.airports.size()) {
    reject(fmc, FmcMessage::DataNotFound);
    return;
  }
  const int slot = k - 1;
  set_airport(fmc, lateral.altn_dests[static_cast<std::size_t>(slot)], airport);
  lateral.altn_count = static_cast<std::int16_t>(k);
  altn_dest_distance_eta(fmc, airport, slot);
  fmc.core.pages.scratchpad.clear();
}

}  // namespace

// Below 100 the distance keeps one decimal; from 100 up it is whole.
std::string altn_distance_text(float distance) { return runtime::format_number(distance, distance < 100 ? "#.0" : "#"); }

std::string altn_eta_text(float eta) {
  // NaN, infinite, negative and five-digit values give an empty field instead of a misleading
  // time.
  if (!std::isfinite(eta) || eta < 0 || eta >= 10000) return "";
  long long hhmm = std::llround(eta);  // the nearest whole minute, halves away from zero
  // Rounding can push the minutes to 60, so they carry into the hour: 1259.7 becomes 1260 and then
  // 1300, while 2359.6 wraps to 0000.
  if (hhmm % 100 >= 60) hhmm = (hhmm / 100 + 1) % 24 * 100 + hhmm % 100 - 60;
  char text[16];
  std::snprintf(text, sizeof text, "%04lldz", hhmm);
  return text;
}

// Differs from the nearest version only in the list it fills and the speed it passes for a
// standing aircraft.
void altn_dest_distance_eta(Fmc& fmc, std::int32_t airport, int slot) {
  fill_slot(fmc, fmc.lateral.altn_dests.at(static_cast<std::size_t>(slot)), airport, kStandingAltnSpeed);
}

void nearest_arpt_distance_eta(Fmc& fmc, std::int32_t airport, int slot) {
  fill_slot(fmc, fmc.lateral.nearest_arpts.at(static_cast<std::size_t>(slot)), airport, kStandingNearestSpeed);
}

void altn_dest_page_draw(Fmc& fmc) {
  auto& s = fmc.core.screen;
  const auto& lateral = fmc.lateral;
  draw_page_heading(fmc, page_title(fmc), page_number(fmc, 1));
  const std::int16_t label_y = s.layout.label_left[1].y;
  draw_row_label(fmc, 1, Side::Left, "ALTN");
  draw_column(fmc, s.label_font, kViaX, label_y, "VIA");
  draw_column(fmc, s.label_font, kDistanceX, label_y, "DTG");
  draw_column(fmc, s.label_font, kEtaX, label_y, "ETA");
  draw_row_label(fmc, 1, Side::Right, "FUEL");
  if (nearest_mode(fmc)) {
    for (std::size_t i = 0; i < kAltnSlots; ++i) draw_list_row(fmc, static_cast<int>(i) + 1, lateral.nearest_arpts[i]);
  } else {
    const int count = lateral.altn_count;
    for (int i = 0; i < count && i < static_cast<int>(kAltnSlots); ++i)
      draw_list_row(fmc, i + 1, lateral.altn_dests[static_cast<std::size_t>(i)]);
    // Dashes mark the next line open for entry, and vanish once every slot is taken.
    if (count >= 0 && count < static_cast<int>(kAltnSlots)) draw_row_data(fmc, count + 1, Side::Left, "- - - -");
  }
  draw_row_data(fmc, 6, Side::Right, page_prompt(fmc));
  draw_scratchpad_line(fmc);
}

void altn_dest_detail_page_draw(Fmc& fmc) {
  // Detail page j shows slot j - 1 and is numbered j + 1, because the index is page 1.
  const int j = fmc.core.pages.page_id - page::kAltnDest;
  if (j < 1 || j > static_cast<int>(kAltnSlots)) return;
  draw_page_heading(fmc, page_title(fmc), page_number(fmc, j + 1));
  draw_row_label(fmc, 1, Side::Left, "ALTN");
  draw_centre_label(fmc, 1, "VIA");
  draw_row_label(fmc, 1, Side::Right, "TRIP ALT");
  draw_centre_data(fmc, 1, "DIRECT");
  draw_row_label(fmc, 2, Side::Left, "DTG");
  draw_row_label(fmc, 2, Side::Right, "ACTUAL WIND");
  draw_row_label(fmc, 3, Side::Left, "ETA");
  draw_row_label(fmc, 4, Side::Left, "FUEL");
  if (!nearest_mode(fmc)) {
    const AltnDestRecord& slot = fmc.lateral.altn_dests[static_cast<std::size_t>(j - 1)];
    draw_row_data(fmc, 1, Side::Left, ident_text(slot));
    draw_row_data(fmc, 2, Side::Left, altn_distance_text(slot.altn_distance));
    draw_row_data(fmc, 3, Side::Left, altn_eta_text(slot.altn_eta));
  }
  draw_row_data(fmc, 5, Side::Left, "< MISSED APP");
  draw_row_data(fmc, 6, Side::Left, "< INDEX");
  draw_row_data(fmc, 6, Side::Right, page_prompt(fmc));
  draw_scratchpad_line(fmc);
}

void altn_dest_lsk_1l(Fmc& fmc) { enter_alternate(fmc, 1); }
void altn_dest_lsk_2l(Fmc& fmc) { enter_alternate(fmc, 2); }
void altn_dest_lsk_3l(Fmc& fmc) { enter_alternate(fmc, 3); }
void altn_dest_lsk_4l(Fmc& fmc) { enter_alternate(fmc, 4); }
void altn_dest_lsk_5l(Fmc& fmc) { enter_alternate(fmc, 5); }

void altn_dest_lsk_6r(Fmc& fmc) {
  if (fmc.core.pages.page_id != page::kAltnDest) return;
  auto& mode = fmc.perf.flight_data.altn_mode;
  // Going back needs no search, since altn_dests was left untouched. The next press builds the
  // nearest list afresh.
  if (mode == 1) {
    mode = 0;
    return;
  }
  if (mode != 0) return;
  // The search runs to its end inside the key: the message is drawn before it starts.
  fmc.core.pages.scratchpad = message_text(FmcMessage::FindingArptsStandby);
  // The mode is still 0 here, so this redraw shows the alternates with the standby message.
  update_screen(fmc, true);

  auto& nearest = fmc.lateral.nearest_arpts;
  // Old results must go first, or airports from an earlier position would compete with the new
  // ones.
  for (auto& slot : nearest) {
    slot = AltnDestRecord{};
    slot.altn_distance = kUnfilledDistance;
  }
  const auto& sim = fmc.core.link.sim_state;
  const auto& airports = fmc.navdb.airports;
  // Both bounds are inclusive and signed: an empty table gives -1, and the loop does not run.
  const std::int64_t last = std::min<std::int64_t>(fmc.navdb.airport_last, static_cast<std::int64_t>(airports.size()) - 1);
  for (std::int32_t i = 0; i <= last; ++i) {
    const AirportRecord& a = airports[static_cast<std::size_t>(i)];
    // Insertion into a list kept in ascending distance. With 10, 20 and 30 held, a new 20 stops at
    // k = 1 and goes ahead of the equal one.
    const float d = great_circle_distance(fmc.navdb, sim.lat, sim.lon, a.lat, a.lon);
    std::size_t k = 0;
    while (k < kAltnSlots && nearest[k].altn_distance < d) ++k;
    // Farther than every airport held, so it cannot enter the list.
    if (k == kAltnSlots) continue;
    // Shifts from the end down so that no slot is overwritten before it is copied; the farthest
    // drops off.
    for (std::size_t m = kAltnSlots - 1; m > k; --m) nearest[m] = nearest[m - 1];
    set_airport(fmc, nearest[k], i);
    nearest[k].altn_distance = d;
    // Adds the ETA, which later shifts carry along with the record.
    nearest_arpt_distance_eta(fmc, i, static_cast<int>(k));
  }
  fmc.core.pages.scratchpad.clear();
  // Set last, so the nearest list is shown only when complete.
  mode = 1;
}

// PREV and NEXT on ALTERNATE DESTS and its detail pages: NEXT stops at the entered
// alternates, or at the fifth nearest airport.
void altn_dest_page_step(Fmc& fmc, PageStep step) {
  // A reference, so the steps below change the current page itself.
  auto& id = fmc.core.pages.page_id;
  if (id > page::kAltnDetailLast) return;
  const auto mode = fmc.perf.flight_data.altn_mode;
  if (step == PageStep::Prev && id > page::kAltnDest) --id;
  else if (step == PageStep::Next && ((mode == 0 && id < page::kAltnDest + fmc.lateral.altn_count) ||
                                      (mode == 1 && id < page::kAltnDetailLast)))
    ++id;
}

// Keys are listed 1L to 6L, then 1R to 6R, so the position in the list decides which key calls a
// handler.
constinit const PageDescriptor kAltnDestPage{
    .name = "ALTERNATE DESTS",
    .ids = page::kAltnDestFamily,
    .draw = altn_dest_page_draw,
    .line_keys = {handler(altn_dest_lsk_1l), handler(altn_dest_lsk_2l), handler(altn_dest_lsk_3l), handler(altn_dest_lsk_4l), handler(altn_dest_lsk_5l), kNoKey,
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, handler(altn_dest_lsk_6r)},
    .page_step = altn_dest_page_step,
};

// Shares the step function with the index, so PREV from the first detail page returns there.
constinit const PageDescriptor kAltnDetailPages{
    .name = "ALTERNATE DESTS detail",
    .ids = page::kAltnDetail,
    .draw = altn_dest_detail_page_draw,
    .page_step = altn_dest_page_step,
};

}  // namespace lunavex
