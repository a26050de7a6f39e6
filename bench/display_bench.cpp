// One frame of the cockpit displays on simhost's variable table (goals: the engine and warning
// display under 0.5 ms at the gauges' 149 x 147 and under 1 ms at the zoom window's size, with
// no pen, brush, font or bitmap made on an unchanged frame; the whole primary flight display,
// its ten layers with the LS button and the flight director on, under 1.0 ms at 181 x 178 and
// under 2.5 ms at 362 x 356; the navigation display's frame in ROSE NAV and in ARC,
// without route, map or traffic, each under 0.8 ms at 178 x 177; in ARC at range 40 with a
// 99-point route, five holds and every information block, under 2.0 ms, and 96 traffic entries
// in range adding under 0.5 ms, and with the fix option over the region's map tiles under
// 2.5 ms, a tile change under 5 ms; one system display
// frame per page, under 0.5 ms at 149 x 147; the cockpit: the eight display gauges through four
// ticks, zoom windows closed, ND in ARC at range 40 on the 99-point route, SD on its dearest page,
// under 3.5 ms a tick).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "aero/earth.h"
#include "gauges/displays/ewd/ewd_display.h"
#include "gauges/displays/nd/map_tiles.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/sd/sd_display.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/module/module.h"
#include "link/gauge_blocks.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/fsuipc/client.h"
#include "platform/os.h"
#include "platform/sys/process.h"
#include "sim/traffic.h"

namespace {

namespace draw = platform::draw;
using pellwick::displays::CanvasFont;
using pellwick::displays::Pen;

// A display gauge's child element of the given size, with its surface and device context.
struct DisplayElement {
  DisplayElement(int width, int height) : surface(width, height), dc(surface, objects) {
    element.dc = &dc;
    element.image_width = width;
    element.image_height = height;
  }
  draw::Surface surface;
  draw::GdiObjects objects;
  draw::Dc dc;
  platform::fsapi::ElementHeader element;
};

// A running engine pair with the flaps moving to 1+F, powered.
void EwdFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  pellwick::testing::HostVariablesPanel panel;
  for (auto [id, v] : {std::pair{0x2E4, 1.0}, {0x2F3, 1.0}, {0x270, 84.0}, {0x283, 84.5}, {0x271, 91.0},
                       {0x284, 91.2}, {0x237, 1700.0}, {0x241, 1710.0}, {0x27E, 5200.0}, {0x291, 5150.0},
                       {0x149, 3000.0}, {0x148, 6553.0}, {0x143, 32767.0}})
    panel.vars.set(id, v);
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  m.systems.flap_lever_pos = 1;
  m.systems.flap_handle_value = 0x1800;
  m.state.SeatBelts = true;

  DisplayElement display(width, height);
  draw::Surface& surface = display.surface;
  draw::GdiObjects& objects = display.objects;
  draw::Dc& dc = display.dc;
  platform::fsapi::ElementHeader& element = display.element;
  pellwick::displays::EwdDisplay ewd(m, &element, width > 149);
  ewd.set_brightness(90);
  ewd.prepare(dc);
  ewd.canvas_draw_frame(&element);
  const std::uint64_t pen = ewd.pen(Pen::White).value, font = ewd.font(CanvasFont::First).value;
  const std::uint64_t snapshot = ewd.background_snapshot().value;
  const std::size_t live = objects.live_objects();
  for (auto _ : state) {
    ewd.canvas_draw_frame(&element);
    benchmark::DoNotOptimize(surface.pixel(0, 0));
  }
  const bool rebuilt = ewd.pen(Pen::White).value != pen || ewd.font(CanvasFont::First).value != font ||
                       ewd.background_snapshot().value != snapshot || objects.live_objects() != live;
  state.counters["rebuilt"] = rebuilt ? 1 : 0;
  ewd.release(&dc);
}
BENCHMARK(EwdFrame)->Args({149, 147})->Args({510, 510})->Unit(benchmark::kMicrosecond);

