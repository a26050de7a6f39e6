#pragma once
// For the fuzz harnesses on the headless simulator: one simulator for the whole run, its root
// the harness's own temporary folder, made at the first call and set up there by `set_up` (a
// module loaded, the frames started). What the set-up makes for the process (the atom table,
// the font caches) is made inside the simulator's own making, so that at exit the simulator
// ends first, in order (its module disconnected, its shared objects removed), and they after.

#include <functional>

#include "platform/draw/font_caches.h"
#include "sim/headless.h"
#include "testkit/fuzz_input.h"

namespace simhost::testing {

inline Headless& fuzz_simulator(const std::function<void(Headless&)>& set_up = {}) {
  struct Run {
    explicit Run(const std::function<void(Headless&)>& first) : sim(testkit::fuzz_folder()) {
      if (first) first(sim);
    }
    Headless sim;
  };
  platform::draw::release_font_caches_at_exit();
  static Run run(set_up);
  return run.sim;
}

}  // namespace simhost::testing

// Fontconfig keeps what it looks up in caches of its own that the leak checker, run after each
// input, cannot see into; they are handed back at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
