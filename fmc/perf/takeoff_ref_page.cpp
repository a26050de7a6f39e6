#include "fmc/perf/takeoff_ref_page.h"

#include <algorithm>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/lateral/open.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "fmc/perf/takeoff_speeds.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// The take-off speeds of the tables for the origin's altitude, the OAT and the gross weight.
const TakeoffSpeeds& table_speeds(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const double elevation = static_cast<double>(data.takeoff_elev_offset) + fmc.route.flight_plan.origin.elevation;
  const auto altitude_band = static_cast<std::size_t>(std::clamp(runtime::floor_whole(elevation / 1000), 0.0, 9.0));
  const auto temperature_band =
      static_cast<std::size_t>(std::clamp(runtime::truncate_toward_zero(data.oat / 5.0), 0.0, 13.0));
  const std::int16_t region = fmc.navdb.takeoff_regions[altitude_band][temperature_band];
  // A band boundary belongs to the lighter band.
  const float gw = data.gw;
  const std::size_t column = gw <= 99 ? 5 : gw <= 110 ? 4 : gw <= 125 ? 3 : gw <= 132 ? 2 : gw <= 143 ? 1 : 0;
  return fmc.navdb.takeoff_speeds.at(static_cast<std::size_t>(std::clamp<std::int16_t>(region, 0, 5)))[column];
}

// One proposed speed: a changed proposal replaces the speed and waits for confirmation; an
// unchanged one leaves the speed as it stands, typed in or confirmed.
void propose(std::int16_t proposal, std::int16_t& speed, std::int16_t& last_proposal, Bool16& entered) {
  if (proposal != last_proposal) {
    speed = proposal;
    entered = kFalse16;
  }
  last_proposal = proposal;
}

bool speeds_known(const Fmc& fmc) {
  const auto& flags = fmc.perf.entry_flags;
  return flags.oat_entered != 0 && flags.gw_entered != 0;
}

void look_up_takeoff_speeds(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  const TakeoffSpeeds& table = table_speeds(fmc);
  propose(table.v1_speed, data.v1, data.v1_calc, flags.v1_entered);
  propose(table.vr_speed, data.vr, data.vr_calc, flags.vr_entered);
  propose(table.v2_speed, data.v2, data.v2_calc, flags.v2_entered);
}

// "15°C 059°F"
std::string temperature_text(std::int16_t celsius, std::int16_t fahrenheit) {
  const char degree = runtime::kDegreeSign;
  return runtime::format_number(celsius, "00") + degree + "C " + runtime::format_number(fahrenheit, "000") + degree + "F";
}

void draw_speed(Fmc& fmc, int row, const char* label, std::int16_t speed, Bool16 entered, bool known) {
  draw_row_label(fmc, row, Side::Right, label);
  if (!known) return draw_row_data(fmc, row, Side::Right, "--- KT");
  // An unconfirmed proposal stands on the opaque background.
  draw_row_data(fmc, row, Side::Right, runtime::format_number(speed, "000") + " KT", speed != 0 && entered == 0);
}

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
    if (!t || t->degrees < -999 || t->degrees > 999) return reject(fmc, FmcMessage::InvalidEntry);
    if (t->celsius) {
      celsius = static_cast<std::int16_t>(t->degrees);
      fahrenheit = runtime::narrow_int16(celsius_to_fahrenheit(t->degrees));
    } else {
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
    if (!entry.empty()) {
      const std::int32_t typed = entry_truncated(entry);
      if (typed < 0 || typed > 200) return;
      speed = static_cast<std::int16_t>(typed);
      fmc.core.pages.scratchpad.clear();
    }
    entered = kTrue16;
    send(fmc, field, speed);
  });
}

}  // namespace

void update_takeoff_n1(Fmc& fmc, std::int16_t rating) {
  auto& data = fmc.perf.flight_data;
  const bool sel = fmc.perf.entry_flags.sel_entered != 0;
  const float altitude = fmc.core.link.sim_state.altitude;
  if (sel && data.sel > data.oat) {
    data.to_n1 = takeoff_n1_assumed_temp(data.oat, data.sel, altitude, rating);
  } else {
    const std::int16_t temperature = sel ? data.sel : data.oat;
    data.to_n1 = takeoff_n1(temperature, altitude, rating);
  }
  data.to_n1_2 = data.to_n1;
}

void get_v2_plus_20(Fmc& fmc) {
  run_periodic(fmc, "get_v2_plus_20", [&] {
    if (!speeds_known(fmc)) return;
    const auto& data = fmc.perf.flight_data;
    const std::int32_t v2_plus_20 = table_speeds(fmc).v2_speed + 20;
    const std::int16_t temperature = fmc.perf.entry_flags.sel_entered != 0 ? data.sel : data.oat;
    const auto rating = runtime::narrow_int16(kRatingFull - 2 * static_cast<long long>(data.to_rating));
    const float ga = go_around_n1(temperature, fmc.core.link.sim_state.altitude, rating);
    send(fmc, fmlink::panel::max_ga_1, ga);
    send(fmc, fmlink::panel::max_ga_2, ga);
    send(fmc, fmlink::panel::v2_plus_20, v2_plus_20);
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
  });
}

void takeoff_ref_page_draw(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  const char degree = runtime::kDegreeSign;
  const bool known = speeds_known(fmc);
  if (known) {
    look_up_takeoff_speeds(fmc);
    const std::int16_t rating = data.to_rating;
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

void takeoff_ref_lsk_2l(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  enter_temperature(fmc, data.sel, data.sel_f, fmc.perf.entry_flags.sel_entered, fmlink::perf::sel);
}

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
  if (runtime::trim(origin).empty() || runtime::trim(dest).empty()) {
    reject(fmc, FmcMessage::AirportsNotSet);
    fmc.core.pages.page_id = page::kRteFirst;
    return;
  }
  if (!is_airport_ident(fmc.navdb, runtime::trim(origin))) return reject(fmc, FmcMessage::NotInDatabase);
  show_origin_departures(fmc);
}

constinit const PageDescriptor kTakeoffRefPage{
    .name = "TAKEOFF REF",
    .ids = page::kTakeoffRefFamily,
    .draw = takeoff_ref_page_draw,
    .line_keys = {handler(takeoff_ref_lsk_1l), handler(takeoff_ref_lsk_2l), kNoKey, go_to(page::kPosInit), go_to(page::kPerfInit), go_to(page::kInitRef),
                  handler(takeoff_ref_lsk_1r), handler(takeoff_ref_lsk_2r), handler(takeoff_ref_lsk_3r), go_to(page::kRteFirst), handler(takeoff_ref_departures_key), kNoKey},
    .help = {"Takeoff Reference", "TakeoffRef"},
};

}  // namespace lunavex
