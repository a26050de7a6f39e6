/*
 * Draws the PERF INIT page and handles its line keys. Drawing reads the flight data, with the
 * entry flags choosing between a value and its box or dash prompt. A line key parses the
 * scratchpad, checks the whole entry before it stores any part, then sets the flag and clears the
 * pad. Weights are checked in the typed unit but stored in thousands of pounds, and GW and ZFW are
 * tied together through the fuel on board. When the five required flags are set the EXEC bit is
 * lit, and exec_perf_init marks the page complete. The descriptor at the end connects these
 * functions to the keys.
 */
#include "fmc/perf/perf_init_page.h"

#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/cruise_wind.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

enum class WeightUnit { Pounds, Kilograms, Unknown };

// Any setting other than 0 or 1 is Unknown: weights are then drawn as empty text and the weight
// keys store no typed value.
WeightUnit weight_unit(const Fmc& fmc) {
  switch (fmc.core.config.units) {
    case 0: return WeightUnit::Pounds;
    case 1: return WeightUnit::Kilograms;
    default: return WeightUnit::Unknown;
  }
}

// A stored weight (thousands of pounds) in the selected unit; empty in an unknown unit.
std::string weight_text(const Fmc& fmc, float pounds, const char* pattern) {
  switch (weight_unit(fmc)) {
    case WeightUnit::Pounds: return format_entry_number(pounds, pattern);
    case WeightUnit::Kilograms: return format_entry_number(lbs_to_kgs(pounds), pattern);
    case WeightUnit::Unknown: break;
  }
  return "";
}

// A weight as typed, in thousands of pounds.
float entered_pounds(const Fmc& fmc, double typed) {
  // Anything but kilograms passes through as pounds, so the weight keys return on an unknown unit
  // before they get here. In kilograms 55.0 becomes 121.253.
  const auto value = static_cast<float>(typed);
  return weight_unit(fmc) == WeightUnit::Kilograms ? kgs_to_lbs(value) : value;
}

// The configured entry limits of the selected unit, as typed.
struct WeightLimits {
  // Kept in the unit the crew types, so an entry is checked first and converted only after it has
  // passed.
  float min = 0, max = 0;
};
enum class WeightKind { Gross, ZeroFuel, Fuel };

WeightLimits weight_limits(const Fmc& fmc, WeightKind kind) {
  const auto& c = fmc.core.config;
  const bool kgs = weight_unit(fmc) == WeightUnit::Kilograms;
  switch (kind) {
    case WeightKind::Gross: return kgs ? WeightLimits{c.min_gw_kgs, c.max_gw_kgs} : WeightLimits{c.min_gw_lbs, c.max_gw_lbs};
    case WeightKind::ZeroFuel:
      return kgs ? WeightLimits{c.min_zfw_kgs, c.max_zfw_kgs} : WeightLimits{c.min_zfw_lbs, c.max_zfw_lbs};
    // Fuel uses the return after the switch, which also gives the function a result on every path.
    case WeightKind::Fuel: break;
  }
  return kgs ? WeightLimits{c.min_fuel_kgs, c.max_fuel_kgs} : WeightLimits{c.min_fuel_lbs, c.max_fuel_lbs};
}

// Both ends are allowed. A NaN fails the comparisons and so counts as outside.
bool within(double value, WeightLimits limits) { return value >= limits.min && value <= limits.max; }

float fuel_weight(const Fmc& fmc) { return fmc.core.link.sim_state.fuel_weight; }

// The gross weight to the gauge module, in whole pounds.
void send_gross_weight(Fmc& fmc) {
  // The stored weight is in thousands, so 120.0 is sent as 120000.
  send(fmc, fmlink::perf::gw, runtime::to_int32(static_cast<double>(fmc.perf.flight_data.gw) * 1000.0));
}

// EXEC lights once the five required entries are made.
void test_perf_init_complete(Fmc& fmc) {
  // This only ever sets the bit; exec_perf_init takes it away. A later key on the completed page
  // therefore lights EXEC again, because the five flags are still set.
  const auto& flags = fmc.perf.entry_flags;
  auto& pending = fmc.core.pages.pending_modifications;
  if (flags.gw_entered != 0 && flags.zfw_entered != 0 && flags.reserves_entered != 0 &&
      flags.cost_index_entered != 0 && flags.crz_altitude_entered != 0)
    pending = static_cast<std::uint8_t>(pending | PendingModifications::PerfInit);
}

