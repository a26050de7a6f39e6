#include "fmc/lateral/constraint_entry.h"

#include <algorithm>
#include <optional>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_points.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

UnreadableEntry::UnreadableEntry(std::string_view text)
    : std::runtime_error("not a number: \"" + std::string(text) + "\"") {}

namespace {

constexpr std::int16_t kEnteredSpeed = 1000;   // an entered speed is stored plus this
constexpr std::int32_t kLowAltitude = 10000;   // the default speeds change above it
constexpr std::int16_t kLowClimbSpeed = 250;   // the most the climb flies at or below it
constexpr std::int16_t kLowDescentSpeed = 240;
constexpr std::int16_t kLowRunwaySpeed = 220;  // a runway point of the descent at or below it

bool is_delete(std::string_view entry) { return runtime::upper(runtime::trim(entry)) == "DELETE"; }

// Position from 1 of the first "/", 0 when there is none.
std::size_t slash_position(std::string_view entry) {
  const auto at = entry.find('/');
  return at == std::string_view::npos ? 0 : at + 1;
}

// The number a part of a constraint entry holds; a part that is none ends the entry.
double number_of(const Fmc& fmc, std::string_view text) {
  const auto value = read_entry_number(fmc, text);
  if (!value) throw UnreadableEntry(text);
  return *value;
}

// The whole number of a text: its fraction cut off toward zero.
std::optional<double> whole_number(const Fmc& fmc, std::string_view text) {
  const auto value = read_entry_number(fmc, text);
  if (!value) return std::nullopt;
  return runtime::truncate_toward_zero(*value);
}

bool plan_point(const Fmc& fmc, std::int16_t point) {
  return point >= 0 && point < kPlanPoints && point <= fmc.route.flight_plan.dest_index;
}

// Where a point lies in the vertical profile, by its distance from the origin against T/C and
// T/D; exactly at either it counts as neither climb nor descent.
struct Phase {
  bool takes_constraint = false;  // up to T/C or from T/D on
  bool climb = false;             // before T/C
  bool descent = false;           // after T/D
};

Phase phase_of(const Fmc& fmc, std::int16_t point) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const VnavProfile& profile = fmc.perf.vnav_profile;
  const float d = plan.cum_distance[static_cast<std::size_t>(point)];
  const float descent_from = plan.total_distance - profile.td_distance;
  Phase phase;
  phase.takes_constraint = d <= profile.tc_distance || d >= descent_from;
  phase.climb = d < profile.tc_distance;
  phase.descent = !phase.climb && d > descent_from;
  return phase;
}

// VNAV flies to the gauge module's active point: its constraint stays while VNAV is engaged.
bool flown_by_vnav(const Fmc& fmc, std::int16_t point) {
  const BlockImages& in = fmc.core.link.incoming;
  return point == in.change.current_point && in.panel.vnav == 1;
}

// Whether the constraint of a point may be changed or removed: it is in the climb or the
// descent, VNAV is not flying to it, and it is not at the cruise altitude.
bool constraint_may_change(const Fmc& fmc, std::int16_t point) {
  if (!phase_of(fmc, point).takes_constraint || flown_by_vnav(fmc, point)) return false;
  return fmc.route.flight_plan.altitude1[static_cast<std::size_t>(point)] != fmc.perf.flight_data.crz_altitude;
}

void recalculate(Fmc& fmc) {
  recalc_flight_plan(fmc);
  rebuild_legs_list(fmc);
}

// The hold a hold row shows: the one in `slot`, or the first on the point's fix.
HoldRecord* hold_of_row(Fmc& fmc, std::int16_t point, int slot) {
  LateralState& lateral = fmc.lateral;
  const int count = std::clamp<int>(lateral.hold_count, 0, kHoldSlots);
  if (slot >= 0 && slot < count) return &lateral.hold_table[static_cast<std::size_t>(slot)];
  const std::string fix = fmc.route.flight_plan.ident[static_cast<std::size_t>(point)].trimmed();
  for (int s = 0; s < count; ++s) {
    HoldRecord& hold = lateral.hold_table[static_cast<std::size_t>(s)];
    if (hold.hold_fix_ident.trimmed() == fix) return &hold;
  }
  return nullptr;
}

