// One step of the module's lateral guidance on a 99-point route, its blocks in shared memory:
// steady on a leg with the lead point in place (goal: under 5 us in the release build), and
// with the lead point 20 NM behind the aircraft, caught up in 0.25 NM passes (goal: under
// 200 us). One step of the vertical guidance in cruise that places its top of descent by
// walking back over every leg of a 99-point route (goal: under 10 us). One step of the hold with
// its moving point far from the end of its segment (goal: under 5 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "bench/linked_module.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/hold_guidance.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/module/module.h"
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

// One step of the hold in the first half of its circuit: a right-hand hold at point 50 on
// inbound course 0, the moving point 1 NM down the outbound leg, 13 NM from the end of its
// segment, and the aircraft 2 NM behind it heading down the leg, so that the point stays put
// (goal: under 5 us in the release build).
void HoldStepFirstHalf(benchmark::State& state) {
  Guidance g("guidance-bench-hold");
  if (!g.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  auto& plan = g.m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  const pellwick::GuidancePoint fix{plan.wpt[50].lat, plan.wpt[50].lon};
  const pellwick::GuidancePoint c0 = pellwick::fmgs_dest_point(fix, 90, 4.4);
  const pellwick::GuidancePoint c1 = pellwick::fmgs_dest_point(c0, 180, 4);
  const pellwick::GuidancePoint c2 = pellwick::fmgs_dest_point(c1, 270, 4.4);
  const pellwick::GuidancePoint e0 = pellwick::fmgs_dest_point(fix, 0, 10);
  const pellwick::GuidancePoint e1 = pellwick::fmgs_dest_point(c0, 180, 14);
  fmlink::PlanHold& h = plan.hold_pt[0];
  h.fix_lat = fix.lat, h.fix_lon = fix.lon;
  const pellwick::GuidancePoint corners[] = {c0, c1, c2};
  for (int k = 0; k < 3; ++k) h.corner[2 * k] = corners[k].lat, h.corner[2 * k + 1] = corners[k].lon;
  h.extra_lat[0] = e0.lat, h.extra_lon[0] = e0.lon;
  h.extra_lat[1] = e1.lat, h.extra_lon[1] = e1.lon;
  h.speed = 230;
  plan.num_hold_pt = 1;
  plan.cur_hold = 0;
  g.m.fmc_blocks.as<fmlink::FM_Performance>().holding = 1;
  const pellwick::GuidancePoint moving = pellwick::fmgs_dest_point(c0, 180, 1);
  const pellwick::GuidancePoint aircraft = pellwick::fmgs_dest_point(moving, 0, 2);
  auto& v = g.m.fmc_link.feed.values;
  v.lat = aircraft.lat, v.lon = aircraft.lon;
  v.true_heading = v.mag_heading = 180;
  auto& lnav = g.m.autoflight.lnav;
  lnav.hold_started = lnav.leg_started = 1;
  lnav.hold_entry = pellwick::kEntryDirect;
  for (auto _ : state) {
    lnav.hold_phase = 2;
    lnav.hold_point_lat = moving.lat, lnav.hold_point_lon = moving.lon;
    g.m.fmc_link.write_back = {};
    pellwick::fmgs_hold_step(g.m);
    benchmark::ClobberMemory();
  }
  if (lnav.hold_phase != 2 || lnav.hold_point_lat != moving.lat || g.m.fmc_link.write_back.pending_perf_change != 1)
    state.SkipWithError("the step did not steer at the point it kept");
}
BENCHMARK(HoldStepFirstHalf)->Unit(benchmark::kMicrosecond);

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
