/*
 * Draws the takeoff reference page and handles its line keys. A draw first refreshes the speeds
 * and N1 when their inputs are known, then lays out the rows from the shared flight data and entry
 * flags. The temperature and speed keys go the other way: they write a value into that record, set
 * its entered flag and send it over the link, so the next draw shows the result. The descriptor at
 * the end binds the draw and the keys to the page.
 */
#include "fmc/perf/takeoff_ref_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/lateral/open.h"
#include "fmc/model/aircraft/takeoff_speeds.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// "15°C 059°F"
std::string temperature_text(std::int16_t celsius, std::int16_t fahrenheit) {
  const char degree = runtime::kDegreeSign;
  // The pictures set a minimum width, and a minus sign comes on top: 15 and 59 give "15" and
  // "059", -40 and -40 give "-40" and "-040".
  return runtime::format_number(celsius, "00") + degree + "C " + runtime::format_number(fahrenheit, "000") + degree + "F";
}

// When `known` is false the stored speed is hidden behind dashes, even one typed earlier. A speed
// of 0 counts as no proposal and gets no opaque background.
void draw_speed(Fmc& fmc, int row, const char* label, std::int16_t speed, Bool16 entered, bool known) {
  draw_row_label(fmc, row, Side::Right, label);
  if (!known) return draw_row_data(fmc, row, Side::Right, "--- KT");
  // An unconfirmed proposal stands on the opaque background.
  draw_row_data(fmc, row, Side::Right, runtime::format_number(speed, "000") + " KT", speed != 0 && entered == 0);
}

// The route status must be exactly 1, while the other conditions only have to be nonzero. The OAT
// is the one condition without a prompt in rows 4 and 5; its empty boxes in row 1 show that it is
// still due.
bool preflight_complete(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  return data.pos_init_complete != 0 && data.perf_init_complete != 0 && data.route_status == 1 &&
         data.dep_rwy_state != 0 && fmc.perf.entry_flags.oat_entered != 0;
}

// OAT and SEL TEMP: Celsius or Fahrenheit by the entry's length; both fields kept, the Celsius
// value sent.
template <class Field>
void enter_temperature(Fmc& fmc, std::int16_t& celsius, std::int16_t& fahrenheit, Bool16& entered, const Field& field) {
  guarded_entry(fmc, [&] {
    const auto t = temperature_entry(entry_text(fmc));
    // The bound comes before the casts to 16 bits: 999 C is about 1830 F, which still fits. A
    // rejected entry returns before anything is written, so the earlier pair and its flag stay.
    if (!t || t->degrees < -999 || t->degrees > 999) return reject(fmc, FmcMessage::InvalidEntry);
    if (t->celsius) {
      celsius = static_cast<std::int16_t>(t->degrees);
      fahrenheit = runtime::narrow_int16(celsius_to_fahrenheit(t->degrees));
    } else {
      // The typed Fahrenheit figure is stored as it is, because whole Celsius degrees cannot
      // always give it back: 15 C is 59 F and 16 C is 60.8 F, so 060 would be lost.
      fahrenheit = static_cast<std::int16_t>(t->degrees);
      celsius = runtime::to_int16(fahrenheit_to_celsius(t->degrees));
    }
    entered = kTrue16;
    send(fmc, field, celsius);
    fmc.core.pages.scratchpad.clear();
  });
}

// V1, VR, V2: a blank scratchpad confirms and sends the speed, 0..200 is entered and sent, any
// other number is ignored.
template <class Field>
void enter_speed(Fmc& fmc, std::int16_t& speed, Bool16& entered, const Field& field) {
  guarded_entry(fmc, [&] {
    const std::string entry = entry_text(fmc);
    // An empty scratchpad skips this block, so the speed already in the record, usually the
    // proposal, is the one confirmed and sent below.
    if (!entry.empty()) {
      const std::int32_t typed = entry_truncated(entry);
      // This return leaves the number in the scratchpad and touches neither the flag nor the link.
      // Both ends of the range are accepted.
      if (typed < 0 || typed > 200) return;
      speed = static_cast<std::int16_t>(typed);
      fmc.core.pages.scratchpad.clear();
    }
    // The flag is what takes the opaque background off the speed at the next draw.
    entered = kTrue16;
    send(fmc, field, speed);
  });
}

}  // namespace

