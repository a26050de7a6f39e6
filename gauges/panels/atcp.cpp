// The transponder panel.
#include "gauges/panels/atcp.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// Each digit's click passes its place, 0 for the thousands to 3 for the units, to one helper that
// hands the matching pair of events to event_knob. The code is not written here: the readout takes
// it from the simulator's variable, so a click shows only once the simulator has stepped the code.
constexpr std::int32_t kCode = 0x26;
constexpr std::int32_t kUp[4] = {0x10397, 0x10398, 0x10399, 0x1039A};
constexpr std::int32_t kDown[4] = {0x10073, 0x10074, 0x10075, 0x10076};

void digit(Module& m, int n, std::uint32_t flags) {
  event_knob(m, kUp[n], kDown[n], flags, Power::Gated, ClickSound::Quiet);
}

}  // namespace

void atcp_digit1_click(Module& m, std::uint32_t flags) { digit(m, 0, flags); }
void atcp_digit2_click(Module& m, std::uint32_t flags) { digit(m, 1, flags); }
void atcp_digit3_click(Module& m, std::uint32_t flags) { digit(m, 2, flags); }
void atcp_digit4_click(Module& m, std::uint32_t flags) { digit(m, 3, flags); }

void atcp_code_text(const Module& m, char* text, int size) {
  if (!m.state.DCEssBus) return format_text(text, size, "%s", "");
  const auto code = static_cast<std::uint32_t>(runtime::truncate_to_int32(m.panel.variable(kCode)));
  // Shifts the n-th group of four bits to the bottom and masks it: 0x7700 gives 7, 7, 0, 0 for n =
  // 3 down to 0.
  auto nibble = [code](int n) { return static_cast<int>((code >> (4 * n)) & 0xF); };
  format_text(text, size, "%01d%01d%01d%01d", nibble(3), nibble(2), nibble(1), nibble(0));
}

double atcp_code_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&atcp_code_text>(e); }

}  // namespace pellwick
