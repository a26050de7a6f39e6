#pragma once
// What the pedestal panels' tests share: the centre pedestal's window open on the test panel,
// with DC ESS power from the batteries or without it, as the systems tick keeps it.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "sim/panels.h"

namespace pellwick::testing {

struct CentrePedestal {
  Panel panel;

  // The window opens once the power is as asked, so that nothing was drawn before.
  explicit CentrePedestal(bool powered, PanelSetup setup = {}) : panel(std::move(setup)) {
    power(powered);
    panel.sim().panels()->open_window(21);
  }
  // The batteries switched on or off; DC ESS follows at the next systems tick.
  void power(bool on) {
    using namespace std::chrono_literals;
    StateStore& s = m().state;
    s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = on;
    s.Battery1Load = s.Battery2Load = on ? 30 : 0;
    panel.advance(300ms);
    if (s.DCEssBus != on) throw std::logic_error("DC ESS did not follow the batteries");
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  Clicks clicks() { return Clicks::of(m()); }
};

}  // namespace pellwick::testing
