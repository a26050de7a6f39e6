/*
 * Shows the N1 limits and lets the crew choose take-off and climb ratings, with one face for the
 * ground and another for the air, picked anew from the height at each draw and key press. A chosen
 * rating goes into a selection field and clears its executed flag; drawing the page then raises
 * the pending bit, and EXEC copies the selections into the active ratings and sends them to the
 * gauge module. Limits are computed from the active ratings, so a waiting selection changes the
 * markers but not the numbers. Temperatures and the thrust reduction altitude take effect without
 * EXEC.
 */
#include "fmc/perf/n1_limit_page.h"

#include <algorithm>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/takeoff_speeds.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

constexpr float kGroundHeight = 50;  // ft above ground: the ground face up to here

const char* const kTakeoffRows[] = {"< TO", "< TO-1", "< TO-2"};
const char* const kTakeoffLabels[] = {"23.5K", "22K DERATE", "20K DERATE"};
const char* const kClimbRows[] = {"CLB >", "CLB-1 >", "CLB-2 >"};
const char* const kTakeoffN1Labels[] = {"23.5K N1", "22K N1", "20K N1"};
const char* const kClimbN1Labels[] = {"CLB N1", "CLB-1 N1", "CLB-2 N1"};

bool on_ground(const Fmc& fmc) { return fmc.core.link.sim_state.height_agl <= kGroundHeight; }

// The standard temperature (deg C) at x thousand feet.
float standard_temperature(float thousands_of_feet) {
  // Takes thousands of feet, not feet: 10 gives 15.144 - 20.432 + 0.21, about -5.1.
  return static_cast<float>(15.144 - 2.0432 * thousands_of_feet + 0.0021 * thousands_of_feet * thousands_of_feet);
}

// "93.3 / 93.3", and "%" after it where asked.
std::string n1_pair(float n1, bool percent = false) {
  const std::string text = format_entry_number(n1, "00.0");
  return text + " / " + text + (percent ? "%" : "");
}

// The text of a rating index 0..2; empty for any other.
const char* rating_text(const char* const (&texts)[3], std::int16_t index) {
  // Tests the index before the table is read, so an unexpected rating gives a blank label.
  return index >= 0 && index <= 2 ? texts[index] : "";
}

std::string degrees_c(std::int16_t value) {
  return runtime::format_number(value, "00") + runtime::kDegreeSign + "C ";
}

void draw_ground_face(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  const auto& sim = fmc.core.link.sim_state;

  const std::string sel = flags.sel_entered != 0 ? runtime::format_number(data.sel, "00") : "---";
  const std::string oat =
      flags.oat_entered != 0 ? degrees_c(data.oat) : boxes(3) + runtime::kDegreeSign + "C ";
  draw_row_label(fmc, 1, Side::Left, "SEL / OAT");
  draw_row_data(fmc, 1, Side::Left, sel + " / " + oat);

  const bool to_executed = flags.to_rating_executed != 0;
  const bool clb_executed = flags.clb_rating_executed != 0;
  // Rating i stands in row i + 2. The executed flag picks which field is marked: with to_rating 0
  // and a waiting to_rating_sel 2, only \"< TO-2 <SEL>\" carries a mark, and <ACT> comes back
  // after EXEC.
  for (std::int16_t i = 0; i < 3; ++i) {
    std::string row = kTakeoffRows[i];
    if (to_executed && data.to_rating == i) row += " <ACT>";
    if (!to_executed && data.to_rating_sel == i) row += " <SEL>";
    draw_row_label(fmc, i + 2, Side::Left, kTakeoffLabels[i]);
    draw_row_data(fmc, i + 2, Side::Left, row);

    std::string climb = kClimbRows[i];
    if (clb_executed && data.clb_rating == i) climb = "<ACT> " + climb;
    if (!clb_executed && data.clb_rating_sel == i) climb = "<SEL> " + climb;
    draw_row_data(fmc, i + 2, Side::Right, climb);
  }
  draw_row_data(fmc, 6, Side::Left, "< PERF INIT");
  draw_row_data(fmc, 6, Side::Right, "TAKEOFF >");

  if (flags.oat_entered != 0) {
    // Each derate step lowers the rating code by 2, so rating 2 gives kRatingFull - 4. The clamp
    // keeps an index outside 0 to 2 from producing another code. The call stays ahead of the reads
    // of to_n1 below.
    update_takeoff_n1(fmc, static_cast<std::int16_t>(kRatingFull - 2 * std::clamp<std::int16_t>(data.to_rating, 0, 2)));
    draw_row_label(fmc, 1, Side::Centre, rating_text(kTakeoffN1Labels, data.to_rating));
    if (data.to_n1 != 0)
      draw_row_data(fmc, 1, Side::Centre,
                    format_entry_number(data.to_n1, "00.0") + " / " + format_entry_number(data.to_n1_2, "00.0"));
    // The climb limit is taken at the height where thrust is reduced, in standard air and not at
    // the entered OAT: from 200 ft with 1500 ft entered, height is 1700 ft and the temperature
    // about 11.7.
    const float height = sim.altitude + static_cast<float>(data.thr_red_alt);
    const float climb = climb_n1(standard_temperature(height / 1000), height, data.clb_rating);
    draw_row_label(fmc, 2, Side::Centre, rating_text(kClimbN1Labels, data.clb_rating));
    draw_row_data(fmc, 2, Side::Centre, n1_pair(climb));
  }
}

