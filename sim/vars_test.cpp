// The variable rows: each id the module reads is there in the unit its reader decodes; values
// decode back through the readers' factors; texts hand out their pointer; pins hold.
#include "sim/vars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

namespace fsapi = platform::fsapi;
using simhost::Variables;

// Each call starts from a fresh record holding only the id; look_up fills in the rest. The call
// also marks the variable as looked up or, for an id without a row, adds to the unknown count, so
// tests on those counters depend on how often this runs.
fsapi::VariableRecord look(Variables& v, std::int32_t id) {
  fsapi::VariableRecord r;
  r.id = id;
  v.look_up(r);
  return r;
}

TEST(Variables, RowsCarryTheUnitsTheirReadersDecode) {
  struct Case {
    std::int32_t id;
    std::int32_t type;
    std::string_view unit;
  };
  const Case cases[] = {
      {0x01, fsapi::variable_type::number, "18 Hz ticks"},
      {0x02, fsapi::variable_type::number, "1/256 m"},
      {0x41, fsapi::variable_type::number, "1/256 m/s"},
      {0x49, fsapi::variable_type::number, "m"},
      {0x40, fsapi::variable_type::number, "Mach x 20480"},
      {0x157, fsapi::variable_type::number, "m/s"},
      {0x340, fsapi::variable_type::number, "m/s"},
      {0x266, fsapi::variable_type::number, "m"},
      {0x267, fsapi::variable_type::number, "m"},
      {0x30E, fsapi::variable_type::number, "rad"},
      {0x310, fsapi::variable_type::number, "rad"},
      {0x15E, fsapi::variable_type::number, "deg C / 256"},
      {0x148, fsapi::variable_type::number, "fifths of 16384"},
      {0x149, fsapi::variable_type::number, "0..16384"},
      {0x18, fsapi::variable_type::integer, "BCD"},
      {0x26, fsapi::variable_type::integer, "BCD"},
      {0x2E, fsapi::variable_type::integer, "flag word"},
      {0x13, fsapi::variable_type::text, "text"},
      {0x2F, fsapi::variable_type::text, "text"},
      {0x38, fsapi::variable_type::text, "text"},
  };
  // Holds addresses, not copies, which relies on variable_rows() returning a reference to a vector
  // that outlives the loop.
  std::map<std::int32_t, const simhost::VariableRow*> by_id;
  for (const auto& row : simhost::variable_rows()) {
    // emplace keeps the first row and returns false for a repeated id, so a duplicate is reported
    // instead of silently replacing the earlier row.
    EXPECT_TRUE(by_id.emplace(row.id, &row).second) << "two rows for " << std::hex << row.id;
  }
  Variables v;
  for (const Case& c : cases) {
    // Must stop the test here: operator[] below would insert a null pointer for a missing id and
    // then dereference it.
    ASSERT_TRUE(by_id.count(c.id)) << std::hex << c.id;
    EXPECT_EQ(by_id[c.id]->type, c.type) << std::hex << c.id;
    EXPECT_EQ(by_id[c.id]->unit, c.unit) << std::hex << c.id;
    EXPECT_EQ(look(v, c.id).type, c.type) << std::hex << c.id;
  }
  // Every id the module reads, including the ones the table above does not single out.
  for (std::int32_t id : {0x05, 0x06, 0x07, 0x08, 0x3C, 0x3D, 0x47, 0x48, 0x4A, 0x51, 0x52, 0x56, 0x12F, 0x130,
                          0x131, 0x132, 0x122, 0x124, 0x12A, 0x16C, 0x2E4, 0x2F3, 0x270, 0x283, 0x30F, 0x36A, 0x371}) {
    EXPECT_TRUE(v.known(id)) << std::hex << id;
  }
  // Covers the look calls in the first loop; known() only searches the map and leaves the counter
  // alone.
  EXPECT_EQ(v.unknown_look_ups(), 0u);
}

TEST(Variables, UnknownIdReadsZeroAndIsCounted) {
  Variables v;
  fsapi::VariableRecord r;
  r.id = 0x3FF;
  // Non-zero starting values show that look_up writes the zeros itself and doesn't merely leave a
  // fresh record untouched.
  r.value.number = 7.0;
  r.previous.number = 7.0;
  v.look_up(r);
  EXPECT_EQ(r.value.bits, 0u);
  EXPECT_EQ(r.previous.bits, 0u);
  look(v, 0x3FE);
  EXPECT_EQ(v.unknown_look_ups(), 2u);
}

