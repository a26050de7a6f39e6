#pragma once
// The model tests' simulator: a headless simulator without a module in a temporary root, started
// from a scenario's text, and key events sent to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "sim/headless.h"
#include "sim/key_events.h"
#include "testkit/testkit.h"

namespace simhost::testing {

// A headless simulator in `root` with the scenario `text` (written as root/scenario.txt).
inline std::unique_ptr<Headless> start_scenario(const testkit::TempFolder& root, const std::string& text) {
  testkit::write_file(root / "scenario.txt", text);
  auto sim = std::make_unique<Headless>(root.path());
  std::string error;
  EXPECT_TRUE(sim->load_scenario(root / "scenario.txt", error)) << error;
  sim->start();
  return sim;
}

inline void send_event(Headless& sim, std::int32_t id, std::int32_t value = 0) { sim.key_events().send(id, value); }

}  // namespace simhost::testing
