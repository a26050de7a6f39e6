#pragma once
// The test panel as the guidance's tests work it: the shared blocks the FMC program would have
// written, the values the feed step leaves for the guidance, and the bytes of every block a
// step may write.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"

namespace pellwick::testing {

class GuidancePanel : public ::testing::Test {
 protected:
  GuidancePanel() { panel.advance(std::chrono::milliseconds(55)); }  // the blocks' defaults

  Module& m() { return panel.module(); }
  SimFeedValues& feed() { return m().fmc_link.feed.values; }
  fmlink::FM_Panel& fm_panel() { return m().fmc_blocks.as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return m().fmc_blocks.as<fmlink::FM_Performance>(); }
  fmlink::FM_Flight_Plan& plan() { return m().fmc_blocks.as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Change& change() { return m().fmc_blocks.as<fmlink::FM_Change>(); }
  fmlink::FM_Autopilot& ap() { return m().fmc_blocks.as<fmlink::FM_Autopilot>(); }

  // The key events among `ids` the simulator received since the last call, as (id, value),
  // oldest first; the log is cleared.
  std::vector<std::pair<std::int32_t, std::int32_t>> take_events(std::initializer_list<std::int32_t> ids) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& e : panel.key_events())
      if (std::find(ids.begin(), ids.end(), e.id) != ids.end()) out.emplace_back(e.id, e.value);
    panel.clear_key_events();
    return out;
  }

  // The bytes of the five blocks a guidance step may write.
  std::vector<unsigned char> image() {
    std::vector<unsigned char> bytes;
    auto add = [&bytes](const auto& block) {
      const auto* p = reinterpret_cast<const unsigned char*>(&block);
      bytes.insert(bytes.end(), p, p + sizeof block);
    };
    add(fm_panel());
    add(perf());
    add(plan());
    add(change());
    add(ap());
    return bytes;
  }

  Panel panel{PanelSetup{.drawing = false}};  // the guidance's tests look at no display
};

}  // namespace pellwick::testing
