#pragma once
// For the gauge module's fuzz harnesses: one test panel for the whole run (the module linked in,
// no callout files), made at the first call, so that what it keeps for the run (fonts among
// them) is not taken for an input's leak. The panel connects in its own making: at exit it ends
// first, in order, and what the connect made for the process (the atom table) after it.

#include "gauges/testing/panel.h"
#include "platform/draw/font_caches.h"

namespace pellwick::testing {

inline Panel& fuzz_panel() {
  // The font caches are handed back at exit after the panel and its pictures.
  platform::draw::release_font_caches_at_exit();
  static Panel panel([] {
    PanelSetup setup;
    setup.callout_files = false;
    return setup;
  }());
  return panel;
}

}  // namespace pellwick::testing

// Fontconfig keeps what it looks up in caches of its own that the leak checker, run after each
// input, cannot see into; they are handed back at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
