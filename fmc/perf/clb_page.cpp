/*
 * Draws the climb page and turns its six left line keys and EXEC into changes of the climb. Cruise
 * altitude, target speed and climb mode are edited in a page copy, clb_mod_copy, and become the
 * active climb in the flight data when exec_clb copies and sends them. The speed restriction
 * bypasses that copy and takes effect as soon as it is entered. An accepted change to the copy
 * marks the climb modified, which is what EXEC later settles.
 */
#include "fmc/perf/clb_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/model/plan/vnav_targets.h"
#include "fmc/perf/phase_exec.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

constexpr std::int16_t kEnteredSpeed = 3;  // the speed mode of a speed or Mach typed in 2L
constexpr std::int32_t kMaxCruiseAltitude = 37000;

// Indexed by speed modes 0 to 2; an entered speed, mode 3, has no element here. The trailing space
// separates the mode from the "CLB" that the title adds.
const char* const kModeTitles[] = {"ECON ", "MAX RATE ", "MAX ANGLE "};
// In the same order as the titles. Element n is drawn on row n + 4, and the key of that row
// selects mode n, so the three must change together.
const char* const kModePrompts[] = {"< ECON", "< MAX RATE", "< MAX ANGLE"};

// A mode outside 0 to 3 adds nothing, which leaves the title as its status prefix and "CLB".
std::string mode_title(const Fmc& fmc) {
  const auto& page = fmc.perf.clb_mod_copy;
  if (page.speed_mode >= 0 && page.speed_mode <= 2) return kModeTitles[page.speed_mode];
  if (page.speed_mode != kEnteredSpeed) return "";
  return entered_speed_title(fmc, page.speed, page.mach);
}

// The upper-case ident of a route point; empty for an index outside the plan.
std::string point_ident(const Fmc& fmc, std::int16_t point) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  // The destination itself is a valid point. The bounds must be tested before the ident is read,
  // as the target index comes from data that can point past the plan.
  if (point < 0 || point > plan.dest_index || point >= static_cast<std::int16_t>(kPlanPoints)) return "";
  return runtime::upper(plan.ident[static_cast<std::size_t>(point)].trimmed());
}

// The speed restriction to the gauge module: speed x 1000 + altitude / 100.
void send_speed_restriction(Fmc& fmc) {
  // 240 kt below 12000 ft becomes 240000 + 120 = 240120.
  const double value = fmc.perf.spd_rest_speed * 1000.0 + fmc.perf.spd_rest_altitude / 100.0;
  send(fmc, fmlink::change::spd_alt_rest, runtime::to_int32(value));
}

void mark_climb_modified(Fmc& fmc, ClimbPageData& page) {
  mark_phase_modified(fmc, page.status, fmc.perf.flight_data.climb_status, fmlink::change::climb_status);
}

// Pressing the key of the mode already selected does not mark the climb modified, but the speeds
// are still worked out again, so MAX RATE can follow a changed weight: 280 kt at 125.0 becomes 290
// kt at 125.1.
void select_climb_mode(Fmc& fmc, std::int16_t mode) {
  auto& page = fmc.perf.clb_mod_copy;
  if (page.speed_mode != mode) {
    page.speed_mode = mode;
    mark_climb_modified(fmc, page);
  }
  update_climb_speed(fmc, false);
}

}  // namespace

