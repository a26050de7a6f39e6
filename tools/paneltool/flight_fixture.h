#pragma once
// The end-to-end flight's fixture, shared by the flight tests: the FMC program run beside the
// module on the headless simulator, as paneltool --fmc runs them, in a simulator root of the
// flight's own built from the flight fixture (testdata/flight/), worked by paneltool's steps;
// and the sphere the tests check the flown positions on, computed here.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fmc/core/testing/program_folder.h"
#include "fmc/navdb/test_support.h"
#include "gauges/frame/exports.h"
#include "gauges/frame/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "sim/headless.h"
#include "testkit/testkit.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/steps.h"

namespace paneltool::flight {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kPi = 3.14159265358979;
constexpr double kNmPerRadian = 3437.749674527867;  // the guidance's earth
constexpr double kFeetPerNm = 6076.12;

struct Geo {
  double distance;  // NM
  double course;    // degrees true, 0..360
};

// Distance by the haversine and initial course, both on the guidance's sphere.
inline Geo great_circle(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double p1 = lat1 * r, p2 = lat2 * r, dp = (lat2 - lat1) * r, dl = (lon2 - lon1) * r;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  double course = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / r;
  if (course < 0) course += 360;
  return {2 * kNmPerRadian * std::asin(std::sqrt(h)), course};
}

// NM right (+) or left of the great circle from `a` to `b`, at point `p`.
inline double cross_track(double alat, double alon, double blat, double blon, double plat, double plon) {
  const Geo leg = great_circle(alat, alon, blat, blon);
  const Geo to_p = great_circle(alat, alon, plat, plon);
  return kNmPerRadian * std::asin(std::sin(to_p.distance / kNmPerRadian) * std::sin((to_p.course - leg.course) * kPi / 180));
}

inline double angle_between(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// The fixture's navigation data with every latitude moved by `shift` degrees.
inline std::string flight_navdata(double shift) {
  const std::string text = testkit::fixture_text("flight/navdata.txt");
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    int latitude = -1;
    if (!w.empty() && (w[0] == "AIRPORT" || w[0] == "FIX" || w[0] == "VOR" || w[0] == "NDB")) latitude = 2;
    if (!w.empty() && w[0] == "RUNWAY") latitude = 3;
    if (!w.empty() && w[0] == "AIRWAY") latitude = 4;
    if (latitude < 0 || shift == 0) {
      out += line + "\n";
      continue;
    }
    w[latitude] = std::to_string(std::stod(w[latitude]) + shift);
    for (const auto& word : w) out += word + " ";
    out += "\n";
  }
  return out;
}

// A simulator root of the flight's own: the module's panel configuration and the FMC program's
// folder with the built settings and artwork and the Data folder of the flight's navigation
// data (the built data's other files linked beside it).
struct FlightRoot {
  testkit::TempFolder folder{"flight"};
  fs::path program = folder / "Corvane Software" / "737 Flight Management Computer";

  explicit FlightRoot(double shift) {
    const fs::path built = lunavex::testing::built_program_folder();
    const fs::path built_root = built.parent_path().parent_path();
    fs::create_directories(folder / "Gauges");
    fs::copy_file(PELLWICK_PANEL_CONFIG, folder / "Gauges" / "panel.cfg");
    lunavex::testing::build_data(program / "Data", flight_navdata(shift));
    for (const auto& entry : fs::directory_iterator(built / "Data"))
      if (!fs::exists(program / "Data" / entry.path().filename()))
        fs::create_symlink(entry.path(), program / "Data" / entry.path().filename());
    fs::copy_file(built / "Lunavex.cfg", program / "Lunavex.cfg");
    testkit::write_file(program / "lunavex", "");
    fs::create_directory_symlink(built / "Images.Default", program / "Images.Default");
    for (const char* shared : {"SCENERY", "Aircraft"})
      if (fs::exists(built_root / shared)) fs::create_directory_symlink(built_root / shared, folder / shared);
  }
};

// The module built into the test on the headless simulator with the FMC beside it, the aircraft
// starting as `scenario` says.
class Flight {
 public:
  Flight(double shift, const std::string& scenario) : root_(shift) {
    testkit::write_file(root_.folder / "scenario.txt", scenario);
    std::string error;
    EXPECT_TRUE(sim_.load_scenario(root_.folder / "scenario.txt", error)) << error;
    EXPECT_TRUE(sim_.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error)) << error;
    EXPECT_TRUE(sim_.place_panels(root_.folder / "Gauges" / "panel.cfg", error)) << error;
    sim_.start();
  }