// The system display's inputs with the engines and the APU running, the network powered, the
// pumps on, the gear coming down and the surfaces deflected.
void sd_scene(pellwick::testing::HostVariablesPanel& panel, pellwick::StateStore& s) {
  for (auto [id, v] : {std::pair{0x2E4, 1.0}, {0x2F3, 1.0}, {0x12F, 3000.0}, {0x130, 3000.0}, {0x232, 12000.0},
                       {0x23C, 11800.0}, {0x231, 1100.0}, {0x23B, 1105.0}, {0x282, 0.7}, {0x295, 0.6},
                       {0x15E, 0.05}, {0x320, 5.0}, {0x6, 14.0}, {0x7, 35.0}, {0x270, 84.0}, {0x283, 84.5},
                       {0x230, 1.0}, {0x23A, 1.0}, {0x155, -20.0}, {0x14C, 16383.0}, {0x14D, 8000.0},
                       {0x14E, 16383.0}, {0x146, 9000.0}, {0x310, 0.1}, {0x30E, -0.05}, {0x312, 0.02},
                       {0x30F, 0.04}, {0x143, 32767.0}, {0x3C, 1.0}})
    panel.vars.set(id, v);
  s.fuel_used_1 = s.fuel_used_2 = 6100;
  s.Battery1 = s.Battery2 = s.DCBus1 = s.ACBus1 = s.ACEssBus = s.Gen1Power = s.APUGen = s.APUAvail = true;
  s.APUEGT = 76;
  s.APUStatus = 2;
  s.airc_apubleed = true;
  s.hydr_pump_green = s.hydr_pump_yellow = s.hydr_pump_blue = s.hydr_ptu = s.hydr_sys_green = true;
  s.hydr_press_green = s.hydr_press_blue = s.hydr_press_yellow = 3000;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = s.fuel_right_tank_1 = s.fuel_right_tank_2 = true;
  s.EngBleed_1 = s.EngBleed_2 = s.BleedL = s.BleedR = s.airc_bleed1 = s.airc_bleed2 = true;
  s.airc_ctmp_pos = s.airc_ftmp_pos = 3;
  s.fltc_elac1 = s.fltc_elac2 = s.fltc_sec1 = s.fltc_sec2 = s.fltc_sec3 = true;
  s.abrk_setting = 2;
}

