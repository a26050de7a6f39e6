#include "fmc/perf/crz_page.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/progress.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/perf/phase_exec.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

constexpr std::int16_t kEntered = 1;  // speed mode of an entered speed; 0 ECON, 2 LRC
constexpr std::int16_t kLongRange = 2;
constexpr float kAtCruiseAltitude = 100;      // ft: the predictions are shown this close to it
constexpr std::int32_t kMinCruiseSpeed = 180;  // kt, an entered target speed
constexpr std::int32_t kMaxCruiseSpeed = 340;
constexpr float kMinCruiseMach = 0.40f;
constexpr float kMaxCruiseMach = 0.82f;

std::string mode_title(const Fmc& fmc) {
  const auto& page = fmc.perf.crz_mod_copy;
  switch (page.speed_mode) {
    case 0: return "ECON ";
    case kEntered: return entered_speed_title(fmc, page.speed, page.mach);
    case kLongRange: return "LRC ";
    default: return "";
  }
}

std::string altitude_or_dashes(bool valid, std::int32_t altitude, std::int32_t trans_alt) {
  return valid ? altitude_format_a(altitude, trans_alt) : "- - - - -";
}

// "1415.3 Z / 123 NM": the whole minutes of the time of day and the tens of its seconds.
std::string prediction_text(const Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  const auto& page = fmc.perf.crz_mod_copy;
  const auto& data = fmc.perf.flight_data;
  if (!(std::fabs(sim.altitude - static_cast<float>(data.crz_altitude)) < kAtCruiseAltitude)) return "----.- Z / --- NM";
  const bool step = page.step_entered != 0;
  const double eta = step ? page.step_eta : data.tod_eta;
  const double distance = step ? page.step_distance : data.tod_distance;
  const double whole = runtime::truncate_toward_zero(eta);
  const double tens_of_seconds = runtime::truncate_toward_zero((eta - whole) * 60 / 10);
  return runtime::format_number(whole, "0000") + "." + runtime::format_number(tens_of_seconds, "0") + " Z / " +
         runtime::format_number(distance, "000") + " NM";
}

// The simulator's wind; with the earlier simulator's data the direction is turned to magnetic
// and the speed halved.
std::string wind_text(Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  double direction = sim.wind_direction;
  double speed = sim.wind_speed;
  if (fmc.core.startup.fs2002_flag == 1) {
    direction -= get_magnetic_variation(fmc.navdb, sim.lat, sim.lon);
    direction = std::fmod(std::fmod(direction, 360) + 360, 360);
    speed = runtime::round_half_even(speed / 2);
  }
  return runtime::format_number(direction, "000") + runtime::kDegreeSign + "/ " + runtime::format_number(speed, "000");
}

// The fuel predicted at the destination in the unit set; empty in an unknown unit.
std::string destination_fuel_text(Fmc& fmc) {
  calc_progress(fmc);
  const float fuel = fmc.lateral.progress_record.dest_fuel;
  switch (fmc.core.config.units) {
    case 0: return format_entry_number(fuel, "00.0");
    case 1: return format_entry_number(lbs_to_kgs(fuel), "00.0");
    default: return "";
  }
}

void mark_cruise_modified(Fmc& fmc) {
  mark_phase_modified(fmc, fmc.perf.crz_mod_copy.status, fmc.perf.flight_data.cruise_status,
                      fmlink::change::cruise_status);
}

// The copy's speed and Mach for its speed mode at its cruise altitude.
void recompute_cruise_speed(Fmc& fmc) {
  auto& page = fmc.perf.crz_mod_copy;
  if (page.speed_mode == 0) econ_cruise_speed(fmc);
  else if (page.speed_mode == kLongRange) lrc_cruise_speed(fmc, fmc.perf.flight_data.gw, page.crz_altitude);
}

}  // namespace

