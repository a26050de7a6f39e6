/*
 * Checks the values a default-constructed FlightDataRecord and EntryFlags start with. The record
 * is written through FlightDataImage and single values are read back at fixed byte offsets, so a
 * field that moves or changes width fails here just as a changed default does. EntryFlags is read
 * straight from its own memory, which makes its in-memory layout part of what is tested.
 */
#include "fmc/model/aircraft/flight_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lunavex {
namespace {

// Reads a little-endian value of the record's file image at a byte offset.
template <typename T>
T at(const void* record, std::size_t offset) {
  // Offsets such as 270 and 1065 are not aligned for the type read, so the bytes are copied out
  // instead of dereferencing a cast pointer.
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

TEST(FlightDataRecord, StartUpValuesSitAtTheirImageOffsets) {
  const FlightDataRecord record;
  const auto image = FlightDataImage::write(record);
  const void* r = image.data();
  EXPECT_EQ(at<std::int16_t>(r, 0), 0);                          // panel not active yet
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 2, 256), std::string(256, ' '));
  EXPECT_FLOAT_EQ(at<float>(r, 270), 15.1f);                     // crz_cg
  EXPECT_EQ(at<std::int16_t>(r, 282), 80);                       // cost_index
  EXPECT_EQ(at<std::int32_t>(r, 288), 37000);                    // trip_altitude
  EXPECT_EQ(at<std::int16_t>(r, 582), -1);                       // gate_not_chosen
  // Each limit is a two-byte speed followed directly by a four-byte Mach, so the pairs repeat
  // every six bytes: 210 at 612, 0.40 at 614, the next speed at 618.
  const std::pair<std::size_t, std::int16_t> speeds[] = {{612, 210}, {618, 220}, {624, 210},
                                                         {630, 340}, {636, 340}, {642, 320}};
  for (auto [offset, kt] : speeds) EXPECT_EQ(at<std::int16_t>(r, offset), kt) << offset;
  const std::pair<std::size_t, float> machs[] = {{614, 0.40f}, {620, 0.65f}, {626, 0.40f},
                                                 {632, 0.82f}, {638, 0.82f}, {644, 0.78f}};
  for (auto [offset, mach] : machs) EXPECT_FLOAT_EQ(at<float>(r, offset), mach) << offset;
  EXPECT_EQ(at<std::int16_t>(r, 706), -1);                       // route_status: no route
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 710, 256), std::string(256, ' '));
  EXPECT_EQ(at<std::int16_t>(r, 1086), 250);
  EXPECT_EQ(at<std::int32_t>(r, 1088), 10000);
  EXPECT_EQ(at<std::int16_t>(r, 1100), 20);
  EXPECT_EQ(at<std::int32_t>(r, 1118), 1500);                    // thr_red_alt
  for (std::size_t offset : {1148u, 1154u, 1160u}) EXPECT_EQ(at<std::int16_t>(r, offset), 1) << offset;
  EXPECT_EQ(at<std::int16_t>(r, 1172), 0);                       // vref_flap, the last field
}

TEST(FlightDataRecord, TextFieldsPadWithBlanksInTheImage) {
  FlightDataRecord r;
  r.ref_airport = "EGL";
  r.sid_trans = "DVR";
  r.gate = "ANY GATE";
  const auto image = FlightDataImage::write(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 310, 4), "EGL ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 1060, 5), "DVR  ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 314, 9), "ANY GATE ");
  // The five characters of sid_trans fill 1060 to 1064; padding one byte too many would put a
  // blank at 1065 and make this value nonzero.
  EXPECT_EQ(at<std::int16_t>(image.data(), 1065), 0);  // the field after sid_trans is untouched
}

TEST(EntryFlags, OnlyTheStartUpFlagsAreSet) {
  const EntryFlags f;
  for (std::size_t offset = 0; offset < sizeof f; offset += 2) {
    // Offsets advance by two because each slot is 16 bits wide, and a set flag is stored as -1,
    // not 1.
    const bool set_at_start = offset == 10 || offset == 44 || offset == 52 || offset == 54;
    EXPECT_EQ(at<std::int16_t>(&f, offset), set_at_start ? -1 : 0) << offset;
  }
}

}  // namespace
}  // namespace lunavex
