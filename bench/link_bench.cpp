// One linked tick of the module's FMC link: the change words answered (every block remapped),
// the aircraft fed into FM_FS2K from the simulator stand-in's variable table, the guidance
// steps and the write-back (goal: under 50 us in the release build); and the same tick with
// every guidance step at work: a VNAV climb with the pitch, trim and thrust steps sending their
// events, LNAV on a 99-point route (goal: under 50 us too).
#include <benchmark/benchmark.h>

#include "bench/linked_module.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/module/fmc_link.h"
#include "gauges/module/module.h"
#include "link/protocol.h"

namespace {

// One tick after the FMC changed all three blocks.
void tick(pellwick::Module& m) {
  auto& change = m.fmc_blocks.as<fmlink::FM_Change>();
  change.perf_change = change.panel_change = change.fltplan_change = fmlink::kChangedByFmc;
  pellwick::fmc_tick(m);
}

void OneLinkedTick(benchmark::State& state) {
  bench_module::LinkedModule l("link-bench");
  if (!l.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  for (auto _ : state) tick(l.m);
  if (l.m.fmc_blocks.as<fmlink::FM_Change>().perf_change != fmlink::kChangeAcknowledged)
    state.SkipWithError("the tick did not answer");
}
BENCHMARK(OneLinkedTick)->Unit(benchmark::kMicrosecond);

void OneLinkedTickInAVnavClimbOnA99PointRoute(benchmark::State& state) {
  bench_module::LinkedModule l("link-bench-guided");
  if (!l.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  pellwick::Module& m = l.m;
  // The 99-point route, the aircraft 10 NM before point 50.
  bench_module::enter_north_route(m);
  auto& perf = m.fmc_blocks.as<fmlink::FM_Performance>();
  perf.crz_altitude = perf.tgt_altitude = perf.mcp_altitude = 35000;
  perf.clbspd = 280, perf.clbmach = 0.78f, perf.tr_alt = 1500, perf.eng_rating = 24;
  perf.sel = fmlink::kNoAssumedTemperature;
  perf.descent_pt = fmlink::kDescentToDestination;
  m.fmc_blocks.as<fmlink::FM_Panel>().vnav = fmlink::kModeEngaged;
  // Climbing through 8000 ft at 270 kt, autopilot master and autothrottle on.
  auto& vars = l.host.vars;
  vars.set(0x47, (bench_module::kLegStart + 0.5 * 50 - 10.0 / 60) / 8.998430543236016e-06);
  vars.set(0x48, 0.005 / 1.2789763768842566e-12);
  vars.set(0x4A, 8000), vars.set(0x49, 8000 / 3.28084), vars.set(0x3D, 270), vars.set(0x40, 0.49 * 20480);
  vars.set(0x41, 1500 / 60.0 / 3.281 * 256), vars.set(0x56, 0), vars.set(0x4E, -6);
  vars.set(0x67, 1), vars.set(0x7B, 1), vars.set(0x272, 80), vars.set(0x285, 80);
  for (auto _ : state) tick(l.m);
  if (m.autoflight.vnav.vnav_mode_value != pellwick::vmode::kClimb) state.SkipWithError("not in the VNAV climb");
  if (perf.hdg_hold != 1) state.SkipWithError("LNAV did not steer");
  if (l.host.key_events == 0) state.SkipWithError("no pitch, trim or thrust events");
}
BENCHMARK(OneLinkedTickInAVnavClimbOnA99PointRoute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
