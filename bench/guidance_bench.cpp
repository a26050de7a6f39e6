// One step of the module's lateral guidance on a 99-point route, its blocks in shared memory:
// steady on a leg with the lead point in place (goal: under 5 us in the release build), and
// with the lead point 20 NM behind the aircraft, caught up in 0.25 NM passes (goal: under
// 200 us). One step of the vertical guidance in cruise that places its top of descent by
// walking back over every leg of a 99-point route (goal: under 10 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "bench/linked_module.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/frame/module.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace {

using bench_module::kLegStart;

// The module with a linked 99-point route, LNAV engaged and the aircraft 10 NM before point 50.
struct Guidance : bench_module::LinkedModule {
  explicit Guidance(const std::string& name) : LinkedModule(name) {
    if (!linked) return;
    bench_module::enter_north_route(m);
    auto& v = m.fmc_link.feed.values;
    v.height_agl = 5000, v.tas = 250, v.ias = 230, v.ground_speed = 250;
    v.lat = m.fmc_blocks.as<fmlink::FM_Flight_Plan>().wpt[50].lat - 10.0f / 60, v.lon = 0.005f;
  }
};

void LnavStepSteady(benchmark::State& state) {
  Guidance g("guidance-bench");
  if (!g.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  pellwick::fmgs_lnav_step(g.m);  // the leg starts; its lead point is placed
  for (auto _ : state) {
    g.m.fmc_link.write_back = {};
    pellwick::fmgs_lnav_step(g.m);
    benchmark::ClobberMemory();
  }
  if (g.m.fmc_blocks.as<fmlink::FM_Performance>().hdg_hold != 1) state.SkipWithError("the step did not steer");
}
BENCHMARK(LnavStepSteady)->Unit(benchmark::kMicrosecond);

void LnavStepLeadPointBehind(benchmark::State& state) {
  Guidance g("guidance-bench-behind");
  if (!g.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  pellwick::fmgs_lnav_step(g.m);
  auto& lnav = g.m.autoflight.lnav;
  const float behind = g.m.fmc_link.feed.values.lat - 20.0f / 60;
  for (auto _ : state) {
    lnav.lead_lat = behind, lnav.lead_lon = 0.005f;
    g.m.fmc_link.write_back = {};
    pellwick::fmgs_lnav_step(g.m);
    benchmark::ClobberMemory();
  }
  if (!(lnav.lead_lat > g.m.fmc_link.feed.values.lat)) state.SkipWithError("the lead point did not catch up");
}
BENCHMARK(LnavStepLeadPointBehind)->Unit(benchmark::kMicrosecond);

// Cruise at 35000 ft over 99 points 0.6 NM apart: the top of descent, 83.5 NM before the last
// point, lies beyond all 98 legs, so the walk visits every one before placing it back toward
// the aircraft.
void VnavModeStepCruiseTopOfDescent(benchmark::State& state) {
  Guidance g("guidance-bench-vnav");
  if (!g.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  auto& plan = g.m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  for (int i = 0; i < 99; ++i) plan.wpt[i].lat = kLegStart + 0.01f * static_cast<float>(i), plan.wpt[i].lon = 0;
  g.m.fmc_blocks.as<fmlink::FM_Change>().current_point = 1;
  auto& perf = g.m.fmc_blocks.as<fmlink::FM_Performance>();
  perf.crz_altitude = perf.mcp_altitude = 35000;
  perf.tgt_altitude = 10000;
  perf.descent_pt = fmlink::kDescentToDestination;
  g.m.fmc_blocks.as<fmlink::FM_Panel>().vnav = fmlink::kModeEngaged;
  auto& v = g.m.fmc_link.feed.values;
  v.altitude = v.height_agl = 35000;
  v.lat = kLegStart - 1.0f, v.lon = 0;
  auto& vnav = g.m.autoflight.vnav;
  vnav.vnav_mode_value = vnav.traced_mode = pellwick::vmode::kCruise;
  for (auto _ : state) {
    vnav.tod_counter = 49;
    g.m.fmc_link.write_back = {};
    benchmark::DoNotOptimize(pellwick::fmgs_vnav_mode_step(g.m));
    benchmark::ClobberMemory();
  }
  if (vnav.vnav_mode_value != pellwick::vmode::kCruise || plan.vpt[2] > kLegStart)
    state.SkipWithError("the step did not stay in cruise with its top of descent before the route");
}
BENCHMARK(VnavModeStepCruiseTopOfDescent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
