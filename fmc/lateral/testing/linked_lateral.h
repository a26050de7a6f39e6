#pragma once
// The lateral test cockpit beside the gauge module's blocks made in a session of the test's
// own: the update cycle runs linked, reading the aircraft, the clock and the active point from
// the blocks and writing what the pages queued. Tests that use it link link_gauge.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "link/gauge_blocks.h"
#include "platform/ipc/ipc_test_support.h"

namespace lunavex::testing {

class LinkedLateralTest : public platform::ipc::testing::OwnSession {
 protected:
  // The navigation data and the magnetic variation of the test's cockpit.
  virtual std::string_view navdata() const { return kLateralData; }
  virtual float variation() const { return kFixtureVariation; }

  void SetUp() override {
    OwnSession::SetUp();
    blocks_ = std::make_unique<fmlink::GaugeBlocks>();
    ASSERT_TRUE(fmlink::create_blocks(session(), *blocks_));
    lateral_ = std::make_unique<LateralCockpit>(navdata(), variation());
    link_panel_blocks(fmc());
    ASSERT_TRUE(all_blocks_linked(fmc()));
    fmc().core.link.queue_count = 0;  // what the first link sends is not these tests' concern
  }
  void TearDown() override {
    lateral_.reset();
    blocks_.reset();
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  LateralCockpit& lateral() { return *lateral_; }
  Cockpit& cockpit() { return lateral_->cockpit; }
  Fmc& fmc() { return lateral_->fmc(); }
  // A block as the gauge module sees it.
  template <class Block>
  Block& gauge() {
    return blocks_->as<Block>();
  }
  fmlink::FM_FS2K& gauge_fs2k() { return gauge<fmlink::FM_FS2K>(); }
  fmlink::FM_Change& gauge_change() { return gauge<fmlink::FM_Change>(); }

  // One run of the 500 ms cycle; with `clock_runs` the simulator's seconds move on first.
  void tick(bool clock_runs = true) {
    if (clock_runs) gauge_fs2k().second = (gauge_fs2k().second + 1) % 60;
    fmc_form::CurrPositionTimer_Timer(fmc());
  }

 private:
  std::unique_ptr<fmlink::GaugeBlocks> blocks_;
  std::unique_ptr<LateralCockpit> lateral_;
};

}  // namespace lunavex::testing