// One system display frame of a page (its number, 0 ENGINE to 10 F/CTL).
void SdFrame(benchmark::State& state) {
  pellwick::testing::HostVariablesPanel panel;
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  sd_scene(panel, m.state);

  DisplayElement display(149, 147);
  pellwick::displays::SdDisplay sd(m, &display.element, false);
  sd.page = static_cast<std::int32_t>(state.range(0));
  sd.set_brightness(90);
  sd.prepare(display.dc);
  sd.canvas_draw_frame(&display.element);
  for (auto _ : state) {
    sd.canvas_draw_frame(&display.element);
    benchmark::DoNotOptimize(display.surface.pixel(0, 0));
  }
  sd.release(&display.dc);
}
BENCHMARK(SdFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// In a climbing right turn on an ILS approach with the flight director and both autopilots on,
// powered, at brightness 90: every layer has its moving parts to draw (the speed tape its
// bands, barber pole and target, the altitude tape its selected altitude and ground bar, the
// heading scale its drift and selected heading, the ILS scales their diamonds, a marker, the
// DME).
void pfd_scene(pellwick::testing::HostVariablesPanel& panel, pellwick::Module& m) {
  for (auto [id, v] : {std::pair{0x3C, 0.0}, {0x4D, -7.5}, {0x4F, 18.0}, {0x45, 12.0}, {0x266, 140.0},
                       {0x267, 61.11}, {0x318, 1.0}, {0x31A, 25.0}, {0x3D, 182.0}, {0x3F, 350.0 * 128},
                       {0x149, 10240.0}, {0x15D, 24000.0}, {0x4A, 1840.0}, {0x41, -900.0}, {0x40, 5600.0},
                       {0x155, 10.0}, {0x51, 268.4}, {0x56, 270.1}, {0x158, 300.0}, {0x157, 8.0},
                       {0x2E, 128.0}, {0x2C, 1.0}, {0x28, 30.0}, {0x29, -20.0}, {0x162, 2.0}, {0x1F, 4.2},
                       {0x4B, 1009.0}, {0x7B, 1.0}})
    panel.vars.set(id, v);
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  m.state.dctl_ILS = 1;
  m.state.aplt_AP1 = m.state.aplt_AP2 = 0;
  m.state.aplt_HMode = 4;
  m.state.aplt_VMode = 2;
  m.state.aplt_SMode = 0;
  m.state.aplt_Speed = m.state.aplt_SpeedSel = 170;
  m.state.aplt_AltSel = 2000;
  m.state.aplt_HdgBug = 275;
  m.fmc_pfd_v1 = 140;
}

// PFD frames at the benchmark's size over the scene, as long as the benchmark asks; with
// `moving`, in a gentle turn: every frame the pitch, bank, speed and altitude move on, so that
// nothing drawn (the turned attitude's clips among it) stays where it was.
void pfd_frames(benchmark::State& state, bool moving) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  pellwick::testing::HostVariablesPanel panel;
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  pfd_scene(panel, m);

  DisplayElement display(width, height);
  pellwick::displays::EfisDisplay pfd(m, &display.element);
  pfd.brightness = 90;
  const pellwick::AircraftDataSnapshot start = *m.acdata;
  int frame = 0;
  for (auto _ : state) {
    if (moving) {
      const float t = static_cast<float>(frame++ % 600) / 18.0f;  // 33 s of frames at 18 a second
      m.acdata->pitch = start.pitch + 2.0f * std::sin(t * 0.4f);
      m.acdata->bank = start.bank + 10.0f * std::sin(t * 0.25f);
      m.acdata->ias = start.ias + 0.7f * t;
      m.acdata->altitude = start.altitude + 25.0f * t;
    }
    pfd.pfd_render(&display.dc);
    benchmark::DoNotOptimize(display.surface.pixel(0, 0));
  }
}

void PfdFrame(benchmark::State& state) { pfd_frames(state, false); }
BENCHMARK(PfdFrame)->Args({181, 178})->Args({362, 356})->Unit(benchmark::kMicrosecond);

void PfdMovingFrame(benchmark::State& state) { pfd_frames(state, true); }
BENCHMARK(PfdMovingFrame)->Args({181, 178})->Args({362, 356})->Unit(benchmark::kMicrosecond);

// ND frames of the module at 178 x 177 and brightness 90, as long as the benchmark asks.
void nd_frames(benchmark::State& state, pellwick::Module& m) {
  DisplayElement display(178, 177);
  pellwick::displays::NdDisplay nd(m, &display.element);
  nd.brightness = 90;
  for (auto _ : state) {
    nd.nd_render(&display.dc);
    benchmark::DoNotOptimize(display.surface.pixel(0, 0));
  }
}

