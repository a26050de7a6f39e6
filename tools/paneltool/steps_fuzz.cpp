// Fuzz harness of paneltool's steps: each line of the input is one step as typed on the command
// line; it is a step or refused, never anything in between; and the steps taken run on the
// headless simulator with the module linked in and its panels placed, as paneltool runs them
// (waits and holds of a few seconds at most, pictures written into the harness's own folder,
// no flight of a route). A step the simulator cannot carry out is refused naming it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauges/module/exports.h"
#include "tools/paneltool/steps.h"
#include "sim/fuzz_simulator.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  simhost::testing::fuzz_simulator([](simhost::Headless& sim) {
    std::string error;
    if (!sim.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error) ||
        !sim.place_panels(PELLWICK_PANEL_CONFIG, error))
      throw std::runtime_error(error);
    sim.draw_on_demand();
    sim.start();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using K = paneltool::Step::Kind;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<paneltool::Step> steps;
  for (std::string line; std::getline(in, line);)
    if (auto step = paneltool::parse_step(line)) steps.push_back(*step);
  std::string out;
  for (auto& step : steps) {
    if (step.kind == K::FlyRoute || ((step.kind == K::Wait || step.kind == K::Hold) && step.integer > 5000)) continue;
    if (step.kind == K::Png) step.file = (testkit::fuzz_folder() / "step.png").string();
    try {
      paneltool::run_step(simhost::testing::fuzz_simulator(), step, out, nullptr);
    } catch (const std::runtime_error&) {
      // refused naming the step, as paneltool refuses it
    }
  }
  return 0;
}