// A handler that ends with the completion test, also after a refusal, not after an error.
template <class Body>
void perf_init_entry(Fmc& fmc, Body&& body) {
  // A return inside the body leaves only the body, so the early returns of the weight and cost
  // index keys still reach the completion test.
  if (guarded_entry(fmc, body)) test_perf_init_complete(fmc);
}

std::string gw_cg_text(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const std::string gw =
      fmc.perf.entry_flags.gw_entered != 0 ? weight_text(fmc, data.gw, "000.0") : boxes(3) + "." + boxes(1);
  // The CG has no entry flag: zero stands for "not entered", which is why the 1L key accepts only
  // values above zero.
  const std::string cg = data.crz_cg != 0 ? format_entry_number(data.crz_cg, "00.0") : boxes(2) + "." + boxes(1);
  return gw + " / " + cg;
}

std::string trip_crz_text(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  // TRIP has no prompt because it is not an entry; without a valid value its half stays blank.
  const std::string trip = flags.trip_altitude_valid != 0 ? altitude_format_a(data.trip_altitude, data.trans_alt) : "";
  const std::string crz =
      flags.crz_altitude_entered != 0 ? altitude_format_a(data.crz_altitude, data.trans_alt) : boxes(5);
  return trip + " / " + crz;
}

std::string crz_wind_text(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  // Each half has its own flag, so a speed can show beside a dashed direction, as in "---" with
  // the degree sign, then "/ 020".
  const std::string direction =
      flags.crz_wind_dir_entered != 0 ? runtime::format_number(data.crz_wind_dir, "000") : "---";
  const std::string speed =
      flags.crz_wind_speed_entered != 0 ? runtime::format_number(data.crz_wind_speed, "000") : "---";
  return direction + runtime::kDegreeSign + "/ " + speed;
}

std::string tc_oat_text(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  // Made a std::string because adding a single character to the literal "---" would be pointer
  // arithmetic, not joining.
  const std::string degree(1, runtime::kDegreeSign);
  if (fmc.perf.entry_flags.tc_oat_entered == 0) return "---" + degree + " F ---" + degree + " C";
  // Only the Fahrenheit value is stored; the Celsius figure is worked out at each draw, so 59
  // shows as 059 F and 015 C.
  return runtime::format_number(data.tc_oat, "000") + degree + " F " +
         runtime::format_number(fahrenheit_to_celsius(data.tc_oat), "000") + degree + " C";
}

// The "/" of a pair entry: where it stands decides the form.
enum class PairForm { SecondAlone, Both, FirstAlone };
PairForm pair_form(std::string_view entry, std::size_t& slash) {
  // "/40" has its slash at 0 and is SecondAlone, "270/35" has it at 3 and is Both, "090" has none
  // and is FirstAlone. "120.0/" also counts as Both, with an empty second half for the caller to
  // refuse. Without a slash the position is npos and must not be used.
  slash = entry.find('/');
  if (slash == std::string_view::npos) return PairForm::FirstAlone;
  return slash == 0 ? PairForm::SecondAlone : PairForm::Both;
}

}  // namespace

