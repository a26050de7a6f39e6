// Key events: each changes its variable; toggles sent twice restore; unknown ids are logged
// and change nothing; radio and transponder knobs step their BCD words.
#include "sim/key_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/win/headless.h"

namespace {

using namespace std::chrono_literals;
using simhost::KeyEvents;
using simhost::Variables;
using simhost::elevator_trim_of;
using simhost::kElevatorTrimUnits;

// Takes a snapshot in the order of variable_rows(), so two snapshots compare element by element
// with ==. The comparison is exact, with no tolerance, and sees only the variables that have a
// row.
std::vector<double> all_values(const Variables& v) {
  std::vector<double> values;
  for (const auto& row : simhost::variable_rows()) values.push_back(v.get(row.id));
  return values;
}

// Each row runs on Variables and KeyEvents of its own, so no case depends on the order of the
// table. An event that moves two variables has a row for each.
TEST(KeyEvents, EachEventChangesItsVariable) {
  struct Case {
    std::int32_t event, value, variable;
    double expected;
  };
  // Some events convert their value: 16210 on 0x101F8 is in sixteenths, 16210 / 16 = 1013.125, and
  // 0x102E7 and 0x102E6 step by 0.1 degree held in radians. BCD words such as 0x1095 are stored as
  // they are sent.
  const Case cases[] = {
      {0x102C1, 0, 0x16C, 1}, {0x102F5, 0, 0x2E4, 1}, {0x102F0, 0, 0x318, 1}, {0x10356, 0, 0x362, 1},
      {0x10144, 0, 0x7B, 1},  {0x10145, 0, 0x7C, 1},  {0x1013D, 0, 0x144, 1}, {0x10018, 0, 0x0B, 1},
      {0x102BF, 0, 0x170, 1}, {0x1034A, 0, 0x26D, 1}, {0x1034B, 0, 0x26B, 1}, {0x102C0, 0, 0x171, 1},
      {0x100D7, 0, 0x0E, 1},  {0x10348, 0, 0x26C, 1}, {0x10349, 0, 0x26E, 1}, {0x1039F, 0, 0x36A, 1},
      {0x10022, 0, 0x14B, 0}, {0x10022, 0, 0x14C, 16383},  // the model moves the gear after the lever
      {0x100FA, 0x3000, 0x145, 0x3000}, {0x100FA, 0x3000, 0x146, 0},  // the model moves the spoilers
      {0x10133, 0, 0x36E, 1}, {0x10134, 0, 0x36F, 1}, {0x10136, 0, 0x370, 1}, {0x103AD, 0, 0x371, 1},
      {0x102E7, 0, 0x313, 0.1 * std::numbers::pi / 180.0}, {0x102E6, 0, 0x313, -0.1 * std::numbers::pi / 180.0},
      {0x100A2, 6553, 0x148, 6553},
      {0x100AA, 46945, 0x30F, 46945 / 46945.5587},
      {0x100AC, 0x1095, 0x18, 0x1095}, {0x100AD, 0x1320, 0x1B, 0x1320},
      {0x100B4, 273, 0x2D, 273},
      {0x101F8, 16210, 0x4B, 1013.125},
      {0x102FA, 0, 0x2E7, 1},
      {0x10218, 0, 0x0D, 1},
      {0x10100, 0, 0x67, 1}, {0x1010F, 0, 0x6A, 1}, {0x10110, 0, 0x70, 1}, {0x1010E, 0, 0x70, 1},
      {0x1022D, 0, 0x73, 1}, {0x10230, 0, 0x75, 1},
      {0x10160, 0, 0x134, 1}, {0x10161, 0, 0x134, 1},
      {0x101BF, 0, 0x230, 1}, {0x101C4, 0, 0x23A, 1},  // the engine masters on
  };
  for (const Case& c : cases) {
    Variables v;
    // Starts 0x0D at 0 so that the 0x10218 row, which expects 1, can pass only if the event
    // changes it.
    v.set(0x0D, 0.0);
    KeyEvents events(v, nullptr);
    events.send(c.event, c.value);
    // Allows a few units in the last place, which the trim row needs: elevator_trim_of may return
    // a value slightly off the plain quotient 46945 / 46945.5587.
    EXPECT_DOUBLE_EQ(v.get(c.variable), c.expected) << std::hex << c.event << " on " << c.variable;
  }
}

TEST(KeyEvents, TheCrossfeedShutsAfterOpening) {
  Variables v;
  KeyEvents events(v, nullptr);
  events.send(0x10161, 0);
  // Without the valve first seen open, the check for 0 below could pass on a valve that never
  // moved.
  ASSERT_EQ(v.get(0x134), 1.0);
  events.send(0x1015F, 0);
  EXPECT_EQ(v.get(0x134), 0.0);
}

// A trim set by its event reads back, times the factor and truncated, as the value sent.
TEST(KeyEvents, TheElevatorTrimReadsBackAsSent) {
  int moved = 0;
  // Both signs matter because truncation goes toward zero: a product just under 5 would read back
  // as 4, and one just above -5 as -4.
  for (std::int32_t value = -16383; value <= 16383; ++value) {
    const double trim = elevator_trim_of(value);
    EXPECT_EQ(std::trunc(trim * kElevatorTrimUnits), value) << value;
    // One unit of the event is about 2.1e-5 in the variable, so 1e-12 permits a rounding
    // correction but no shift by a unit.
    EXPECT_NEAR(trim, value / kElevatorTrimUnits, 1e-12) << value;
    moved += trim != value / kElevatorTrimUnits ? 1 : 0;
  }
  EXPECT_GT(moved, 0) << "some quotients fall short";
}

TEST(KeyEvents, TogglesSentTwiceRestore) {
  Variables v;
  KeyEvents events(v, nullptr);
  for (std::int32_t id : {0x102C1, 0x102F5, 0x102F0, 0x10356, 0x10144, 0x10145, 0x100D8, 0x1013D, 0x10022, 0x10018,
                          0x102BF, 0x1034A, 0x1034B, 0x102C0, 0x100D7, 0x10348, 0x10349}) {
    // Taken afresh for each id, since all ids share one simulator state; an id that fails to
    // restore is reported by itself.
    const auto before = all_values(v);
    const auto controls = events.controls();
    events.send(id, 0);
    // A toggle may act on a variable or only on the controls, so either counts. Without this check
    // an id with no effect would pass the restore checks below.
    EXPECT_TRUE(all_values(v) != before || !(events.controls() == controls)) << std::hex << id << " changed nothing";
    events.send(id, 0);
    EXPECT_EQ(all_values(v), before) << std::hex << id;
    EXPECT_TRUE(events.controls() == controls) << std::hex << id;
  }
}

TEST(KeyEvents, HoldsOffAndControls) {
  Variables v;
  KeyEvents events(v, nullptr);
  for (std::int32_t on : {0x10100, 0x1010E, 0x1022D, 0x10230, 0x1013D}) events.send(on, 0);
  for (std::int32_t off : {0x100FF, 0x10116, 0x1022E, 0x10231, 0x10210}) events.send(off, 0);
  for (std::int32_t var : {0x67, 0x70, 0x73, 0x75, 0x144}) EXPECT_EQ(v.get(var), 0.0) << std::hex << var;

  events.send(0x101FA, 270);
  events.send(0x1024C, 5000);
  events.send(0x101F4, -1800);
  events.send(0x101F5, 250);
  events.send(0x1011C, 20000);
  events.send(0x1011D, -5000);
  EXPECT_EQ(events.controls().heading_ref, 270);
  EXPECT_EQ(events.controls().altitude_ref, 5000);
  EXPECT_EQ(events.controls().vertical_speed_ref, -1800);
  EXPECT_EQ(events.controls().speed_ref, 250);
  EXPECT_EQ(events.controls().throttle[0], 16383) << "held to the lever's range";
  EXPECT_EQ(events.controls().throttle[1], -4096);
  // The autobrake stays within its positions.
  for (int i = 0; i < 8; ++i) events.send(0x102FB, 0);
  // Eight sends must stop at 0 and not count on below it.
  EXPECT_EQ(v.get(0x2E7), 0.0);
}

TEST(KeyEvents, UnknownIdIsLoggedAndChangesNothing) {
  platform::win::HeadlessSystem clock;
  // Advanced before the event is sent, so the record's 1250 ms must come from the clock and cannot
  // be the default time of 0.
  clock.advance(1250ms);
  Variables v;
  KeyEvents events(v, &clock);
  const auto before = all_values(v);
  const auto controls = events.controls();
  EXPECT_FALSE(events.has_effect(0x10044));
  events.send(0x10044, 0);
  EXPECT_EQ(all_values(v), before);
  EXPECT_TRUE(events.controls() == controls);
  // Stops the test here on an empty log, where reading element 0 below would be undefined.
  ASSERT_EQ(events.log().size(), 1u);
  EXPECT_EQ(events.log()[0], (simhost::KeyEventRecord{0x10044, 0, 1250ms}));
}

TEST(KeyEvents, RadioAndTransponderKnobs) {
  struct Case {
    std::int32_t variable;
    double start;
    std::vector<std::int32_t> events;
    double expected;
  };
  // Each knob turns its own digits and carries nothing into the others: 0x1095 up gives 0x1000,
  // not 0x1100, and 0x1720 up gives 0x0820 with the .20 kept. Squawk digits are octal, so 0 down
  // goes to 7, then 6.
  const Case cases[] = {
      {0x269, 0x3600, {0x10064}, 0x1800},          // COM1 standby 136.00 up: wraps to 118.00
      {0x269, 0x1800, {0x10065}, 0x3600},          // and down again
      {0x368, 0x1095, {0x1006A}, 0x1000},          // NAV1 standby .95 up: .00 of the same MHz
      {0x368, 0x1000, {0x1006B}, 0x1095},
      {0x369, 0x1720, {0x1006C}, 0x0820},          // NAV2 117 up: 108
      {0x26, 0x7700, {0x10397}, 0x0700},           // squawk thousands 7 up: 0
      {0x26, 0x1200, {0x10076, 0x10076}, 0x1206},  // units 0 down twice: 6
      {0x10, 0x0390, {0x10083}, 0x0300},           // ADF tens 9 up: 0
  };
  for (const Case& c : cases) {
    Variables v;
    v.set(c.variable, c.start);
    KeyEvents events(v, nullptr);
    for (std::int32_t id : c.events) events.send(id, 0);
    EXPECT_EQ(static_cast<int>(v.get(c.variable)), static_cast<int>(c.expected))
        << std::hex << c.variable << " from " << c.start;
  }
  Variables v;
  KeyEvents events(v, nullptr);
  // Both words are read before the swap overwrites them, so the checks below compare each with the
  // other's old value.
  const double active = v.get(0x18), standby = v.get(0x368);
  events.send(0x10390, 0);
  EXPECT_EQ(v.get(0x18), standby);
  EXPECT_EQ(v.get(0x368), active);
}

}  // namespace
