/*
 * Pins the plan's packed file image and the check for room in the route. One sample plan is
 * written to an image that is then compared twice: field by field at literal byte offsets, and as
 * a whole with a golden file. Another test starts from arbitrary bytes and goes through a record
 * back to bytes. The offsets are plain numbers, so a field that moves in the image shows up as a
 * wrong value here.
 */
#include "fmc/model/plan/flight_plan.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

namespace lunavex {
namespace {

// Copies the bytes out, since image fields need not be aligned for their type: the float at 12938
// is not on a multiple of 4, and a cast pointer could not be read there.
template <class T>
T image_value(const FlightPlanImage& image, std::size_t offset) {
  T v;
  std::memcpy(&v, image.data() + offset, sizeof v);
  return v;
}

// The explicit length keeps blanks and zero characters in the result instead of stopping at the
// first zero.
std::string image_text(const FlightPlanImage& image, std::size_t offset, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(image.data()) + offset, n);
}

TEST(FlightPlanRecord, ANewRecordIsAllZeroBytes) {
  const FlightPlanRecord plan;
  const FlightPlanImage image = write_flight_plan_image(plan);
  // ASSERT ends the test at the first nonzero byte, where EXPECT could report thousands.
  for (std::size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], std::byte{0}) << i;
  // The length 7 is needed: a view built from the literal alone would end at its first zero and be
  // empty.
  EXPECT_EQ(plan.ident[0].view(), std::string_view("\0\0\0\0\0\0\0", 7));  // not blanks
  FlightPlanRecord assigned;
  // Assigning even an empty text fills the field with blanks, so it no longer equals an untouched
  // one.
  assigned.ident[0] = "";
  EXPECT_EQ(assigned.ident[0].view(), "       ");
}

// A plan with a value in every kind of field, the first and last points included.
FlightPlanRecord sample_plan() {
  FlightPlanRecord plan;
  plan.origin.ident = "EGLL";
  plan.origin.elevation = 83;
  plan.origin.name = "HEATHROW";
  plan.dest.ident = "EHAM";
  plan.dest.runway_position = 4711;
  plan.ident[0] = "EGLL";
  // Entry 99 lies far beyond dest_index 5: the image holds the arrays whole, however short the
  // route is.
  plan.ident[99] = "LAST";
  plan.name[1] = "BROOKMANS PARK";
  plan.latitude[0] = 51.5f;
  plan.longitude[99] = -0.25f;
  plan.type[1] = "VOR";
  plan.frequency[1] = "117.50";
  plan.via[1] = "DIRECT";
  plan.altitude1[2] = 6000;
  plan.altitude2[99] = 9000;
  plan.path_altitude[0] = 111;
  plan.constraint[3] = "M";
  plan.course[1] = 45.5f;
  plan.leg_distance[1] = 12.25f;
  plan.elapsed_time[1] = 3.5f;
  plan.eta[1] = 1435.0f;
  plan.cum_distance[99] = 400.0f;
  plan.speed[1] = 1250;
  plan.connected[1] = runtime::kTrue16;
  plan.fuel_used[1] = 812.0f;
  plan.wind_speed[0] = 35.0f;
  plan.wind_direction[0] = 270.0f;
  plan.to_flag[1] = 1;
  plan.total_distance = 400.0f;
  plan.dest_index = 5;
  plan.direct_course = 71.0f;
  plan.current_point = 2;
  return plan;
}

