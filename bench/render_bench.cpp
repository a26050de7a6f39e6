// The CDU redraws users wait for, at the default size (508 x 768) with the generated artwork:
// a full repaint (face, knob, lights, screen erased and a page of text drawn) and the
// text-only update of a brightness step (the recorded page repainted; goal: well under 1 ms).
#include <benchmark/benchmark.h>

#include "fmc/core/kit/screen.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/render.h"
#include "fmc/fmc.h"
#include "platform/os.h"

namespace {

using namespace lunavex;

// A LEGS-like page: title, page number, six rows of labels and data, a divider, the scratchpad.
void draw_page(Fmc& fmc) {
  auto& s = fmc.core.screen;
  const auto& l = s.layout;
  draw_cdu_text(fmc, true, s.data_font, l.title_slot, "ACT RTE 1 LEGS", kAlignCentre);
  draw_cdu_text(fmc, true, s.label_font, l.page_number_slot, "1 / 3", kAlignCentre);
  const char* fixes[6] = {"SEA", "OLM", "BTG", "UBG", "LTJ", "< RTE 2 LEGS"};
  for (int row = 1; row <= 6; ++row) {
    draw_cdu_text(fmc, true, s.label_font, l.label_left[row], "133\xB0" "   12 NM", kAlignLeft);
    draw_cdu_text(fmc, true, s.data_font, l.line_left[row], fixes[row - 1], kAlignLeft);
    draw_cdu_text(fmc, true, s.small_data_font, l.line_right[row], "280/FL330", kAlignRight);
  }
  draw_divider(fmc, l.label_left[6].y);
  draw_cdu_text(fmc, true, s.scratchpad_font, l.scratchpad_slot, "KSEA/16L", kAlignLeft);
}

struct Bench {
  // The artwork the build draws into the program folder.
  Bench() : fmc(os, COCKPIT_PROGRAM_DIR), window(508, 768) {
    install_cdu_shell(fmc);
    fmc.core.config.image_folder = "Default";
    fmc.core.config.screen_scale = 1.0f;
    auto& s = fmc.core.screen;
    s.picture = &window;
    fmc.core.link.incoming.panel.cdu_power_1 = 1;
    for (auto& block : fmc.core.link.blocks) block.link_flag = 1;
    create_fonts(fmc);
    init_screen_layout(fmc);
    init_directx(fmc);
    update_screen(fmc, true);
    draw_page(fmc);
  }
  platform::Os os;
  Fmc fmc;
  platform::draw::MemoryWindow window;
};

void BM_FullRepaint(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.fmc.core.screen.face_drawn = false;
    update_screen(b.fmc, true);
    draw_page(b.fmc);
    benchmark::DoNotOptimize(b.window.pixels().pixel(254, 40));
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_TextOnlyUpdate(benchmark::State& state) {
  Bench b;
  std::int16_t intensity = 255;
  for (auto _ : state) {
    intensity = intensity > 200 ? std::int16_t(intensity - 1) : std::int16_t(255);
    b.fmc.core.config.cdu_intensity = intensity;
    update_screen(b.fmc, false);
    benchmark::DoNotOptimize(b.window.pixels().pixel(254, 40));
  }
  state.counters["texts"] = b.fmc.core.screen.display_count;
}
BENCHMARK(BM_TextOnlyUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
