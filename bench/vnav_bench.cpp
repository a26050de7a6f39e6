// The vertical profile pass that every route recalculation runs, on a 99-point plan of about
// 1,500 NM to FL370 with constraints in the climb and the descent, and the page predictions
// that integrate along it (goal: under 1 ms each).
#include <benchmark/benchmark.h>

#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/vertical_profile.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "platform/win/headless.h"

namespace {

using namespace lunavex;

// KAAA at 0N 0E, 97 points a quarter of a degree apart to the north-east, KBBB; "B" 8000 and
// "M" 16000/14000 in the climb, "A" 24000, "T" 11000 and "B" 6000 in the descent.
void enter_plan(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  for (std::size_t i = 0; i < 99; ++i) {
    plan.ident[i] = i == 0 ? "KAAA" : i == 98 ? "KBBB" : "P" + std::to_string(i);
    plan.latitude[i] = static_cast<float>(i) * 0.25f;
    plan.longitude[i] = static_cast<float>(i) * 0.05f;
    plan.constraint[i] = "N";
  }
  const struct {
    std::size_t point;
    const char* letter;
    std::int32_t first, second;
  } constraints[] = {{3, "B", 8000, 0}, {6, "M", 16000, 14000}, {88, "A", 24000, 0}, {92, "T", 11000, 0}, {95, "B", 6000, 0}};
  for (const auto& c : constraints) {
    plan.constraint[c.point] = c.letter;
    plan.altitude1[c.point] = c.first;
    plan.altitude2[c.point] = c.second;
  }
  plan.dest_index = 98;
  plan.dest.latitude = plan.latitude[98];
  plan.dest.longitude = plan.longitude[98];
  recompute_legs(fmc);
  FlightDataRecord& fd = fmc.perf.flight_data;
  fd.crz_altitude = 37000;
  fd.clbspd = 290;
  fd.desspd = 280;
  fmc.core.link.sim_state.fuel_percent = 60;
}

void BM_VerticalProfile(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
  enter_plan(fmc);
  for (auto _ : state) {
    compute_vertical_profile(fmc);
    benchmark::DoNotOptimize(fmc.perf.vnav_profile);
  }
}
BENCHMARK(BM_VerticalProfile)->Unit(benchmark::kMicrosecond);

// The CLB page's prediction from 1000 ft above the ground to FL370 (goal: under 1 ms a call).
void BM_DistTimeClimb(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
  enter_plan(fmc);
  auto& sim = fmc.core.link.sim_state;
  sim.altitude = 1000;
  sim.height_agl = 1000;
  sim.lat = 0.1f;
  sim.lon = 0.02f;
  sim.hour = 14;
  fmc.core.link.incoming.change.current_point = 1;
  fmc.perf.flight_data.clb_tgt_point = kCruiseTargetPoint;
  fmc.perf.flight_data.clb_tgt_altitude = 37000;
  fmc.perf.clb_mod_copy.speed = 290;
  for (auto _ : state) {
    fmc.core.link.queue_count = 0;
    benchmark::DoNotOptimize(dist_time_climb(fmc, kCruiseTargetPoint));
  }
}
BENCHMARK(BM_DistTimeClimb)->Unit(benchmark::kMicrosecond);

// The CRZ page's T/D prediction with the T/D 1000 NM ahead at FL370: about 7500 steps.
void BM_DistanceTimeCrz(benchmark::State& state) {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
  enter_plan(fmc);
  auto& sim = fmc.core.link.sim_state;
  sim.altitude = 37000;
  sim.height_agl = 37000;
  sim.ias = 260;
  sim.hour = 14;
  sim.true_heading = 0;
  fmc.core.link.incoming.fltplan.vpt[2] = 1000 / 60.0f;
  fmc.core.link.incoming.fltplan.vpt[3] = 0;
  for (auto _ : state) {
    distance_time_crz(fmc);
    benchmark::DoNotOptimize(fmc.perf.flight_data.tod_distance);
  }
}
BENCHMARK(BM_DistanceTimeCrz)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
