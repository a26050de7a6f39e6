// One frame of the cockpit displays on simhost's variable table (goals: the engine and warning
// display under 0.5 ms at the gauges' 149 x 147 and under 1 ms at the zoom window's size, with
// no pen, brush, font or bitmap made on an unchanged frame; the primary flight display with
// its attitude under 0.6 ms at 181 x 178; the navigation display's frame in ROSE NAV and in ARC,
// without route, map or traffic, each under 0.8 ms at 178 x 177).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "gauges/displays/ewd/ewd_display.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/frame/acdata.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/frame/module.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sys/process.h"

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

// In a climbing right turn with the flight director on, powered, at brightness 90.
void PfdFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  pellwick::testing::HostVariablesPanel panel;
  for (auto [id, v] : {std::pair{0x3C, 0.0}, {0x4D, -7.5}, {0x4F, 18.0}, {0x45, 12.0}, {0x266, 640.0},
                       {0x267, 61.11}, {0x318, 1.0}, {0x31A, 25.0}})
    panel.vars.set(id, v);
  platform::HeadlessProcess process("display-bench");
  platform::Os os{.sys = &process};
  pellwick::Module m{os, panel};
  m.acdata = std::make_unique<pellwick::AircraftDataSnapshot>(panel);

  DisplayElement display(width, height);
  pellwick::displays::EfisDisplay pfd(m, &display.element);
  pfd.brightness = 90;
  for (auto _ : state) {
    pfd.pfd_render(&display.dc);
    benchmark::DoNotOptimize(display.surface.pixel(0, 0));
  }
}
BENCHMARK(PfdFrame)->Args({181, 178})->Args({362, 356})->Unit(benchmark::kMicrosecond);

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

  DisplayElement display(178, 177);
  pellwick::displays::NdDisplay nd(m, &display.element);
  nd.brightness = 90;
  for (auto _ : state) {
    nd.nd_render(&display.dc);
    benchmark::DoNotOptimize(display.surface.pixel(0, 0));
  }
}
BENCHMARK(NdFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
