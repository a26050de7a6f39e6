#pragma once
// The test panel as the guidance's tests work it: the shared blocks the FMC program would have
// written, the values the feed step leaves for the guidance, and the bytes of every block a
// step may write.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "gauges/frame/module.h"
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

  Panel panel;
};

}  // namespace pellwick::testing
