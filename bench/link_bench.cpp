// One linked tick of the module's FMC link: the change words answered (every block remapped),
// the aircraft fed into FM_FS2K from the simulator stand-in's variable table, the guidance
// steps and the write-back (goal: under 50 us in the release build); and the same tick with
// every guidance step at work: a VNAV climb with the pitch, trim and thrust steps sending their
// events, LNAV on a 99-point route (goal: under 50 us too).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "gauges/autoflight/vnav.h"
#include "gauges/frame/fmc_link.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/module.h"
#include "gauges/frame/host_variables_panel.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace {

// The module with its shared blocks made and its feed's records initialised, in a session of
// its own; the blocks are removed with it.
struct Linked {
  explicit Linked(const std::string& name)
      : session(name + "-" + std::to_string(::getpid()) + "-"), process(session), os{.sys = &process}, m{os, host} {
    linked = pellwick::fmc_link_open_all(m) && pellwick::fmc_link_init_blocks(m);
    if (linked) pellwick::fmc_link_init_feed_records(m.fmc_link.feed);
  }
  ~Linked() {
    m.fmc_blocks = fmlink::GaugeBlocks{};
    fmlink::remove_blocks(session);
  }
  // One tick after the FMC changed all three blocks.
  void tick() {
    auto& change = m.fmc_blocks.as<fmlink::FM_Change>();
    change.perf_change = change.panel_change = change.fltplan_change = fmlink::kChangedByFmc;
    pellwick::fmc_tick(m);
  }

  std::string session;
  platform::HeadlessProcess process;
  platform::Os os;
  pellwick::testing::HostVariablesPanel host;
  pellwick::Module m;
  bool linked = false;
};

void OneLinkedTick(benchmark::State& state) {
  Linked l("link-bench");
  if (!l.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  for (auto _ : state) l.tick();
  if (l.m.fmc_blocks.as<fmlink::FM_Change>().perf_change != fmlink::kChangeAcknowledged)
    state.SkipWithError("the tick did not answer");
}
BENCHMARK(OneLinkedTick)->Unit(benchmark::kMicrosecond);

void OneLinkedTickInAVnavClimbOnA99PointRoute(benchmark::State& state) {
  Linked l("link-bench-guided");
  if (!l.linked) {
    state.SkipWithError("the shared blocks could not be made");
    return;
  }
  pellwick::Module& m = l.m;
  // 99 points 30 NM apart due north, the aircraft 10 NM before point 50.
  auto& plan = m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  plan.dept_lat = 39.5f, plan.dept_lon = 0;
  for (int i = 0; i < 99; ++i) {
    plan.wpt[i].lat = 40.0f + 0.5f * static_cast<float>(i);
    plan.wpt[i].lon = 0.01f * static_cast<float>(i % 2);
    plan.wpt[i].direct = 0;
  }
  plan.num_wpt = 98;
  plan.current_point = m.fmc_blocks.as<fmlink::FM_Change>().current_point = 50;
  auto& perf = m.fmc_blocks.as<fmlink::FM_Performance>();
  perf.crz_altitude = perf.tgt_altitude = perf.mcp_altitude = 35000;
  perf.clbspd = 280, perf.clbmach = 0.78f, perf.tr_alt = 1500, perf.eng_rating = 24;
  perf.sel = fmlink::kNoAssumedTemperature;
  perf.descent_pt = fmlink::kDescentToDestination;
  auto& panel = m.fmc_blocks.as<fmlink::FM_Panel>();
  panel.lnav = panel.vnav = fmlink::kModeEngaged;
  // Climbing through 8000 ft at 270 kt, autopilot master and autothrottle on.
  auto& vars = l.host.vars;
  vars.set(0x47, (40.0 + 0.5 * 50 - 10.0 / 60) / 8.998430543236016e-06);
  vars.set(0x48, 0.005 / 1.2789763768842566e-12);
  vars.set(0x4A, 8000), vars.set(0x49, 8000 / 3.28084), vars.set(0x3D, 270), vars.set(0x40, 0.49 * 20480);
  vars.set(0x41, 1500 / 60.0 / 3.281 * 256), vars.set(0x56, 0), vars.set(0x4E, -6);
  vars.set(0x67, 1), vars.set(0x7B, 1), vars.set(0x272, 80), vars.set(0x285, 80);
  for (auto _ : state) l.tick();
  if (m.autoflight.vnav.vnav_mode_value != pellwick::vmode::kClimb) state.SkipWithError("not in the VNAV climb");
  if (perf.hdg_hold != 1) state.SkipWithError("LNAV did not steer");
  if (l.host.key_events == 0) state.SkipWithError("no pitch, trim or thrust events");
}
BENCHMARK(OneLinkedTickInAVnavClimbOnA99PointRoute)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