void crz_page_draw(Fmc& fmc) {
  auto& page = fmc.perf.crz_mod_copy;
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  draw_page_heading(fmc, phase_status_prefix(page.status) + mode_title(fmc) + "CRZ", "1 / 1");
  draw_scratchpad_line(fmc);

  draw_row_label(fmc, 1, Side::Left, "CRZ ALT");
  draw_row_data(fmc, 1, Side::Left,
                page.crz_altitude_known != 0 ? altitude_format_a(page.crz_altitude, data.trans_alt) : boxes(5));
  draw_row_label(fmc, 1, Side::Centre, "OPT / MAX");
  draw_row_data(fmc, 1, Side::Centre,
                altitude_or_dashes(flags.opt_altitude_valid != 0, data.opt_altitude, data.trans_alt) + " / " +
                    altitude_or_dashes(flags.trip_altitude_valid != 0, data.trip_altitude, data.trans_alt));
  draw_row_label(fmc, 1, Side::Right, "STEP TO");
  draw_row_data(fmc, 1, Side::Right,
                page.step_entered != 0 ? altitude_format_a(page.step_to_altitude, data.trans_alt) : "- - - - - -");

  draw_row_label(fmc, 2, Side::Left, "TGT SPD");
  draw_row_data(fmc, 2, Side::Left,
                runtime::format_number(page.speed, "000") + " / " + format_entry_number(page.mach, ".000"),
                page.status == 3);
  if (page.step_entered != 0) distance_time_crz(fmc);
  draw_row_label(fmc, 2, Side::Right, page.step_entered != 0 ? "STEP POINT" : "TO T/D");
  draw_row_data(fmc, 2, Side::Right, prediction_text(fmc));

  data.turb_n1 = turbulence_n1(data.crz_altitude, data.gw);
  const std::string n1 = format_entry_number(data.turb_n1, "00.0");
  draw_row_label(fmc, 3, Side::Left, "TURB N1");
  draw_row_data(fmc, 3, Side::Left, n1 + "/ " + n1 + "%");
  draw_row_label(fmc, 3, Side::Right, "ACTUAL WIND");
  draw_row_data(fmc, 3, Side::Right, wind_text(fmc));

  if (data.route_entered != 0) {
    draw_row_label(fmc, 4, Side::Left, "FUEL AT " + runtime::upper(fmc.route.flight_plan.dest.ident.trimmed()));
    draw_row_data(fmc, 4, Side::Left, destination_fuel_text(fmc));
  }
  // The savings belong to the step entered: without one (the CRZ key drops it) none show.
  if (page.savings_shown != 0 && page.step_entered != 0) {
    draw_row_label(fmc, 4, Side::Right, page.savings > 0 ? "SAVINGS" : "PENALTY");
    draw_row_data(fmc, 4, Side::Right,
                  page.savings == 0 ? std::string("0.0") : format_entry_number(std::fabs(page.savings), "#.0") + "%");
  }
  if (page.speed_mode != 0) draw_row_data(fmc, 5, Side::Left, "< ECON");
  if (page.speed_mode != kLongRange) draw_row_data(fmc, 6, Side::Left, "< LRC");

  draw_line(fmc, 60, 231, 450, 231);
  light_while_pending(fmc, page.status, PendingModifications::Crz);
}

// CRZ ALT: a flight level of three digits or feet of five, above sea level and not above MAX. An entry of another
// length is refused, yet the copy's speed is recomputed and the page turns modified.
void crz_lsk_1l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.crz_mod_copy;
    const auto altitude = altitude_entry(entry_text(fmc));
    if (altitude) {
      if (!flyable_cruise_altitude(*altitude, fmc.perf.flight_data.trip_altitude))
        return reject(fmc, FmcMessage::InvalidEntry);
      page.crz_altitude = *altitude;
      page.crz_altitude_known = kTrue16;
      fmc.core.pages.scratchpad.clear();
    } else {
      reject(fmc, FmcMessage::InvalidEntry);
    }
    recompute_cruise_speed(fmc);
    mark_cruise_modified(fmc);
  });
}

// TGT SPD: a speed, "/" and a Mach, or both; the other value follows at the cruise altitude
// (26400 ft while none is known; a Mach alone then changes nothing). "DELETE" goes back to ECON.
void crz_lsk_2l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.crz_mod_copy;
    const std::string entry = entry_text(fmc);
    if (entry == "DELETE") {
      page.speed_mode = 0;
      mark_cruise_modified(fmc);
      econ_cruise_speed(fmc);
      fmc.core.pages.scratchpad.clear();
      return;
    }
    const SlashEntry parts = split_at_slash(entry);
    const bool has_speed = !parts.slash || !parts.first.empty();
    std::int32_t speed = 0;
    double mach = 0;
    if (has_speed) {
      speed = entry_truncated(parts.first);
      if (!speed_within(speed, kMinCruiseSpeed, kMaxCruiseSpeed)) return reject(fmc, FmcMessage::InvalidEntry);
    }
    if (parts.slash) {
      mach = entry_number(parts.second);
      if (!mach_within(mach, kMinCruiseMach, kMaxCruiseMach)) return reject(fmc, FmcMessage::InvalidEntry);
    }
    const bool known = page.crz_altitude_known != 0;
    const double altitude = known ? page.crz_altitude : kCrossoverAltitude;
    if (has_speed && parts.slash) {
      page.speed = runtime::to_int16(speed);
      page.mach = static_cast<float>(mach);
    } else if (has_speed) {
      page.speed = runtime::to_int16(speed);
      page.mach = static_cast<float>(mach_from_calibrated_speed(speed, altitude));
    } else if (known) {
      page.mach = static_cast<float>(mach);
      page.speed = runtime::to_int16(calibrated_speed_from_mach(mach, altitude));
    }
    fmc.core.pages.scratchpad.clear();
    page.speed_mode = kEntered;
    mark_cruise_modified(fmc);
  });
}

void crz_lsk_5l(Fmc& fmc) {
  fmc.perf.crz_mod_copy.speed_mode = 0;
  mark_cruise_modified(fmc);
  econ_cruise_speed(fmc);
}

