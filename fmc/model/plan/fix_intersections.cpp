#include "fmc/model/plan/fix_intersections.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/fix_geometry.h"
#include "fmc/model/plan/fix_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/fixed_text.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace {

// Distance to go along the route to a point that lies on a leg from the active leg on:
// the aircraft's distance to the active point ap and the route from there. Nothing when no
// leg holds the point.
std::optional<float> distance_to_go(Fmc& fmc, int ap, float lat, float lon) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const int last = std::min<int>(plan.dest_index, kPlanPoints - 1);
  if (ap < 1 || ap > last) return std::nullopt;  // no active leg
  const auto& aircraft = fmc.core.link.sim_state;
  const auto active = static_cast<std::size_t>(ap);
  const double to_active =
      great_circle_distance(fmc.navdb, aircraft.lat, aircraft.lon, plan.latitude[active], plan.longitude[active]);
  for (int j = ap - 1; j <= last - 1; ++j) {
    const auto at = static_cast<std::size_t>(j);
    const double from_active = double(plan.cum_distance[at]) - plan.cum_distance[active];
    if (plan.latitude[at] == lat && plan.longitude[at] == lon) return static_cast<float>(from_active + to_active);
    if (point_within_leg_bounds(fmc, lat, lon, static_cast<std::int16_t>(j), static_cast<std::int16_t>(j + 1)))
      return static_cast<float>(great_circle_distance(fmc.navdb, plan.latitude[at], plan.longitude[at], lat, lon) +
                                from_active + to_active);
  }
  return std::nullopt;
}

}  // namespace

void update_fix_intersections(Fmc& fmc) {
  run_periodic(fmc, "update_fix_intersections", [&] {
    update_fix_radial_distance(fmc);
    // The gauge module's active point, narrowed as the original narrowed it (an overflow there
    // is the fault this routine reports).
    const int ap = runtime::narrow_int16(fmc.core.link.incoming.change.current_point);
    FixInfoRecord& fix = fmc.lateral.fix_info;
    // A removed line brings the next one into its place, which is examined at once.
    std::int16_t k = 0;
    while (k < std::min<std::int16_t>(fix.line_count, 3)) {
      const auto n = static_cast<std::size_t>(k);
      const auto dtg = distance_to_go(fmc, ap, fix.line_lat[n], fix.line_lon[n]);
      if (!dtg) {
        ++k;
        continue;
      }
      fix.line_dtg[n] = *dtg;
      if (*dtg <= 0) {
        remove_fix_line(fmc, k);
        continue;
      }
      fix.line_eta[n] = fix_line_eta(fmc, k);
      ++k;
    }
    if (!runtime::from_bool16(fix.abeam_set)) return;
    const auto dtg = distance_to_go(fmc, ap, fix.abeam_lat, fix.abeam_lon);
    if (!dtg) return;
    fix.abeam_dtg = *dtg;
    if (*dtg <= 0) fix.abeam_set = runtime::kFalse16;
    else fix.abeam_eta = fix_line_eta(fmc, kAbeamEta);
  });
}

}  // namespace lunavex
