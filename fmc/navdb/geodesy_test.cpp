/*
 * Checks the geodesy formulas against values worked out another way: a vector computation on the
 * unit sphere for distance and course, hand-calculable cases for angles, wind and text, and known
 * sunrise times. Most tests walk a table of cases in one loop and stream the inputs into the
 * failure message, so a failing row can be found. Functions that alter a caller's variable get a
 * fresh copy for each case, and the initial course is read from the NavDatabase right after the
 * distance call that stored it. Locale characters are passed explicitly, so the results don't
 * depend on the user's settings.
 */
#include "fmc/navdb/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/cp1252.h"

namespace lunavex {
namespace {

// Degrees to radians from full-precision pi, so the reference does not share the 15-digit constant
// of the code under test.
constexpr double kRad = 3.14159265358979323846 / 180;

// Distance and initial course on the unit sphere through vectors, independent of the
// haversine form under test: one minute of arc is one nautical mile.
struct Reference {
  // Distance in nautical miles, course in degrees from 0 up to 360.
  double distance, course;
};
// Turns both positions into unit vectors. The angle between them gives the distance, and the
// second vector projected on the east and north axes at the first gives the course. From (0, 0) to
// (0, 1) the angle is one degree, hence 60 NM, and the projection is all east, hence 90.
Reference vector_reference(double lat1, double lon1, double lat2, double lon2) {
  const double a[3] = {std::cos(lat1 * kRad) * std::cos(lon1 * kRad), std::cos(lat1 * kRad) * std::sin(lon1 * kRad),
                       std::sin(lat1 * kRad)};
  const double b[3] = {std::cos(lat2 * kRad) * std::cos(lon2 * kRad), std::cos(lat2 * kRad) * std::sin(lon2 * kRad),
                       std::sin(lat2 * kRad)};
  const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  // The atan2 of cross-product length and dot product keeps its precision for very small and
  // nearly opposite angles, where an arc cosine of the dot product alone would lose digits.
  const double angle = std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), dot);
  // Course: the direction of b seen from a, in the local north/east frame at a.
  const double east[3] = {-std::sin(lon1 * kRad), std::cos(lon1 * kRad), 0};
  const double north[3] = {-std::sin(lat1 * kRad) * std::cos(lon1 * kRad), -std::sin(lat1 * kRad) * std::sin(lon1 * kRad),
                           std::cos(lat1 * kRad)};
  const double e = east[0] * b[0] + east[1] * b[1] + east[2] * b[2];
  const double n = north[0] * b[0] + north[1] * b[1] + north[2] * b[2];
  // With east as the first argument the angle runs clockwise from north, as a course does. Due
  // west comes out as -90, which the next step turns into 270.
  double course = std::atan2(e, n) / kRad;
  if (course < 0) course += 360;
  return {angle / kRad * 60, course};
}

// The pairs cover both hemispheres, a Pacific crossing of the date line and a start close to the
// equator.
TEST(GreatCircle, CityPairsAgreeWithAnIndependentComputation) {
  struct Pair {
    const char* name;
    float lat1, lon1, lat2, lon2;
  };
  const Pair pairs[] = {
      {"London-New York", 51.4706f, -0.4619f, 40.6413f, -73.7781f},
      {"Sydney-Los Angeles", -33.9399f, 151.1753f, 33.9416f, -118.4085f},
      {"Tokyo-Anchorage", 35.5494f, 139.7798f, 61.1743f, -149.9982f},
      {"Cape Town-Perth", -33.9715f, 18.6021f, -31.9385f, 115.9672f},
      {"Quito-Singapore", -0.1292f, -78.3575f, 1.3644f, 103.9915f},
      {"Reykjavik-Amsterdam", 64.1300f, -21.9406f, 52.3086f, 4.7639f},
  };
  NavDatabase nav;
  for (const auto& p : pairs) {
    const Reference want = vector_reference(p.lat1, p.lon1, p.lat2, p.lon2);
    EXPECT_NEAR(great_circle_distance(nav, p.lat1, p.lon1, p.lat2, p.lon2), want.distance, 0.1) << p.name;
    // Valid only after the distance call above, which leaves the course of this pair here.
    EXPECT_NEAR(nav.gc_course, want.course, 0.05) << p.name;
  }
}