// Heading 95 with wind and all three bearing pointers, in a mode (2 ROSE NAV, 3 ARC).
void NdFrame(benchmark::State& state) {
  pellwick::testing::HostVariablesPanel panel;
  for (auto [id, v] : {std::pair{0x51, 95.0}, {0x56, 97.0}, {0x340, 120.0}, {0x158, 250.0}, {0x157, 12.0},
                       {0x40, 6000.0}, {0x155, 5.0}, {0x266, 900.0}, {0x31, 1.0}, {0x226, 20.0}, {0x3A, 1.0},
                       {0x3B, -30.0}, {0x14, 1.0}, {0x27, 10.0}})
    panel.vars.set(id, v);
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  m.state.nd_DisplayMode = static_cast<std::int32_t>(state.range(0));
  m.state.nd_DisplayRange = 40;
  m.state.aplt_HdgBug = 130;
  m.state.dctl_Source1 = 2;
  m.state.dctl_Source2 = 0;

  nd_frames(state, m);
}
BENCHMARK(NdFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// ARC at range 40 in NAV over a 99-point route zig-zagging ahead with five holds, the top of
// climb and descent, VOR1 and ADF sources with their idents and DME, wind and a running chrono.
// The points lie 4 NM apart (a route of 400 NM, about ten points on the arc), or with the
// argument 1 all 99 within 30 NM, on the arc (the worst case: every figure drawn through the
// arc's clip).
// The ND's route scene on the module: the blocks made and filled. False when they cannot be made.
bool nd_route_scene(pellwick::testing::HostVariablesPanel& panel, pellwick::Module& m, float spacing) {
  for (auto [id, v] : {std::pair{0x47, 50.0 / 8.998425275459816e-06}, {0x48, 8.0 / 1.278976924368144e-12},
                       {0x52, 1.5}, {0x51, 20.0}, {0x56, 21.5}, {0x340, 120.0}, {0x158, 250.0}, {0x157, 12.0},
                       {0x40, 6000.0}, {0x155, 5.0}, {0x266, 900.0}, {0x31, 1.0}, {0x226, 20.0}, {0x18, 4240.0},
                       {0x1F, 23.4}, {0x14, 1.0}, {0x27, 10.0}})
    panel.vars.set(id, v);
  panel.vars.set_text(0x2F, "FFM");
  panel.vars.set_text(0x13, "CHA");
  if (!pellwick::fmc_link_open_all(m) || !pellwick::fmc_link_init_blocks(m)) return false;
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  m.state.nd_DisplayMode = 3;
  m.state.nd_DisplayRange = 40;
  m.state.dctl_Range = 2;
  m.state.aplt_HMode = 3;
  m.state.dctl_Source1 = 2;
  m.state.dctl_Source2 = 0;
  m.state.clck_timer = 1;
  m.state.clck_seconds = 3725;

  auto& plan = m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  auto& change = m.fmc_blocks.as<fmlink::FM_Change>();
  plan.dept_id = "EDDF";
  plan.dept_lat = 49.99f;
  plan.dept_lon = 7.99f;
  for (int i = 0; i < 99; ++i) {
    fmlink::PlanWaypoint& w = plan.wpt[i];
    w.ident = "WPT" + std::to_string(i);
    w.lat = 50.0f + spacing * static_cast<float>(i);
    w.lon = 8.0f + (i % 2 == 0 ? 0.05f : -0.05f);
    w.eta = 1200.0f + static_cast<float>(i);
  }
  plan.num_wpt = 98;
  plan.current_point = change.current_point = 3;
  change.eta[3] = 1234.0f;
  change.crs = 20;
  plan.num_hold_pt = 5;
  for (int h = 0; h < 5; ++h) {
    fmlink::PlanHold& hold = plan.hold_pt[h];
    hold.fix_lat = 50.05f + 0.05f * static_cast<float>(h);
    hold.fix_lon = 8.0f;
    const float corners[] = {hold.fix_lat, 8.08f, hold.fix_lat + 0.07f, 8.08f, hold.fix_lat + 0.07f, 8.0f};
    std::copy(std::begin(corners), std::end(corners), hold.corner);
    hold.inbound_course = 180;
  }
  plan.vpt[0] = 50.1f;
  plan.vpt[1] = 8.02f;
  plan.vpt[2] = 50.3f;
  plan.vpt[3] = 7.98f;
  return true;
}

void NdRouteFrame(benchmark::State& state) {
  const std::string session = "display-bench-" + std::to_string(::getpid()) + "-";
  platform::HeadlessProcess process{session};
  platform::Os os{.sys = &process};
  pellwick::testing::HostVariablesPanel panel;
  pellwick::Module m{os, panel};
  if (nd_route_scene(panel, m, state.range(0) == 1 ? 0.005f : 4.0f / 60)) {
    nd_frames(state, m);
  } else {
    state.SkipWithError("the shared blocks could not be made");
  }
  m.fmc_blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(session);
}
BENCHMARK(NdRouteFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ARC at range 40 with the traffic table read through an in-process interface link: empty
// (argument 0) or with all 96 entries within range, of every class (argument 1).
void NdTrafficFrame(benchmark::State& state) {
  pellwick::testing::HostVariablesPanel panel;
  for (auto [id, v] : {std::pair{0x47, 50.0 / 8.998425275459816e-06}, {0x48, 8.0 / 1.278976924368144e-12},
                       {0x51, 20.0}, {0x4A, 5000.0}, {0x266, 900.0}, {0x2E4, 1.0}})
    panel.vars.set(id, v);
  platform::fsuipc::OffsetSpace space;
  simhost::TrafficList traffic;
  if (state.range(0) == 1) {
    for (int i = 0; i < 96; ++i) {
      const aero::LatLon at = aero::destination({50.0, 8.0}, i * 3.75, 0.5 + 0.2 * i);
      simhost::Intruder intruder;
      intruder.lat = at.lat, intruder.lon = at.lon;
      intruder.altitude_ft = 5000 + (i % 8 - 4) * 300.0;
      intruder.vertical_speed_fpm = (i % 3 - 1) * 800.0;
      traffic.add(intruder);
    }
  }
  traffic.write(space);
  platform::fsuipc::Client link(space);
  platform::fsuipc::Result result{};
  link.open(platform::fsuipc::kAnySimulator, result);
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.fsuipc = &link, .sys = &process};
  pellwick::Module m{os, panel};
  m.fsuipc_open = true;
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  m.state.nd_DisplayMode = 3;
  m.state.nd_DisplayRange = 40;
  m.state.dctl_Range = 2;
  nd_frames(state, m);
}
BENCHMARK(NdTrafficFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ARC at range 40 with the fix option on at (latitude, longitude) over the map tiles of the
// simulator root `root` (the tiles load in the first frame).
void nd_map_frames(benchmark::State& state, const std::filesystem::path& root, double latitude, double longitude) {
  pellwick::testing::HostVariablesPanel panel;
  for (auto [id, v] : {std::pair{0x47, latitude / 8.998425275459816e-06},
                       {0x48, (longitude < 0 ? longitude + 360 : longitude) / 1.278976924368144e-12}, {0x51, 90.0},
                       {0x4A, 3000.0}})
    panel.vars.set(id, v);
  platform::HeadlessProcess process("display-bench");
  process.set_current_folder(root);
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);
  m.state.nd_DisplayMode = 3;
  m.state.nd_DisplayRange = 40;
  m.state.dctl_Range = 2;
  m.state.nd_DisplayWPT = true;
  nd_frames(state, m);
  state.counters["fixes"] = static_cast<double>(m.displays.map_data[3].size());
}

// At Heathrow over the region's tiles (the build's simulator root).
void NdMapFrame(benchmark::State& state) { nd_map_frames(state, MAP_TILE_ROOT, 51.4724, -0.4891); }
BENCHMARK(NdMapFrame)->Unit(benchmark::kMicrosecond);

// At Frankfurt, in tile 507, over world tiles: COCKPIT_WORLD_ROOT names a simulator root whose
// Aircraft/Morvik/MapData holds tiles written from a world Data folder (the README's recipe);
// skipped without it.
void NdWorldMapFrame(benchmark::State& state) {
  const char* root = std::getenv("COCKPIT_WORLD_ROOT");
  if (root == nullptr || *root == '\0') {
    state.SkipWithError("COCKPIT_WORLD_ROOT names no simulator root with world map tiles");
    return;
  }
  nd_map_frames(state, root, 50.0333, 8.5706);
}
BENCHMARK(NdWorldMapFrame)->Unit(benchmark::kMicrosecond);

// A tile of 200,000 fixes, all within 30 NM of the aircraft (goal: a frame under 20 ms): the
// frame draws the nearest places up to its bound, whatever a tile holds.
void NdDenseTileFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  using pellwick::displays::MapKind;
  std::string pattern = (fs::temp_directory_path() / "dense-tile-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = pattern;
  const double latitude = 50.0, longitude = 8.5;
  std::vector<pellwick::displays::MapTileRecord> fixes(200000);
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    // A spiral of points out to 30 NM (0.5 degrees of latitude), idents all different.
    const double turn = static_cast<double>(i) * 2.399963, reach = 0.5 * std::sqrt(static_cast<double>(i) / 200000.0);
    fixes[i].latitude = latitude + reach * std::cos(turn);
    fixes[i].longitude = longitude + reach * std::sin(turn) / std::cos(latitude * 0.017453292519943295);
    std::snprintf(fixes[i].ident, sizeof fixes[i].ident, "F%06zu", i);
  }
  const fs::path file =
      pellwick::displays::map_tile_path(root, MapKind::Fixes, pellwick::displays::map_tile_of(latitude, longitude));
  fs::create_directories(file.parent_path());
  if (!pellwick::displays::map_tile_write_file(MapKind::Fixes, file, fixes)) {
    state.SkipWithError("the tile could not be written");
  } else {
    nd_map_frames(state, root, latitude, longitude);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
BENCHMARK(NdDenseTileFrame)->Unit(benchmark::kMillisecond);

// One tile change: the four kinds' nine tiles around Heathrow read again (36 files).
void MapTileChange(benchmark::State& state) {
  pellwick::displays::MapData data;
  const std::filesystem::path root = MAP_TILE_ROOT;
  for (auto _ : state) {
    pellwick::displays::nd_load_airport_tiles(root, 506, data);
    pellwick::displays::nd_load_vor_tiles(root, 506, data);
    pellwick::displays::nd_load_ndb_tiles(root, 506, data);
    benchmark::DoNotOptimize(pellwick::displays::nd_load_fix_tiles(root, 506, data));
  }
}
BENCHMARK(MapTileChange)->Unit(benchmark::kMicrosecond);

// The cockpit's display work through four ticks with the zoom windows closed, as the display
// gauges share it out: the PFD and the ND at every tick, the EWD at the tick after, the SD (on
// F/CTL, its dearest page) at the one after that. One iteration is the four ticks; `tick` is
// the time of one.
void CockpitTicks(benchmark::State& state) {
  const std::string session = "display-bench-cockpit-" + std::to_string(::getpid()) + "-";
  platform::HeadlessProcess process{session};
  platform::Os os{.sys = &process};
  pellwick::testing::HostVariablesPanel panel;
  pellwick::Module m{os, panel};
  sd_scene(panel, m.state);
  pfd_scene(panel, m);
  if (!nd_route_scene(panel, m, 4.0f / 60)) {
    state.SkipWithError("the shared blocks could not be made");
    fmlink::remove_blocks(session);
    return;
  }
  DisplayElement pfd_element(181, 178), nd_element(178, 177), ewd_element(149, 147), sd_element(149, 147);
  pellwick::displays::EfisDisplay pfd(m, &pfd_element.element);
  pellwick::displays::NdDisplay nd(m, &nd_element.element);
  pellwick::displays::EwdDisplay ewd(m, &ewd_element.element, false);
  pellwick::displays::SdDisplay sd(m, &sd_element.element, false);
  pfd.brightness = nd.brightness = 90;
  ewd.set_brightness(90);
  sd.set_brightness(90);
  sd.page = 10;
  for (auto _ : state) {
    for (int tick = 0; tick < 4; ++tick) {
      pfd.pfd_render(&pfd_element.dc);
      nd.nd_render(&nd_element.dc);
      if (tick == 1) ewd.canvas_draw_frame(&ewd_element.element);
      if (tick == 2) sd.canvas_draw_frame(&sd_element.element);
    }
    benchmark::DoNotOptimize(sd_element.surface.pixel(0, 0));
  }
  state.counters["tick"] =
      benchmark::Counter(4, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ewd.release(&ewd_element.dc);
  sd.release(&sd_element.dc);
  m.fmc_blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(session);
}
BENCHMARK(CockpitTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