void takeoff_ref_page_draw(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  const char degree = runtime::kDegreeSign;
  const bool known = takeoff_speeds_known(fmc);
  if (known) {
    // The look-up must precede the speed rows, which read the speeds and their entered flags
    // straight from the record.
    look_up_takeoff_speeds(fmc);
    const std::int16_t rating = data.to_rating;
    // Ratings 0, 1 and 2 pass the full rating, the full rating less 2 and less 4. With a rating
    // outside that range the N1 keeps its last value.
    if (rating >= 0 && rating <= 2) update_takeoff_n1(fmc, static_cast<std::int16_t>(kRatingFull - 2 * rating));
  }

  draw_page_heading(fmc, "TAKEOFF REF", "1 / 1");
  draw_row_label(fmc, 1, Side::Left, "OAT");
  draw_row_data(fmc, 1, Side::Left,
                flags.oat_entered != 0 ? temperature_text(data.oat, data.oat_f)
                                       : boxes(3) + degree + "C " + boxes(4) + degree + "F");
  draw_row_label(fmc, 2, Side::Left, "SEL TEMP");
  draw_row_data(fmc, 2, Side::Left,
                flags.sel_entered != 0 ? temperature_text(data.sel, data.sel_f)
                                       : std::string("---") + degree + "C ----" + degree + "F");
  draw_row_label(fmc, 3, Side::Left, "TO N1");
  // An N1 of 0 means none has been worked out yet, so the label stands alone.
  if (data.to_n1 != 0)
    draw_row_data(fmc, 3, Side::Left,
                  format_entry_number(data.to_n1, "00.0") + " / " + format_entry_number(data.to_n1_2, "00.0") + "%");
  if (data.pos_init_complete == 0) draw_row_data(fmc, 4, Side::Left, "< POS INIT");
  if (data.perf_init_complete == 0) draw_row_data(fmc, 5, Side::Left, "< PERF INIT");
  draw_row_data(fmc, 6, Side::Left, "< INDEX");

  draw_speed(fmc, 1, "V1", data.v1, flags.v1_entered, known);
  draw_speed(fmc, 2, "VR", data.vr, flags.vr_entered, known);
  draw_speed(fmc, 3, "V2", data.v2, flags.v2_entered, known);
  if (data.route_status != 1) draw_row_data(fmc, 4, Side::Right, "ROUTE >");
  if (data.dep_rwy_state == 0) draw_row_data(fmc, 5, Side::Right, "DEPARTURE >");

  // The status between two lines that stop at its sides.
  const char* const status = preflight_complete(fmc) ? "PRE-FLT COMPLETE" : "PRE-FLT STATUS";
  draw_row_label(fmc, 4, Side::Centre, status);
  // The text is centred on x 254, so each line stops half its width away: a status 120 wide gives
  // lines from 55 to 194 and from 314 to 450.
  const double half = text_width(fmc, fmc.core.screen.label_font, status) / 2;
  draw_line(fmc, 55, 193, runtime::to_int16(254 - half), 193);
  draw_line(fmc, runtime::to_int16(254 + half), 193, 450, 193);

  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void takeoff_ref_lsk_1l(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  enter_temperature(fmc, data.oat, data.oat_f, fmc.perf.entry_flags.oat_entered, fmlink::perf::oat);
}

// The value is not compared with the OAT here, so a SEL TEMP below it, or one entered before it,
// is accepted.
void takeoff_ref_lsk_2l(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  enter_temperature(fmc, data.sel, data.sel_f, fmc.perf.entry_flags.sel_entered, fmlink::perf::sel);
}

// The speeds go out in the link's panel block, the temperatures in its perf block.
void takeoff_ref_lsk_1r(Fmc& fmc) {
  enter_speed(fmc, fmc.perf.flight_data.v1, fmc.perf.entry_flags.v1_entered, fmlink::panel::v1);
}
void takeoff_ref_lsk_2r(Fmc& fmc) {
  enter_speed(fmc, fmc.perf.flight_data.vr, fmc.perf.entry_flags.vr_entered, fmlink::panel::vr);
}
void takeoff_ref_lsk_3r(Fmc& fmc) {
  enter_speed(fmc, fmc.perf.flight_data.v2, fmc.perf.entry_flags.v2_entered, fmlink::panel::v2);
}

// 5R: to the departures of the origin; both airports must be set and the origin known.
void takeoff_ref_departures_key(Fmc& fmc) {
  const auto& plan = fmc.route.flight_plan;
  const std::string origin = plan_airport_ident(plan.origin);
  const std::string dest = plan_airport_ident(plan.dest);
  // Blank idents are caught before the database is asked, and this case also moves to the first
  // RTE page, where the airports are entered. An unknown origin below keeps the present page.
  if (runtime::trim(origin).empty() || runtime::trim(dest).empty()) {
    reject(fmc, FmcMessage::AirportsNotSet);
    fmc.core.pages.page_id = page::kRteFirst;
    return;
  }
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  show_origin_departures(fmc);
}

// The keys run from 1L to 6L, then from 1R to 6R. 4L, 5L and 4R stay bound after their prompts
// have gone from the page.
constinit const PageDescriptor kTakeoffRefPage{
    .name = "TAKEOFF REF",
    .ids = page::kTakeoffRefFamily,
    .draw = takeoff_ref_page_draw,
    .line_keys = {handler(takeoff_ref_lsk_1l), handler(takeoff_ref_lsk_2l), kNoKey, go_to(page::kPosInit), go_to(page::kPerfInit), go_to(page::kInitRef),
                  handler(takeoff_ref_lsk_1r), handler(takeoff_ref_lsk_2r), handler(takeoff_ref_lsk_3r), go_to(page::kRteFirst), handler(takeoff_ref_departures_key), kNoKey},
    .help = {"Takeoff Reference", "TakeoffRef"},
};

}  // namespace lunavex