struct SpeedLimits {
  std::int32_t min_speed, max_speed;
  float min_mach, max_mach;
};

SpeedLimits limits_of(const FlightDataRecord& fd, bool climb) {
  if (climb) return {fd.clb_min_spd, fd.clb_max_spd, fd.clb_min_mach, fd.clb_max_mach};
  return {fd.des_min_spd, fd.des_max_spd, fd.des_min_mach, fd.des_max_mach};
}

// "DELETE" on the speed: the default of the point's phase and altitude, without the 1000 mark.
bool delete_speed_constraint(Fmc& fmc, std::int16_t point) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (point > plan.dest_index - 1 || !constraint_may_change(fmc, point)) return false;
  const auto i = static_cast<std::size_t>(point);
  const FlightDataRecord& fd = fmc.perf.flight_data;
  const Phase phase = phase_of(fmc, point);
  const bool low = plan.altitude1[i] <= kLowAltitude;
  std::int16_t speed = fd.crzspd;  // exactly at T/C or at T/D
  if (phase.climb)
    speed = low ? std::min(fd.clbspd, kLowClimbSpeed) : fd.clbspd;
  else if (phase.descent)
    speed = low ? (plan.type[i].trimmed() == "RWY" ? kLowRunwaySpeed : kLowDescentSpeed) : fd.desspd;
  plan.speed[i] = speed;
  recalculate(fmc);
  return true;
}

// "DELETE" on the altitude: a hold row's hold goes back to its fix's altitude; a point loses
// its constraint.
bool delete_altitude_constraint(Fmc& fmc, std::int16_t point, bool hold_row, int hold_slot) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (point > plan.dest_index - 1) return false;
  if (hold_row) {
    if (HoldRecord* hold = hold_of_row(fmc, point, hold_slot)) {
      if (hold->route_index < 0 || hold->route_index > last_plan_point(plan)) return false;
      hold->altitude = hold_altitude_at(plan.altitude1[static_cast<std::size_t>(hold->route_index)]);
      return true;
    }
  }
  if (!constraint_may_change(fmc, point)) return false;
  const auto i = static_cast<std::size_t>(point);
  plan.constraint[i] = "N";
  plan.altitude1[i] = 0;
  plan.altitude2[i] = 0;
  recalculate(fmc);
  return true;
}

}  // namespace

bool enter_speed_constraint(Fmc& fmc, std::string_view entry, std::int16_t point_index, bool hold_row) {
  const std::size_t slash = slash_position(entry);
  if (slash == 1 || hold_row || !plan_point(fmc, point_index)) return false;
  if (point_index > fmc.route.flight_plan.dest_index - 1) return false;  // the destination takes no speed
  if (is_delete(entry)) return delete_speed_constraint(fmc, point_index);
  const Phase phase = phase_of(fmc, point_index);
  if (!phase.takes_constraint || flown_by_vnav(fmc, point_index)) return false;

  // A Mach number is typed with its leading decimal sign: "0.78" is the whole number 0.
  const std::string_view text = slash == 0 ? entry : entry.substr(0, slash - 1);
  const bool mach_typed = !entry.empty() && (entry.front() == '.' || entry.front() == ',');
  const double number = number_of(fmc, text);
  const double whole = runtime::truncate_toward_zero(number);
  const double value = mach_typed ? number : whole;
  const SpeedLimits limits = limits_of(fmc.perf.flight_data, phase.climb);
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto i = static_cast<std::size_t>(point_index);
  if (speed_within(whole, limits.min_speed, limits.max_speed)) {
    plan.speed[i] = runtime::to_int16(whole + kEnteredSpeed);
  } else if (mach_within(value, limits.min_mach, limits.max_mach)) {
    const double cas = calibrated_speed_from_mach(static_cast<float>(value), plan.altitude1[i]);
    plan.speed[i] = runtime::to_int16(runtime::round_half_even(cas) + kEnteredSpeed);
  } else {
    return false;
  }
  recalculate(fmc);
  return true;
}