TEST(Variables, PositionHeadingAndTemperatureDecodeThroughTheReadersFactors) {
  struct Case {
    double lat, lon, alt_m, heading, oat;
  };
  const Case cases[] = {{51.4724, -0.4891, 25.0, 180.0, 15.0},
                        {-33.9461, 151.1772, 6.0, 359.5, 31.5},
                        {64.13, -21.94, 52.0, 0.0, -56.5},
                        {0.0, 179.999, 0.0, 90.0, 0.0}};
  for (const Case& c : cases) {
    Variables v;
    v.put_position(c.lat, c.lon, c.alt_m);
    v.put_heading(c.heading, c.heading);
    v.put_outside_temperature(c.oat);
    // The variable holds degrees divided by the factor: 51.4724 degrees north is about 5.72
    // million units, and multiplying gives the degrees back.
    const double lat = look(v, 0x47).value.number * simhost::kLatitudeFactor;
    double lon = look(v, 0x48).value.number * simhost::kLongitudeFactor;
    // A western longitude may arrive as a positive turn: 359.5109 folds to -0.4891, while 179.999
    // stays as it is.
    if (lon > 180.0) lon -= 360.0;
    EXPECT_NEAR(lat, c.lat, 1e-5);
    EXPECT_NEAR(lon, c.lon, 1e-5);
    EXPECT_NEAR(look(v, 0x56).value.number, c.heading, 1e-9);
    EXPECT_NEAR(look(v, 0x49).value.number, c.alt_m, 1e-9);
    // This variable holds 1/256 of the temperature, so -56.5 is kept as -0.220703125; 0x155 below
    // holds plain degrees.
    EXPECT_NEAR(look(v, 0x15E).value.number * 256.0, c.oat, 1e-9);
    EXPECT_NEAR(look(v, 0x155).value.number, c.oat, 1e-9);
  }
}

TEST(Variables, IntegerTextAndPreviousValues) {
  Variables v;
  v.set(0x18, 0x1095);  // NAV1 110.95 in BCD
  fsapi::VariableRecord r = look(v, 0x18);
  std::int32_t first;
  // An integer variable is delivered as a 32-bit integer at the start of the value, so its bytes
  // are copied out and not read as a double. set takes 0x1095 as 4245.0, and it must come back as
  // the integer 4245.
  std::memcpy(&first, &r.value, sizeof first);
  EXPECT_EQ(first, 0x1095);

  v.set_text(0x2F, "LON");
  r = look(v, 0x2F);
  EXPECT_STREQ(r.value.text, "LON");
  // The record points into the string Variables holds, so a later set_text on the same id can
  // invalidate the pointer.
  EXPECT_EQ(r.value.text, v.text(0x2F).c_str()) << "the host's own text, not a copy";

  v.set(0x3D, 120.0);
  v.set(0x3D, 125.0);
  r = look(v, 0x3D);
  EXPECT_EQ(r.value.number, 125.0);
  // The previous value moves with writes, not look-ups: nothing looked the variable up between 120
  // and 125.
  EXPECT_EQ(r.previous.number, 120.0);
}

TEST(Variables, DisplayPowerFollowsTheBatteryMaster) {
  Variables v;
  EXPECT_EQ(v.get(0x2F3), 0.0);
  v.set(0x16C, 1.0);
  // Writing 0x16C alone moves 0x2F3 within the same set call. Only non-zero is required, not a
  // particular level.
  EXPECT_NE(v.get(0x2F3), 0.0);
  v.set(0x16C, 0.0);
  EXPECT_EQ(v.get(0x2F3), 0.0);
}

TEST(Variables, APinHoldsAgainstTheModelUntilReleased) {
  Variables v;
  v.pin(0x01, 5.0);
  v.set(0x01, 6.0);
  EXPECT_EQ(v.get(0x01), 5.0);
  EXPECT_TRUE(v.pinned(0x01));
  v.release(0x01);
  // The write made under the pin was dropped, so 6.0 is written again before it is read.
  v.set(0x01, 6.0);
  EXPECT_EQ(v.get(0x01), 6.0);
}

// The host's writes are counted, a pin's are not; a look-up is remembered, and an id without a
// row is named.
TEST(Variables, WritesAndLookUpsAreKeptPerVariable) {
  Variables v;
  EXPECT_EQ(v.writes(0x3D), 0u) << "the starting value is no write";
  v.set(0x3D, 250);
  // Repeating the same value still counts, because writes are counted and not changes.
  v.set(0x3D, 250);
  v.set_text(0x2F, "BPK");
  v.pin(0x4A, 1000);
  EXPECT_EQ(v.writes(0x3D), 2u);
  EXPECT_EQ(v.writes(0x2F), 1u);
  EXPECT_EQ(v.writes(0x4A), 0u);
  // Neither set, set_text nor pin marks a variable as looked up.
  EXPECT_TRUE(v.looked_up_ids().empty());
  look(v, 0x3D);
  look(v, 0x7FF);
  EXPECT_TRUE(v.looked_up(0x3D));
  EXPECT_FALSE(v.looked_up(0x4A));
  EXPECT_EQ(v.looked_up_ids(), std::vector<std::int32_t>{0x3D});
  EXPECT_EQ(v.unknown_ids(), std::set<std::int32_t>{0x7FF});
}