void draw_air_face(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  const auto& sim = fmc.core.link.sim_state;

  const char* const names[] = {"AUTO", "GA", "CON", "CLB", "CRZ"};
  for (int row = 1; row <= 5; ++row) draw_row_data(fmc, row, Side::Left, names[row - 1]);

  const bool clb_executed = flags.clb_rating_executed != 0;
  auto marked = [&](std::int16_t rating) {
    if (clb_executed && data.clb_rating == rating) return "<ACT>";
    if (!clb_executed && data.clb_rating_sel == rating) return "<SEL>";
    return "";
  };
  const std::string clb1 = marked(1);
  const std::string clb2 = marked(2);
  draw_row_data(fmc, 6, Side::Left, clb1.empty() ? "< CLB-1" : "< CLB-1 " + clb1);
  draw_row_data(fmc, 6, Side::Right, clb2.empty() ? "CLB-2 >" : clb2 + " CLB-2 >");

  // Without an entered OAT the GA, CON and CLB limits are not computed and their rows stay blank.
  if (flags.oat_entered != 0) {
    float climb[3];
    // All three climb limits are needed: row 2 and row 3 use full climb, row 4 the active rating.
    for (std::int16_t r = 0; r < 3; ++r) climb[r] = climb_n1(sim.tat, sim.altitude, r);
    // A selected temperature takes precedence over the OAT for the go-around limit.
    const float temperature = flags.sel_entered != 0 ? data.sel : data.oat;
    const float ga = go_around_n1(temperature, sim.altitude,
                                  static_cast<std::int16_t>(kRatingFull - 2 * data.to_rating));
    // GA never shows less than full climb: with climb 91.0 and go-around 95.2 the row reads \"95.2
    // / 95.2%\".
    draw_row_data(fmc, 2, Side::Right, n1_pair(std::max(climb[0], ga), true));
    if (climb[0] > 0) draw_row_data(fmc, 3, Side::Right, n1_pair(climb[0], true));
    // An index outside 0 to 2 becomes 0, which leaves the CLB row blank.
    const float active = data.clb_rating >= 0 && data.clb_rating <= 2 ? climb[data.clb_rating] : 0;
    if (active > 0) draw_row_data(fmc, 4, Side::Right, n1_pair(active, true));
  }
  // Stands outside the OAT test because the cruise limit needs only the cruise altitude: 35000 ft
  // gives about -53.8 degrees.
  if (flags.crz_altitude_entered != 0) {
    const auto altitude = static_cast<float>(data.crz_altitude);
    const float cruise = cruise_n1_limit(standard_temperature(altitude / 1000), altitude);
    if (cruise > 0) draw_row_data(fmc, 5, Side::Right, n1_pair(cruise, true));
  }

  // "REDUCED CLB" between two lines that stop at its sides.
  const char* const reduced = "REDUCED CLB";
  draw_row_label(fmc, 6, Side::Centre, reduced);
  // The text is centred on x 254. If it is 80 wide, half is 40 and the lines run from 55 to 214
  // and from 294 to 450.
  const double half = text_width(fmc, fmc.core.screen.label_font, reduced) / 2;
  draw_line(fmc, 55, 269, runtime::to_int16(254 - half), 269);
  draw_line(fmc, runtime::to_int16(254 + half), 269, 450, 269);
}

