// The headless simulator: the test module by file, frames on its clock, pins, companions in
// lockstep, and JSON that is the same for the same run.
#include "sim/headless.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace {

using namespace std::chrono_literals;

// Checks the simulator in-process and through the simhost program, with expected values that
// follow from simulated time, not from the machine's speed. Variable 0x01 serves as the frame
// counter: its values fit one count per 55 ms, so 1000 ms gives 18 and 5000 ms gives 90. The last
// two tests compare whole outputs of repeated runs and then look for known entries, so two equally
// empty results would not pass.
TEST(Headless, RunsTheModuleOnItsOwnClock) {
  simhost::Headless sim;
  std::string error;
  ASSERT_TRUE(sim.load_module(GAUGE_TEST_MODULE, error)) << error;
  sim.start();
  EXPECT_EQ(platform::process_os(), &sim.os()) << "the module reaches this platform";
  sim.pin(0x3D, 250);
  sim.advance(1000ms);
  EXPECT_EQ(sim.get(0x01), 18);
  EXPECT_EQ(sim.get(0x3D), 250);
  EXPECT_NE(sim.process().get_env("GAUGE_TEST_LOG").value_or("").find("TST1:6"), std::string::npos);

  sim.pin(0x01, 5);
  sim.advance(1000ms);
  EXPECT_EQ(sim.get(0x01), 5) << "a pinned variable holds against the frames";
  sim.release(0x01);
  sim.advance(1000ms);
  // Counting resumes from the pinned 5, not from the frames that passed meanwhile: 36 frames fit
  // in 2000 ms and 54 in 3000 ms, so 18 more give 23.
  EXPECT_EQ(sim.get(0x01), 23);
}

TEST(Headless, CompanionsRunAfterEveryStep) {
  simhost::Headless sim;
  sim.start();
  std::vector<long> seen;
  sim.add_companion([&] { seen.push_back(sim.win().now().count()); });
  sim.advance(250ms, 100ms);
  // The last step is the 50 ms left over, and each companion call sees the clock already moved.
  EXPECT_EQ(seen, (std::vector<long>{100, 200, 250}));
  EXPECT_EQ(sim.get(0x01), 4) << "frames run without a module";
}

TEST(Headless, TheSameRunPrintsTheSameJson) {
  // Each call builds and destroys its own simulator, because only one may be registered in a
  // process at a time.
  auto run = [] {
    simhost::Headless sim;
    std::string error;
    EXPECT_TRUE(sim.load_module(GAUGE_TEST_MODULE, error)) << error;
    sim.start();
    sim.advance(5000ms);
    std::vector<std::int32_t> ids;
    for (const auto& row : simhost::variable_rows()) ids.push_back(row.id);
    return sim.json(ids);
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first.find("\"0x1\": 90"), std::string::npos) << first.substr(0, 200);
  EXPECT_NE(first.find("\"id\": \"0x102C1\""), std::string::npos) << "the test module's key event is listed";
}

TEST(Headless, SimhostHeadlessPrintsTheSameBytesEveryRun) {
  testkit::TempFolder root("headless");
  const std::string command = "cd " + testkit::shell_quoted(root.path()) + " && " + testkit::shell_quoted(SIMHOST) +
                              " --headless --seconds 5 --module " + testkit::shell_quoted(GAUGE_TEST_MODULE);
  const auto first = testkit::run_command(command, false);
  const auto second = testkit::run_command(command, false);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("\"0x1\": 90,"), std::string::npos) << first.out.substr(0, 200);

  for (const char* bad : {" --headless", " --headless --seconds 0", " --headless --seconds x", " --seconds 5"}) {
    // Unusable command lines exit with 2, which keeps them apart from a module that fails to load,
    // checked below as 1.
    EXPECT_EQ(testkit::run_command(testkit::shell_quoted(SIMHOST) + bad).status, 2) << bad;
  }
  const auto missing = testkit::run_command(testkit::shell_quoted(SIMHOST) + " --headless --seconds 1 --module /nonexistent/lib.so");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("cannot load"), std::string::npos) << missing.out;
}

}  // namespace