void clb_page_draw(Fmc& fmc) {
  const auto& page = fmc.perf.clb_mod_copy;
  const auto& data = fmc.perf.flight_data;
  draw_page_heading(fmc, phase_status_prefix(page.status) + mode_title(fmc) + "CLB", "1 / 1");
  draw_scratchpad_line(fmc);

  draw_row_label(fmc, 1, Side::Left, "CRZ ALT");
  // Format A shows the transition altitude itself as a flight level, while format B, used for the
  // constraint below, does so only above it: with 18000 ft, FL180 here and 18000 there.
  draw_row_data(fmc, 1, Side::Left, altitude_format_a(page.crz_altitude, data.trans_alt));
  draw_row_label(fmc, 2, Side::Left, "TGT SPD");
  // The last argument draws the target opaque while the climb is active, status 3.
  draw_row_data(fmc, 2, Side::Left,
                runtime::format_number(page.speed, "000") + " / " + format_entry_number(page.mach, ".000"),
                page.status == 3);
  draw_row_label(fmc, 3, Side::Left, "SPD REST");
  draw_row_data(fmc, 3, Side::Left,
                runtime::format_number(fmc.perf.spd_rest_speed, "000") + " / " +
                    runtime::format_number(fmc.perf.spd_rest_altitude, "00000"));
  // The selected mode's row stays empty. With an entered speed, mode 3, all three prompts appear.
  for (std::int16_t mode = 0; mode < 3; ++mode)
    if (page.speed_mode != mode) draw_row_data(fmc, mode + 4, Side::Left, kModePrompts[mode]);

  const std::int16_t target = data.clb_tgt_point;
  // A target of 0 counts as the cruise altitude too, so no AT line is drawn for it.
  const bool to_cruise = target == kCruiseTargetPoint || target == 0;
  if (!to_cruise) {
    draw_row_label(fmc, 1, Side::Right, "AT " + point_ident(fmc, target));
    draw_row_data(fmc, 1, Side::Right, altitude_format_b(data.clb_tgt_altitude, data.trans_alt));
  }
  draw_row_label(fmc, 2, Side::Right, to_cruise ? std::string("TO T/C") : "TO " + point_ident(fmc, target));
  // More than formatting: for a cruise target, this call also stages the top of climb for the
  // gauge module, so drawing the page has an effect beyond the screen.
  draw_row_data(fmc, 2, Side::Right, dist_time_climb(fmc, target));

  draw_line(fmc, 60, 193, 254, 193);
  draw_line(fmc, 254, 231, 450, 231);
  light_while_pending(fmc, page.status, PendingModifications::Clb);
}

// CRZ ALT: a flight level of three digits or feet of five, above the origin and at most
// 37000 ft; the climb then flies an entered speed.
void clb_lsk_1l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.clb_mod_copy;
    auto& data = fmc.perf.flight_data;
    const auto altitude = altitude_entry(entry_text(fmc));
    // The limits differ at their ends: an altitude equal to the origin's elevation is refused,
    // 37000 is accepted.
    if (!altitude || *altitude <= fmc.route.flight_plan.origin.elevation || *altitude > kMaxCruiseAltitude)
      return reject(fmc, FmcMessage::InvalidEntry);
    page.crz_altitude = *altitude;
    fmc.core.pages.scratchpad.clear();
    // The target altitude changes at once when the climb aims for the cruise altitude, though the
    // active cruise altitude waits for EXEC.
    if (data.clb_tgt_point == kCruiseTargetPoint) data.clb_tgt_altitude = page.crz_altitude;
    page.speed_mode = kEnteredSpeed;
    mark_climb_modified(fmc, page);
  });
}

// TGT SPD: a speed, "/" and a Mach, or both, each within the climb limits; the other value
// follows at the crossover altitude. "DELETE" goes back to ECON.
void clb_lsk_2l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.clb_mod_copy;
    const auto& data = fmc.perf.flight_data;
    const std::string entry = entry_text(fmc);
    if (entry == "DELETE") {
      // DELETE changes the mode only when a speed was entered; MAX RATE and MAX ANGLE stay
      // selected and just have their speeds worked out again.
      if (page.speed_mode == kEnteredSpeed) page.speed_mode = 0;
      update_climb_speed(fmc, false);
      fmc.core.pages.scratchpad.clear();
      return;
    }
    const SlashEntry parts = split_at_slash(entry);
    // "280" has a speed only, "/.78" a Mach only and "300/.80" both. A slash always demands a
    // Mach, so "280/" is refused.
    const bool has_speed = !parts.slash || !parts.first.empty();
    const bool has_mach = parts.slash;
    std::int32_t speed = 0;
    double mach = 0;
    // Both parts are checked before the page copy is written, so a bad Mach after a good speed
    // changes nothing.
    if (has_speed) {
      speed = entry_truncated(parts.first);
      if (!speed_within(speed, data.clb_min_spd, data.clb_max_spd)) return reject(fmc, FmcMessage::InvalidEntry);
    }
    if (has_mach) {
      mach = entry_number(parts.second);
      if (!mach_within(mach, data.clb_min_mach, data.clb_max_mach)) return reject(fmc, FmcMessage::InvalidEntry);
    }
    // At most one of these two conversions runs, since an entry has at least one part: 280 kt
    // gives .691, and .78 gives 319 kt.
    if (!has_mach) mach = mach_from_calibrated_speed(speed, kCrossoverAltitude);
    if (!has_speed) speed = runtime::to_int32(calibrated_speed_from_mach(mach, kCrossoverAltitude));
    page.speed = runtime::to_int16(speed);
    page.mach = static_cast<float>(mach);
    fmc.core.pages.scratchpad.clear();
    page.speed_mode = kEnteredSpeed;
    mark_climb_modified(fmc, page);
  });
}

