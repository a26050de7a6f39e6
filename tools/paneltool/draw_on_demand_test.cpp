// Drawing on demand against drawing every frame: the fixture's route entered on the CDU and
// flown for a minute and a half by the module's guidance, once with every frame drawn and once
// with nothing drawn until paneltool's png: steps look; the pictures they write of the main
// panel, the overhead window, each display and the zoom windows are the same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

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

// The same bytes: a picture never depends on what the process drew before it, and the two
// flights draw different things before (a picture a frame old differs in thousands of pixels).
TEST(DrawOnDemand, PicturesAfterAFlightEqualThoseOfDrawingEveryFrame) {
  testkit::TempFolder out("on-demand");
  const auto each = fly_and_look(false, out.path());
  const auto demand = fly_and_look(true, out.path());
  for (const auto& [shown, file] : each) {
    SCOPED_TRACE(shown);
    const std::string picture = testkit::read_file(file);
    EXPECT_GT(picture.size(), 1000u);
    EXPECT_TRUE(picture == testkit::read_file(demand.at(shown))) << "differs when drawn on demand";
  }
}

}  // namespace
