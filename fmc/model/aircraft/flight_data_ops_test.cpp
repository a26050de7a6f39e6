#include "fmc/model/aircraft/flight_data_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

// The bytes of a record as its file image holds them.
std::string bytes_of(const FlightDataRecord& r) {
  const auto image = FlightDataImage::write(r);
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}
std::string bytes_of(const EntryFlags& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// A record read from an image of these bytes.
void read_image(FlightDataRecord& r, const std::string& bytes) {
  FlightDataImage::read(reinterpret_cast<const std::byte*>(bytes.data()), r);
}

template <typename T>
std::string le(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every byte of a record set to one value, so that a reset shows exactly which bytes it wrote.
void fill(FlightDataRecord& r, unsigned char byte) { read_image(r, std::string(FlightDataImage::size, char(byte))); }
void fill(EntryFlags& r, unsigned char byte) { std::memset(static_cast<void*>(&r), byte, sizeof r); }

// One field's bytes after an operation: its offset in the image and what it must hold.
struct FieldBytes {
  std::size_t offset;
  std::string bytes;
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Checks that `after` holds `changed` at their offsets and `fill_byte` everywhere else.
void expect_only_changed(const std::string& after, unsigned char fill_byte, const std::vector<FieldBytes>& changed) {
  std::string expected(after.size(), static_cast<char>(fill_byte));
  for (const auto& f : changed) expected.replace(f.offset, f.bytes.size(), f.bytes);
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(after[i]), static_cast<unsigned char>(expected[i])) << "byte " << i;
}

struct FmcFixture : ::testing::Test {
  platform::Os os;
  Fmc fmc{os, "."};
};

TEST(FlightDataImage, HoldsTheFieldsAtTheirOffsetsAndComesBackUnchanged) {
  FlightDataRecord data;
  EntryFlags flags;
  // Every byte distinct-ish, spare and reserved fields included.
  std::string pattern(FlightDataImage::size, '\0');
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 7 % 251);
  read_image(data, pattern);
  auto* raw_flags = reinterpret_cast<unsigned char*>(&flags);
  for (std::size_t i = 0; i < sizeof flags; ++i) raw_flags[i] = static_cast<unsigned char>(200 - i);
  data.gw = 141.5f;
  data.co_route = "EGLLEHAM";
  data.vref_flap = 30;
  data.spare_spd_rest_alt = 12345;
  flags.route_executed = kTrue16;

  std::string image = "HEAD";  // the image goes after what the file already holds
  write_flight_data_image(data, flags, image);
  ASSERT_EQ(image.size(), 4 + kFlightDataImageSize);
  const std::string record = image.substr(4);
  EXPECT_EQ(record.substr(266, 4), le(141.5f));
  EXPECT_EQ(record.substr(710, 256), "EGLLEHAM" + blanks(248));
  EXPECT_EQ(record.substr(1172, 2), le<std::int16_t>(30));
  EXPECT_EQ(record.substr(1088, 4), le<std::int32_t>(12345));
  EXPECT_EQ(record.substr(1174 + 58, 2), le<std::int16_t>(-1));

  FlightDataRecord back_data;
  EntryFlags back_flags;
  std::size_t offset = 4;
  ASSERT_TRUE(read_flight_data_image(image, offset, back_data, back_flags));
  EXPECT_EQ(offset, image.size());
  EXPECT_EQ(bytes_of(back_data), bytes_of(data));
  EXPECT_EQ(bytes_of(back_flags), bytes_of(flags));
}

// The image as the program wrote it before its records were laid out naturally in memory: the
// start values, a distinct value in a field of every kind, and the flags.
TEST(FlightDataImage, TheImageIsByteIdenticalToTheGoldenOne) {
  FlightDataRecord data;
  EntryFlags flags;
  set_shared_start_values(data, flags);
  data.status_text = "IRS ALIGN";
  data.last_pos_lat = 47.4502f;
  data.last_pos_lon = -122.3088f;
  data.gw = 141.5f;
  data.zfw = 112.25f;
  data.crz_altitude = 35000;
  data.tc_oat = -52;
  data.ref_airport = "KSEA";
  data.gate = "KSEA05";
  data.gate_heading = 271.5f;
  data.v1 = 141;
  data.vr = 145;
  data.v2 = 151;
  data.reserved_spd_mach[2] = SpeedMachPair{250, 0.7f};
  data.clbspd = 280;
  data.clbmach = 0.76f;
  data.co_route = "EGLLEHAM";
  data.spare_spd_rest_alt = 12345;
  data.vref_flap = 30;
  flags.gw_entered = kTrue16;
  flags.legs_edit_state = 2;
  flags.route_executed = kTrue16;
  std::string image;
  write_flight_data_image(data, flags, image);
  testkit::expect_golden(image, "images/flight_data.bin");
}

TEST(FlightDataImage, AShortImageIsRefusedAndChangesNothing) {
  const FlightDataRecord written;
  std::string image;
  write_flight_data_image(written, EntryFlags{}, image);

  struct Case {
    std::size_t length;
    std::size_t offset;
  };
  const Case cases[] = {{0, 0}, {kFlightDataImageSize - 1, 0}, {kFlightDataImageSize, 1},
                        {kFlightDataImageSize, kFlightDataImageSize + 5}};
  for (const auto& c : cases) {
    FlightDataRecord data;
    EntryFlags flags;
    fill(data, 0x5A);
    fill(flags, 0x5A);
    std::size_t offset = c.offset;
    EXPECT_FALSE(read_flight_data_image(std::string_view(image).substr(0, c.length), offset, data, flags))
        << c.length << " at " << c.offset;
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(bytes_of(data), std::string(FlightDataImage::size, '\x5A'));
    EXPECT_EQ(bytes_of(flags), std::string(sizeof flags, '\x5A'));
  }
}

TEST(FlightDataImage, AZeroedRecordWritesZeroBytes) {
  FlightDataRecord data;
  EntryFlags flags;
  data.ref_airport = "EGKK";
  flags.gate_entered = kTrue16;
  zero_flight_data(data, flags);
  std::string image;
  write_flight_data_image(data, flags, image);
  EXPECT_EQ(image, zeros(kFlightDataImageSize));
}

TEST(RouteClear, DepartureSideResetsTheRouteAndKeepsThePerformanceEntries) {
  FlightDataRecord data;
  EntryFlags flags;
  fill(data, 0x11);
  fill(flags, 0x11);
  reset_route_fields(data);
  reset_route_flags(flags);

  const std::vector<FieldBytes> data_changes = {
      {288, zeros(4)},                          // trip_altitude
      {302, zeros(8)},                          // reference airport position
      {310, blanks(4)},                         // ref_airport
      {314, blanks(256)},                       // gate
      {570, zeros(12)},                         // gate position and heading
      {582, zeros(2)},                          // gate_not_chosen False
      {600, zeros(12)},                         // V speeds and their look-up values
      {702, zeros(4)},                          // flt_no, route_entered
      {706, le<std::int16_t>(-1)},              // route_status: no route
      {708, zeros(2)},                          // reserved_route
      {710, blanks(256)},                       // co_route
      {966, zeros(16)},                         // take-off offset, reserved, STAR selection numbers
      {1015, zeros(4)},                         // arrival runway state and index
      {1024, zeros(8)},                         // SID selection numbers
      {1065, zeros(4)},                         // departure runway state and index
      {1074, zeros(2)},                         // legs_step_index
      {1078, zeros(2)},                         // pos_init_complete
      {1084, zeros(2)},                         // reserved_clear
      {1092, zeros(8)},                         // rwy_ext, opt_altitude
      {1106, zeros(12)},                        // alt_penalty, T/D distance and time
      {1132, zeros(16)},                        // vertical targets and E/D altitude
      {1158, zeros(2)},                         // legs_data_mode
  };
  expect_only_changed(bytes_of(data), 0x11, data_changes);

  const std::vector<FieldBytes> flag_changes = {
      {0, zeros(4)},    // reserved_a, reserved_b
      {14, zeros(2)},   // trip_altitude_valid
      {22, zeros(4)},   // ref_airport_entered, gate_entered
      {30, zeros(14)},  // V speeds, FLT NO, LEGS state, HOLD AT, reserved_c
      {46, zeros(6)},   // RWY EXT, TURB N1, OPT altitude
      {56, zeros(4)},   // hold_exists, route_executed
  };
  expect_only_changed(bytes_of(flags), 0x11, flag_changes);
}

TEST(RouteClear, ArrivalSideResetsOnlyTheArrival) {
  FlightDataRecord data;
  EntryFlags flags;
  fill(data, 0x22);
  fill(flags, 0x22);
  reset_arrival_fields(data, flags);

  expect_only_changed(bytes_of(data), 0x22,
                      {{288, zeros(4)},                 // trip_altitude
                       {974, zeros(8)},                 // STAR selection numbers
                       {982, blanks(28)},               // star_name
                       {1010, blanks(5)},               // star_trans
                       {1015, zeros(4)},                // arrival runway state and index
                       {1019, blanks(5)},               // arr_rwy
                       {1092, zeros(8)},                // rwy_ext, opt_altitude
                       {1106, zeros(4)}});              // alt_penalty
  expect_only_changed(bytes_of(flags), 0x22,
                      {{14, zeros(2)}, {42, zeros(2)}, {46, zeros(6)}, {58, zeros(2)}});
}

TEST_F(FmcFixture, StartUpTakesTheTransitionAltitudeFromTheConfiguration) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 18000}, {499, 18000}, {-3000, 18000}, {500, 500}, {6000, 6000}};
  for (auto [configured, expected] : cases) {
    fmc.core.config.transition_altitude = configured;
    set_flight_data_startup_values(fmc);
    EXPECT_EQ(std::int32_t(fmc.perf.flight_data.trans_alt), expected) << configured;
  }
}