TEST(GreatCircle, CardinalCoursesPolesAndCoincidentPoints) {
  struct Case {
    float lat1, lon1, lat2, lon2;
    double distance, course;
  };
  // From the north pole every direction is south, so the course is 180 whatever the target
  // longitude, and from the south pole it is 0. The last row steps over the date line: 179.5 to
  // -179.5 is one degree, 60 NM, not 359 degrees.
  const Case cases[] = {
      {0, 0, 0, 1, 60, 90},      {0, 0, 1, 0, 60, 0},         {0, 1, 0, 0, 60, 270}, {0, 0, -1, 0, 60, 180},
      {12, 34, 12, 34, 0, 0},    {90, 0, 0, 0, 5400, 180},    {-90, 0, 0, 0, 5400, 0},
      {90, 0, 89, 120, 60, 180}, {-90, 45, -89, -10, 60, 0},  {0, 179.5f, 0, -179.5f, 60, 90},
  };
  NavDatabase nav;
  for (const auto& c : cases) {
    // A value that no case expects, so a call that left the course untouched, for instance for
    // coincident points, would fail.
    nav.gc_course = 123;
    const float d = great_circle_distance(nav, c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(d, c.distance, 0.01) << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
    EXPECT_NEAR(nav.gc_course, c.course, 0.01) << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
    // The tolerance above would let -0.005 pass for 0; these two bounds hold the course to its
    // half-open range.
    EXPECT_GE(nav.gc_course, 0);
    EXPECT_LT(nav.gc_course, 360);
  }
}

TEST(DestinationPoint, LatitudeAndLongitudeEdgeCases) {
  // The course is passed by reference, so the exact 0 must be seen to change to 1e-7 in this
  // variable.
  double course = 0;
  EXPECT_NEAR(destination_latitude(0, course, 60), 1.0, 1e-5);
  EXPECT_EQ(course, 1e-7);
  course = 180;
  EXPECT_NEAR(destination_latitude(0, course, 60), -1.0, 1e-5);

  struct Case {
    double lat1, lon1, course, lat2, distance, want;
  };
  // The date line rows show the wrap: 179.5 plus one degree is 180.5 and comes back as -179.5,
  // while -179 less one degree is -180 and comes back as 180, the end that belongs to the range.
  const Case cases[] = {
      {0, 0, 0, 1, 60, 0.00256},        {50, 0, 0, 51, 60, 0.00256},      {0, 0, 360, 1, 60, -0.00256},
      {0, 179.5, 90, 0, 60, -179.5},    {0, -179.5, 270, 0, 60, 179.5},   {0, -179, 270, 0, 60, 180},
      {10, 20, 90, 9.99, 600, 30.15},
  };
  for (const auto& c : cases) {
    // The function takes a changeable reference and replaces a course of 0, so it works on a copy
    // and the table row stays as written.
    double crs = c.course;
    EXPECT_NEAR(destination_longitude(c.lat1, c.lon1, crs, c.lat2, c.distance), c.want, 0.01) << c.lon1 << " " << c.course;
  }
  // At a pole the longitude is undefined: the start longitude comes back, never NaN.
  double north = 45;
  EXPECT_EQ(destination_longitude(90, 30, north, 89, 60), 30.0f);
  EXPECT_EQ(destination_longitude(10, 30, north, 90, 4800), 30.0f);
}

// Feeds the computed latitude into the longitude function, as that function requires, then
// measures back to the start. The start at 60 north, 179 east crosses the date line on its
// eastbound courses.
TEST(DestinationPoint, GoingOutAndMeasuringBackAgree) {
  NavDatabase nav;
  const double starts[][2] = {{47.45, -122.31}, {-33.9, 151.2}, {0, 0}, {60, 179}};
  for (const auto& s : starts)
    for (double course : {10.0, 95.0, 200.0, 300.0}) {
      double crs = course;
      const float lat2 = destination_latitude(s[0], crs, 250);
      const float lon2 = destination_longitude(s[0], s[1], crs, lat2, 250);
      EXPECT_NEAR(great_circle_distance(nav, static_cast<float>(s[0]), static_cast<float>(s[1]), lat2, lon2), 250, 0.1);
      EXPECT_NEAR(nav.gc_course, course, 0.1) << s[0] << "," << s[1];
    }
}

TEST(AngleArithmetic, WrapsOnceAndNormalises) {
  float a = 10;
  // 10 - 350 is -340, and one added turn makes 20. The result is also stored in the first
  // argument, which the next check reads.
  EXPECT_EQ(subtract_angle_360(a, 350), 20);
  EXPECT_EQ(a, 20);
  a = 720;
  // One turn at most is taken off: 720 becomes 360, not 0.
  EXPECT_EQ(subtract_angle_360(a, 0), 360);
  a = 90;
  EXPECT_EQ(subtract_angle_360(a, -300), 30);

  EXPECT_FLOAT_EQ(normalize_course(0), static_cast<float>(kTwoPi));
  EXPECT_FLOAT_EQ(normalize_course(static_cast<float>(-kPi / 2)), static_cast<float>(3 * kPi / 2));
  EXPECT_FLOAT_EQ(normalize_course(static_cast<float>(5 * kPi)), static_cast<float>(kPi));
  EXPECT_DOUBLE_EQ(mod_real(-1, 24), 23);

  EXPECT_NEAR(law_of_cosines_magnitude(300, 0, 50), 350, 1e-9);
  EXPECT_NEAR(law_of_cosines_magnitude(300, 180, 50), 250, 1e-9);
  EXPECT_NEAR(law_of_cosines_magnitude(30, 90, 40), 50, 1e-3);
  // Equal and opposite vectors must cancel to exactly 0, with no NaN from a root of a slightly
  // negative rounding remainder.
  EXPECT_EQ(law_of_cosines_magnitude(50, 180, 50), 0);
}

TEST(GroundSpeed, AHeadWindSlowsATailWindSpeedsACrossWindBarelyMatters) {
  // Wind speed and the direction it blows from, true airspeed, course: ground speed.
  const struct {
    float wind, from, tas, course;
    double want;
  } cases[] = {
      {50, 90, 300, 90, 250},   // on the nose
      {50, 270, 300, 90, 350},  // from behind
      // a head wind 20 degrees off the nose, across north
      {50, 10, 300, 350, std::sqrt(300.0 * 300 + 50 * 50 - 2 * 300 * 50 * std::cos(20 * kPi / 180))},
      {40, 0, 30, 90, 50},     // a wind across the course adds at a right angle
      {0, 123, 300, 45, 300},  // calm air
      {300, 45, 300, 45, 0},   // a head wind as strong as the aircraft
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ground_speed_on_course(c.wind, c.from, c.tas, c.course), c.want, 0.01) << c.from << " " << c.course;
}

TEST(InverseTrigonometry, StaysDefinedAtAndBeyondTheEnds) {
  const double xs[] = {-1.5, -1, -0.5, 0, 0.5, 1, 1.5};
  for (double x : xs) {
    // The expected values clamp the argument first, so 1.5 is compared with the arc functions at
    // 1.
    const double c = std::fmax(-1, std::fmin(1, x));
    EXPECT_NEAR(arcsin(x), std::asin(c), 1e-12) << x;
    EXPECT_NEAR(arccos(x), std::acos(c), 1e-12) << x;
    EXPECT_NEAR(stable_asin(static_cast<float>(x)), std::asin(c), 1e-6) << x;
    EXPECT_NEAR(stable_acos(static_cast<float>(x)), std::acos(c), 1e-6) << x;
  }
  // Unqualified, this is the namespace's own float atan2; the standard one is called with std::
  // where it serves as the reference.
  EXPECT_NEAR(atan2(1, -1), 3 * kPi / 4, 1e-6);
  EXPECT_NEAR(atan2(-1, -1), -3 * kPi / 4, 1e-6);
  EXPECT_NEAR(atan2(0, -1), kPi, 1e-6);
  EXPECT_NEAR(atan2(-2, 1), std::atan2(-2.0, 1.0), 1e-6);
  EXPECT_EQ(atan2(0, 0), 0);
}

TEST(PositionText, LatitudeAndLongitudeForms) {
  // The degree sign is a single Windows-1252 byte here, which keeps the fields at fixed offsets.
  const std::string deg(1, runtime::kDegreeSign);
  struct Case {
    bool latitude;
    float value;
    std::string want;
  };
  // Zero takes the letter S. Degrees are cut off and minutes rounded on their own, without a
  // carry, so 47.99999 shows 60.0 minutes instead of 48 degrees.
  const Case cases[] = {
      {true, 0, "S00" + deg + "00.0"},          {true, -33.8688f, "S33" + deg + "52.1"},
      {true, 47.4583f, "N47" + deg + "27.5"},   {true, 47.99999f, "N47" + deg + "60.0"},
      {false, -0.5f, "W000" + deg + "30.0"},    {false, -122.31f, "W122" + deg + "18.6"},
      {false, 4.7639f, "E004" + deg + "45.8"},  {false, 180, "E180" + deg + "00.0"},
      // No position at all: dashes, never a number.
      {true, std::numeric_limits<float>::quiet_NaN(), "---" + deg + "--.-"},
      {false, -std::numeric_limits<float>::infinity(), "----" + deg + "--.-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.latitude ? format_latitude(c.value, '.') : format_longitude(c.value, '.'), c.want) << c.value;
  }
  EXPECT_EQ(format_latitude(-33.8688f, ','), "S33" + deg + "52,1");
}

TEST(NumberParsing, DotsReadAsTheLocaleSeparator) {
  struct Case {
    const char* text;
    char money, decimal;
    std::optional<float> single;
    std::optional<std::int32_t> whole;
  };
  // Halves go to the even neighbour: 1.5 gives 2, 2.5 gives 2, 3.5 gives 4. 1e40 exceeds a float
  // and is refused by both, while 3000000000 fits a float but not a 32-bit integer.
  const Case cases[] = {
      {"1.5", '.', '.', 1.5f, 2},     {"1.5", ',', ',', 1.5f, 2},     {"2.5", ',', ',', 2.5f, 2},
      {"3.5", '.', '.', 3.5f, 4},     {" -47.25 ", '.', '.', -47.25f, -47},
      {"abc", '.', '.', std::nullopt, std::nullopt},                  {"", '.', '.', std::nullopt, std::nullopt},
      {"1,5", '.', '.', std::nullopt, std::nullopt},                  {"1e40", '.', '.', std::nullopt, std::nullopt},
      {"3000000000", '.', '.', 3e9f, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_single(c.text, c.money, c.decimal), c.single) << c.text;
    EXPECT_EQ(parse_long(c.text, c.money, c.decimal), c.whole) << c.text;
  }
}

TEST(NumberText, FormatThenParseRoundTrips) {
  const float values[] = {0.0f, 12.5f, -89.9f, 89.99f, 45.25f};
  for (float v : values) {
    // Letter, two degree digits and the degree sign take four bytes, so the minutes start at
    // offset 4.
    const std::string t = format_latitude(v, '.');
    // The minutes part parses back to what the text shows.
    const auto minutes = parse_single(t.substr(4), '.', '.');
    ASSERT_TRUE(minutes.has_value()) << t;
    const double a = std::fabs(v);
    // 0.05 is half of the last digit shown, the largest error that rounding to one decimal can
    // cause.
    EXPECT_NEAR(*minutes, (a - std::trunc(a)) * 60, 0.05) << t;
  }
}

TEST(Weights, PoundsAndKilograms) {
  EXPECT_FLOAT_EQ(kgs_to_lbs(1000), 2204.6f);
  EXPECT_FLOAT_EQ(lbs_to_kgs(2204.6f), 1000);
  // Converting there and back must return the same float within the few units in the last place
  // that the macro allows, zero included.
  for (float x : {0.0f, 1.0f, 123.456f, 68000.0f, 1e6f}) EXPECT_FLOAT_EQ(kgs_to_lbs(lbs_to_kgs(x)), x);
}

// Days 355 and 172 are 21 December and 21 June of a common year. The codes -1 and -2 are compared
// exactly, since they are markers and not hours; at 80 south in June the sun stays down, so a
// sunset query also gives -1.
TEST(SunriseSunset, PolarDaysAndAKnownSunrise) {
  EXPECT_EQ(sunrise_sunset_utc(355, 80, 0, 0, true), -1);   // polar night
  EXPECT_EQ(sunrise_sunset_utc(172, 80, 0, 0, true), -2);   // midnight sun
  EXPECT_EQ(sunrise_sunset_utc(172, -80, 0, 0, false), -1);
  // London on 21 June: sunrise about 03:43 UTC, sunset about 20:21 UTC.
  EXPECT_NEAR(sunrise_sunset_utc(172, 51.5f, -0.12f, 0, true), 3.72, 0.1);
  EXPECT_NEAR(sunrise_sunset_utc(172, 51.5f, -0.12f, 0, false), 20.35, 0.1);
  // Civil twilight starts earlier than sunrise.
  EXPECT_LT(sunrise_sunset_utc(172, 51.5f, -0.12f, 1, true), sunrise_sunset_utc(172, 51.5f, -0.12f, 0, true));
  // Tokyo in January: sunrise about 21:51 UTC of the previous day.
  EXPECT_NEAR(sunrise_sunset_utc(15, 35.68f, 139.77f, 0, true), 21.85, 0.1);
}

}  // namespace
}  // namespace lunavex
