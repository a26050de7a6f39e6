/*
 * Scans the en-route points once per ident, so a match on the first ident anywhere beats an
 * earlier match on the second.
 */
#include "fmc/lateral/route_points.h"

#include <algorithm>
#include <string>

#include "fmc/route/flight_plan.h"
#include "runtime/strings.h"

namespace lunavex {

std::int16_t find_waypoint_index(const FlightPlanRecord& plan, std::string_view ident1, std::string_view ident2) {
  // A destination index out of range cannot send the scan past kPlanPoints.
  const int dest = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (const std::string& wanted : {runtime::trim(ident1), runtime::trim(ident2)})
    for (int i = 1; i < dest; ++i)
      if (plan.ident[static_cast<std::size_t>(i)].trimmed() == wanted) return static_cast<std::int16_t>(i);
  return static_cast<std::int16_t>(dest);
}

}  // namespace lunavex