void perf_init_page_draw(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  draw_page_heading(fmc, "PERF INIT", "1 / 2");

  draw_row_label(fmc, 1, Side::Left, "GW / CRZ CG");
  draw_row_data(fmc, 1, Side::Left, gw_cg_text(fmc));
  draw_row_label(fmc, 2, Side::Left, "FUEL");
  // The fuel comes from the simulator at each draw and cannot be entered, so key 2L does nothing.
  // GW and ZFW are stored values and do not follow the fuel by themselves.
  draw_row_data(fmc, 2, Side::Left, weight_text(fmc, fuel_weight(fmc), "00.0"));
  draw_row_label(fmc, 3, Side::Left, "ZFW");
  draw_row_data(fmc, 3, Side::Left,
                flags.zfw_entered != 0 ? weight_text(fmc, data.zfw, "000.0") : boxes(3) + "." + boxes(1));
  draw_row_label(fmc, 4, Side::Left, "RESERVES");
  draw_row_data(fmc, 4, Side::Left,
                flags.reserves_entered != 0 ? weight_text(fmc, data.reserves, "00.0") : boxes(2) + "." + boxes(1));
  draw_row_label(fmc, 5, Side::Left, "COST INDEX");
  draw_row_data(fmc, 5, Side::Left,
                flags.cost_index_entered != 0 ? runtime::format_number(data.cost_index, "000") : boxes(3));
  draw_row_data(fmc, 6, Side::Left, "< INDEX");

  draw_row_label(fmc, 1, Side::Right, "TRIP / CRZ ALT");
  draw_row_data(fmc, 1, Side::Right, trip_crz_text(fmc));
  draw_row_label(fmc, 2, Side::Right, "CRZ WIND");
  draw_row_data(fmc, 2, Side::Right, crz_wind_text(fmc));
  draw_row_label(fmc, 4, Side::Right, "T/C OAT");
  draw_row_data(fmc, 4, Side::Right, tc_oat_text(fmc));
  draw_row_label(fmc, 5, Side::Right, "TRANS ALT");
  draw_row_data(fmc, 5, Side::Right, runtime::format_number(data.trans_alt, "00000"));
  draw_row_data(fmc, 6, Side::Right, "TAKEOFF >");

  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

// GW / CRZ CG: the weights of the aircraft's configuration, the CG alone, the GW with the CG,
// or the GW alone (which takes the ZFW from the fuel on board).
void perf_init_lsk_1l(Fmc& fmc) {
  perf_init_entry(fmc, [&] {
    auto& data = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    auto& pad = fmc.core.pages.scratchpad;
    const std::string entry = entry_text(fmc);
    // Tested before the unit, so a blank scratchpad reads the aircraft's configuration whatever
    // unit is selected.
    if (entry.empty()) return read_aircraft_weights(fmc);
    if (weight_unit(fmc) == WeightUnit::Unknown) return;

    std::size_t slash = 0;
    const PairForm form = pair_form(entry, slash);
    if (form == PairForm::SecondAlone) {
      const double cg = entry_number(std::string_view(entry).substr(slash + 1));
      // Written as a negated range so that a NaN, which fails both comparisons, is refused as
      // well.
      if (!(cg > 0 && cg <= 99.9)) return reject(fmc, FmcMessage::InvalidEntry);
      data.crz_cg = static_cast<float>(cg);
      // Leaves without sending anything, because the gross weight has not changed.
      pad.clear();
      return;
    }

    const WeightLimits limits = weight_limits(fmc, WeightKind::Gross);
    if (form == PairForm::Both) {
      const double gw = entry_number(std::string_view(entry).substr(0, slash));
      const double cg = entry_number(std::string_view(entry).substr(slash + 1));
      // Both halves are checked before either is stored; otherwise a bad weight would leave a new
      // CG behind.
      if (!(cg > 0 && cg <= 99.9 && within(gw, limits))) return reject(fmc, FmcMessage::InvalidEntry);
      data.crz_cg = static_cast<float>(cg);
      data.gw = entered_pounds(fmc, gw);
      flags.gw_entered = kTrue16;
      // An entered ZFW is kept here. With 20.5 of fuel, "120.0/20" leaves a ZFW of 95.0 alone, but
      // fills in 99.5 if there was none.
      if (flags.zfw_entered == 0) {
        data.zfw = data.gw - fuel_weight(fmc);
        flags.zfw_entered = kTrue16;
      }
    } else {
      const double gw = entry_number(entry);
      if (!within(gw, limits)) return reject(fmc, FmcMessage::InvalidEntry);
      data.gw = entered_pounds(fmc, gw);
      flags.gw_entered = kTrue16;
      // Without a CG the ZFW is replaced even if it had been entered: 125.0 - 20.5 = 104.5.
      data.zfw = data.gw - fuel_weight(fmc);
      flags.zfw_entered = kTrue16;
    }
    pad.clear();
    // Sent after the new weight is stored, since send_gross_weight reads it from the flight data.
    send_gross_weight(fmc);
  });
}

// ZFW: the GW follows from the fuel on board.
void perf_init_lsk_3l(Fmc& fmc) {
  perf_init_entry(fmc, [&] {
    auto& data = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    const std::string entry = entry_text(fmc);
    if (entry.empty()) return read_aircraft_weights(fmc);
    if (weight_unit(fmc) == WeightUnit::Unknown) return;
    const double zfw = entry_number(entry);
    if (!within(zfw, weight_limits(fmc, WeightKind::ZeroFuel))) return reject(fmc, FmcMessage::InvalidEntry);
    data.zfw = entered_pounds(fmc, zfw);
    flags.zfw_entered = kTrue16;
    // The same relation as on 1L, turned round: 95.0 + 20.5 = 115.5. Both flags end up set, so
    // either key supplies two of the five required entries.
    data.gw = fuel_weight(fmc) + data.zfw;
    flags.gw_entered = kTrue16;
    fmc.core.pages.scratchpad.clear();
    send_gross_weight(fmc);
  });
}

// RESERVES: above the fuel minimum (the minimum itself is refused), up to the maximum.
void perf_init_lsk_4l(Fmc& fmc) {
  perf_init_entry(fmc, [&] {
    if (weight_unit(fmc) == WeightUnit::Unknown) return;
    const double reserves = entry_number(entry_text(fmc));
    const WeightLimits limits = weight_limits(fmc, WeightKind::Fuel);
    // The lower end is exclusive, so within() cannot be used: with a minimum of 2.0, an entry of
    // 2.0 is refused and 42.0 at the maximum passes.
    if (!(reserves > limits.min && reserves <= limits.max)) return reject(fmc, FmcMessage::InvalidEntry);
    fmc.perf.flight_data.reserves = entered_pounds(fmc, reserves);
    fmc.perf.entry_flags.reserves_entered = kTrue16;
    fmc.core.pages.scratchpad.clear();
  });
}

// COST INDEX 0..200, truncated; the ECON speeds follow.
void perf_init_lsk_5l(Fmc& fmc) {
  perf_init_entry(fmc, [&] {
    // Truncation comes before the range check, so "80.9" becomes 80 and "-0.5" becomes 0 and is
    // accepted. The check in turn comes before the cast to 16 bits.
    const std::int32_t cost_index = entry_truncated(entry_text(fmc));
    if (cost_index < 0 || cost_index > 200) return reject(fmc, FmcMessage::InvalidEntry);
    fmc.perf.flight_data.cost_index = static_cast<std::int16_t>(cost_index);
    fmc.perf.entry_flags.cost_index_entered = kTrue16;
    fmc.core.pages.scratchpad.clear();
    compute_econ_speeds(fmc);
  });
}

// CRZ ALT: a flight level or feet, above sea level and not above TRIP; the route is recalculated and an altitude
// the route cannot fly is withdrawn.
void perf_init_lsk_1r(Fmc& fmc) {
  // This key does not use perf_init_entry, because a refused or withdrawn altitude must not run
  // the completion test. The flag is set on the last line of the body, so an early return or an
  // error leaves it false.
  bool complete_test = false;
  guarded_entry(fmc, [&] {
    auto& data = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    auto& pad = fmc.core.pages.scratchpad;
    const auto altitude = altitude_entry(entry_text(fmc));
    // The empty result is tested first, so the altitude is dereferenced only when the entry could
    // be read.
    if (!altitude || !flyable_cruise_altitude(*altitude, data.trip_altitude)) return reject(fmc, FmcMessage::InvalidEntry);

    data.crz_altitude = *altitude;
    flags.crz_altitude_entered = kTrue16;
    cruise_altitude_penalty(fmc);
    compute_econ_speeds(fmc);
    // The pad must be blank before the recalculation, because text found in it afterwards is taken
    // as the sign that the route cannot be flown. A leftover "350" would withdraw a good altitude.
    pad.clear();
    if (data.route_entered != 0) recalc_flight_plan(fmc);
    if (!runtime::trim(pad).empty()) {
      // "UNABLE CRZ ALTITUDE": the cruise altitude lies below a constraint of the route.
      data.crz_altitude = 0;
      flags.crz_altitude_entered = kFalse16;
      return;
    }
    // Sent only after the recalculation has accepted the altitude, so the gauge module is not told
    // of one that is withdrawn above.
    send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    complete_test = true;
  });
  if (complete_test) test_perf_init_complete(fmc);
}

// CRZ WIND: direction, speed or both; a blank scratchpad hides the wind, keeping its numbers.
void perf_init_lsk_2r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& data = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    const std::string entry = entry_text(fmc);
    if (entry.empty()) {
      // Only the flags are cleared. A later "/20" brings back the speed half, while the old
      // direction stays stored but hidden.
      flags.crz_wind_dir_entered = kFalse16;
      flags.crz_wind_speed_entered = kFalse16;
      return;
    }
    // North is 0; 360 is refused. The limits also keep both values within the 16-bit fields they
    // are cast to.
    auto direction_ok = [](std::int32_t d) { return d >= 0 && d <= 359; };
    auto speed_ok = [](std::int32_t s) { return s >= 0 && s <= 999; };
    std::size_t slash = 0;
    const PairForm form = pair_form(entry, slash);
    const std::string_view text(entry);
    if (form == PairForm::SecondAlone) {
      // "/40" changes the speed and leaves the stored direction and its flag as they were.
      const std::int32_t speed = entry_truncated(text.substr(slash + 1));
      if (!speed_ok(speed)) return reject(fmc, FmcMessage::InvalidEntry);
      data.crz_wind_speed = static_cast<std::int16_t>(speed);
      flags.crz_wind_speed_entered = kTrue16;
    } else if (form == PairForm::Both) {
      const std::int32_t direction = entry_truncated(text.substr(0, slash));
      const std::int32_t speed = entry_truncated(text.substr(slash + 1));
      // Both halves must pass before either is stored, so "360/10" changes nothing.
      if (!direction_ok(direction) || !speed_ok(speed)) return reject(fmc, FmcMessage::InvalidEntry);
      data.crz_wind_dir = static_cast<std::int16_t>(direction);
      data.crz_wind_speed = static_cast<std::int16_t>(speed);
      flags.crz_wind_dir_entered = kTrue16;
      flags.crz_wind_speed_entered = kTrue16;
    } else {
      const std::int32_t direction = entry_truncated(text);
      if (!direction_ok(direction)) return reject(fmc, FmcMessage::InvalidEntry);
      data.crz_wind_dir = static_cast<std::int16_t>(direction);
      flags.crz_wind_dir_entered = kTrue16;
    }
    // Runs after the new parts are stored, so the plan gets the wind as it now stands; refusals
    // and a blank scratchpad return before this point.
    distribute_cruise_wind(fmc);
    fmc.core.pages.scratchpad.clear();
  });
}