  // One paneltool step; what it printed.
  std::string run(const std::string& text) {
    const auto step = paneltool::parse_step(text);
    EXPECT_TRUE(step) << text;
    std::string out;
    if (step) paneltool::run_step(sim_, *step, out, nullptr, &fmc_);
    return out;
  }
  // The steps of a fixture file, one a line ('#' starts a comment).
  void run_file(const fs::path& relative) {
    std::istringstream in(testkit::fixture_text(relative));
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') run(line);
  }

  // The FMC started by a click on its gauge with the aircraft powered, the route of the
  // fixture entered and activated, LNAV and VNAV offered.
  void enter_route() {
    for (const char* step : {"state:elec_bat_switch_1_pos=1", "state:elec_bat_switch_2_pos=1", "click:FMC@60,40",
                             "wait:3000"})
      run(step);
    ASSERT_NE(fmc_.cockpit(), nullptr) << fmc_.started() << " started\n" << fmc_.history();
    run_file("flight/route.txt");
    ASSERT_TRUE(advance_until([&] { return panel().lnav == fmlink::kModeAvailable; }, 10s)) << "LNAV offered";
    ASSERT_EQ(plan().num_wpt, 6);
    // The flight needs no pictures: the simulator draws neither the windows' pixels nor the
    // displays (no pre-draw; the main panel stays open, so every gauge's update services and
    // element callbacks still run), which keeps a half-hour flight short.
    sim_.panels()->set_draw_each_frame(false);
    sim_.gauges().set_drawing(false);
  }

  // Steps the clock 55 ms at a time until `done` holds; whether it did within `limit`.
  template <class Done>
  bool advance_until(Done done, std::chrono::milliseconds limit) {
    for (auto t = 0ms; t < limit; t += 55ms) {
      if (done()) return true;
      sim_.advance(55ms);
    }
    return done();
  }

  pellwick::Module& module() { return *pellwick::current_module(); }
  fmlink::FM_Panel& panel() { return module().fmc_blocks.as<fmlink::FM_Panel>(); }
  fmlink::FM_Performance& perf() { return module().fmc_blocks.as<fmlink::FM_Performance>(); }
  fmlink::FM_Flight_Plan& plan() { return module().fmc_blocks.as<fmlink::FM_Flight_Plan>(); }
  fmlink::FM_Change& change() { return module().fmc_blocks.as<fmlink::FM_Change>(); }
  fmlink::FM_FS2K& fs2k() { return module().fmc_blocks.as<fmlink::FM_FS2K>(); }
  lunavex::testing::Cockpit& cdu() { return *fmc_.cockpit(); }
  paneltool::HeadlessFmc& fmc() { return fmc_; }
  simhost::Headless& sim() { return sim_; }
  double lat() { return sim_.host().aircraft.latitude; }
  double lon() { return sim_.host().aircraft.longitude; }

  // Point i of the exported plan; -1 is the origin.
  std::pair<double, double> point(int i) {
    if (i < 0) return {plan().dept_lat, plan().dept_lon};
    return {plan().wpt[i].lat, plan().wpt[i].lon};
  }

 private:
  FlightRoot root_;
  simhost::Headless sim_{fs::absolute(root_.folder.path())};
  paneltool::HeadlessFmc fmc_{sim_};
};

}  // namespace paneltool::flight