// SPD REST: a speed, "/" and an altitude in feet, or both; in force at once, without EXEC.
// "DELETE" restores 250 kt below 10000 ft. The waypoint speeds follow.
void clb_lsk_3l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& perf = fmc.perf;
    const auto& data = perf.flight_data;
    const std::string entry = entry_text(fmc);
    if (entry == "DELETE") {
      perf.spd_rest_speed = 250;
      perf.spd_rest_altitude = 10000;
    } else {
      const SlashEntry parts = split_at_slash(entry);
      const bool has_speed = !parts.slash || !parts.first.empty();
      // Starting from the values in force lets a part that was not typed keep its value: after
      // 240/12000, "230" gives 230/12000.
      std::int32_t speed = perf.spd_rest_speed;
      std::int32_t altitude = perf.spd_rest_altitude;
      if (has_speed) speed = entry_truncated(parts.first);
      if (parts.slash) altitude = entry_whole(parts.second);
      const bool speed_ok = !has_speed || speed_within(speed, data.clb_min_spd, data.clb_max_spd);
      const bool altitude_ok = !parts.slash || (altitude >= 1000 && altitude <= 99999);
      if (!speed_ok || !altitude_ok) {
        reject(fmc, FmcMessage::InvalidEntry);
        assign_waypoint_speeds(fmc);
        return;
      }
      perf.spd_rest_speed = speed;
      perf.spd_rest_altitude = altitude;
    }
    // Must follow the two assignments, because it reads the restriction from the stored values.
    send_speed_restriction(fmc);
    fmc.core.pages.scratchpad.clear();
    assign_waypoint_speeds(fmc);
  });
}

void clb_lsk_4l(Fmc& fmc) { select_climb_mode(fmc, 0); }
void clb_lsk_5l(Fmc& fmc) { select_climb_mode(fmc, 1); }
void clb_lsk_6l(Fmc& fmc) { select_climb_mode(fmc, 2); }

// EXEC: the CLB page's values become the active climb, the gauge module is told and the
// plan is sent again.
void exec_clb(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.clb_mod_copy;
  // The copy comes before the sends, which read the active values.
  data.clb_spd_mode = page.speed_mode;
  data.clbmach = page.mach;
  data.clbspd = page.speed;
  data.crz_altitude = page.crz_altitude;
  fmc.perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  send(fmc, fmlink::perf::crz_altitude, static_cast<float>(data.crz_altitude));
  send(fmc, fmlink::perf::clbspd, data.clbspd);
  send(fmc, fmlink::perf::clbmach, data.clbmach);
  // Queued after the three values it announces.
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Clb;
  execute_phase_status(fmc, page.status, fmlink::change::climb_status);
  // Read after execute_phase_status, so the active status takes the page's status as that call
  // leaves it.
  data.climb_status = page.status;
  resend_flight_plan(fmc);
}

// Constant initialisation makes the descriptor ready before any dynamic initialiser runs, so a
// page list in another source file can refer to it. The six right-hand keys do nothing.
constinit const PageDescriptor kClbPage{
    .name = "CLB",
    .ids = page::kClb,
    .draw = clb_page_draw,
    .line_keys = {handler(clb_lsk_1l), handler(clb_lsk_2l), handler(clb_lsk_3l), handler(clb_lsk_4l), handler(clb_lsk_5l), handler(clb_lsk_6l),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .line_keys_on = On::First,
    .exec = exec_clb,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Clb,
    .exec_light_on = On::First,
    .help = {"Climb", "Clb"},
    .help_on = On::First,
};

}  // namespace lunavex