// T/C OAT: Celsius or Fahrenheit by the entry's length, stored in Fahrenheit.
void perf_init_lsk_4r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    const std::string entry = entry_text(fmc);
    if (entry.empty()) {
      fmc.perf.entry_flags.tc_oat_entered = kFalse16;
      return;
    }
    const auto oat = temperature_entry(entry);
    // The limit applies to the number as typed, in either scale. Even 999 C converts to about 1830
    // F, which still fits the 16-bit field.
    if (!oat || oat->degrees < -999 || oat->degrees > 999) return reject(fmc, FmcMessage::InvalidEntry);
    // The form of the entry decides the scale: "-05" is Celsius and is stored as 23, while "059"
    // is already Fahrenheit and is stored as 59.
    fmc.perf.flight_data.tc_oat =
        static_cast<std::int16_t>(oat->celsius ? celsius_to_fahrenheit(oat->degrees) : oat->degrees);
    fmc.perf.entry_flags.tc_oat_entered = kTrue16;
    fmc.core.pages.scratchpad.clear();
  });
}

// TRANS ALT: 0..99999 ft.
void perf_init_lsk_5r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    const std::int32_t altitude = entry_whole(entry_text(fmc));
    if (altitude < 0 || altitude > 99999) return reject(fmc, FmcMessage::InvalidEntry);
    // Stored without a cast to 16 bits, since 99999 would not fit. The value also decides how
    // altitudes are shown: with 18000, a cruise altitude of 12000 appears in feet and 31000 as
    // FL310.
    fmc.perf.flight_data.trans_alt = altitude;
    fmc.core.pages.scratchpad.clear();
  });
}

