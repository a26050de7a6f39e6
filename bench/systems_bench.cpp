// One tick of the module's aircraft systems on a running aircraft (both batteries, both
// generators, the APU running with bleed, every pump on), its variables looked up and its key
// events carried out by the simulator stand-in's own variable table and event handlers, its
// FSUIPC requests answered by an offset space in the process (goal: under 20 us in the release
// build), on the ground and in the air with the autopilot's managed modes engaged; and one
// fly-by-wire tick in the air holding pitch and bank (goal: under 10 us); one MSYS post-update
// on an approach with the GPWS step evaluating every mode, and one MSND post-update playing the
// 14 raised sound requests (goal: each under 20 us).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gauges/frame/acdata.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/module/module.h"
#include "gauges/module/msys.h"
#include "gauges/frame/sounds.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/systems/fbw.h"
#include "gauges/systems/systems.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/offsets.h"
#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sound/sound.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "sim/key_events.h"
#include "sim/vars.h"

namespace {

// The panel services as the simulator stand-in answers them.
class HostPanel final : public pellwick::PanelCalls {
 public:
  void send_key_event(std::int32_t event_id, std::int32_t value) override { events.send(event_id, value); }
  double variable(std::int32_t id) override {
    platform::fsapi::VariableRecord record;
    record.id = id;
    vars.look_up(record);
    return record.type == platform::fsapi::variable_type::integer ? record.value.integer : record.value.number;
  }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }

  simhost::Variables vars;
  simhost::KeyEvents events{vars, nullptr};
};

namespace offsets = platform::fsuipc::offsets;

// The module on the simulator stand-in's variables and events, with its in-process FSUIPC link
// on an offset space of its own.
struct Bench {
  explicit Bench(const std::string& session = "systems-bench") : process(session) {
    platform::fsuipc::Result result{};
    client.open(platform::fsuipc::kAnySimulator, result);
  }
  platform::HeadlessProcess process;
  platform::fsuipc::OffsetSpace space;
  platform::fsuipc::Client client{space};
  platform::Os os{.fsuipc = &client, .sys = &process};
  HostPanel host;
  pellwick::Module m{os, host};
};

// The aircraft running: both batteries, both generators, the APU running with bleed, every
// pump on; true once four ticks have brought every system up.
bool run_aircraft(Bench& bench) {
  auto& host = bench.host;
  auto& m = bench.m;
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(host);
  auto& s = m.state;
  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = true;
  s.Battery1Load = s.Battery2Load = 30;
  s.elec_gen1_pos = s.elec_gen2_pos = s.elec_apu_pos = s.elec_bus_tie_pos = true;
  s.lovh_apu_master_pos = 1;
  s.APUStatus = 2;
  s.APUEGT = 89;
  s.airc_apubleed = s.airc_bleed1 = s.airc_bleed2 = true;
  s.airc_xbleed_pos = 1;
  s.hydr_pump_green = s.hydr_pump_yellow = s.hydr_pump_blue = s.hydr_pump_elec = s.hydr_ptu = true;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = s.fuel_ctr_tank_1 = s.fuel_ctr_tank_2 = true;
  s.fuel_right_tank_1 = s.fuel_right_tank_2 = true;
  host.vars.set(0x270, 21.0);
  host.vars.set(0x283, 21.0);
  host.vars.set(0x230, 1.0);
  host.vars.set(0x23A, 1.0);
  for (int i = 0; i < 4; ++i) pellwick::systems_timer_proc(m);
  return s.Gen1Power && s.Gen2Power && s.APUAvail && s.APUBleed && s.DCEssBus;
}

void OneSystemsTick(benchmark::State& state) {
  Bench bench;
  auto& host = bench.host;
  auto& m = bench.m;
  auto& s = m.state;
  if (!run_aircraft(bench)) {
    state.SkipWithError("the aircraft is not running");
    return;
  }
  int ticks = 0;
  for (auto _ : state) {
    pellwick::systems_timer_proc(m);
    benchmark::DoNotOptimize(s.hydr_press_green);
    // The host keeps every event; a bounded log keeps the ticks alike.
    if (++ticks % 1024 == 0) host.events.clear_log();
  }
}
BENCHMARK(OneSystemsTick)->Unit(benchmark::kMicrosecond);

// The same tick in the air with the FCU in NAV, managed climb and managed speed: the
// autopilot logic reads the guidance's words from the shared blocks, shows the FCU to the FMC
// program through the link sync and sends the managed references on every tick.
void OneSystemsTickManaged(benchmark::State& state) {
  const std::string session = "systems-bench-" + std::to_string(::getpid()) + "-";
  Bench bench{session};
  auto& host = bench.host;
  auto& m = bench.m;
  if (!pellwick::fmc_link_open_all(m) || !pellwick::fmc_link_init_blocks(m)) {
    state.SkipWithError("the shared blocks could not be made");
    fmlink::remove_blocks(session);
    return;
  }
  run_aircraft(bench);
  host.vars.set(0x3C, 0.0);
  host.vars.set(0x4A, 14000.0);
  auto& panel = m.fmc_blocks.as<fmlink::FM_Panel>();
  auto& perf = m.fmc_blocks.as<fmlink::FM_Performance>();
  panel.lnav = panel.vnav = fmlink::kModeAvailable;
  perf.hdg_var = 123.7f;
  perf.tgt_altitude = 24000.0f;
  perf.spd_var = 290;
  perf.spd_hold = 1;
  auto& s = m.state;
  s.aplt_HMode = 3;
  s.aplt_VMode = 1;
  s.aplt_SMode = 1;
  s.aplt_AThr = true;
  for (int i = 0; i < 4; ++i) pellwick::systems_timer_proc(m);
  if (!(s.DCEssBus && m.autoflight.fcu_lnav_engaged && m.autoflight.fcu_vnav_engaged && s.aplt_SMode == 1 &&
        s.aplt_AltSel == 24000 && panel.lnav == fmlink::kModeEngaged)) {
    state.SkipWithError("the managed modes are not engaged");
  } else {
    int ticks = 0;
    for (auto _ : state) {
      pellwick::systems_timer_proc(m);
      benchmark::DoNotOptimize(s.aplt_SpeedSel);
      if (++ticks % 1024 == 0) host.events.clear_log();
    }
  }
  m.fmc_blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(session);
}
BENCHMARK(OneSystemsTickManaged)->Unit(benchmark::kMicrosecond);

