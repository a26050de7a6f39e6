/*
 * One pass over the points up to the destination sets direction and speed; the distance to
 * tc_distance decides whether a point is scaled from the origin's or the destination's elevation.
 */
#include "fmc/model/plan/cruise_wind.h"

#include <algorithm>
#include <cstdlib>

#include "fmc/fmc.h"

namespace lunavex {

void distribute_cruise_wind(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const FlightDataRecord& fd = fmc.perf.flight_data;
  const long long cruise = fd.crz_altitude;
  const long long wind = fd.crz_wind_speed;
  // The scaled speed; at a span of 0 (cruise at the airport's elevation) the whole wind.
  auto scaled = [&](long long altitude, long long elevation) {
    // With cruise at 30000 ft, elevation 6000 and wind 60, a point at 18000 ft gets 12000 x 60 /
    // 24000 = 30.
    const long long span = cruise - elevation;
    return span == 0 ? static_cast<float>(wind)
                     : static_cast<float>(static_cast<double>((altitude - elevation) * wind) / static_cast<double>(span));
  };
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i) {
    const auto p = static_cast<std::size_t>(i);
    const long long altitude = plan.altitude1[p];
    plan.wind_direction[p] = fd.crz_wind_dir;
    // Tested first, so 29950 ft on the climb side gives 59.9, not 60.
    if (plan.cum_distance[p] <= fmc.perf.vnav_profile.tc_distance && altitude < cruise)
      plan.wind_speed[p] = scaled(altitude, plan.origin.elevation);
    else if (std::llabs(altitude - cruise) < 100)
      plan.wind_speed[p] = static_cast<float>(wind);
    else if (altitude < cruise)
      plan.wind_speed[p] = scaled(altitude, plan.dest.elevation);
  }
}

}  // namespace lunavex