// NEXT leads to PERF LIMITS.
void perf_init_page_step(Fmc& fmc, PageStep step) {
  // PREV does nothing here, because this is the first of the two pages.
  if (step == PageStep::Next) fmc.core.pages.page_id = page::kPerfLimits;
}

// EXEC: PERF INIT is complete (the TAKEOFF REF, RTE and LEGS pages and LNAV/VNAV read it).
void exec_perf_init(Fmc& fmc) {
  fmc.perf.flight_data.perf_init_complete = runtime::kTrue16;
  // The subtraction removes just this bit only while it is set; run with the bit clear, it would
  // change other pages' bits, so EXEC has to be lit for this page.
  fmc.core.pages.pending_modifications -= PendingModifications::PerfInit;
}

// The keys are listed 1L to 6L and then 1R to 6R. The two empty places are 2L, beside the
// simulator's fuel, and 3R, a row with nothing on it. constinit has the table initialised at
// compile time, so it does not depend on the order in which other globals are set up.
constinit const PageDescriptor kPerfInitPage{
    .name = "PERF INIT",
    .ids = page::kPerfInitFamily,
    .draw = perf_init_page_draw,
    .line_keys = {handler(perf_init_lsk_1l), kNoKey, handler(perf_init_lsk_3l), handler(perf_init_lsk_4l), handler(perf_init_lsk_5l), go_to(page::kInitRef),
                  handler(perf_init_lsk_1r), handler(perf_init_lsk_2r), kNoKey, handler(perf_init_lsk_4r), handler(perf_init_lsk_5r), go_to(page::kTakeoffRef)},
    .page_step = perf_init_page_step,
    .exec = exec_perf_init,
    .exec_bit = PendingModifications::PerfInit,
    .exec_image = true,
    .help = {"Performance Initialization", "PerfInit"},
};

}  // namespace lunavex
