#pragma once
// A test in a session of its own with the gauge module's blocks made by the test, as the gauge
// module makes them when the simulator loads it. The test's FMC links them itself. Tests that
// use it link link_gauge.

#include <memory>

#include "link/gauge_blocks.h"
#include "platform/ipc/ipc_test_support.h"

namespace lunavex::testing {

class GaugeSessionTest : public platform::ipc::testing::OwnSession {
 protected:
  void SetUp() override {
    OwnSession::SetUp();
    blocks = std::make_unique<fmlink::GaugeBlocks>();
    ASSERT_TRUE(fmlink::create_blocks(session(), *blocks));
  }
  void TearDown() override {
    close_fmc();
    blocks.reset();
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  // Ends the fixture's FMC before the blocks go; a fixture that owns one resets it here.
  virtual void close_fmc() {}

  // A block as the gauge module sees it.
  template <class Block>
  Block& gauge() {
    return blocks->as<Block>();
  }

  std::unique_ptr<fmlink::GaugeBlocks> blocks;
};

}  // namespace lunavex::testing
