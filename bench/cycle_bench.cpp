// Ten simulated minutes of the FMC's update cycle and watchdog on the headless window system,
// with the gauge module's blocks present and the simulator's clock running: 1200 cycles,
// 6000 watchdog ticks, each cycle redrawing the CDU. Without a route, and with the route a
// pilot flies: 99 points with holds, active, the aircraft moving along it on the simulator's
// clock through the climb into the cruise (ETAs, climb and cruise predictions, the hold
// search, FIX INFO or the CRZ page shown, the T/D warning). Budget of the flown route: 0.5 ms
// a cycle in the release build ("per_cycle").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/fix_geometry.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/navdb/geodesy.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"

namespace {

using namespace std::chrono_literals;

constexpr int kCycles = 1200;  // ten minutes of the 500 ms cycle

// Time per cycle: the iteration's time over its 1200 cycles.
benchmark::Counter per_cycle(const benchmark::State& state) {
  return benchmark::Counter(kCycles * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void run_ten_minutes(benchmark::State& state, bool linked) {
  platform::HeadlessProcess process("cycle-bench-" + std::to_string(::getpid()));
  const std::string& session = process.session();
  fmlink::remove_blocks(session);
  std::unique_ptr<fmlink::GaugeBlocks> blocks;
  if (linked) {
    blocks = std::make_unique<fmlink::GaugeBlocks>();
    if (!fmlink::create_blocks(session, *blocks)) {
      state.SkipWithError("the shared blocks cannot be made");
      return;
    }
  }
  platform::win::HeadlessSystem win;
  platform::Os os{.win = &win, .sys = &process};
  auto fmc = std::make_unique<lunavex::Fmc>(os, COCKPIT_PROGRAM_DIR);
  install_cdu_shell(*fmc);
  if (lunavex::Main(*fmc, "") != lunavex::StartupResult::Running) {
    state.SkipWithError("start-up failed");
    return;
  }
  for (auto _ : state) {
    // The simulator's clock moves one second every other cycle, as a running simulator's does.
    for (int tick = 0; tick < kCycles; ++tick) {
      if (blocks && tick % 2 == 0) {
        auto& sim = blocks->as<fmlink::FM_FS2K>();
        sim.second = (sim.second + 1) % 60;
      }
      win.advance(500ms);
    }
  }
  state.counters["cycles"] = benchmark::Counter(kCycles * static_cast<double>(state.iterations()));
  state.counters["per_cycle"] = per_cycle(state);
  fmc.reset();
  blocks.reset();
  fmlink::remove_blocks(session);
}

void BM_TenMinutesLinked(benchmark::State& state) { run_ten_minutes(state, true); }
void BM_TenMinutesStandAlone(benchmark::State& state) { run_ten_minutes(state, false); }

// ---- the route a pilot flies --------------------------------------------------------------

using namespace lunavex;

constexpr double kPointSpacing = 4.0;                  // NM between the points, due north
constexpr float kFirstLat = 51.5f, kRouteLon = -0.5f;  // point 0
constexpr float kStartAltitude = 25000, kCruiseAltitude = 35000;
constexpr double kGroundSpeed = 450;  // kt
constexpr double kClimbRate = 2000;   // ft/min

float point_lat(int i) { return kFirstLat + static_cast<float>(i * kPointSpacing / 60); }

// 99 points (origin and destination outside the database, so they stay where they are put),
// a hold at every tenth point from 10 to 50, FL350 and the performance entries, executed and
// active; the profile places the T/C and the T/D.
void enter_flown_route(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  plan = FlightPlanRecord();
  plan.origin.ident = "XORG";
  plan.dest.ident = "XDST";
  for (int i = 0; i < 99; ++i) {
    const auto p = static_cast<std::size_t>(i);
    plan.ident[p] = i == 0 ? "XORG" : i == 98 ? "XDST" : "WP" + std::to_string(i);
    plan.name[p] = plan.ident[p].view();
    plan.latitude[p] = point_lat(i);
    plan.longitude[p] = kRouteLon;
    plan.type[p] = i == 0 || i == 98 ? "" : "ISC";
    plan.frequency[p] = "000.00";
    plan.via[p] = "DIRECT";
    plan.constraint[p] = "N";
    plan.connected[p] = runtime::kTrue16;
  }
  plan.origin.latitude = plan.latitude[0];
  plan.origin.longitude = kRouteLon;
  plan.dest.latitude = plan.latitude[98];
  plan.dest.longitude = kRouteLon;
  plan.dest_index = 98;
  plan.current_point = 1;
  auto& lateral = fmc.lateral;
  for (std::int16_t h = 0; h < kHoldSlots; ++h) {
    HoldRecord& hold = lateral.hold_table[static_cast<std::size_t>(h)];
    hold.route_index = static_cast<std::int16_t>(10 * (h + 1));
    hold.hold_fix_ident = plan.ident[static_cast<std::size_t>(hold.route_index)];
    hold.hold_fix_lat = plan.latitude[static_cast<std::size_t>(hold.route_index)];
    hold.hold_fix_lon = kRouteLon;
    hold.turn_dir = "R";
    hold.inbound_course = 0;
    hold.leg_time = 60;
    hold.target_speed = 220;
    hold.altitude = 12000;
  }
  lateral.hold_count = kHoldSlots;
  FlightDataRecord& fd = fmc.perf.flight_data;
  EntryFlags& flags = fmc.perf.entry_flags;
  flags.hold_exists = runtime::kTrue16;
  fd.crz_altitude = static_cast<std::int32_t>(kCruiseAltitude);
  flags.crz_altitude_entered = runtime::kTrue16;
  fd.zfw = 110;
  flags.gw_entered = runtime::kTrue16;
  fd.route_status = 1;
  flags.route_executed = runtime::kTrue16;
  recalc_flight_plan(fmc);
}

// FIX INFO on a fix 20 NM east of the route's 40th point: a radial and a distance circle that
// cross the route ahead, and the abeam point.
void enter_fix_info(Fmc& fmc) {
  FixInfoRecord& fix = fmc.lateral.fix_info;
  fix = FixInfoRecord();
  fix.ref_ident = "FIX";
  fix.ref_lat = point_lat(40);
  fix.ref_lon = kRouteLon + 0.55f;
  fmc.lateral.fix_info_set = true;
  fmc.lateral.fix_entered_radial = 270;
  intersect_fix_line_with_route(fmc, FixLineMode::Radial, 0);
  fmc.lateral.fix_entered_distance = 30;
  intersect_fix_line_with_route(fmc, FixLineMode::Distance, 1);
  intersect_fix_line_with_route(fmc, FixLineMode::Abeam, 2);
}

// The gauge module's side of a flight: the aircraft at the start of the first leg, climbing.
struct Flight {
  fmlink::GaugeBlocks& blocks;
  double lat = kFirstLat + 0.01;
  double altitude = kStartAltitude;
  int seconds = 0;
  std::int32_t active = 1;
  int points_passed = 0;

  void start(Fmc& fmc) {
    lat = kFirstLat + 0.01;
    altitude = kStartAltitude;
    seconds = 0;
    active = 1;
    fmc.perf.tc_passed = false;  // each ten minutes climbs to the cruise again
    auto& sim = blocks.as<fmlink::FM_FS2K>();
    sim.lon = kRouteLon;
    sim.ground_speed = static_cast<float>(kGroundSpeed);
    sim.ias = 280;
    sim.true_heading = 0;
    sim.fuel_percent = 60;
    sim.fuel_weight = 30;
    sim.hour = 14;
    blocks.as<fmlink::FM_Performance>().tgt_altitude = kCruiseAltitude;
    report();
  }
  // Half a second of flight: along the route, up to the cruise altitude, the clock on; the
  // active point moves on as each point is reached.
  void fly(int tick) {
    lat += kGroundSpeed / 7200 / 60;
    altitude = std::min<double>(kCruiseAltitude, altitude + kClimbRate / 120);
    if (tick % 2 == 0) ++seconds;
    while (active < 98 && lat >= point_lat(active)) {
      ++active;
      ++points_passed;
    }
    report();
  }
  void report() {
    auto& sim = blocks.as<fmlink::FM_FS2K>();
    sim.lat = static_cast<float>(lat);
    sim.altitude = static_cast<float>(altitude);
    sim.height_agl = static_cast<float>(altitude);
    sim.minute = seconds / 60;
    sim.second = seconds % 60;
    blocks.as<fmlink::FM_Change>().current_point = active;
  }
};

void fly_ten_minutes(benchmark::State& state, PageId page) {
  platform::HeadlessProcess process("cycle-bench-route-" + std::to_string(::getpid()));
  const std::string& session = process.session();
  fmlink::remove_blocks(session);
  fmlink::GaugeBlocks blocks;
  if (!fmlink::create_blocks(session, blocks)) {
    state.SkipWithError("the shared blocks cannot be made");
    return;
  }
  platform::win::HeadlessSystem win;
  platform::Os os{.win = &win, .sys = &process};
  auto fmc = std::make_unique<Fmc>(os, COCKPIT_PROGRAM_DIR);
  install_cdu_shell(*fmc);
  if (Main(*fmc, "") != StartupResult::Running) {
    state.SkipWithError("start-up failed");
    return;
  }
  enter_flown_route(*fmc);
  Flight flight{blocks};
  flight.start(*fmc);
  win.advance(2s);  // linked, the plan exported and read back
  for (auto _ : state) {
    state.PauseTiming();
    flight.start(*fmc);
    fmc->route.flight_plan.current_point = 1;
    if (page == page::kFixInfo) enter_fix_info(*fmc);
    fmc->core.pages.page_id = page;
    state.ResumeTiming();
    for (int tick = 0; tick < kCycles; ++tick) {
      flight.fly(tick);
      win.advance(500ms);
    }
  }
  // What the ten minutes did: the points passed, the T/C the climb predictions placed, the T/D
  // ahead at the end (CRZ shown) and the FIX INFO lines still ahead.
  state.counters["per_cycle"] = per_cycle(state);
  state.counters["points_passed"] = flight.points_passed / static_cast<double>(state.iterations());
  state.counters["tc_lat"] = blocks.as<fmlink::FM_Flight_Plan>().vpt[0];
  state.counters["tod_nm"] = fmc->perf.flight_data.tod_distance;
  state.counters["fix_lines"] = fmc->lateral.fix_info.line_count;
  if (fmc->perf.vnav_profile.td_lat == 0) state.SkipWithError("the profile placed no T/D");
  fmc.reset();
  fmlink::remove_blocks(session);
}

void BM_FlownRouteCrzShown(benchmark::State& state) { fly_ten_minutes(state, page::kCrzFirst); }
void BM_FlownRouteFixInfoShown(benchmark::State& state) { fly_ten_minutes(state, page::kFixInfo); }

}  // namespace

BENCHMARK(BM_TenMinutesLinked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMinutesStandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlownRouteCrzShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlownRouteFixInfoShown)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
