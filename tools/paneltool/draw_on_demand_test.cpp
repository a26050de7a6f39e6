// Drawing on demand against drawing every frame: the fixture's route entered on the CDU and
// flown for a minute and a half by the module's guidance, once with every frame drawn and once
// with nothing drawn until paneltool's png: steps look; the pictures they write of the main
// panel, the overhead window and each display are the same bytes.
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

// The pictures the png: steps write at the end of the flight, by what they show.
std::map<std::string, std::string> fly_and_look(bool on_demand, const fs::path& out) {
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
  std::map<std::string, std::string> pictures;
  for (const char* shown : {"0", "20", "PFD", "ND", "EWD", "SD"}) {
    const fs::path file = out / (std::string(on_demand ? "demand-" : "each-") + shown + ".png");
    f.run(std::string("png:") + shown + ":" + file.string());
    pictures[shown] = testkit::read_file(file);
  }
  return pictures;
}

TEST(DrawOnDemand, PicturesAfterAFlightEqualThoseOfDrawingEveryFrame) {
  testkit::TempFolder out("on-demand");
  const auto each = fly_and_look(false, out.path());
  const auto demand = fly_and_look(true, out.path());
  for (const auto& [shown, picture] : each) {
    EXPECT_GT(picture.size(), 1000u) << shown;
    EXPECT_TRUE(picture == demand.at(shown)) << shown << " differs when drawn on demand";
  }
}

}  // namespace
