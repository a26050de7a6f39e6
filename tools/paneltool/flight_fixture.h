#pragma once
// The end-to-end flight's fixture, shared by the flight tests: the fixture's flight
// (fixture_flight.h) in a temporary simulator root, its failures the test's; and the sphere the
// tests check the flown positions on, computed here.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fmc/core/testing/program_folder.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "sim/headless.h"
#include "testkit/testkit.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/fixture_flight.h"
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
  return paneltool::shifted_navdata(testkit::fixture_text("flight/navdata.txt"), shift);
}

// A simulator root of the flight's own in a temporary folder.
struct FlightRoot {
  testkit::TempFolder folder{"flight"};
  fs::path program;

  explicit FlightRoot(double shift)
      : program(paneltool::build_flight_root(folder.path(), lunavex::testing::built_program_folder(),
                                             PELLWICK_PANEL_CONFIG, flight_navdata(shift))) {}
};

// The module built into the test on the headless simulator with the FMC beside it, the aircraft
// starting as `scenario` says. The root is made before the simulator that runs in it.
class Flight : private FlightRoot, public paneltool::FixtureFlight {
 public:
  Flight(double shift, const std::string& scenario)
      : FlightRoot(shift), FixtureFlight(FlightRoot::folder.path(), scenario) {}

  // One paneltool step; what it printed. A step that does not parse fails the test.
  std::string run(const std::string& text) {
    try {
      return FixtureFlight::run(text);
    } catch (const std::invalid_argument& bad) {
      ADD_FAILURE() << bad.what();
      return {};
    }
  }
  // The steps of a fixture file, one a line ('#' starts a comment).
  void run_file(const fs::path& relative) { run_lines(testkit::fixture_text(relative)); }

  // The FMC started by a click on its gauge with the aircraft powered, the route of the
  // fixture entered and activated, LNAV and VNAV offered; no pictures drawn from then on.
  void enter_route() {
    try {
      FixtureFlight::enter_route(testkit::fixture_text("flight/route.txt"));
    } catch (const std::exception& failed) {
      FAIL() << failed.what();
    }
    ASSERT_EQ(plan().num_wpt, 6);
  }
};

// Route distance in NM from (lat, lon) on the leg into point `to` to point `end`, by the
// guidance's own great circle (the distances its path is built from).
inline double gauge_route_distance(Flight& f, double lat, double lon, int to, int end) {
  auto distance = [](double lat1, double lon1, std::pair<double, double> to_point) {
    return pellwick::fmgs_great_circle_distance(static_cast<float>(lat1), static_cast<float>(lon1),
                                                static_cast<float>(to_point.first), static_cast<float>(to_point.second));
  };
  double d = distance(lat, lon, f.point(to));
  for (int i = to + 1; i <= end; ++i) d += distance(f.point(i - 1).first, f.point(i - 1).second, f.point(i));
  return d;
}

}  // namespace paneltool::flight
