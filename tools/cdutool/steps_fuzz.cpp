// Fuzz harness of cdutool's steps: the input's lines are the command line's steps; they are all
// taken or refused with a StepError naming the step, and steps taken run on one FMC as cdutool
// runs them (waits and holds of a few seconds at most, so that a run stays short), the screen
// read as cdutool prints it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fmc/core/testing/fuzz_cockpit.h"
#include "tools/cdutool/cdu_screen.h"
#include "tools/cdutool/steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> arguments;
  for (std::string line; std::getline(in, line);) arguments.push_back(line);
  std::vector<cdutool::Step> steps;
  try {
    steps = cdutool::parse_steps(arguments);
  } catch (const cdutool::StepError&) {
    return 0;
  }
  auto& cockpit = lunavex::testing::fuzz_cockpit().cockpit();
  for (const auto& step : steps) {
    if (step.time > std::chrono::seconds(5)) continue;
    cdutool::run_step(cockpit, step, [&] { (void)cdutool::screen_text(cdutool::read_screen(cockpit)); });
  }
  (void)cdutool::screen_text(cdutool::read_screen(cockpit));
  cockpit.set_scratchpad("");
  return 0;
}