// Every row of the module's variables says who writes it: the model, a key event it names, or
// nothing, for a reason it gives.
TEST(SimRows, EachVariableNamesItsWriter) {
  for (const auto& row : simhost::variable_rows()) {
    if (row.writer == simhost::Writer::events) EXPECT_NE(row.event, 0) << row.name;
    if (row.writer == simhost::Writer::constant) EXPECT_FALSE(row.why.empty()) << row.name;
    // Together with the first check this ties the two fields both ways: a key event is named
    // exactly when events write the row.
    if (row.writer != simhost::Writer::events) EXPECT_EQ(row.event, 0) << row.name;
  }
}

// Every offset row is coded in its offset's size, and no two rows share a byte, so a client's
// write is followed through exactly the rows it touches.
TEST(SimRows, OffsetsAreCodedInTheirSizeAndApart) {
  using simhost::Codec;
  const auto size_of = [](Codec c) -> std::uint32_t {
    switch (c) {
      case Codec::flag16:
      case Codec::int16: return 2;
      case Codec::int32:
      case Codec::heading:
      case Codec::angle: return 4;
      case Codec::float64:
      case Codec::latitude:
      case Codec::longitude: return 8;
      // Covers none and bytes, which never reach the size comparison. A new codec left out of this
      // switch would give 0 and fail there, since those rows have a non-zero size.
      default: return 0;
    }
  };
  std::vector<const simhost::VariableRow*> with_offset;
  for (const auto& row : simhost::sim_rows()) {
    if (row.offset.size == 0) {
      EXPECT_EQ(row.codec, Codec::none) << row.name;
      continue;
    }
    ASSERT_NE(row.codec, Codec::none) << row.name;
    if (row.codec != Codec::bytes) {
      EXPECT_EQ(size_of(row.codec), row.offset.size) << row.name;
    }
    for (const auto* other : with_offset) {
      // Ranges are half open: a 2-byte row at 0x10 and another at 0x12 pass, but one at 0x11
      // overlaps. Comparing with earlier rows only still covers each pair once.
      EXPECT_TRUE(row.offset.at + row.offset.size <= other->offset.at || other->offset.at + other->offset.size <= row.offset.at)
          << row.name << " overlaps " << other->name;
    }
    with_offset.push_back(&row);
  }
  for (const auto& row : simhost::sim_rows()) {
    EXPECT_FALSE(row.name.empty()) << std::hex << row.id;
  }
}

TEST(SimRows, EachCodecReadsBackWhatItWrote) {
  namespace offsets = platform::fsuipc::offsets;
  const auto row_at = [](std::uint32_t at) -> const simhost::VariableRow& {
    for (const auto& row : simhost::sim_rows())
      if (row.offset.at == at) return row;
    // The lambda has to return a reference, so a miss records the failure and hands back the first
    // row.
    ADD_FAILURE() << std::hex << at;
    return simhost::sim_rows().front();
  };
  struct Case {
    std::uint32_t offset;
    double value, back, tolerance;
  };
  // For -90 degrees, a quarter turn below zero wraps to 3221225472 of 2^32 units, three quarters
  // of a turn, hence 270. One such unit is about 8.4e-8 degrees, so the 1e-6 tolerance allows
  // about twelve.
  const Case cases[] = {
      {offsets::kPause, 5, 1, 0},             // a flag reads 1 whatever non-zero was written
      {offsets::kElevatorInput, -1200, -1200, 0},
      {offsets::kPushbackStatus, 2, 2, 0},
      {offsets::kAileronTrim, -0.25, -0.25, 0},
      {offsets::kLatitude, -33.9461, -33.9461, 1e-6},
      {offsets::kLongitude, 200.0, -160.0, 1e-6},  // east of 180 reads west
      {offsets::kHeading, 375.0, 15.0, 1e-6},
      {offsets::kPitch, -90.0, 270.0, 1e-6},       // the attitude words are unsigned turns
  };
  platform::fsuipc::OffsetSpace space;
  for (const Case& c : cases) {
    const auto& row = row_at(c.offset);
    // encode gets no Host, so the row's follow routine plays no part; this checks the coding
    // alone.
    simhost::encode(space, row, c.value);
    EXPECT_NEAR(simhost::decode(space, row), c.back, c.tolerance) << row.name;
  }
}

}  // namespace
