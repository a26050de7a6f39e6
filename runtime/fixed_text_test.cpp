/*
 * Checks that fixed-width text pads, cuts and trims, and that booleans survive the trip into
 * 16-bit words and back. The record cases push a small struct through a RecordImage, comparing
 * exact bytes on the way out and decoded members on the way in.
 */
#include "runtime/fixed_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "runtime/record_image.h"

namespace runtime {
namespace {

TEST(FixedText, PadsCutsAndTrims) {
  FixedText<5> t("22L");
  EXPECT_EQ(t.str(), "22L  ");
  EXPECT_EQ(t.trimmed(), "22L");
  // Seven characters into five bytes: the tail is dropped without an error.
  t = "ABCDEFG";
  EXPECT_EQ(t.str(), "ABCDE");
  ZeroText<4> z("AB");
  EXPECT_EQ(z.str(), std::string("AB\0\0", 4));
  EXPECT_EQ(z.trimmed(), "AB");
  FixedText<6> inner(" A B ");
  EXPECT_EQ(inner.trimmed(), "A B");
  EXPECT_EQ(FixedText<3>().trimmed(), "");
  static_assert(sizeof(FixedText<7>) == 7);
}

TEST(Bool16, MinusOneIsTrue) {
  EXPECT_EQ(to_bool16(true), -1);
  EXPECT_EQ(to_bool16(false), 0);
  EXPECT_TRUE(from_bool16(1));  // any non-zero reads as true
}

struct Flags {
  std::int16_t count = 0;
  bool armed = false;
  bool shown = false;
};

// A memory flag takes a 16-bit word in an image: -1 true, 0 false; any other word reads true.
TEST(Bool16, MemoryFlagsTakeAWordInAnImage) {
  using Image = RecordImage<&Flags::count, &Flags::armed, &Flags::shown>;
  static_assert(Image::size == 6);
  const auto bytes = Image::write(Flags{7, true, false});
  const std::array<std::byte, 6> want{std::byte{7}, std::byte{0}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0}, std::byte{0}};
  EXPECT_EQ(bytes, want);
  // The word 1 is never written for a flag, yet must read as true. Both flags start opposite to
  // the expected result, so a read that skipped them would fail.
  std::array<std::byte, 6> odd{std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}, std::byte{1}, std::byte{0}};
  Flags back{0, true, false};
  Image::read(odd.data(), back);
  EXPECT_EQ(back.count, 1);
  EXPECT_FALSE(back.armed);
  EXPECT_TRUE(back.shown);
}

}  // namespace
}  // namespace runtime
