// The LEGS display list: point rows with magnetic courses, hold rows after their fixes and
// empty rows after disconnected points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/data_files.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

using testing::PlanPoint;
using testing::write_plan;

class LegsListTest : public ::testing::Test {
 protected:
  FlightPlanRecord& plan() { return fmc.route.flight_plan; }
  const LegsList& legs() const { return fmc.route.legs_list; }

  // The rows' names, in order; a discontinuity row reads "-".
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    // The last row is included, so even an empty list, whose last_row is 0, gives one entry.
    for (int r = 0; r <= legs().last_row; ++r) {
      const auto row = static_cast<std::size_t>(r);
      // The ident is compared with its seven blanks untrimmed, because an unused row holds zero
      // bytes and must not pass for a discontinuity.
      out.push_back(legs().ident[row].view() == "       " ? "-" : legs().name[row].trimmed());
    }
    return out;
  }

  // A hold in the next free slot at plan point `fix`.
  HoldRecord& add_hold(std::int16_t fix) {
    // Sets no more than the ident and the route index; position, altitude and speed are left to
    // the test that needs them. The caller may keep the reference and change the hold between two
    // rebuilds.
    HoldRecord& hold = fmc.lateral.hold_table[static_cast<std::size_t>(fmc.lateral.hold_count++)];
    hold.hold_fix_ident = plan().ident[static_cast<std::size_t>(fix)].trimmed();
    hold.route_index = fix;
    return hold;
  }

  // The order of these three matters: members are constructed as declared, os keeps a pointer to
  // win, and fmc is built from os.
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
};

