#include "gauges/frame/sim_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "gauges/frame/panel_calls.h"

namespace pellwick {
namespace {

// The simulator's variables from a table; any other reads 0.
class TablePanel final : public PanelCalls {
 public:
  void send_key_event(std::int32_t, std::int32_t) override {}
  double variable(std::int32_t id) override {
    order.push_back(id);
    const auto it = values.find(id);
    return it == values.end() ? 0.0 : it->second;
  }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }

  std::map<std::int32_t, double> values;
  std::vector<std::int32_t> order;
};

class SimFeed : public ::testing::Test {
 protected:
  SimFeed() { fmc_link_init_feed_records(feed); }
  fmlink::FM_FS2K step() {
    fmlink::FM_FS2K fs2k{};
    fmc_link_feed_values(feed, panel, &fs2k);
    return fs2k;
  }
  TablePanel panel;
  SimFeedState feed;
};

TEST_F(SimFeed, ConvertsEveryFieldWithTheModulesFactors) {
  panel.values = {
      {0x52, 5.0},      {0x4A, 35000.0}, {0x02, 100.0 * 256},  {0x3D, 250.0},   {0x40, 0.8 * 20480},
      {0x15E, -40.0 / 256}, {0x47, 48.0 / 8.998430543236016e-06}, {0x48, 11.5 / 1.2789763768842566e-12},
      {0x130, 1000.0},  {0x131, 1000.0}, {0x12F, 2000.0},      {0x124, 2000.0},  {0x122, 2000.0},
      {0x12A, 4000.0},  {0x132, 6.7},    {0x56, 90.0},         {0x51, 92.0},     {0x06, 13.7},
      {0x07, 5.0},      {0x05, 59.9},    {0x08, 200.0},        {0x49, 1100.0},   {0x41, 5.0 * 256},
      {0x157, 10.0},    {0x158, 270.0},  {0x4E, 2.5},          {0xAD, 1500.0},   {0x8A, 1400.0},
      {0x30F, 0.01},    {0x272, 7.5},    {0x80, 3.9},          {0x7B, -2.6}};
  const auto fs2k = step();
  EXPECT_FLOAT_EQ(fs2k.mag_var, 5.0f);
  EXPECT_FLOAT_EQ(fs2k.altitude, 35000.0f);
  EXPECT_FLOAT_EQ(fs2k.ground_elevation, 328.084f);
  EXPECT_FLOAT_EQ(fs2k.ias, 250.0f);
  EXPECT_FLOAT_EQ(fs2k.mach, 0.8f);
  EXPECT_FLOAT_EQ(fs2k.tat, -40.0f);
  // Mach 0.8 at a total temperature of -40 C: about 449 kt true.
  EXPECT_NEAR(fs2k.tas, 448.6f, 0.1f);
  EXPECT_NEAR(fs2k.lat, 48.0f, 1e-4f);
  EXPECT_NEAR(fs2k.lon, 11.5f, 1e-4f);
  EXPECT_FLOAT_EQ(fs2k.fuel_percent, 50.0f);
  EXPECT_FLOAT_EQ(fs2k.fuel_weight, 26.8f);
  EXPECT_FLOAT_EQ(fs2k.true_heading, 90.0f);
  EXPECT_FLOAT_EQ(fs2k.mag_heading, 92.0f);
  EXPECT_EQ(fs2k.hour, 13);
  EXPECT_EQ(fs2k.minute, 5);
  EXPECT_EQ(fs2k.second, 59);
  EXPECT_EQ(fs2k.day, 200);
  EXPECT_FLOAT_EQ(fs2k.height_agl, 3280.84f);
  EXPECT_FLOAT_EQ(fs2k.vertical_speed, 984.3f);
  // 10 m/s doubled (about knots) from the west, behind an aircraft heading east.
  EXPECT_FLOAT_EQ(fs2k.wind_speed, 20.01f);
  EXPECT_FLOAT_EQ(fs2k.wind_direction, 270.0f);
  EXPECT_NEAR(fs2k.ground_speed, fs2k.tas + 20.01f, 1e-3f);
  EXPECT_FLOAT_EQ(fs2k.pitch, 2.5f);
  EXPECT_FLOAT_EQ(fs2k.total_fuel_flow, 2.9f);

  // The guidance's own values: the same, and the few only it reads.
  const auto& v = feed.values;
  EXPECT_EQ(v.tas, fs2k.tas);
  EXPECT_EQ(v.ground_speed, fs2k.ground_speed);
  EXPECT_FLOAT_EQ(v.pitch, -2.5f);
  EXPECT_FLOAT_EQ(v.trim_units, 469.455587f);
  EXPECT_FLOAT_EQ(v.var_272, 7.5f);
  EXPECT_EQ(v.var_80, 3);
  EXPECT_EQ(v.var_7b, -2);
}

TEST_F(SimFeed, LooksTheVariablesUpInTheirOrderAndOnlyOnceInitialised) {
  SimFeedState fresh;
  fmlink::FM_FS2K fs2k{};
  panel.values = {{0x4A, 1000.0}};
  fmc_link_feed_values(fresh, panel, &fs2k);
  EXPECT_TRUE(panel.order.empty());  // records never initialised read nothing
  EXPECT_EQ(fs2k.altitude, 0.0f);

  step();
  EXPECT_EQ(panel.order, std::vector<std::int32_t>(kSimFeedVariables.begin(), kSimFeedVariables.end()));
}

TEST_F(SimFeed, FoldsVariationAndLongitudeAboveOneEighty) {
  struct Case {
    double degrees, expected;
  };
  for (const Case c : {Case{190, -170}, Case{180, 180}, Case{180.5, -179.5}, Case{-5, -5}, Case{359, -1}}) {
    panel.values = {{0x52, c.degrees}, {0x48, c.degrees / 1.2789763768842566e-12}};
    const auto fs2k = step();
    EXPECT_FLOAT_EQ(fs2k.mag_var, static_cast<float>(c.expected)) << c.degrees;
    EXPECT_NEAR(fs2k.lon, c.expected, 1e-4) << c.degrees;
  }
}

TEST_F(SimFeed, CalmWindAndEmptyTanks) {
  panel.values = {{0x157, 0.0}, {0x130, 0.0}, {0x40, 0.5 * 20480}};
  const auto fs2k = step();
  EXPECT_FLOAT_EQ(fs2k.wind_speed, 0.01f);
  // No tank capacity at all: no fuel rather than a division by zero.
  EXPECT_EQ(fs2k.fuel_percent, 0.0f);
  EXPECT_EQ(fs2k.fuel_weight, 0.0f);
}

// Absurd readings (a total temperature below absolute zero, a NaN, an infinity, the largest
// double) never reach the FMC as anything but a number; a TAT below -273.15 C gives no true
// airspeed, so the ground speed is the wind's.
TEST_F(SimFeed, AbsurdReadingsGiveNumbersInEveryField) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kHuge = std::numeric_limits<double>::max();
  struct Case {
    std::int32_t id;
    double value;
  };
  for (const Case c : {Case{0x15E, -300.0 / 256}, Case{0x15E, kNan}, Case{0x40, kInf}, Case{0x40, kNan},
                       Case{0x157, kHuge}, Case{0x4A, -kInf}, Case{0x47, kNan}, Case{0x130, kInf}, Case{0x124, kNan},
                       Case{0x49, kHuge}, Case{0x41, -kHuge}, Case{0xAD, kNan}, Case{0x05, kNan}}) {
    SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
    panel.values = {{0x40, 0.8 * 20480}, {0x15E, -40.0 / 256}, {0x157, 10.0}, {0x158, 270.0}, {0x56, 90.0},
                    {0x124, 2000.0}, {0x130, 1000.0}};
    panel.values[c.id] = c.value;
    const auto fs2k = step();
    for (const float f : {fs2k.mag_var, fs2k.altitude, fs2k.ground_elevation, fs2k.ias, fs2k.tas, fs2k.ground_speed,
                          fs2k.mach, fs2k.lat, fs2k.lon, fs2k.fuel_percent, fs2k.fuel_weight, fs2k.true_heading,
                          fs2k.mag_heading, fs2k.height_agl, fs2k.vertical_speed, fs2k.wind_speed, fs2k.wind_direction,
                          fs2k.pitch, fs2k.total_fuel_flow, fs2k.tat})
      EXPECT_TRUE(std::isfinite(f)) << f;
    if (c.id == 0x15E && c.value < 0) {
      EXPECT_EQ(fs2k.tas, 0.0f);
      EXPECT_NEAR(fs2k.ground_speed, 20.01f, 1e-3f);
    }
  }
}

