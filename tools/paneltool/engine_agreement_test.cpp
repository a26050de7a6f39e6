// The N1 the module's autothrust sets is the N1 the FMC's TAKEOFF REF and N1 LIMIT pages show:
// both evaluate the same engine tables, each with its own band edges, so on a grid of ratings,
// temperatures and altitudes away from the edges they agree.
#include <gtest/gtest.h>

#include <cstdint>

#include "fmc/model/aircraft/thrust_model.h"
#include "gauges/autoflight/autothrust.h"

namespace {

constexpr std::int16_t kRatings[] = {20, 22, 24};
constexpr float kAltitudes[] = {-1000, 0, 1250, 2500, 5433, 8000};

TEST(EngineAgreement, TheTakeOffN1IsTheFmcsOnAGrid) {
  int compared = 0;
  for (const std::int16_t rating : kRatings)
    for (float t = -70; t <= 70; t += 3.7f)
      for (const float h : kAltitudes) {
        EXPECT_NEAR(pellwick::fmgs_takeoff_n1(t, h, rating), lunavex::takeoff_n1(t, h, rating), 0.01)
            << "rating " << rating << ", " << t << " C, " << h << " ft";
        ++compared;
      }
  EXPECT_GT(compared, 500);
}

TEST(EngineAgreement, TheAssumedTemperatureN1IsTheFmcsOnAGrid) {
  int compared = 0;
  for (const std::int16_t rating : kRatings)
    for (float oat = -55; oat <= 55; oat += 6.3f)
      for (float sel = oat + 1.5f; sel <= 80; sel += 7.1f)
        for (const float h : kAltitudes) {
          EXPECT_NEAR(pellwick::fmgs_takeoff_n1_assumed(oat, sel, h, rating),
                      lunavex::takeoff_n1_assumed_temp(oat, sel, h, rating), 0.01)
              << "rating " << rating << ", OAT " << oat << " C, assumed " << sel << " C, " << h << " ft";
          ++compared;
        }
  EXPECT_GT(compared, 1000);
}

TEST(EngineAgreement, TheClimbN1IsTheFmcsAwayFromTheBandEdges) {
  for (std::int16_t type = 0; type <= 2; ++type)
    for (float tat = -60; tat <= 50; tat += 4.9f)
      for (const float h : {-500.0f, 2500.0f, 7300.0f, 12500.0f, 17000.0f, 23300.0f, 28000.0f, 33000.0f, 39000.0f})
        EXPECT_NEAR(pellwick::fmgs_climb_n1(tat, h, type), lunavex::climb_n1(tat, h, type), 0.01)
            << "type " << type << ", TAT " << tat << " C, " << h << " ft";
}

}  // namespace