// KAAA, ALPHA, BRAVO, CHARL, KBBB.
void write_five_points(FlightPlanRecord& plan, std::int16_t current_point) {
  // The point numbers run from 0 for KAAA to 4 for KBBB, the destination; the tests index the plan
  // by them.
  write_plan(plan, {{"KAAA"}, {"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"KBBB"}}, current_point);
}

TEST_F(LegsListTest, WithoutAnActivePointTheListIsEmpty) {
  write_five_points(plan(), 0);
  // Old values go in first, so the test fails if the rebuild returns early without clearing the
  // list.
  fmc.route.legs_list.last_row = 7;
  fmc.route.legs_list.ident[0] = "OLD";
  rebuild_legs_list(fmc);
  EXPECT_EQ(legs().last_row, 0);
  EXPECT_EQ(legs().ident[0].view(), std::string_view("\0\0\0\0\0\0\0", 7));
}

TEST_F(LegsListTest, RowsRunFromTheFromPointToTheDestination) {
  write_five_points(plan(), 1);
  // With point 1 active the list starts at point 0, so row 2 is plan point 2 and the same
  // subscript serves both sides of the checks.
  plan().cum_distance[2] = 123.5f;
  plan().speed[2] = 250;
  plan().eta[2] = 1435;
  plan().via[2] = "J12";
  plan().altitude1[2] = 9000;
  plan().constraint[2] = "A";
  rebuild_legs_list(fmc);
  EXPECT_EQ(rows(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "CHARL", "KBBB"}));
  EXPECT_EQ(legs().cum_distance[2], 123.5f);
  EXPECT_EQ(legs().speed[2], 250);
  EXPECT_EQ(legs().eta[2], 1435.0f);
  EXPECT_EQ(legs().via[2].trimmed(), "J12");
  EXPECT_EQ(legs().altitude1[2], 9000);
  EXPECT_EQ(legs().constraint[2].view(), "A");

  // The list now starts at point 2 and has three rows, 0 to 2. Row 3 was CHARL's in the first
  // build, so finding zero bytes there shows that the old rows were cleared.
  plan().current_point = 3;  // the row before the active point is the FROM point
  rebuild_legs_list(fmc);
  EXPECT_EQ(rows(), (std::vector<std::string>{"BRAVO", "CHARL", "KBBB"}));
  // Rows past the last one are all zero.
  EXPECT_EQ(legs().ident[3].view(), std::string_view("\0\0\0\0\0\0\0", 7));
}

TEST_F(LegsListTest, ADisconnectedPointIsFollowedByAnEmptyRow) {
  write_five_points(plan(), 1);
  // BRAVO's flag breaks the route behind BRAVO, not in front of it: the empty row becomes row 3
  // and CHARL moves down to row 4.
  plan().connected[2] = runtime::kFalse16;
  rebuild_legs_list(fmc);
  EXPECT_EQ(rows(), (std::vector<std::string>{"KAAA", "ALPHA", "BRAVO", "-", "CHARL", "KBBB"}));
  EXPECT_EQ(legs().connected[2], runtime::kFalse16);
  // The discontinuity row: a blank ident, everything else zero.
  EXPECT_EQ(legs().name[3].view(), std::string(36, '\0'));
  // The empty row does not take over BRAVO's fields, so its zero here is its own blank state and
  // not a copied flag.
  EXPECT_EQ(legs().connected[3], 0);
  EXPECT_EQ(legs().course[3], 0.0f);
  EXPECT_EQ(legs().frequency[3].view(), std::string(6, '\0'));
}

TEST_F(LegsListTest, AHoldRowFollowsItsFix) {
  write_five_points(plan(), 1);
  plan().type[1] = "VOR";
  plan().frequency[1] = "113.60";
  plan().eta[1] = 1200;
  plan().cum_distance[1] = 40;
  plan().wind_speed[1] = 30;
  plan().wind_direction[1] = 270;
  // The hold sits at point 1, so its row is row 2, and BRAVO moves down to row 3.
  HoldRecord& hold = add_hold(1);
  hold.hold_fix_lat = 1.25f;
  hold.hold_fix_lon = 2.5f;
  hold.altitude = 12000;
  hold.target_speed = 220.5f;  // halves go to even
  rebuild_legs_list(fmc);

  EXPECT_EQ(rows(), (std::vector<std::string>{"KAAA", "ALPHA", "ALPHA - HOLD", "BRAVO", "CHARL", "KBBB"}));
  const std::size_t r = 2;
  EXPECT_EQ(legs().ident[r].str(), "ALPHA  ");
  EXPECT_EQ(legs().course[r], 999.0f);
  EXPECT_EQ(legs().leg_distance[r], 999.0f);
  EXPECT_EQ(legs().constraint[r].view(), "T");
  EXPECT_EQ(legs().altitude1[r], 12000);
  EXPECT_EQ(legs().altitude2[r], 0);
  EXPECT_EQ(legs().speed[r], 220);
  EXPECT_EQ(legs().latitude[r], 1.25f);
  EXPECT_EQ(legs().longitude[r], 2.5f);
  // The rest comes from the fix's point.
  EXPECT_EQ(legs().type[r].view(), "VOR");
  EXPECT_EQ(legs().frequency[r].view(), "113.60");
  EXPECT_EQ(legs().eta[r], 1200.0f);
  EXPECT_EQ(legs().cum_distance[r], 40.0f);
  EXPECT_EQ(legs().wind_speed[r], 30.0f);
  EXPECT_EQ(legs().wind_direction[r], 270.0f);
  // This is ALPHA's flag, taken over with the other fields of the fix's point.
  EXPECT_EQ(legs().connected[r], runtime::kTrue16);

  // The second tie goes up, where 220.5 went down, which tells rounding to even from plain
  // truncation or from rounding halves up.
  hold.target_speed = 221.5f;
  rebuild_legs_list(fmc);
  EXPECT_EQ(legs().speed[r], 222);
}

// A hold at point n is written when the list reaches point n + 1. With point 3 active the list
// starts at 2, so a hold at 1 gets a row and one at 0 does not; one at the destination, 4, would
// need a point 5. In the last case BRAVO's flag is used twice, once after the hold's row and once
// after BRAVO's own.
TEST_F(LegsListTest, WhichHoldsGetARowAndWhere) {
  struct Case {
    const char* what;
    std::int16_t current_point;
    std::int16_t fix;
    bool next_point_connected;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"a hold before the FROM point comes first", 3, 1, true, {"ALPHA - HOLD", "BRAVO", "CHARL", "KBBB"}},
      {"a hold further back has no row", 3, 0, true, {"BRAVO", "CHARL", "KBBB"}},
      {"a hold at the destination has no row", 1, 4, true, {"KAAA", "ALPHA", "BRAVO", "CHARL", "KBBB"}},
      {"the point after the fix disconnected: two empty rows", 1, 1, false,
       {"KAAA", "ALPHA", "ALPHA - HOLD", "-", "BRAVO", "-", "CHARL", "KBBB"}},
  };
  for (const Case& c : cases) {
    write_five_points(plan(), c.current_point);
    // For the hold at the destination this touches point 5, beyond the end of the list, where the
    // flag has no effect.
    plan().connected[static_cast<std::size_t>(c.fix + 1)] = runtime::to_bool16(c.next_point_connected);
    fmc.lateral.hold_table = {};
    fmc.lateral.hold_count = 0;
    add_hold(c.fix);
    rebuild_legs_list(fmc);
    EXPECT_EQ(rows(), c.want) << c.what;
  }
}

TEST_F(LegsListTest, CoursesAreMagnetic) {
  // A variation grid of +10 degrees at 10E and -10 degrees at 10W.
  testing::TempFolder data;
  // The header is mere filler of the right length; the grid values follow it.
  std::string grid(files::kMagVarHeaderSize, 'h');
  // The column loop is the outer one, so the grid is written column by column, and column 350
  // stands for 10W.
  for (int x = 0; x < files::kMagVarColumns; ++x)
    for (int y = 0; y < files::kMagVarRows; ++y) {
      const double variation = x == 10 ? 10.0 : x == 350 ? -10.0 : 0.0;
      // The file keeps 16-bit multiples of a fixed unit, so a variation may be slightly rounded;
      // hence the small tolerance in the checks below.
      const auto v = static_cast<std::int16_t>(std::lround(variation / files::kMagVarUnit));
      grid.append(reinterpret_cast<const char*>(&v), 2);
    }
  testing::write_file(data.path() / "magdec.fmc", grid);
  fmc.navdb.data_folder = data.path();

  write_plan(plan(), {{"KAAA"}, {"EAST", "DIRECT", "ISC", 0.5f, 10.5f}, {"WEST", "DIRECT", "ISC", 0.5f, -10.5f}, {"KBBB"}},
             1);
  plan().course[1] = 5;
  plan().course[2] = 355;
  rebuild_legs_list(fmc);
  // An easterly variation is taken off and the result wrapped: 5 - 10 gives 355, and 355 + 10
  // gives 5. Both cross north, one in each direction.
  EXPECT_NEAR(legs().course[1], 355, 0.01);
  EXPECT_NEAR(legs().course[2], 5, 0.01);
  EXPECT_EQ(plan().course[1], 5.0f);  // the plan keeps its true courses
}

TEST_F(LegsListTest, FrequenciesTakeTheUsersDecimalSeparator) {
  fmc.core.startup.decimal_separator = ",";
  write_five_points(plan(), 1);
  plan().frequency[1] = "110.30";
  add_hold(1);
  rebuild_legs_list(fmc);
  EXPECT_EQ(legs().frequency[1].view(), "110,30");
  EXPECT_EQ(legs().frequency[2].view(), "110,30");  // the hold row's copy
  // Row 3 is BRAVO, for which the test sets no frequency: the separator is changed in the zero
  // text too.
  EXPECT_EQ(legs().frequency[3].view(), "000,00");
}

TEST_F(LegsListTest, AFullPlanWithHoldsAndDiscontinuitiesStopsAtRow99) {
  // 99 points, 5 holds and 3 discontinuities would need 107 rows.
  plan() = FlightPlanRecord();
  // Points 0 to 98, filled directly, with each name carrying its point number so that a row shows
  // which point it came from.
  for (std::size_t i = 0; i < 99; ++i) {
    plan().ident[i] = "P" + std::to_string(i);
    plan().name[i] = "P" + std::to_string(i);
    plan().connected[i] = runtime::kTrue16;
  }
  plan().dest_index = 98;
  plan().current_point = 1;
  for (std::size_t i : {10u, 20u, 30u}) plan().connected[i] = runtime::kFalse16;
  for (std::int16_t fix = 40; fix < 45; ++fix) add_hold(fix);
  rebuild_legs_list(fmc);
  EXPECT_EQ(legs().last_row, 99);
  // Row 99 holds what fits there: point 91 after 3 empty rows and 5 hold rows.
  EXPECT_EQ(legs().name[99].trimmed(), "P91");
  EXPECT_EQ(legs().name[52].trimmed(), "P44 - HOLD");
}

// The values sit in first, second, third and last elements, so the checks cover the element size
// as well as where a field starts. The last name, for one, lies at 702 + 99 * 36 = 4266 and ends
// just where the latitudes begin, at 4302.
TEST(LegsListImage, FieldsLandAtTheirOffsetsAndReadBackByteForByte) {
  LegsList list;
  list.last_row = 3;
  list.ident[1] = "ALPHA";
  list.name[99] = "ALPHA - HOLD";
  list.latitude[0] = 51.5f;
  list.frequency[1] = "110,30";
  list.constraint[2] = "T";
  list.course[1] = 999.0f;
  list.speed[99] = 220;
  list.connected[1] = runtime::kTrue16;
  list.wind_direction[99] = 270.0f;
  const auto image = write_legs_list_image(list);
  ASSERT_EQ(image.size(), 10902u);
  auto text = [&](std::size_t at, std::size_t n) { return std::string(reinterpret_cast<const char*>(&image[at]), n); };
  // The sample argument gives nothing but the type to read; its value is not used.
  auto value = [&](auto sample, std::size_t at) {
    decltype(sample) v;
    std::memcpy(&v, &image[at], sizeof v);
    return v;
  };
  EXPECT_EQ(value(std::int16_t{}, 0), 3);
  EXPECT_EQ(text(2 + 7, 7), "ALPHA  ");
  EXPECT_EQ(text(702 + 99 * 36, 12), "ALPHA - HOLD");
  EXPECT_EQ(value(float{}, 4302), 51.5f);
  EXPECT_EQ(text(5402 + 6, 6), "110,30");
  EXPECT_EQ(text(8002 + 2, 1), "T");
  EXPECT_EQ(value(float{}, 8102 + 4), 999.0f);
  EXPECT_EQ(value(std::int16_t{}, 9702 + 99 * 2), 220);
  // A true flag is stored as -1, with both bytes set, and not as 1.
  EXPECT_EQ(value(std::int16_t{}, 9902 + 2), -1);
  EXPECT_EQ(value(float{}, 10502 + 99 * 4), 270.0f);

  LegsListImage::Bytes any;
  // A step of 7 runs through all 256 byte values before repeating, so flags that are neither true
  // nor false and texts that are not plain characters occur too. They must come back unchanged,
  // which fails if reading tidies a value or if a byte belongs to no field.
  for (std::size_t i = 0; i < any.size(); ++i) any[i] = std::byte(static_cast<unsigned char>(i * 7 + 1));
  EXPECT_EQ(write_legs_list_image(read_legs_list_image(any)), any);
}

}  // namespace
}  // namespace lunavex