TEST(SimFeedGroundSpeed, WindTriangle) {
  struct Case {
    float wind, from, tas, heading, expected;
  };
  const Case cases[] = {
      {50, 90, 300, 90, 250},    // head wind
      {50, 270, 300, 90, 350},   // tail wind
      {400, 0, 300, 0, 100},     // head wind stronger than the aircraft
      {0, 123, 300, 17, 300},    // calm: the true airspeed whatever the direction
      {40, 0, 300, 90, 302.655f},  // cross wind: sqrt(300^2 + 40^2)
  };
  for (const auto& c : cases)
    EXPECT_NEAR(fmc_link_ground_speed(c.wind, c.from, c.tas, c.heading), c.expected, 0.01f)
        << c.wind << " kt from " << c.from << ", TAS " << c.tas << " heading " << c.heading;
}

TEST_F(SimFeed, FrozenAfterTwentyStepsOfTheSameSecondUntilItMoves) {
  panel.values = {{0x05, 30.0}};
  step();  // the second changed (from 0)
  for (int tick = 1; tick <= 19; ++tick) {
    step();
    ASSERT_FALSE(feed.SimFeedFrozen) << tick;
  }
  step();
  EXPECT_TRUE(feed.SimFeedFrozen);  // the 20th unchanged step
  for (int tick = 0; tick < 30; ++tick) step();
  EXPECT_TRUE(feed.SimFeedFrozen);
  panel.values[0x05] = 31.0;
  step();
  EXPECT_FALSE(feed.SimFeedFrozen);
  // A running clock changes its second every 18 or 19 ticks of 55 ms: never frozen.
  for (int tick = 0; tick < 400; ++tick) {
    panel.values[0x05] = 31.0 + tick / 19;
    step();
    ASSERT_FALSE(feed.SimFeedFrozen) << tick;
  }
}

}  // namespace
}  // namespace pellwick
