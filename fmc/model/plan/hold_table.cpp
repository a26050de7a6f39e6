/*
 * Keeps the hold table packed from slot 0 while holds are deleted or matched to the plan again,
 * and mirrors it into the staged flight-plan block. Removals go through remove_hold_slot, which
 * shifts the records, lowers the count and rebuilds the staged patterns; its callers tell the
 * gauge module afterwards, once per call. A removal moves later records, so a slot number or
 * record reference kept across it may then mean another hold.
 */
#include "fmc/model/plan/hold_table.h"

#include <algorithm>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

// Limits the stored count to the table, so loops over it stay in bounds: 7 counts as 5, -1 as 0.
int holds_in_use(const Fmc& fmc) { return std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots); }

}  // namespace

void remove_hold_slot(Fmc& fmc, int slot) {
  auto& lateral = fmc.lateral;
  const int n = holds_in_use(fmc);
  if (slot < 0 || slot >= n) return;
  // Shifts unused slots too: removing slot 1 copies slots 2, 3 and 4 down by one.
  for (int j = slot; j + 1 < kHoldSlots; ++j)
    lateral.hold_table[static_cast<std::size_t>(j)] = lateral.hold_table[static_cast<std::size_t>(j) + 1];
  // After the shift the last slot still holds its old record, which would otherwise be there
  // twice.
  lateral.hold_table[kHoldSlots - 1] = HoldRecord{};
  lateral.hold_count = static_cast<std::int16_t>(n - 1);
  // The HOLD page last opened stays among the holds in use.
  if (lateral.current_hold_index >= lateral.hold_count) lateral.current_hold_index = static_cast<std::int16_t>(std::max(lateral.hold_count - 1, 0));
  if (lateral.current_hold_index < 0) lateral.current_hold_index = 0;
  // Comes after the new count is set, as the rebuild copies only that many holds; patterns past it
  // keep their old contents.
  rebuild_hold_exports(fmc);
}

namespace {

// What every deletion tells the gauge module, found hold or not.
void send_hold_deletion(Fmc& fmc) {
  queue(fmc, fmlink::fltplan::num_hold_pt);
  queue(fmc, fmlink::fltplan::hold_pt);
  send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
  // Read from the count, so the removal must come before this call.
  fmc.perf.entry_flags.hold_exists = runtime::to_bool16(holds_in_use(fmc) >= 1);
}

}  // namespace

void delete_hold(Fmc& fmc, std::string_view fix_ident) {
  // A copy of its own, so it stays valid even if fix_ident views a record that a removal
  // overwrites.
  const std::string wanted = runtime::trim(fix_ident);
  const int n = holds_in_use(fmc);
  // The record that moves into slot i is not looked at again, as the scan goes on from i + 1.
  for (int i = 0, removed = 0; i + removed < n && i < kHoldSlots; ++i) {
    if (fmc.lateral.hold_table[static_cast<std::size_t>(i)].hold_fix_ident.trimmed() != wanted) continue;
    remove_hold_slot(fmc, i);
    // n stays the count from before the scan; with n = 4 and one hold removed, i ends at 2, the
    // last slot still in use.
    ++removed;
  }
  send_hold_deletion(fmc);
}

void delete_hold_slot(Fmc& fmc, int slot) {
  remove_hold_slot(fmc, slot);
  send_hold_deletion(fmc);
}

int first_executed_hold(const Fmc& fmc, std::string_view fix_ident) {
  const std::string wanted = runtime::trim(fix_ident);
  const int n = holds_in_use(fmc);
  for (int i = 0; i < n; ++i) {
    const HoldRecord& h = fmc.lateral.hold_table[static_cast<std::size_t>(i)];
    // A hold on the fix that is not executed is passed over, and the search goes on to later
    // slots.
    if (runtime::from_bool16(h.executed) && h.hold_fix_ident.trimmed() == wanted) return i;
  }
  return -1;
}

void rebuild_hold_exports(Fmc& fmc) {
  auto& exported = fmc.core.link.staging.fltplan.hold_pt;
  const int n = holds_in_use(fmc);
  for (int i = 0; i < n; ++i) {
    const HoldRecord& h = fmc.lateral.hold_table[static_cast<std::size_t>(i)];
    fmlink::PlanHold& e = exported[static_cast<std::size_t>(i)];
    e.fix_lat = h.hold_fix_lat;
    e.fix_lon = h.hold_fix_lon;
    e.corner[0] = h.corner1_lat;
    e.corner[1] = h.corner1_lon;
    e.corner[2] = h.corner2_lat;
    e.corner[3] = h.corner2_lon;
    e.corner[4] = h.corner3_lat;
    e.corner[5] = h.corner3_lon;
    e.inbound_course = h.inbound_course;
    // Any text but "R", a blank one included, is exported as 1.
    e.turn_dir = h.turn_dir.trimmed() == "R" ? 0 : 1;
    // Clamped while still a double, because converting a value outside the int32 range is
    // undefined.
    e.speed = static_cast<std::int32_t>(std::clamp(runtime::round_half_even(h.target_speed), -2147483648.0, 2147483647.0));
    e.entry_count = h.entry_count;
    // Entry points 0 to entry_count, never past the six the pattern has.
    const int last_entry = static_cast<int>(std::clamp(h.entry_count, 0.0f, 5.0f));
    // The count is cut to a whole number and the end is included: 2.7 copies points 0, 1 and 2,
    // and 0 still copies point 0.
    for (int j = 0; j <= last_entry; ++j) {
      e.entry_lat[j] = h.entry_lat[static_cast<std::size_t>(j)];
      e.entry_lon[j] = h.entry_lon[static_cast<std::size_t>(j)];
    }
    for (std::size_t j = 0; j < 3; ++j) {
      e.extra_lat[j] = h.lead_lat[j];
      e.extra_lon[j] = h.lead_lon[j];
    }
  }
}

std::int32_t hold_altitude_at(std::int32_t fix_altitude) {
  // Dividing by 1000.0 keeps the fraction that decides the rounding: 13500 gives 13.5, then 14,
  // then 14000.
  return runtime::to_int32(runtime::round_half_even(fix_altitude / 1000.0) * 1000);
}

// Changes the caller's variable and returns the same value. One turn at most is corrected each
// way: 800 becomes 440, -400 becomes -40.
float wrap_angle_360(float& angle) {
  if (angle < 0) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

void holds_follow_plan(Fmc& fmc) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  bool removed = false;
  // Runs from the last slot down, since a removal moves only the records above it, which have been
  // handled by then.
  for (int s = holds_in_use(fmc) - 1; s >= 0; --s) {
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(s)];
    const std::int16_t index = find_waypoint_index(plan, hold.hold_fix_ident.trimmed(), "");
    // When no ident matches, the search returns the destination index, so the upper bound turns
    // away a lost fix; the lower one turns away the 0 of an empty plan.
    if (index >= 1 && index < plan.dest_index) {
      hold.route_index = index;
      continue;
    }
    remove_hold_slot(fmc, s);
    removed = true;
  }
  // Several removals are told once, and a pass that only renumbers route indices sends nothing.
  if (removed) send_hold_deletion(fmc);
}

}  // namespace lunavex
