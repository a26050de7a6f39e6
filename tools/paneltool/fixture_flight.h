#pragma once
// A flight of the flight fixture (testdata/flight/) on the headless simulator: a simulator root
// of the flight's own (the module's panel configuration, the FMC program's folder with the
// built settings and artwork and a Data folder of the flight's navigation data, the built
// data's other files linked beside it), the module linked into the program attached to the
// simulator, the FMC run beside it as paneltool --fmc runs it, and paneltool's steps to work
// both. The flight tests and the flight benchmark start here; errors are thrown, so that a
// test reports them as failures and a benchmark as an error.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "link/blocks.h"
#include "platform/draw/draw.h"
#include "sim/headless.h"
#include "tools/headless_fmc/headless_fmc.h"

namespace paneltool {

// The navigation data text with every latitude of its airports, fixes, stations, runways and
// airways moved by `shift` degrees.
std::string shifted_navdata(std::string_view text, double shift);

// Builds a flight's simulator root in the existing folder `root` from the FMC program's built
// folder, the module's panel configuration and the flight's navigation data. Returns the FMC
// program's folder in it.
std::filesystem::path build_flight_root(const std::filesystem::path& root, const std::filesystem::path& built_program,
                                        const std::filesystem::path& panel_config, std::string_view navdata);

class FixtureFlight {
 public:
  // The module built into the program on the headless simulator in `root` (made by
  // build_flight_root), the aircraft starting as the scenario's text says.
  FixtureFlight(const std::filesystem::path& root, const std::string& scenario);

  // One paneltool step; what it printed. Throws std::invalid_argument for a step that does not
  // parse.
  std::string run(const std::string& text);
  // The steps of a text, one a line ('#' starts a comment).
  void run_lines(const std::string& steps);

  // The FMC started by a click on its gauge with the aircraft powered, the route of `steps`
  // (paneltool steps on the CDU) entered and activated and LNAV offered; then the simulator
  // draws no pictures any more (no pre-draw; the main panel stays open, so every gauge's update
  // services and element callbacks still run), which keeps a half-hour flight short. Throws
  // std::runtime_error when the FMC does not start or LNAV is not offered.
  void enter_route(const std::string& steps);

  // Steps the clock 55 ms at a time until `done` holds; whether it did within `limit`.
  template <class Done>
  bool advance_until(Done done, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    for (auto t = 0ms; t < limit; t += 55ms) {
      if (done()) return true;
      sim_.advance(55ms);
    }
    return done();
  }

  // The texts a display gauge (EWD, SD, ...) draws in one frame, with their colours: the panels
  // drawn for that frame only; after it the flight draws nothing again.
  std::vector<platform::draw::DrawRecord> drawn_texts(std::string_view gauge);

  pellwick::Module& module() { return *pellwick::current_module(); }
  fmlink::FM_Panel& panel() { return module().fmc_blocks.as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return module().fmc_blocks.as<fmlink::FM_Performance>(); }
  fmlink::FM_Flight_Plan& plan() { return module().fmc_blocks.as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Change& change() { return module().fmc_blocks.as<fmlink::FM_Change>(); }
  fmlink::FM_FS2K& fs2k() { return module().fmc_blocks.as<fmlink::FM_FS2K>(); }
  lunavex::testing::Cockpit& cdu() { return *fmc_.cockpit(); }
  HeadlessFmc& fmc() { return fmc_; }
  simhost::Headless& sim() { return sim_; }
  double lat() { return sim_.host().aircraft.latitude; }
  double lon() { return sim_.host().aircraft.longitude; }

  // Point i of the exported plan; -1 is the origin.
  std::pair<double, double> point(int i) {
    if (i < 0) return {plan().dept_lat, plan().dept_lon};
    return {plan().wpt[i].lat, plan().wpt[i].lon};
  }

 private:
  simhost::Headless sim_;
  HeadlessFmc fmc_{sim_};
};

}  // namespace paneltool