// A rating chosen on the ground waits for EXEC.
void select_takeoff(Fmc& fmc, std::int16_t rating) {
  if (!on_ground(fmc)) return;
  fmc.perf.entry_flags.to_rating_executed = kFalse16;
  fmc.perf.flight_data.to_rating_sel = rating;
}

void select_climb(Fmc& fmc, std::int16_t rating) {
  // Has no height test of its own, because 6L and 6R call it in the air; keys 2R to 4R go through
  // select_climb_on_ground.
  fmc.perf.entry_flags.clb_rating_executed = kFalse16;
  fmc.perf.flight_data.clb_rating_sel = rating;
}

void select_climb_on_ground(Fmc& fmc, std::int16_t rating) {
  if (on_ground(fmc)) select_climb(fmc, rating);
}

// 6L and 6R: pages on the ground, the climb derates in the air ("DELETE" back to CLB).
void derate_or_page(Fmc& fmc, std::int16_t rating, PageId page) {
  if (on_ground(fmc)) fmc.core.pages.page_id = page;
  else select_climb(fmc, entry_text(fmc) == "DELETE" ? 0 : rating);
  fmc.core.pages.scratchpad.clear();
}

}  // namespace

void n1_limit_page_draw(Fmc& fmc) {
  draw_page_heading(fmc, "N1 LIMIT", "1 / 1");
  draw_row_label(fmc, 1, Side::Right, "T/R ALT");
  draw_row_data(fmc, 1, Side::Right, runtime::format_number(fmc.perf.flight_data.thr_red_alt, "0000") + " FT");
  if (on_ground(fmc)) draw_ground_face(fmc);
  else draw_air_face(fmc);
  draw_row_6_divider(fmc);
  const auto& flags = fmc.perf.entry_flags;
  // The pending bit follows from the flags at each draw, so the key handlers need not set it.
  if (flags.to_rating_executed == 0 || flags.clb_rating_executed == 0)
    fmc.core.pages.pending_modifications =
        static_cast<std::uint8_t>(fmc.core.pages.pending_modifications | PendingModifications::N1Limit);
  draw_scratchpad_line(fmc);
}

// 1L: "/" and the OAT, or the selected temperature once the OAT is known.
void n1_limit_lsk_1l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& data = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    const std::string entry = entry_text(fmc);
    const bool oat = !entry.empty() && entry[0] == '/';
    // A bare number is the selected temperature and is refused until an OAT exists: \"/15\" first,
    // then \"45\". Leaving here skips the clearing of the scratchpad below.
    if (!oat && flags.oat_entered == 0) return reject(fmc, FmcMessage::InvalidEntry);
    const std::int32_t degrees = entry_truncated(oat ? std::string_view(entry).substr(1) : std::string_view(entry));
    // The check comes before the narrowing casts; at 999 the Fahrenheit value is about 1830, which
    // still fits 16 bits.
    if (degrees < -999 || degrees > 999) return reject(fmc, FmcMessage::InvalidEntry);
    const auto celsius = static_cast<std::int16_t>(degrees);
    const auto fahrenheit = static_cast<std::int16_t>(celsius_to_fahrenheit(degrees));
    if (oat) {
      data.oat = celsius;
      data.oat_f = fahrenheit;
      flags.oat_entered = kTrue16;
    } else {
      data.sel = celsius;
      data.sel_f = fahrenheit;
      flags.sel_entered = kTrue16;
    }
    fmc.core.pages.scratchpad.clear();
  });
}