TEST(FlightPlanRecord, FieldsLandAtTheirImageOffsets) {
  const FlightPlanImage image = write_flight_plan_image(sample_plan());
  EXPECT_EQ(image_text(image, 0, 4), "EGLL");
  EXPECT_EQ(image_value<std::int32_t>(image, 12), 83);
  EXPECT_EQ(image_text(image, 28, 8), "HEATHROW");
  EXPECT_EQ(image_text(image, 64, 4), "EHAM");
  // runway_position comes after the 4-byte ident and five 4-byte numbers, so 24 bytes into the
  // airport entry.
  EXPECT_EQ(image_value<std::int32_t>(image, 64 + 24), 4711);
  EXPECT_EQ(image_text(image, 132, 7), "EGLL   ");
  // The last ident ends at 132 + 700 = 832, where the names begin.
  EXPECT_EQ(image_text(image, 132 + 99 * 7, 7), "LAST   ");
  EXPECT_EQ(image_text(image, 832 + 36, 14), "BROOKMANS PARK");
  EXPECT_EQ(image_value<float>(image, 4432), 51.5f);
  EXPECT_EQ(image_value<float>(image, 4832 + 99 * 4), -0.25f);
  EXPECT_EQ(image_text(image, 5232 + 3, 3), "VOR");
  EXPECT_EQ(image_text(image, 5532 + 6, 6), "117.50");
  EXPECT_EQ(image_text(image, 6132 + 12, 12), "DIRECT      ");
  EXPECT_EQ(image_value<std::int32_t>(image, 7332 + 8), 6000);
  EXPECT_EQ(image_value<std::int32_t>(image, 7732 + 99 * 4), 9000);
  EXPECT_EQ(image_value<std::int32_t>(image, 8132), 111);
  EXPECT_EQ(image_text(image, 8532 + 3, 1), "M");
  EXPECT_EQ(image_value<float>(image, 8632 + 4), 45.5f);
  EXPECT_EQ(image_value<float>(image, 9032 + 4), 12.25f);
  EXPECT_EQ(image_value<float>(image, 9432 + 4), 3.5f);
  EXPECT_EQ(image_value<float>(image, 9832 + 4), 1435.0f);
  EXPECT_EQ(image_value<float>(image, 10232 + 99 * 4), 400.0f);
  EXPECT_EQ(image_value<std::int16_t>(image, 10632 + 2), 1250);
  // True is stored as a 16-bit -1, not as 1.
  EXPECT_EQ(image_value<std::int16_t>(image, 10932 + 2), -1);
  EXPECT_EQ(image_value<float>(image, 11132 + 4), 812.0f);
  EXPECT_EQ(image_value<float>(image, 11932), 35.0f);
  EXPECT_EQ(image_value<float>(image, 12332), 270.0f);
  EXPECT_EQ(image_value<std::int16_t>(image, 12732 + 2), 1);
  EXPECT_EQ(image_value<float>(image, 12932), 400.0f);
  EXPECT_EQ(image_value<std::int16_t>(image, 12936), 5);
  EXPECT_EQ(image_value<float>(image, 12938), 71.0f);
  // The five characters from 12942 push this field to an odd offset; it fills the last two of the
  // 12949 bytes.
  EXPECT_EQ(image_value<std::int16_t>(image, 12947), 2);
}

// The image as the program wrote it before its records were laid out naturally in memory.
TEST(FlightPlanRecord, TheImageIsByteIdenticalToTheGoldenOne) {
  // The whole-image comparison also covers bytes that the field checks leave out, such as the
  // reserved fields.
  const FlightPlanImage image = write_flight_plan_image(sample_plan());
  testkit::expect_golden(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                         "images/flight_plan.bin");
}

TEST(FlightPlanRecord, AnImageReadBackIsTheSameByteForByte) {
  FlightPlanImage image;
  // The step 7 is odd, so the pattern runs through all 256 byte values before it repeats, and a
  // shifted or dropped byte shows.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::byte(static_cast<unsigned char>(i * 7 + 3));
  const FlightPlanRecord plan = read_flight_plan_image(image);
  // Images are compared, not fields: a float whose bytes form a NaN would be unequal to itself.
  EXPECT_EQ(write_flight_plan_image(plan), image);  // the reserved fields included
}

TEST(FlightPlanRecord, APlanHoldsAtMost99Points) {
  FlightPlanRecord plan;
  // Index 97 means 98 points, and one more makes 99; index 98 is already full.
  const std::pair<std::int16_t, bool> cases[] = {{0, true}, {97, true}, {98, false}, {99, false}};
  for (auto [dest_index, room] : cases) {
    plan.dest_index = dest_index;
    EXPECT_EQ(route_has_room(plan), room) << dest_index;
  }
}

TEST(FlightPlanRecord, AnEntryOfSeveralPointsFitsOnlyWhole) {
  FlightPlanRecord plan;
  plan.dest_index = 90;  // 91 points: 8 more fit, 9 do not
  // With -1 the sum is only 90, so it is the separate test for a negative count that refuses it.
  const std::pair<int, bool> cases[] = {{0, true}, {8, true}, {9, false}, {-1, false}};
  for (auto [more, room] : cases) EXPECT_EQ(route_has_room(plan, more), room) << more;
}

}  // namespace
}  // namespace lunavex