TEST_F(FmcFixture, StartUpAndTutorialValues) {
  auto& data = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  fmc.core.config.transition_altitude = 5000;

  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "start-up");
    clear_flight_data(fmc);
    if (tutorial)
      set_flight_data_tutorial_values(fmc);
    else
      set_flight_data_startup_values(fmc);
    const std::string image = bytes_of(data);
    const std::vector<FieldBytes> spots = {
        {270, le(15.1f)},                                      // crz_cg
        {282, le<std::int16_t>(80)},                           // cost_index
        {288, le<std::int32_t>(tutorial ? 0 : 37000)},         // trip_altitude
        {298, le<std::int32_t>(tutorial ? 18000 : 5000)},      // trans_alt
        {582, le<std::int16_t>(-1)},                           // gate_not_chosen
        {612, le<std::int16_t>(210) + le(0.40f)},              // climb minimum
        {642, le<std::int16_t>(320) + le(0.78f)},              // descent maximum
        {706, le<std::int16_t>(-1)},                           // route_status
        {710, tutorial ? blanks(256) : zeros(256)},            // co_route
        {1086, le<std::int16_t>(250) + le<std::int32_t>(10000)},
        {1100, le<std::int16_t>(20)},
        {1118, le<std::int32_t>(1500)},                        // thr_red_alt
        {1148, le<std::int16_t>(1)},                           // descent_status
        {1154, le<std::int16_t>(1)},                           // climb_status
        {1160, le<std::int16_t>(1)},                           // cruise_status
        {2, zeros(256)},                                       // status_text is not a start value
        {684, le<std::int16_t>(311) + le(static_cast<float>(0.0218 * std::log(5.0) + 0.7272))},  // ECON climb
    };
    for (const auto& s : spots) EXPECT_EQ(image.substr(s.offset, s.bytes.size()), s.bytes) << s.offset;

    const std::string flag_image = bytes_of(flags);
    for (std::size_t offset = 0; offset < sizeof flags; offset += 2) {
      const bool set = offset == 10 || offset == 44 || offset == 52 || offset == 54;
      EXPECT_EQ(flag_image.substr(offset, 2), le<std::int16_t>(set ? -1 : 0)) << offset;
    }

    // The ECON cruise Mach and descent targets of cost index 80, sent to the gauge module.
    const double l = std::log(5.0);
    EXPECT_NEAR(float(data.desmach), 0.0373 * l + 0.7009, 1e-6);
    EXPECT_EQ(std::int16_t(data.desspd), 299);
    EXPECT_NEAR(float(data.crzmach), 0.7078 + 0.4 * 0.0328 * std::log(11.0), 1e-6);
    EXPECT_EQ(std::int16_t(data.crzspd), 304);
    EXPECT_EQ(fmc.core.link.staging.perf.desspd, 299);
    EXPECT_EQ(fmc.core.link.staging.change.perf_change, 2);
  }
}

