// The route on the navigation display end to end: a route entered and activated on the CDU of
// the FMC program that the module starts (run beside it in the same process, on the
// simulator's clock), exported through the flight-plan block and drawn by the ND in ARC at
// range 160 with NAV engaged. The test places the route's fixes on its own from what paneltool
// prints of the block and of the aircraft's variables, and finds the marks there on the PNG;
// run again in the test's process, the ND's drawing names the active fix at the top right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gauges/displays/display_state.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/draw/test_pixels.h"
#include "platform/fsapi/fsapi.h"
#include "sim/headless.h"
#include "testkit/testkit.h"
#include "tools/paneltool/fmc_root.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/steps.h"

namespace {

namespace fs = std::filesystem;
namespace draw = platform::draw;
using paneltool::testing::FmcRoot;
using paneltool::testing::lines_of;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNmPerRadian = 3437.7467747131377;
constexpr double kLatitudeUnit = 8.998425275459816e-06, kLongitudeUnit = 1.278976924368144e-12;

// Airborne at Heathrow, heading for the first fix.
constexpr const char* kScenario = "start air 51.47122 -0.46098 2000 38 200\nengines running\n";

// On battery power: Heathrow to Schiphol by Brookmans Park, Lambourne and Clacton (the VOR of
// the two CLN), activated; NAV engaged; the ND in ARC at range 160.
const std::string kRouteSteps =
    "state:elec_bat_switch_1_pos=1 click:FMC@60,40 wait:2000 cdu:RTE cdu:type:EGLL cdu:1L cdu:type:EHAM cdu:1R cdu:type:BPK cdu:4R "
    "cdu:type:LAM cdu:5R cdu:NEXT cdu:type:CLN cdu:1R cdu:1L cdu:6R cdu:EXEC wait:1000 "
    "state:NDLights=90 state:aplt_HMode=3 state:nd_DisplayMode=3 "
    "state:dctl_Range=4 state:nd_DisplayRange=160 wait:330";

// "name = value" lines of a block print, by name.
std::map<std::string, std::string> fields(const std::string& printed) {
  std::map<std::string, std::string> out;
  for (const std::string& line : lines_of(printed)) {
    const auto eq = line.find(" = ");
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return out;
}

struct Fix {
  std::string ident;
  double lat, lon;
};

// Where a position lands on the ND's picture in ARC, in pixels: its great-circle distance and
// initial magnetic course from the aircraft, relative to the heading, at 120 design units for
// the range, about the arc's centre (89, 148.5), at the picture's scale of 0.99.
struct Aircraft {
  double lat, lon, heading, variation;
  draw::Point pixel_of(double lat2, double lon2, double range) const {
    const double p1 = lat * kPi / 180, p2 = lat2 * kPi / 180, dl = (lon2 - lon) * kPi / 180;
    const double h = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    const double nm = 2 * std::asin(std::sqrt(h)) * kNmPerRadian;
    const double course = std::atan2(std::sin(dl) * std::cos(p2),
                                     std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    const double relative = course - (heading + variation) * kPi / 180;
    const double r = nm * 120 / range;
    return draw::Point{(89 + r * std::sin(relative)) * 0.99, (148.5 - r * std::cos(relative)) * 0.99};
  }
};

bool magenta(draw::Colour c) { return c.r > 100 && c.b > 100 && c.g < 80 && std::abs(c.r - c.b) < 30; }
bool green(draw::Colour c) { return c.g > 100 && c.r < c.g && c.b < 60; }

// The route's fixes (the points after the origin, before the destination) and the aircraft,
// from what paneltool printed of the flight-plan block and of the variables 0x47, 0x48, 0x51
// and 0x52.
struct Printed {
  std::vector<Fix> fixes;
  Aircraft aircraft{};
  int active = -1;
};
Printed read_printed(const std::string& out) {
  Printed p;
  auto block = fields(out);
  const int last = std::stoi(block["num_wpt"]);
  p.active = std::stoi(block["current_point"]);
  for (int i = 1; i < last; ++i) {
    const std::string w = "wpt[" + std::to_string(i) + "]";
    const std::string quoted = block[w + ".ident"];
    p.fixes.push_back({quoted.substr(1, quoted.size() - 2), std::stod(block[w + ".lat"]), std::stod(block[w + ".lon"])});
  }
  std::map<std::string, double> vars;
  for (const std::string& line : lines_of(out))
    if (line.size() > 5 && line.rfind("0x", 0) == 0 && line[4] == ' ') vars[line.substr(0, 4)] = std::stod(line.substr(5));
  double lon = vars["0x48"] * kLongitudeUnit;
  if (lon > 180) lon -= 360;
  p.aircraft = Aircraft{vars["0x47"] * kLatitudeUnit, lon, vars["0x51"], vars["0x52"]};
  return p;
}

const std::string kPrints = " print:block:FLTP print:vars:0x47,0x48,0x51,0x52";

TEST(NdRoute, ThePictureShowsTheActiveFixMagentaAndTheNextOnesGreen) {
  FmcRoot root;
  testkit::write_file(root.folder / "scenario.txt", kScenario);
  const fs::path png_file = root.folder / "nd.png";
  const auto run = root.paneltool("--fmc --scenario " + testkit::shell_quoted(root.folder / "scenario.txt") + " " +
                                  kRouteSteps + kPrints + " png:ND:" + testkit::shell_quoted(png_file));
  ASSERT_EQ(run.status, 0) << run.out;
  const Printed printed = read_printed(run.out);
  ASSERT_EQ(printed.active, 1) << run.out;
  ASSERT_EQ(printed.fixes.size(), 3u) << run.out;
  EXPECT_EQ(printed.fixes[0].ident, "BPK");
  EXPECT_EQ(printed.fixes[2].ident, "CLN");
  EXPECT_NEAR(printed.aircraft.lat, 51.471, 0.01);

  const draw::Surface png = draw::Surface::load_bitmap(png_file);
  ASSERT_EQ(png.width(), 178);
  for (std::size_t i = 0; i < printed.fixes.size(); ++i) {
    SCOPED_TRACE(printed.fixes[i].ident);
    const draw::Point at = printed.aircraft.pixel_of(printed.fixes[i].lat, printed.fixes[i].lon, 160);
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    if (i == 0) {
      // The diamond's magenta weighed over its pixels, left of where its ident begins: its
      // middle is the point's place.
      double sum = 0, sx = 0, sy = 0;
      for (int py = y - 3; py <= y + 3; ++py)
        for (int px = x - 3; px <= x + 2; ++px) {
          const draw::Colour c = png.pixel(px, py);
          const double w = magenta(c) ? std::min(c.r, c.b) - c.g : 0;
          sum += w, sx += w * px, sy += w * py;
        }
      ASSERT_GT(sum, 0) << at.x << ", " << at.y;
      EXPECT_NEAR(sx / sum, at.x, 1.0);
      EXPECT_NEAR(sy / sum, at.y, 1.0);
    } else {
      const platform::Rect around{x - 2, y - 2, 5, 5};
      EXPECT_GE(draw::count_where(png, around, green), 4) << at.x << ", " << at.y;
      EXPECT_EQ(draw::count_where(png, around, magenta), 0);
    }
  }
}

// The same steps carried out in the test's process, the ND's drawing recorded: each diamond
// within a pixel of the place the test computes, and the active fix named at the top right.
TEST(NdRoute, TheRecordedMarksLieWhereTheFixesAreAndTheTopRightNamesTheActiveOne) {
  FmcRoot root;
  testkit::write_file(root.folder / "scenario.txt", kScenario);
  simhost::Headless sim{fs::absolute(root.folder.path())};
  std::string error;
  ASSERT_TRUE(sim.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error)) << error;
  ASSERT_TRUE(sim.place_panels(root.folder / "Gauges" / "panel.cfg", error)) << error;
  ASSERT_TRUE(sim.load_scenario(root.folder / "scenario.txt", error)) << error;
  sim.start();
  paneltool::HeadlessFmc fmc{sim};
  std::istringstream words(kRouteSteps + kPrints);
  std::string out;
  for (std::string word; words >> word;) {
    const auto step = paneltool::parse_step(word);
    ASSERT_TRUE(step) << word;
    paneltool::run_step(sim, *step, out, nullptr, &fmc);
  }
  const Printed printed = read_printed(out);
  ASSERT_EQ(printed.fixes.size(), 3u) << out;

  pellwick::Module* m = pellwick::current_module();
  ASSERT_NE(m, nullptr);
  // NAV as the FCU shows it (the mode logic drops a NAV that no autopilot flies).
  m->state.aplt_HMode = 3;
  pellwick::displays::NdDisplay& nd = *m->displays.nd;
  auto& dc = *static_cast<draw::Dc*>(nd.element->dc);
  draw::DrawLog log;
  dc.surface().attach_log(&log);
  nd.nd_render(&dc);
  dc.surface().attach_log(nullptr);

  constexpr draw::Argb kMagenta90 = 0xFFE500E5u, kGreen90 = 0xFF6FE200u;
  for (std::size_t i = 0; i < printed.fixes.size(); ++i) {
    SCOPED_TRACE(printed.fixes[i].ident);
    const draw::Point at = printed.aircraft.pixel_of(printed.fixes[i].lat, printed.fixes[i].lon, 160);
    std::vector<draw::DrawRecord> marks;
    for (const draw::DrawRecord& r : log.of_kind(draw::DrawRecord::Kind::Polygon)) {
      if (r.points.size() != 4) continue;
      const double cx = (r.points[1].x + r.points[3].x) / 2, cy = (r.points[0].y + r.points[2].y) / 2;
      if (std::hypot(cx - at.x, cy - at.y) <= 1.0) marks.push_back(r);
    }
    ASSERT_EQ(marks.size(), 1u) << at.x << ", " << at.y;
    EXPECT_EQ(marks[0].pen_argb, i == 0 ? kMagenta90 : kGreen90);
  }
  // The ident ends where the course text begins, on the block's first line.
  std::vector<std::string> top_right;
  for (const draw::DrawRecord& r : log.of_kind(draw::DrawRecord::Kind::String))
    if (r.world[0].y == -88 && r.align == draw::Alignment::Far) top_right.push_back(r.utf8);
  ASSERT_EQ(top_right.size(), 2u);
  EXPECT_EQ(top_right[1], printed.fixes[0].ident);
}

}  // namespace
