// The FIX INFO route search: a radial, a distance circle and the abeam point of a fix found on
// the last leg of a 99-point plan, so that every leg ahead is tried (goal: well under 1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/fix_geometry.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/navdb/geodesy.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;

// 99 points a quarter of a degree apart to the north-east, the aircraft on the first leg, the
// fix west of the last leg with the radial and the distance of that leg's middle.
void enter_plan(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  for (std::size_t i = 0; i < 99; ++i) {
    plan.ident[i] = "P" + std::to_string(i);
    plan.latitude[i] = static_cast<float>(i) * 0.25f;
    plan.longitude[i] = static_cast<float>(i) * 0.05f;
    plan.constraint[i] = "N";
  }
  plan.dest_index = 98;
  plan.current_point = 1;
  recompute_legs(fmc);
  auto& sim = fmc.core.link.sim_state;
  sim.lat = 0.1f;
  sim.lon = 0.02f;
  sim.ground_speed = 400;
  FixInfoRecord& fix = fmc.lateral.fix_info;
  fix.ref_ident = "FIX";
  fix.ref_lat = 24.375f;
  fix.ref_lon = 4.0f;
  const float middle_lat = (plan.latitude[97] + plan.latitude[98]) / 2, middle_lon = (plan.longitude[97] + plan.longitude[98]) / 2;
  fmc.lateral.fix_entered_distance = great_circle_distance(fmc.navdb, fix.ref_lat, fix.ref_lon, middle_lat, middle_lon);
  fmc.lateral.fix_entered_radial = fmc.navdb.gc_course;
}

void BM_FixLineSearch(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
  enter_plan(fmc);
  const auto mode = static_cast<FixLineMode>(state.range(0));
  for (auto _ : state) {
    fmc.core.link.queue_count = 0;
    intersect_fix_line_with_route(fmc, mode, 0);
    benchmark::DoNotOptimize(fmc.lateral.fix_info);
  }
  if (!fmc.core.pages.scratchpad.empty()) state.SkipWithError("no point found on the route");
}
BENCHMARK(BM_FixLineSearch)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
