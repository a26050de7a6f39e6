// Drawing on demand against drawing every frame: the fixture's route entered on the CDU and
// flown for a minute and a half by the module's guidance, once with every frame drawn and once
// with nothing drawn until paneltool's png: steps look; the pictures they write of the main
// panel, the overhead window, each display and the zoom windows are the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/draw/draw.h"
#include "testkit/testkit.h"
#include "tools/paneltool/flight_fixture.h"
#include "tools/paneltool/route_flight.h"

namespace {

using namespace paneltool::flight;
using namespace std::chrono_literals;

// The pictures the png: steps write, by the moment and what they show: at the end of the
// flight, then with the four zoom windows open, at two frames running (the displays that draw
// on every second or fourth tick are between their ticks at one of them at least).
std::map<std::string, fs::path> fly_and_look(bool on_demand, const fs::path& out) {
  Flight f(0, testkit::fixture_text("flight/departure.txt"));
  f.enter_route();
  if (on_demand) {
    f.sim().draw_on_demand();
  } else {
    f.sim().gauges().set_drawing(true);
    f.sim().panels()->set_draw_each_frame(true);
  }
  f.run("open:20");
  f.advance_until([&] { return f.panel().vnav == fmlink::kModeAvailable; }, 10s);
  f.run_lines(testkit::fixture_text("flight/fcu.txt"));
  paneltool::fly_route(f.sim(), f.fmc(), 1000, 90s);
  std::map<std::string, fs::path> pictures;
  auto look = [&](const std::string& moment, std::initializer_list<const char*> shown) {
    for (const char* what : shown) {
      const std::string name = moment + "-" + what;
      const fs::path file = out / ((on_demand ? "demand-" : "each-") + name + ".png");
      f.run(std::string("png:") + what + ":" + file.string());
      pictures[name] = file;
    }
  };
  look("flown", {"0", "20", "PFD", "ND", "EWD", "SD"});
  f.run_lines("open:50\nopen:51\nopen:52\nopen:53\nwait:2000");
  const auto zoomed = {"0", "EWD", "50", "51", "52", "53", "PFDZ", "NDZ", "EWDZ", "SDZ"};
  look("zoomed", zoomed);
  f.run("wait:55");
  look("zoomed-next-frame", zoomed);
  return pictures;
}

// How two pictures of one size differ: the pixels that differ and the largest difference of
// one channel.
struct Difference {
  int pixels = 0, most = 0;
};
Difference difference(const fs::path& a, const fs::path& b) {
  const auto one = platform::draw::Surface::load_bitmap(a), other = platform::draw::Surface::load_bitmap(b);
  EXPECT_EQ(one.width(), other.width());
  EXPECT_EQ(one.height(), other.height());
  Difference d;
  for (int y = 0; y < std::min(one.height(), other.height()); ++y) {
    for (int x = 0; x < std::min(one.width(), other.width()); ++x) {
      const auto p = one.pixel(x, y), q = other.pixel(x, y);
      const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.pixels += most > 0 ? 1 : 0;
      d.most = std::max(d.most, most);
    }
  }
  return d;
}

// The same bytes; where the smoothed flight displays are shown, at most a few edge pixels in
// each picture a step or two apart: a text's mask made where it was first drawn serves it at
// other places within a pixel that round its glyphs alike, a level off Cairo's own pixels
// here and there, so an edge pixel depends on what the process drew before, and the two
// flights draw different things before (a picture a frame old differs in thousands of pixels).
TEST(DrawOnDemand, PicturesAfterAFlightEqualThoseOfDrawingEveryFrame) {
  testkit::TempFolder out("on-demand");
  const auto each = fly_and_look(false, out.path());
  const auto demand = fly_and_look(true, out.path());
  for (const auto& [shown, file] : each) {
    SCOPED_TRACE(shown);
    const std::string picture = testkit::read_file(file);
    EXPECT_GT(picture.size(), 1000u);
    if (picture == testkit::read_file(demand.at(shown))) continue;
    const Difference d = difference(file, demand.at(shown));
    EXPECT_LE(d.most, 2) << "differs when drawn on demand";
    EXPECT_LE(d.pixels, 16) << "pixels that differ when drawn on demand";
  }
}

}  // namespace