TEST_F(FmcFixture, EconSpeedsWaitForAnEnteredCostIndex) {
  auto& data = fmc.perf.flight_data;
  fmc.perf.entry_flags.cost_index_entered = kFalse16;
  data.desspd = 123;
  data.clbspd = 124;
  data.crzspd = 125;
  compute_econ_speeds(fmc);
  EXPECT_EQ(std::int16_t(data.desspd), 123);
  EXPECT_EQ(std::int16_t(data.clbspd), 124);  // not even the climb
  EXPECT_EQ(std::int16_t(data.crzspd), 125);
  EXPECT_EQ(fmc.core.link.queue_count, 0);
}

TEST_F(FmcFixture, BackupAndRestoreAreWholeCopies) {
  auto& data = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  data.ref_airport = "EGKK";
  data.spare_20 = 77;
  data.reserved_init[1] = 5;
  flags.reserved_a = kTrue16;
  backup_flight_data(fmc);
  const std::string saved_data = bytes_of(data);
  const std::string saved_flags = bytes_of(flags);

  fill(data, 0x33);
  fill(flags, 0x33);
  restore_flight_data(fmc);
  EXPECT_EQ(bytes_of(data), saved_data);
  EXPECT_EQ(bytes_of(flags), saved_flags);
}

}  // namespace
}  // namespace lunavex
