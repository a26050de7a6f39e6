#include "aero/descent_path.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A round gradient keeps the figures checkable by hand: 300 ft per NM, the path ending at 1000 ft,
// the descent at 290 kt, the limit 250 kt below 10000 ft (its stretch at 10200 ft, 30.67 NM up
// the straight path). Each level stretch is 1 NM per 10 kt lost.
TEST(DescentPath, EachSlowingIsALevelStretchSizedByTheSpeedFlownBeforeIt) {
  struct Case {
    const char* what;
    double from;                                         // ft: the cruise
    std::vector<aero::SpeedPoint> points;                // NM before the end, kt
    double top_nm;                                       // where the path leaves the cruise
    std::vector<std::pair<double, double>> altitudes;    // NM before the end, ft
  };
  const Case cases[] = {
      {"the limit alone: 4 NM at 10200 ft", 31000, {}, 104, {{32, 10200}, {35, 10300}}},
      {"260 kt 60 NM up: 3 NM ending there, then 1 NM for the limit, which lowers the point by 300 ft",
       31000,
       {{60, 260}},
       104,
       {{61.5, 18700}, {64, 19000}, {31.5, 10200}, {32, 10300}}},
      {"220 kt at 7000 ft: the limit's 4 NM, then 3 NM from 250 kt",
       31000,
       {{20, 220}},
       107,
       {{21, 7000}, {23, 7000}, {24, 7300}, {35, 10200}, {38, 10300}}},
      {"240 kt above the limit: 5 NM there, none for the limit",
       31000,
       {{60, 240}},
       105,
       {{62, 19000}, {66, 19300}, {32, 10600}}},
      {"a point beyond the top of descent slows nothing", 31000, {{110, 200}}, 104, {{32, 10200}}},
      {"a point inside the next one's stretch: its own ends before it",
       31000,
       {{21, 240}, {20, 200}},
       109,
       {{22, 7000}, {24.5, 7000}, {25.5, 7150}}},
      {"a cruise below the limit flies the limit's speed", 9000, {{10, 220}}, 26.0 + 2.0 / 3.0 + 3, {{12, 4000}, {14, 4300}}},
      {"a point the slowing below it takes under the limit's altitude meets the limit first",
       31000,
       {{20, 200}, {31, 245}},
       109,
       {{31.2, 8950}, {37, 10200}, {40, 10300}}},
  };
  for (const Case& c : cases) {
    const aero::DescentPath p = aero::descent_path(1000, c.from, 300, 10000, 290, 250, c.points);
    EXPECT_NEAR(aero::path_distance(p, c.from), c.top_nm, 1e-9) << c.what;
    EXPECT_NEAR(aero::path_altitude(p, c.top_nm), c.from, 1e-6) << c.what;
    for (const auto& [nm, ft] : c.altitudes) EXPECT_NEAR(aero::path_altitude(p, nm), ft, 1e-6) << c.what << " at " << nm << " NM";
  }
}

// Past its end the path goes on down at its gradient; a descent slower than the limit has no
// stretch for it.
TEST(DescentPath, PastItsEndAndWithoutSlowingTheTwoAreStraight) {
  const aero::DescentPath slow = aero::descent_path(1000, 31000, 300, 10000, 240, 250);
  EXPECT_TRUE(slow.stretches.empty());
  EXPECT_NEAR(aero::path_distance(slow, 31000), 100, 1e-9);
  const aero::DescentPath p = aero::descent_path(1000, 31000, 300, 10000, 290, 250, {{20, 220}});
  EXPECT_NEAR(aero::path_altitude(p, -2), 400, 1e-9);
}

}  // namespace
