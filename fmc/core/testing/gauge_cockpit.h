#pragma once
// A test whose FMC starts as the program does, in a program folder of its own, beside the gauge
// module's blocks made by the test in a session of its own: what the FMC sends is read back
// from the blocks after a cycle. Tests that use it link link_gauge.

#include <chrono>
#include <memory>
#include <string>

#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/core/testing/program_folder.h"

namespace lunavex::testing {

class GaugeCockpitTest : public GaugeSessionTest {
 protected:
  void close_fmc() override {
    cockpit_.reset();
    folder_.reset();
  }

  // Starts the FMC in a program folder named after `name` and lets it find the blocks.
  Cockpit& start(const std::string& name) {
    folder_ = std::make_unique<ProgramFolder>(name);
    cockpit_ = std::make_unique<Cockpit>(folder_->program());
    cockpit_->advance(std::chrono::seconds(1));
    return *cockpit_;
  }
 private:
  std::unique_ptr<ProgramFolder> folder_;
  std::unique_ptr<Cockpit> cockpit_;
};

}  // namespace lunavex::testing
