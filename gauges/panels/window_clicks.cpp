// The clicks that move between panel windows, the zoom clicks and the pedestal's FSUIPC click.
#include "gauges/panels/window_clicks.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "platform/fsuipc/client.h"
#include "platform/os.h"

namespace pellwick {

// Opening is not toggling: with window 20 already open, another click leaves it open.
void mpbk_overhead_open_click(Module& m) { m.panel.open_window(window::overhead); }
void mpbk_pedestal_open_click(Module& m) { m.panel.open_window(window::centre_pedestal); }
void mpbk_ecam_window_toggle_click(Module& m) { m.panel.toggle_window(window::ecam); }
void mpbk_window24_toggle_click(Module& m) { m.panel.toggle_window(window::second); }
void mpbk_window25_toggle_click(Module& m) { m.panel.toggle_window(window::pushback); }
void ohbk_close_click(Module& m) { m.panel.close_window(window::overhead); }
void cpbk_close_click(Module& m) { m.panel.close_window(window::centre_pedestal); }

void cpbk_aft_pedestal_click(Module& m) {
  m.panel.open_window(window::aft_pedestal);
  m.panel.close_window(window::centre_pedestal);
}

void apbk_close_click(Module& m) { m.panel.close_window(window::aft_pedestal); }

// The centre pedestal is toggled, not opened, so the result depends on what was showing: with only
// 22 open the click leaves 21, but with 21 and 22 both open it leaves neither.
void apbk_centre_pedestal_click(Module& m) {
  m.panel.toggle_window(window::centre_pedestal);
  m.panel.close_window(window::aft_pedestal);
}

void ecam_close_click(Module& m) { m.panel.close_window(window::ecam); }

namespace {
// The zoom flag is kept by the zoom gauge as its window opens and closes.
void zoom(Module& m, bool zoomed, std::int32_t id) {
  // The choice rests on the flag passed in, not on the window itself, and nothing here updates
  // that flag. If it were stale, a click would close a window already closed or open one already
  // open.
  if (zoomed) {
    m.panel.close_window(id);
  } else {
    m.panel.open_window(id);
  }
}
}  // namespace

// The zoomed PFD's own display uses this click too, so with the flag set, clicking either picture
// closes window 50.
void pfd_zoom_click(Module& m) { zoom(m, m.state.PFDZoomed, window::pfd_zoom); }
void nd_zoom_click(Module& m) { zoom(m, m.state.NDZoomed, window::nd_zoom); }
void ewd_zoom_click(Module& m) { zoom(m, m.state.EWDZoomed, window::ewd_zoom); }
void sd_zoom_click(Module& m) { zoom(m, m.state.SDZoomed, window::sd_zoom); }
void ewdz_close_click(Module& m) { m.panel.close_window(window::ewd_zoom); }
void sdz_close_click(Module& m) { m.panel.close_window(window::sd_zoom); }

void cpbk_offset_0888_click(Module& m) {
  if (m.os.fsuipc == nullptr) return;
  // The result word is not examined.
  const std::uint8_t value = 3;
  platform::fsuipc::Result result{};
  // In FSUIPC a write only queues the request and process carries out the exchange, so process is
  // called only once the write has been accepted. If either fails, the click simply has no effect.
  if (m.os.fsuipc->write(0x0888, sizeof value, &value, result)) m.os.fsuipc->process(result);
}

}  // namespace pellwick
