// The go-around from the TO/GA button: the FMC program run beside the module with the flight
// fixture's route, the aircraft a few miles out at 1500 ft on the autopilot with the vertical
// speed held at 0, then TO/GA pressed on the pedestal: the request in the air reaches the
// vertical guidance, which flies the climb and levels the aircraft at the FCU altitude.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "gauges/autoflight/vnav.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "tools/paneltool/flight_fixture.h"

namespace {

using namespace paneltool::flight;
namespace vmode = pellwick::vmode;

TEST(GoAround, TogaInTheAirClimbsToTheFcuAltitudeAndLevelsThere) {
  Flight f(0, "start air 50.0 0.0 1500 90 180\nengines running\n");
  ASSERT_NO_FATAL_FAILURE(f.enter_route());
  // The autopilot holding 1500 ft on the selected vertical speed, NAV, the selected speed and
  // the autothrust; the FCU altitude 3000 ft.
  for (const char* step : {"state:aplt_Alt=3000", "state:aplt_VS=0", "state:aplt_VMode=0", "state:aplt_SMode=0",
                           "state:aplt_Speed=180", "state:aplt_HMode=3", "state:aplt_AThr=1", "state:aplt_AP1=0",
                           "event:0x10100=0", "wait:1000"})
    f.run(step);
  pellwick::Module& m = f.module();
  ASSERT_NE(f.panel().vnav, fmlink::kModeEngaged);
  ASSERT_EQ(f.panel().toga, 0);
  const double start = f.sim().host().aircraft.model.flight().altitude_ft;
  ASSERT_LT(start, 1700);

  const auto at = pellwick::testing::area_centre("TOGA", pellwick::artwork::Action::TogaButton);
  ASSERT_TRUE(at);
  f.run("click:TOGA@" + std::to_string(at->first) + "," + std::to_string(at->second));
  EXPECT_EQ(f.panel().toga, 2) << "a go-around: the request in the air";
  EXPECT_TRUE(m.state.aplt_AThr);

  auto altitude = [&] { return f.sim().host().aircraft.model.flight().altitude_ft; };
  bool flown_toga = false;
  ASSERT_TRUE(f.advance_until(
      [&] {
        flown_toga = flown_toga || m.autoflight.vnav.vnav_mode_value == vmode::kToga;
        return altitude() > 2900;
      },
      3min))
      << "the climb reaches the FCU altitude; at " << altitude();
  EXPECT_TRUE(flown_toga) << "the go-around was flown in the TO/GA mode";
  // Levelled at the FCU altitude: within 150 ft of it for the next 20 seconds.
  for (int second = 0; second < 20; ++second) {
    f.sim().advance(1s);
    EXPECT_NEAR(altitude(), 3000, 150) << "second " << second;
  }
}

}  // namespace
