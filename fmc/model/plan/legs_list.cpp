/*
 * Builds the LEGS rows afresh from the flight plan and the hold table, changing neither. One row
 * counter passes through the row writers, which makes the order of the calls the order on the
 * display. Rows beyond the table's end are dropped, so a long plan loses its tail and not its
 * start.
 */
#include <algorithm>
#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

// Each writer takes the next free row and moves `row` on; a row past the last one is left out.
bool take_row(int& row, std::size_t& r) {
  // A refused row leaves the counter at kLegsRows, so last_row ends at 99.
  if (row >= kLegsRows) return false;
  r = static_cast<std::size_t>(row++);
  return true;
}

void write_discontinuity_row(LegsList& list, int& row) {
  std::size_t r = 0;
  // Assigning an empty text pads it with blanks, which is what sets this row apart from an unused
  // one with its zero bytes.
  if (take_row(row, r)) list.ident[r] = "";  // 7 blanks; every other field stays zero
}

// What a hold row takes from its fix's point, and a point row from its own point.
void copy_point_fields(const Fmc& fmc, std::size_t p, LegsList& list, std::size_t r) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  list.type[r] = plan.type[p];
  list.frequency[r] = localised_frequency(fmc, plan.frequency[p]);
  list.via[r] = plan.via[p];
  list.eta[r] = plan.eta[p];
  list.cum_distance[r] = plan.cum_distance[p];
  // A hold row thus carries its fix's own flag, though the empty row after it depends on the next
  // point's.
  list.connected[r] = plan.connected[p];
  list.wind_speed[r] = plan.wind_speed[p];
  list.wind_direction[r] = plan.wind_direction[p];
}

void write_hold_row(const Fmc& fmc, const HoldRecord& hold, std::size_t fix, LegsList& list, int& row) {
  std::size_t r = 0;
  if (!take_row(row, r)) return;
  copy_point_fields(fmc, fix, list, r);
  list.ident[r] = hold.hold_fix_ident;
  list.name[r] = hold.hold_fix_ident.trimmed() + " - HOLD";
  list.latitude[r] = hold.hold_fix_lat;
  list.longitude[r] = hold.hold_fix_lon;
  list.altitude1[r] = hold.altitude;
  list.altitude2[r] = 0;
  list.constraint[r] = "T";
  list.course[r] = kHoldRowMark;
  list.leg_distance[r] = kHoldRowMark;
  // Rounding goes to even on a tie (220.5 to 220, 221.5 to 222). The clamp has to come before the
  // cast, as converting a double outside the 16-bit range is undefined.
  list.speed[r] = static_cast<std::int16_t>(std::clamp(runtime::round_half_even(hold.target_speed), -32768.0, 32767.0));
}

void write_point_row(const Fmc& fmc, std::size_t p, LegsList& list, int& row) {
  std::size_t r = 0;
  if (!take_row(row, r)) return;
  copy_point_fields(fmc, p, list, r);
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  list.ident[r] = plan.ident[p];
  list.name[r] = plan.name[p];
  list.latitude[r] = plan.latitude[p];
  list.longitude[r] = plan.longitude[p];
  list.altitude1[r] = plan.altitude1[p];
  list.altitude2[r] = plan.altitude2[p];
  list.constraint[r] = plan.constraint[p];
  float course = plan.course[p];  // true; the list shows it magnetic
  // Works on a local copy so that the plan keeps its true course. True 5 with a variation of +10
  // becomes 355.
  list.course[r] = subtract_angle_360(course, get_magnetic_variation(fmc.navdb, plan.latitude[p], plan.longitude[p]));
  list.leg_distance[r] = plan.leg_distance[p];
  list.speed[r] = plan.speed[p];
}

}  // namespace

void rebuild_legs_list(Fmc& fmc) {
  LegsList& list = fmc.route.legs_list;
  // Starts from zero bytes so that no row of a longer, earlier list survives; without an active
  // point the list stays like this.
  list = LegsList();
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  if (plan.current_point == 0) return;

  // Keeps the subscript inside the hold table whatever the stored count says.
  const int hold_count = std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots);
  int row = 0;
  for (int p = std::max(plan.current_point - 1, 0); p <= last_plan_point(plan) && row < kLegsRows; ++p) {
    const auto point = static_cast<std::size_t>(p);
    const bool connected = plan.connected[point] != runtime::kFalse16;
    // The holds at the point before this one come between the two.
    for (int h = 0; h < hold_count && p >= 1; ++h) {
      const HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(h)];
      // Holds are found from the point after their fix, so one at the destination gets no row,
      // while one just before the first listed point heads the list.
      if (hold.route_index != p - 1) continue;
      write_hold_row(fmc, hold, point - 1, list, row);
      // Each hold here gets its own empty row, and the point gets another below.
      if (!connected) write_discontinuity_row(list, row);
    }
    write_point_row(fmc, point, list, row);
    if (!connected) write_discontinuity_row(list, row);
  }
  list.last_row = static_cast<std::int16_t>(row - 1);
}

// Supplies the program's decimal separator, so that "110.30" reads "110,30" where that is a comma.
runtime::FixedText<6> localised_frequency(const Fmc& fmc, const runtime::FixedText<6>& frequency) {
  return localised_frequency(frequency, fmc.core.startup.decimal_separator);
}

}  // namespace lunavex
