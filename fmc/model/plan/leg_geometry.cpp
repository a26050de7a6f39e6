/*
 * Measures the plan's legs one after another with the great-circle routine and builds the
 * distances from the origin out of them. That routine leaves the course in the navdb's gc_course,
 * so it has to be read before the next call overwrites it. The running total lives in the plan
 * itself and must be zero before the first leg.
 */
#include "fmc/model/plan/leg_geometry.h"

#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"

namespace lunavex {
namespace {

bool on_plan(int index) { return index >= 0 && index < kPlanPoints; }

}  // namespace

void compute_leg(Fmc& fmc, std::int16_t from, std::int16_t to) {
  if (!on_plan(from) || !on_plan(to)) return;
  auto& plan = fmc.route.flight_plan;
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  plan.leg_distance[t] = great_circle_distance(fmc.navdb, plan.latitude[f], plan.longitude[f], plan.latitude[t],
                                               plan.longitude[t]);
  plan.course[t] = fmc.navdb.gc_course;
  plan.total_distance += plan.leg_distance[f];
  plan.cum_distance[f] = plan.total_distance;
}

void recompute_legs(Fmc& fmc) {
  auto& plan = fmc.route.flight_plan;
  great_circle_distance(fmc.navdb, plan.origin.latitude, plan.origin.longitude, plan.dest.latitude,
                        plan.dest.longitude);
  plan.direct_course = fmc.navdb.gc_course;

  // Point 0 keeps its values: every plan the program builds has them at 0.
  for (std::size_t i = 1; i < kPlanPoints; ++i) plan.course[i] = plan.leg_distance[i] = plan.elapsed_time[i] = 0;

  const int last = last_plan_point(plan);
  plan.total_distance = 0;
  for (int i = 0; i < last; ++i) compute_leg(fmc, static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 1));
  const auto l = static_cast<std::size_t>(last);
  // The loop adds a leg only when the next one starts, so the last is added here: legs of 10 and
  // 20 give 0, 10 and 30.
  plan.cum_distance[l] = plan.total_distance + plan.leg_distance[l];
  plan.total_distance = plan.cum_distance[l];
}

}  // namespace lunavex