void crz_lsk_6l(Fmc& fmc) {
  auto& page = fmc.perf.crz_mod_copy;
  page.speed_mode = kLongRange;
  mark_cruise_modified(fmc);
  lrc_cruise_speed(fmc, fmc.perf.flight_data.gw, page.crz_altitude);
}

// STEP TO: a flight level or feet, above sea level and not above MAX, with the savings (or penalty) of flying it
// against the present cruise altitude. An empty scratchpad takes the step altitude back;
// "DELETE" removes the step.
void crz_lsk_1r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.crz_mod_copy;
    const auto& data = fmc.perf.flight_data;
    const std::string entry = entry_text(fmc);
    if (entry == "DELETE") {
      page.step_entered = kFalse16;
      page.savings_shown = kFalse16;
      fmc.core.pages.scratchpad.clear();
      return;
    }
    if (entry.empty() && page.step_entered != 0) {
      fmc.core.pages.scratchpad = runtime::whole_text(page.step_to_altitude);
      return;
    }
    const auto altitude = altitude_entry(entry);
    if (altitude) {
      if (!flyable_cruise_altitude(*altitude, data.trip_altitude)) return reject(fmc, FmcMessage::InvalidEntry);
      page.step_to_altitude = *altitude;
      page.step_entered = kTrue16;
      fmc.core.pages.scratchpad.clear();
    } else {
      reject(fmc, FmcMessage::InvalidEntry);
    }
    // The savings are those of a step taken, against a known optimum altitude.
    if (page.step_entered == 0 || fmc.perf.entry_flags.opt_altitude_valid == 0) {
      page.savings_shown = kFalse16;
      return;
    }
    // Before the cruise the climb-in-prospect curve, in the cruise the cruising one.
    double penalty = 0;
    if (page.status == 1) penalty = altitude_penalty(data.opt_altitude, page.step_to_altitude, 1);
    else if (data.cruise_status == 1) return;
    else penalty = altitude_penalty(data.opt_altitude, page.step_to_altitude, 3);
    page.savings = static_cast<float>(data.alt_penalty - penalty);
    page.savings_shown = kTrue16;
  });
}

// EXEC: the CRZ page's values become the active cruise; at the old cruise level a new one is
// flown as a step when the gauge module's differs.
void exec_crz(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.crz_mod_copy;
  data.cruise_status = page.status;
  data.crz_spd_mode = page.speed_mode;
  data.crzmach = page.mach;
  data.crzspd = page.speed;
  if (std::fabs(fmc.core.link.sim_state.altitude - static_cast<float>(data.crz_altitude)) < 100.0f) {
    if (all_blocks_linked(fmc)) file_map(fmc, kFileMapRead, "Performance");
    if (std::fabs(fmc.core.link.incoming.perf.crz_altitude - static_cast<float>(page.crz_altitude)) > 100.0f) {
      send(fmc, fmlink::perf::step_trigger, 1);
      send(fmc, fmlink::perf::step_altitude, page.crz_altitude);
    }
  }
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  if (page.step_to_altitude == page.crz_altitude) page.step_entered = runtime::kFalse16;
  cruise_altitude_penalty(fmc);
  send(fmc, fmlink::perf::crzspd, data.crzspd);
  send(fmc, fmlink::perf::crzmach, data.crzmach);
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Crz;
  execute_phase_status(fmc, page.status, fmlink::change::cruise_status);
  data.cruise_status = page.status;
  resend_flight_plan(fmc);
}

void crz_follow_fcu_step(Fmc& fmc) {
  fmlink::FM_Performance& gauge = fmc.core.link.incoming.perf;
  auto& data = fmc.perf.flight_data;
  if (gauge.step_trigger != 1 || std::abs(gauge.step_altitude - data.crz_altitude) <= 100) return;
  if (!flyable_cruise_altitude(gauge.step_altitude, data.trip_altitude)) {
    reject(fmc, FmcMessage::UnableCrzAltitude);
    gauge.step_trigger = 0;  // as sent: refused once, not again at every tick until the next read
    send(fmc, fmlink::perf::step_trigger, 0);
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    return;
  }
  data.crz_altitude = gauge.step_altitude;
  auto& page = fmc.perf.crz_mod_copy;
  page.crz_altitude = data.crz_altitude;
  if (page.step_to_altitude == page.crz_altitude) page.step_entered = runtime::kFalse16;
  cruise_altitude_penalty(fmc);
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  resend_flight_plan(fmc);
}

constinit const PageDescriptor kCrzPage{
    .name = "CRZ",
    .ids = page::kCrz,
    .draw = crz_page_draw,
    .line_keys = {handler(crz_lsk_1l), handler(crz_lsk_2l), kNoKey, kNoKey, handler(crz_lsk_5l), handler(crz_lsk_6l),
                  handler(crz_lsk_1r), kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .line_keys_on = On::First,
    .exec = exec_crz,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Crz,
    .exec_image = true,
    .help = {"Cruise", "Crz"},
    .help_on = On::First,
};

}  // namespace lunavex
