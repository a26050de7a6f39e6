// The options panel.
#include "gauges/panels/aopt.h"

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"

namespace pellwick {

namespace {

// Toggles the options and writes the six text lines that show them. Clicks change the options or
// the fuel used in the module, and the text is worked out again from those values when a line is
// drawn. Autotune also passes its new value to the FMC through a shared block.
void toggle_option(Module& m, bool& option) { toggle(m, option, Power::Gated, ClickSound::Quiet); }

const char* on_off(bool on, const char* on_text, const char* off_text) { return on ? on_text : off_text; }

// Binds the line number at compile time, because the readout callback takes a function as its
// template argument and has no place for a line.
template <int Line>
void line_text(const Module& m, char* text, int size) {
  aopt_line_text(m, Line, text, size);
}

}  // namespace

void aopt_fbw_click(Module& m) { toggle_option(m, m.options.FBW); }
void aopt_center_help_click(Module& m) { toggle_option(m, m.options.Center_Help); }
void aopt_callouts_click(Module& m) { toggle_option(m, m.options.Callouts); }
void aopt_cold_dark_click(Module& m) { toggle_option(m, m.options.ColdDark); }

void aopt_autotune_click(Module& m) {
  // The call also makes the click sound, so a press refused here is still heard.
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  m.options.Autotune = !m.options.Autotune;
  // The option has already changed by now, so an unmapped block skips only the hand-over.
  if (fmlink::FM_Panel* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>()) {
    panel->nav1 = panel->nav2 = m.options.Autotune ? 1 : 0;
    m.fmc_blocks.view(fmlink::BlockId::Panel).flush();
  }
}

void aopt_reset_fuel_used_click(Module& m) {
  if (!power_allows(m, Power::Gated, ClickSound::Quiet)) return;
  m.state.fuel_used_1 = 0;
  m.state.fuel_used_2 = 0;
}

void aopt_line_text(const Module& m, int line, char* text, int size) {
  // Leaving the buffer alone keeps the last text on display.
  if (!m.state.DCEssBus) return;
  const Options& o = m.options;
  const char* shown = nullptr;
  switch (line) {
    case 1: shown = on_off(o.FBW, "FLY BY WIRE: ON", "FLY BY WIRE: OFF"); break;
    case 2: shown = on_off(o.Center_Help, "CENTER HELP: ON", "CENTER HELP: OFF"); break;
    case 3: shown = on_off(o.Callouts, "CALLOUTS: ON", "CALLOUTS: OFF"); break;
    case 4: shown = on_off(o.Autotune, "AUTOTUNE: ON", "AUTOTUNE: OFF"); break;
    case 5: shown = on_off(o.ColdDark, "COLD+DARK: ON", "COLD+DARK: OFF"); break;
    case 6:
      if (o.Callouts) shown = "RESET FUEL USED";
      break;
    default: break;
  }
  if (shown != nullptr) format_text(text, size, "%s", shown);
}

template <int Line>
double aopt_line_callback(platform::fsapi::ElementHeader* e) {
  return readout_callback<&line_text<Line>>(e);
}
// The template's body is in this source file only, so each line number used elsewhere needs its
// instantiation here, or linking fails.
template double aopt_line_callback<1>(platform::fsapi::ElementHeader*);
template double aopt_line_callback<2>(platform::fsapi::ElementHeader*);
template double aopt_line_callback<3>(platform::fsapi::ElementHeader*);
template double aopt_line_callback<4>(platform::fsapi::ElementHeader*);
template double aopt_line_callback<5>(platform::fsapi::ElementHeader*);
template double aopt_line_callback<6>(platform::fsapi::ElementHeader*);

}  // namespace pellwick
