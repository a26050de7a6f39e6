#include "fmc/perf/des_page.h"

#include <cmath>
#include <optional>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/phase_exec.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

constexpr std::int16_t kEntered = 1;       // speed mode of an entered speed; 0 ECON
constexpr std::int16_t kSpeedDescent = 1;  // descent type; 0 PATH DES
constexpr std::int16_t kDestinationTarget = 999;
constexpr float kCaptureOffered = 250;         // ft from the cruise altitude: CAPTURE is offered
constexpr double kStandingGroundSpeed = 300;   // kt, while the aircraft stands
constexpr double kRadiansPerDegree = 0.017453292519943278;

std::string speed_title(const Fmc& fmc) {
  const auto& page = fmc.perf.des_mod_copy;
  if (page.speed_mode == 0) return "ECON ";
  if (page.speed_mode != kEntered) return "";
  return entered_speed_title(fmc, page.speed, page.mach);
}

// The descent target when it is a point of the route before the destination; nullopt for the
// destination (999 or 0) and for an index the route does not hold.
std::optional<std::size_t> constraint_target(const Fmc& fmc) {
  const std::int16_t target = fmc.perf.flight_data.des_tgt_point;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  if (target == kDestinationTarget || target <= 0 || target > plan.dest_index || target >= static_cast<std::int16_t>(kPlanPoints))
    return std::nullopt;
  return static_cast<std::size_t>(target);
}

// The ECON descent speed and Mach of the cost index (80 while none is entered).
void econ_descent_speed(Fmc& fmc) {
  auto& page = fmc.perf.des_mod_copy;
  const auto& data = fmc.perf.flight_data;
  const double cost_index = fmc.perf.entry_flags.cost_index_entered != 0 ? data.cost_index : 80;
  const double l = cost_index / 20 + 1;
  page.speed = runtime::to_int16(runtime::truncate_toward_zero(40.918 * std::log(l) + 233.17));
  page.mach = static_cast<float>(0.0373 * std::log(l) + 0.7009);
}

void mark_descent_modified(Fmc& fmc) {
  mark_phase_modified(fmc, fmc.perf.des_mod_copy.status, fmc.perf.flight_data.descent_status,
                      fmlink::change::descent_status);
}

// FPA, V/B and V/S in the small font; the V/B and V/S only once the descent is modified or
// active.
std::string path_values(const Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  const std::string pitch = format_entry_number(std::fabs(sim.pitch), "0.0");
  if (fmc.perf.flight_data.descent_status < 2) return pitch + "   0.0   0000";
  return pitch + "   " + format_entry_number(fmc.perf.des_vertical_bearing, "0.0") + "   " +
         runtime::format_number(std::fabs(sim.vertical_speed), "0000");
}

}  // namespace

std::string dist_time_descent(Fmc& fmc, std::int16_t target_point) {
  const auto& sim = fmc.core.link.sim_state;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const std::int16_t active = plan.current_point;
  if (active < 0 || active > plan.dest_index || target_point < 0 || target_point > plan.dest_index) return "";
  const auto from = static_cast<std::size_t>(active);
  const auto to = static_cast<std::size_t>(target_point);

  double distance = great_circle_distance(fmc.navdb, sim.lat, sim.lon, plan.latitude[from], plan.longitude[from]);
  for (std::size_t i = from; i < to; ++i)
    distance += great_circle_distance(fmc.navdb, plan.latitude[i], plan.longitude[i], plan.latitude[i + 1],
                                      plan.longitude[i + 1]);
  const double speed = sim.ground_speed > 0 ? sim.ground_speed : kStandingGroundSpeed;
  const std::string text = time_of_day_text(sim.hour, sim.minute + distance / speed * 60) + " Z / " +
                           format_entry_number(distance, "#.0") + " NM";

  // At the point itself there is no bearing to it.
  const double height = sim.altitude - static_cast<double>(fmc.perf.flight_data.des_tgt_altitude);
  fmc.perf.des_vertical_bearing =
      distance > 0 ? static_cast<float>(std::atan(height / (distance * kFeetPerNm)) / kRadiansPerDegree) : 0.0f;
  return text;
}

void des_page_draw(Fmc& fmc) {
  const auto& page = fmc.perf.des_mod_copy;
  const auto& data = fmc.perf.flight_data;
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  auto& screen = fmc.core.screen;
  draw_page_heading(fmc, phase_status_prefix(page.status) + speed_title(fmc) + (page.destype == kSpeedDescent ? "SPD DES" : "PATH DES"),
                    "1 / 1");
  draw_scratchpad_line(fmc);

  const auto target = constraint_target(fmc);
  const std::string ident =
      runtime::upper(target ? plan.ident[*target].trimmed() : plan.dest.ident.trimmed());
  const std::string target_altitude = runtime::format_number(data.des_tgt_altitude, "#");

  draw_row_label(fmc, 1, Side::Left, "E/D ALT");
  if (target) draw_row_data(fmc, 1, Side::Left, runtime::format_number(data.ed_altitude, "#"));
  draw_row_label(fmc, 2, Side::Left, "TGT SPD");
  draw_row_data(fmc, 2, Side::Left,
                format_entry_number(page.mach, ".000") + " / " + runtime::format_number(page.speed, "000"),
                page.status == 3);
  draw_row_label(fmc, 3, Side::Left, "SPD REST");
  draw_row_data(fmc, 3, Side::Left,
                runtime::format_number(fmc.perf.spd_rest_speed, "000") + " / " +
                    runtime::format_number(fmc.perf.spd_rest_altitude, "00000"));
  draw_row_label(fmc, 4, Side::Left, "VERT DEV");
  if (page.speed_mode == kEntered) draw_row_data(fmc, 5, Side::Left, "< ECON");

  draw_row_label(fmc, 1, Side::Right, "AT " + ident);
  draw_row_label(fmc, 2, Side::Right, "TO " + ident);
  draw_row_label(fmc, 3, Side::Right, "WPT / ALT");
  if (target) {
    std::int32_t speed = plan.speed[*target];
    if (speed >= 1000) speed -= 1000;
    draw_row_data(fmc, 1, Side::Right, runtime::format_number(speed, "000") + " / " + target_altitude);
    draw_row_data(fmc, 2, Side::Right, dist_time_descent(fmc, static_cast<std::int16_t>(*target)));
    draw_row_data(fmc, 3, Side::Right, ident + " / " + target_altitude);
  }
  draw_row_label(fmc, 4, Side::Right, "FPA   V/B    V/S");
  draw_cdu_text(fmc, true, screen.small_data_font, screen.layout.line_right.at(4), path_values(fmc), kAlignRight);
  draw_row_data(fmc, 5, Side::Right, page.destype == kSpeedDescent ? "PATH >" : "SPEED >");
  const float from_cruise = std::fabs(fmc.core.link.sim_state.altitude - static_cast<float>(data.crz_altitude));
  if (from_cruise < kCaptureOffered && !fmc.perf.descent_capture_armed) draw_row_data(fmc, 6, Side::Right, "CAPTURE >");

  draw_line(fmc, 60, 231, 450, 231);
  light_while_pending(fmc, page.status, PendingModifications::Des);
}