// One fly-by-wire tick in the air with the stick centred, holding the pitch (a trim event each
// step) and the bank with its error growing (the aileron trim read and written each step): the
// pause control, six reads of attitude and inputs and the trim's read and write, nine requests.
void FbwStepInTheAir(benchmark::State& state) {
  Bench bench;
  auto& host = bench.host;
  auto& m = bench.m;
  auto& space = bench.space;
  m.options.FBW = true;
  auto& s = m.state;
  host.vars.set(0x3C, 0.0);
  host.vars.set(0x149, 0.0);
  host.vars.set(0x30F, 4096 / 46945.5587);
  space.set<std::uint32_t>(offsets::kPitch.at, 0xF8E38E39u);  // 10 degrees nose up
  space.set<std::uint32_t>(offsets::kBank.at, 0x0E38E38Eu);   // 20 degrees
  s.SelPitch = 5.0;
  s.SelBank = 15.0;
  const std::size_t writes_before = space.writes().size();
  s.LastBankDiff = 0.0;
  pellwick::fbw_timer_proc(m);
  if (space.writes().size() != writes_before + 1 || host.events.log().empty()) {
    state.SkipWithError("the step holds neither pitch nor bank");
    return;
  }
  int ticks = 0;
  for (auto _ : state) {
    s.LastBankDiff = 0.0;  // the bank error grows at every step
    pellwick::fbw_timer_proc(m);
    benchmark::DoNotOptimize(s.Pitch);
    if (++ticks % 1024 == 0) {
      host.events.clear_log();
      space.clear_writes();
    }
  }
}
BENCHMARK(FbwStepInTheAir)->Unit(benchmark::kMicrosecond);

// One MSYS post-update on an approach at 600 ft: the aircraft data refreshed, then the GPWS
// step through every mode (gear and flap modes armed by the take-off, on the glide slope)
// without raising an alert, so no hold stops the next one.
void MsysPostUpdateWithGpws(benchmark::State& state) {
  Bench bench;
  auto& host = bench.host;
  auto& m = bench.m;
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(host);
  host.vars.set(0x3C, 0.0);
  host.vars.set(0x02, 0.0);
  host.vars.set(0x49, 600 / 3.280839895013123);
  host.vars.set(0x41, -300.0);
  host.vars.set(0x3D, 150.0);
  host.vars.set(0x149, 16384.0);
  host.vars.set(0x14D, 16383.0);
  host.vars.set(0x2C, 1.0);
  host.vars.set(0x29, -10.0);
  m.systems.gpws_config_armed = true;
  for (auto _ : state) {
    pellwick::acdata_update(m);
    pellwick::msys_callout_hold_or_gpws(m);
    benchmark::DoNotOptimize(m.systems.gpws_alert_code);
  }
  if (m.CalloutHold || m.systems.gpws_alert_code != 0) state.SkipWithError("the approach raised an alert");
}
BENCHMARK(MsysPostUpdateWithGpws)->Unit(benchmark::kMicrosecond);

// One MSND post-update with all 14 request words raised and DC ESS powered: every sound starts
// (the clock moves on past the longest between frames, so none is still playing).
void MsndPostUpdatePlaying14Requests(benchmark::State& state) {
  Bench bench;
  platform::win::HeadlessSystem win;
  platform::sound::Sound sound(win);
  bench.os.win = &win;
  bench.os.sound = &sound;
  bench.process.set_current_folder(COCKPIT_SIMROOT);
  auto& m = bench.m;
  pellwick::snd_init(m, 0, 0);
  if (!win.message_boxes().empty() || sound.buffer_count() != pellwick::kSoundCount) {
    state.SkipWithError("the sounds did not load (built into the simulator root?)");
    return;
  }
  m.state.DCEssBus = true;
  auto& r = m.sound_requests;
  for (auto _ : state) {
    win.advance(std::chrono::seconds(5));
    for (auto* word : {&r.click_quiet, &r.click, &r.click_loud, &r.gpws_test, &r.ding, &r.dingdong, &r.groundcall,
                       &r.altalert, &r.apdisco, &r.atdisco, &r.tcas_traffic, &r.tcas_climb, &r.tcas_descend,
                       &r.tcas_clear})
      ++*word;
    pellwick::snd_play_requests(m);
    benchmark::DoNotOptimize(r.click);
  }
  pellwick::snd_release(m);
}
BENCHMARK(MsndPostUpdatePlaying14Requests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