bool enter_altitude_constraint(Fmc& fmc, std::string_view entry, std::int16_t point_index, bool hold_row,
                               int hold_slot) {
  if (!plan_point(fmc, point_index)) return false;
  if (is_delete(entry)) return delete_altitude_constraint(fmc, point_index, hold_row, hold_slot);
  const std::string trimmed = runtime::trim(entry);
  const char last = trimmed.empty() ? '\0' : trimmed.back();
  const char letter = last == 'A' || last == 'B' ? last : 'T';
  const std::size_t slash = slash_position(entry);
  if (slash == 0) return false;  // an altitude always follows a "/"

  std::string text = runtime::trim(entry.substr(slash));
  if (letter != 'T' && !text.empty()) text = runtime::trim(std::string_view(text).substr(0, text.size() - 1));
  std::int32_t value = 0;
  if (text.size() == 3)
    value = runtime::to_int32(runtime::round_half_even(number_of(fmc, text)) * 100);  // a flight level
  else if (text.size() == 4 || text.size() == 5)
    value = runtime::to_int32(number_of(fmc, text));  // feet, halves to even
  else
    return false;  // too short for a level, too long for feet
  if (value < 0) return false;  // no constraint lies below sea level

  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (point_index > plan.dest_index - 1) return false;
  if (hold_row) {
    if (HoldRecord* hold = hold_of_row(fmc, point_index, hold_slot)) {
      if (letter != 'T') return false;
      hold->altitude = value;
      return true;
    }
  }
  if (!constraint_may_change(fmc, point_index)) return false;
  const auto i = static_cast<std::size_t>(point_index);
  plan.constraint[i] = std::string(1, letter);
  plan.altitude1[i] = value;
  plan.altitude2[i] = 0;  // one altitude: a window's second altitude would still show and count
  recalculate(fmc);
  return true;
}

void enter_leg_wind(Fmc& fmc, std::int16_t row) {
  const LegsList& list = fmc.route.legs_list;
  // The row must show a point at the cruise altitude (a discontinuity row or a row past the
  // list shows none).
  const bool on_list = row >= 0 && row <= list.last_row && row < kLegsRows;
  const std::string ident = on_list ? list.ident[static_cast<std::size_t>(row)].trimmed() : std::string();
  if (ident.empty() || list.altitude1[static_cast<std::size_t>(row)] != fmc.perf.flight_data.crz_altitude)
    return reject(fmc, FmcMessage::InvalidEntry);

  const std::string& entry = fmc.core.pages.scratchpad;
  const std::size_t slash = slash_position(entry);
  std::optional<double> direction, speed;
  if (slash != 1) {
    direction = whole_number(fmc, slash == 0 ? std::string_view(entry) : std::string_view(entry).substr(0, slash - 1));
    if (!direction || *direction < 0 || *direction > 359) return reject(fmc, FmcMessage::InvalidEntry);
  }
  if (slash != 0) {
    speed = whole_number(fmc, std::string_view(entry).substr(slash));
    if (!speed || *speed < 0 || *speed > 999) return reject(fmc, FmcMessage::InvalidEntry);
  }
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto i = static_cast<std::size_t>(find_waypoint_index(plan, ident, ident));
  if (direction) plan.wind_direction[i] = static_cast<float>(*direction);
  if (speed) plan.wind_speed[i] = static_cast<float>(*speed);
  fmc.core.pages.scratchpad.clear();
}

}  // namespace lunavex