// TGT SPD, Mach first: a Mach, "/" and a speed, or both, each within the descent limits; the
// other value follows at the crossover altitude. "DELETE" loads the ECON values as an entry.
void des_lsk_2l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.des_mod_copy;
    const auto& data = fmc.perf.flight_data;
    const std::string entry = entry_text(fmc);
    if (entry == "DELETE") {
      econ_descent_speed(fmc);
    } else {
      const SlashEntry parts = split_at_slash(entry);
      const bool has_mach = !parts.slash || !parts.first.empty();
      double mach = 0, speed = 0;
      if (has_mach) {
        mach = entry_number(parts.first);
        if (!mach_within(mach, data.des_min_mach, data.des_max_mach)) return reject(fmc, FmcMessage::InvalidEntry);
      }
      if (parts.slash) {
        // Alone the speed is truncated, after a Mach rounded.
        speed = has_mach ? entry_number(parts.second) : entry_truncated(parts.second);
        if (!speed_within(runtime::truncate_toward_zero(speed), data.des_min_spd, data.des_max_spd))
          return reject(fmc, FmcMessage::InvalidEntry);
      }
      if (!parts.slash) speed = calibrated_speed_from_mach(mach, kCrossoverAltitude);
      if (!has_mach) mach = mach_from_calibrated_speed(speed, kCrossoverAltitude);
      page.speed = runtime::to_int16(speed);
      page.mach = static_cast<float>(mach);
    }
    page.speed_mode = kEntered;
    mark_descent_modified(fmc);
    fmc.core.pages.scratchpad.clear();
  });
}

// SPD REST: the CLB page's entry; the restriction is one for both pages.
void des_lsk_3l(Fmc& fmc) { clb_lsk_3l(fmc); }

// ECON: from an entered speed the ECON values; in ECON an entered speed of the same values.
void des_lsk_5l(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    auto& page = fmc.perf.des_mod_copy;
    if (page.speed_mode == kEntered) {
      econ_descent_speed(fmc);
      page.speed_mode = 0;
    } else if (page.speed_mode == 0) {
      page.speed_mode = kEntered;
    }
    mark_descent_modified(fmc);
  });
}

// PATH DES and SPD DES change places.
void des_lsk_5r(Fmc& fmc) {
  auto& page = fmc.perf.des_mod_copy;
  if (page.destype != 0 && page.destype != kSpeedDescent) return;
  page.destype = page.destype == 0 ? kSpeedDescent : 0;
  mark_descent_modified(fmc);
}

// CAPTURE: in PATH DES the next EXEC asks the gauge module to capture the descent path, also
// while the prompt is not shown.
void des_lsk_6r(Fmc& fmc) {
  if (fmc.perf.des_mod_copy.destype != 0) return;
  fmc.perf.descent_capture_armed = true;
  mark_descent_modified(fmc);
}

// EXEC: the DES page's values become the active descent; an armed descent capture is sent.
void exec_des(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.des_mod_copy;
  data.des_spd_mode = page.speed_mode;
  data.destype = page.destype;
  data.desspd = page.speed;
  data.desmach = page.mach;
  send(fmc, fmlink::perf::destype, data.destype);
  send(fmc, fmlink::perf::desspd, data.desspd);
  send(fmc, fmlink::perf::desmach, data.desmach);
  send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  fmc.core.pages.pending_modifications -= PendingModifications::Des;
  execute_phase_status(fmc, page.status, fmlink::change::descent_status);
  data.descent_status = page.status;
  if (fmc.perf.descent_capture_armed) send(fmc, fmlink::change::descent_capture, fmlink::kDescentNowRequested);
  resend_flight_plan(fmc);
}

constinit const PageDescriptor kDesPage{
    .name = "DES",
    .ids = page::kDes,
    .draw = des_page_draw,
    .line_keys = {kNoKey, handler(des_lsk_2l), handler(des_lsk_3l), kNoKey, handler(des_lsk_5l), kNoKey,
                  kNoKey, kNoKey, kNoKey, kNoKey, handler(des_lsk_5r), handler(des_lsk_6r)},
    .line_keys_on = On::First,
    .exec = exec_des,
    .exec_on = On::First,
    .exec_bit = PendingModifications::Des,
    .exec_light_on = On::First,
    .help = {"Descent", "Des"},
    .help_on = On::First,
};

}  // namespace lunavex
