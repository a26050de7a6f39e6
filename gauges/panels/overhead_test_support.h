#pragma once
// What the overhead panels' tests share: the overhead window open on the test panel with DC ESS
// powered from battery 1, and power switched off or on for the next click or look without the
// systems tick in between.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "sim/panels.h"

namespace pellwick::testing {

inline constexpr std::int32_t kOverheadWindow = 20;

struct Overhead {
  Panel panel;
  PanelGauge gauge;
  explicit Overhead(std::string name) : gauge(panel, std::move(name)) {
    panel.sim().panels()->open_window(kOverheadWindow);
    panel.switch_panel_lights(false);  // DC ESS powered from battery 1
    panel.advance(std::chrono::milliseconds(300));
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  StateStore& s() { return m().state; }
  Clicks clicks() { return Clicks::of(m()); }
  // DC ESS as the next click or look finds it; the systems tick at the next advance sets it
  // again from the batteries.
  void power(bool on) { s().DCEssBus = on; }
  int image(artwork::Role role) { return static_cast<int>(gauge.image_now(role)); }

  // Clicks each button once as power stands: its own value turns over and `sound` is asked for.
  void expect_each_toggles(const std::vector<std::pair<artwork::Action, bool StateStore::*>>& buttons, Clicks sound) {
    for (const auto& [action, value] : buttons) {
      const bool before = s().*value;
      const Clicks clicks = this->clicks();
      gauge.click(action);
      EXPECT_EQ(s().*value, !before) << static_cast<int>(action);
      EXPECT_EQ(this->clicks() - clicks, sound) << static_cast<int>(action);
    }
  }
};

}  // namespace pellwick::testing
