// The ND's map end to end: the map tiles the build writes from the region's navigation data,
// read by the module at simhost's gate at Heathrow and drawn in ROSE NAV at range 40. The
// stations' places are worked out here by hand from their published positions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/draw/draw.h"
#include "platform/draw/test_pixels.h"
#include "testkit/testkit.h"
#include "tools/paneltool/fmc_root.h"

namespace {

namespace fs = std::filesystem;
namespace draw = platform::draw;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNmPerRadian = 3437.7467747131377;
// simhost's gate at Heathrow, and two stations of the region's data.
constexpr double kGateLat = 51.47240, kGateLon = -0.48910;
constexpr double kBnnLat = 51.726112, kBnnLon = -0.549722;  // the Bovingdon VOR
constexpr double kWodLat = 51.452778, kWodLon = -0.878889;  // the Woodley NDB

// Where a position is drawn in ROSE NAV at range 40 with heading and variation 0: 3 units a
// mile from the rose centre (89.0, 96.5), 0.99 pixels a unit.
draw::Point pixel_of(double lat, double lon) {
  const double p1 = kGateLat * kPi / 180, l1 = kGateLon * kPi / 180, p2 = lat * kPi / 180, l2 = lon * kPi / 180;
  const double d =
      std::acos(std::min(1.0, std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(l1 - l2))) *
      kNmPerRadian;
  const double b = std::atan2(std::sin(l2 - l1) * std::cos(p2),
                              std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l2 - l1));
  return {(89.0 + 3 * d * std::sin(b)) * 0.99, (96.5 - 3 * d * std::cos(b)) * 0.99};
}

bool magenta(draw::Colour c) { return c.r > 100 && c.b > 100 && c.g < 80; }
bool black(draw::Colour c) { return c.r < 20 && c.g < 20 && c.b < 20; }

TEST(NdMap, TheRegionsStationsLieWhereTheirPositionsPutThem) {
  paneltool::testing::FmcRoot root;
  ASSERT_TRUE(fs::exists(root.folder / "Aircraft" / "Morvik" / "MapData" / "VOR506.MMP"));
  const std::string common =
      "set:0x51=0 set:0x52=0 state:elec_bat_switch_1_pos=1 state:NDLights=90 state:nd_DisplayMode=2 "
      "state:dctl_Range=2 state:nd_DisplayRange=40 ";
  const fs::path vor_png = root.folder / "vor.png", ndb_png = root.folder / "ndb.png";
  ASSERT_EQ(root.paneltool(common + "state:nd_DisplayVORD=1 wait:330 png:ND:" + testkit::shell_quoted(vor_png)).status, 0);
  ASSERT_EQ(root.paneltool(common + "state:nd_DisplayNDB=1 wait:330 png:ND:" + testkit::shell_quoted(ndb_png)).status, 0);

  const draw::Point bnn = pixel_of(kBnnLat, kBnnLon), wod = pixel_of(kWodLat, kWodLon);
  EXPECT_NEAR(bnn.x / 0.99 - 89.0, -6.76, 0.05) << "15.39 NM at 351.6 degrees";
  EXPECT_NEAR(bnn.y / 0.99 - 96.5, -45.67, 0.05);
  auto around = [](draw::Point p) {
    return platform::Rect{static_cast<int>(std::lround(p.x)) - 1, static_cast<int>(std::lround(p.y)) - 1, 3, 3};
  };
  const draw::Surface vors = draw::Surface::load_bitmap(vor_png);
  const draw::Surface ndbs = draw::Surface::load_bitmap(ndb_png);
  EXPECT_GE(draw::count_where(vors, around(bnn), magenta), 3);
  EXPECT_GE(draw::count_where(ndbs, around(wod), magenta), 3);
  EXPECT_EQ(draw::count_where(ndbs, around(bnn), black), 9) << "only the NDBs with the NDB option";
}

}  // namespace