void n1_limit_lsk_2l(Fmc& fmc) { select_takeoff(fmc, 0); }
void n1_limit_lsk_3l(Fmc& fmc) { select_takeoff(fmc, 1); }
void n1_limit_lsk_4l(Fmc& fmc) { select_takeoff(fmc, 2); }
void n1_limit_lsk_6l(Fmc& fmc) { derate_or_page(fmc, 1, page::kPerfInit); }
void n1_limit_lsk_2r(Fmc& fmc) { select_climb_on_ground(fmc, 0); }
void n1_limit_lsk_3r(Fmc& fmc) { select_climb_on_ground(fmc, 1); }
void n1_limit_lsk_4r(Fmc& fmc) { select_climb_on_ground(fmc, 2); }
void n1_limit_lsk_6r(Fmc& fmc) { derate_or_page(fmc, 2, page::kTakeoffRef); }

// 1R: the thrust reduction altitude, 0..5000 ft, sent at once.
void n1_limit_lsk_1r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    const std::string entry = entry_text(fmc);
    const std::int32_t truncated = entry_truncated(entry);
    // Tested in 32 bits before the value is stored, so an entry such as 70000 cannot wrap into the
    // range.
    if (truncated < 0 || truncated > 5000) return reject(fmc, FmcMessage::InvalidEntry);
    auto& data = fmc.perf.flight_data;
    data.thr_red_alt = entry_whole(entry);
    send(fmc, fmlink::perf::tr_alt, data.thr_red_alt);
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    fmc.core.pages.scratchpad.clear();
  });
}

// EXEC: the selected ratings are confirmed and become the active ones; the gauge module gets
// the take-off rating's engine rating, the climb rating and the thrust reduction altitude.
void exec_n1_limit(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  // Without both flags set, the next draw would raise the pending bit again.
  fmc.perf.entry_flags.to_rating_executed = runtime::kTrue16;
  fmc.perf.entry_flags.clb_rating_executed = runtime::kTrue16;
  // Both selections are copied, even if only one was changed, and before the sends below, which
  // read the active fields.
  data.clb_rating = data.clb_rating_sel;
  data.to_rating = data.to_rating_sel;
  // The range test guards the table read; for any other index the field is queued without a new
  // value from here.
  if (data.to_rating >= 0 && data.to_rating <= 2)
    send(fmc, fmlink::perf::eng_rating, fmlink::kEngineRatings[static_cast<std::size_t>(data.to_rating)]);
  else
    queue(fmc, fmlink::perf::eng_rating);
  send(fmc, fmlink::perf::clbtype, data.clb_rating);
  send(fmc, fmlink::perf::tr_alt, data.thr_red_alt);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  // A subtraction clears the bit only if it is set, so this handler must run only while the N1
  // LIMIT change is pending.
  fmc.core.pages.pending_modifications -= PendingModifications::N1Limit;
}

constinit const PageDescriptor kN1LimitPage{
    .name = "N1 LIMIT",
    .ids = page::kN1LimitFamily,
    .draw = n1_limit_page_draw,
    .line_keys = {handler(n1_limit_lsk_1l), handler(n1_limit_lsk_2l), handler(n1_limit_lsk_3l), handler(n1_limit_lsk_4l), kNoKey, handler(n1_limit_lsk_6l),
                  handler(n1_limit_lsk_1r), handler(n1_limit_lsk_2r), handler(n1_limit_lsk_3r), handler(n1_limit_lsk_4r), kNoKey, handler(n1_limit_lsk_6r)},
    .exec = exec_n1_limit,
    .exec_bit = PendingModifications::N1Limit,
    .exec_image = true,
    .help = {"N1 Limits", "N1"},
};

}  // namespace lunavex
