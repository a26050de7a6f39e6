/*
 * Checks the position and heading words against known values and by round trips, above all where
 * an angle passes the end of its turn.
 */
#include "platform/fsuipc/position_words.h"

#include <gtest/gtest.h>

namespace platform::fsuipc {
namespace {

TEST(PositionWords, LatitudeCountsTenMillionUnitsToThePoleInTheHighHalf) {
  EXPECT_EQ(latitude_word(90.0) >> 32, 10001750);
  EXPECT_EQ(latitude_word(-90.0) >> 32, -10001750);
  // Equality of the whole words also shows that the low half is 0 at the pole.
  EXPECT_EQ(high_half_value(10001750), latitude_word(90.0));
  for (double lat : {0.0, 47.4502, -33.9461, 89.999})
    EXPECT_NEAR(latitude_of(latitude_word(lat)), lat, 1e-9) << lat;
}

TEST(PositionWords, LongitudeFoldsIntoOneTurnAndPlus180IsMinus180) {
  // 190 - 360 is -170; 540 is a full turn plus 180, which reads as -180.
  const std::pair<double, double> cases[] = {
      {-122.3, -122.3}, {180.0, -180.0}, {190.0, -170.0}, {-190.0, 170.0}, {540.0, -180.0}, {0.0, 0.0}};
  for (auto [given, read] : cases) EXPECT_NEAR(longitude_of(longitude_word(given)), read, 1e-9) << given;
  // The high half of 90 degrees east is a quarter turn.
  EXPECT_EQ(longitude_word(90.0) >> 32, 1073741824);
  EXPECT_EQ(turn_units(90.0), 1073741824.0);
}

TEST(PositionWords, HeadingFillsItsWordForAFullTurn) {
  const std::pair<double, std::uint32_t> cases[] = {
      {0.0, 0u}, {90.0, 1073741824u}, {360.0, 0u}, {-90.0, 3221225472u}, {450.0, 1073741824u}};
  for (auto [degrees, word] : cases) EXPECT_EQ(heading_word(degrees), word) << degrees;
  // One heading unit is about 8.4e-8 degrees, so rounding stays well inside the tolerance.
  EXPECT_NEAR(heading_of(heading_word(271.5)), 271.5, 1e-6);
  EXPECT_EQ(normal_heading(-0.0), 0.0);
}

}  // namespace
}  // namespace platform::fsuipc
