// The RTE route lines: airway runs collapse into one line, every other point has its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using testing::PlanPoint;
using testing::write_plan;

class RouteLinesTest : public ::testing::Test {
 protected:
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  RouteLines& lines() { return fmc.route.route_lines; }
  RouteLineIndex& index() { return fmc.route.route_line_index; }

  // The route lines as "VIA / TO", from the display cells.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (int j = 0; j <= index().last_line; ++j)
      out.push_back(lines().via[static_cast<std::size_t>(j + 3)].str() + "/" +
                    lines().to[static_cast<std::size_t>(j + 3)].str());
    return out;
  }

  // KAAA (VIA blank), ALPHA (DIRECT), BRAVO (J12), CHARL (J12), DELTA (DIRECT), KBBB.
  void write_airway_plan(std::int16_t current_point) {
    write_plan(plan(),
               {{"KAAA", ""}, {"ALPHA"}, {"BRAVO", "J12"}, {"CHARL", "J12"}, {"DELTA"}, {"KBBB", ""}},
               current_point);
  }

  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

TEST_F(RouteLinesTest, AnAirwayRunIsOneLineAndDirectPointsHaveTheirOwn) {
  write_airway_plan(0);
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"DIRECT  /ALPHA", "DIRECT  /BRAVO", "J12     /DELTA"}));
  EXPECT_EQ(index().last_line, 2);
  EXPECT_EQ(index().airway[2].str(), "J12         ");
  EXPECT_EQ(index().end_ident[2].str(), "DELTA  ");
  EXPECT_EQ(index().end_point[0], 1);
  EXPECT_EQ(index().end_point[2], 4);
  // Blank VIA fields became "DIRECT", the origin's and the destination's too.
  EXPECT_EQ(plan().via[0].trimmed(), "DIRECT");
  EXPECT_EQ(plan().via[5].trimmed(), "DIRECT");
  // The entry line at display index 6 is blank, and so is everything after it.
  for (int n = 6; n < kDisplayLines; ++n) {
    EXPECT_EQ(lines().via[static_cast<std::size_t>(n)].trimmed(), "") << n;
    EXPECT_EQ(lines().to[static_cast<std::size_t>(n)].trimmed(), "") << n;
  }
}

TEST_F(RouteLinesTest, FlownPointsGetNoLineAndTheRestAreRenumbered) {
  write_airway_plan(0);
  rebuild_route_lines(fmc);
  plan().current_point = 3;  // CHARL active
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"J12     /DELTA"}));
  EXPECT_EQ(index().last_line, 0);
  EXPECT_EQ(lines().via[4].trimmed(), "");  // the old second line's cells are gone
  EXPECT_EQ(lines().to[4].trimmed(), "");
}

TEST_F(RouteLinesTest, RunwayPointsAndTheDestinationEndAnAirwayRun) {
  // Each runway point starts a line of its own; TO shows 5 of the ident's 7 characters.
  write_plan(plan(), {{"KAAA"}, {"DELTA"}, {"RX-16L", "DIRECT", "RWY"}, {"RW16L", "DIRECT", "RWY"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"DIRECT  /DELTA", "DIRECT  /RX-16", "DIRECT  /RW16L"}));
  EXPECT_EQ(index().end_ident[1].str(), "RX-16L ");

  // A runway point after a run on the same airway starts its own line with that airway.
  write_plan(plan(), {{"KAAA", "J5"}, {"ALPHA", "J5"}, {"BRAVO", "J5"}, {"RW16L", "J5", "RWY"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"J5      /BRAVO", "J5      /RW16L"}));

  // A run that ends at the destination takes the point before it; no line names KBBB.
  write_plan(plan(), {{"KAAA"}, {"ALPHA", "J5"}, {"BRAVO", "J5"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"DIRECT  /ALPHA", "J5      /BRAVO"}));
}

TEST_F(RouteLinesTest, APlanOfTheTwoAirportsHasNoLine) {
  write_plan(plan(), {{"KAAA"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  EXPECT_EQ(index().last_line, -1);
  EXPECT_EQ(lines().via[3].trimmed(), "");  // the entry line is display line 3
  EXPECT_EQ(lines().to[3].trimmed(), "");
}

TEST_F(RouteLinesTest, APresentPositionPointStartsNoLine) {
  write_plan(plan(), {{"KAAA"}, {"*PPOS", "J9"}, {"ALPHA", "J9"}, {"BRAVO", "J9"}, {"KBBB"}}, 1);
  rebuild_route_lines(fmc);
  // The line after it takes its VIA from the *PPOS point.
  EXPECT_EQ(shown(), (std::vector<std::string>{"J9      /BRAVO"}));
}

TEST_F(RouteLinesTest, TheEntryLineKeepsATypedAirwayButNotDirect) {
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"KBBB"}});
  lines().via[5] = "UL9";      // typed into the entry line
  lines().via[6] = "J44";      // below it: not kept
  lines().to[5] = "XX";
  rebuild_route_lines(fmc);
  EXPECT_EQ(index().last_line, 1);
  EXPECT_EQ(lines().via[5].trimmed(), "UL9");
  EXPECT_EQ(lines().to[5].trimmed(), "");
  EXPECT_EQ(lines().via[6].trimmed(), "");

  lines().via[5] = "DIRECT";
  rebuild_route_lines(fmc);
  EXPECT_EQ(lines().via[5].trimmed(), "");

  // A point deleted: the new entry line keeps the airway of the old line at its index.
  write_plan(plan(), {{"KAAA"}, {"ALPHA"}, {"BRAVO", "J12"}, {"CHARL"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  ASSERT_EQ(shown(), (std::vector<std::string>{"DIRECT  /ALPHA", "DIRECT  /BRAVO", "J12     /CHARL"}));
  write_plan(plan(), {{"KAAA"}, {"BRAVO", "J12"}, {"CHARL"}, {"KBBB"}});
  rebuild_route_lines(fmc);
  EXPECT_EQ(shown(), (std::vector<std::string>{"DIRECT  /BRAVO", "J12     /CHARL"}));
  EXPECT_EQ(lines().via[5].trimmed(), "J12");
  EXPECT_EQ(lines().to[5].trimmed(), "");
}

TEST(RouteLineIndexImage, FieldsLandAtTheirOffsetsAndReadBackByteForByte) {
  RouteLineIndex index;
  index.airway[1] = "UL975";
  index.end_ident[99] = "RX-16L";
  index.last_line = -1;
  index.end_point[0] = 42;
  index.end_point[99] = 98;
  const auto image = write_route_line_index_image(index);
  ASSERT_EQ(image.size(), 2102u);
  auto text = [&](std::size_t at, std::size_t n) { return std::string(reinterpret_cast<const char*>(&image[at]), n); };
  auto word = [&](std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, &image[at], 2);
    return v;
  };
  EXPECT_EQ(text(12, 12), "UL975       ");
  EXPECT_EQ(text(1200 + 99 * 7, 7), "RX-16L ");
  EXPECT_EQ(word(1900), -1);
  EXPECT_EQ(word(1902), 42);
  EXPECT_EQ(word(1902 + 99 * 2), 98);

  RouteLineIndexImage::Bytes any;
  for (std::size_t i = 0; i < any.size(); ++i) any[i] = std::byte(static_cast<unsigned char>(i * 13 + 5));
  EXPECT_EQ(write_route_line_index_image(read_route_line_index_image(any)), any);
}

}  // namespace
}  // namespace lunavex
