/*
 * Checks the mixer without a sound device: short hand-made voices are mixed into a float buffer,
 * turned into 16-bit samples and compared with worked-out numbers. Mixing moves a voice on, so its
 * position and playing state are checked too.
 */
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::sound {
namespace {

// The rate serves as both the format's rate and the playing frequency, so the voice plays at its
// natural speed.
Voice voice_of(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate) {
  Voice v;
  v.format = pcm_format(channels, rate, 16);
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  v.samples = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  v.frequency = rate;
  v.playing = true;
  return v;
}

// Takes pointers because mixing moves and stops the voices, and the tests look at them afterwards.
// The sum stays in floats until to_pcm16, so clipping acts on the total.
std::vector<std::int16_t> mixed(std::vector<Voice*> voices, std::size_t frames, std::uint32_t rate) {
  std::vector<float> acc(frames * 2, 0.0f);
  for (auto* v : voices) mix_voice(*v, acc, rate);
  std::vector<std::int16_t> out(acc.size());
  to_pcm16(acc, out);
  return out;
}

TEST(Mixer, MonoAtTheOutputRateComesOutUnchangedOnBothSides) {
  Voice v = voice_of({1000, -2000, 3000}, 1, 44100);
  // The third step brings the position to 3, the voice's length, so it stops and the fourth frame
  // stays zero.
  EXPECT_EQ(mixed({&v}, 4, 44100), (std::vector<std::int16_t>{1000, 1000, -2000, -2000, 3000, 3000, 0, 0}));
  EXPECT_FALSE(v.playing);  // played to its end
  EXPECT_EQ(v.position, 0);
}

TEST(Mixer, VolumeAndPanLowerTheLevelInHundredthsOfADecibel) {
  const struct {
    std::int32_t volume, pan;
    int left, right;
  } cases[] = {
      {0, 0, 10000, 10000},
      {-600, 0, 5012, 5012},      // -6 dB is about half
      {0, -2000, 10000, 1000},    // pan left lowers the right side by 20 dB
      {0, 10000, 1, 10000},       // full right leaves the left at -100 dB
      {-10000, 0, 0, 0},          // silent
      {-2000, 2000, 100, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.volume << " " << c.pan);
    Voice v = voice_of({10000}, 1, 44100);
    v.volume = c.volume;
    v.pan = c.pan;
    const auto out = mixed({&v}, 1, 44100);
    // A volume of -600 gives 10^(-600/2000), about 0.501, so 10000 becomes 5012; the tolerance of
    // 1 takes up rounding.
    EXPECT_NEAR(out[0], c.left, 1);
    EXPECT_NEAR(out[1], c.right, 1);
  }
}

TEST(Mixer, StereoKeepsItsSidesAndVoicesAddUpWithClipping) {
  Voice stereo = voice_of({100, -100, 200, -200}, 2, 44100);
  Voice loud = voice_of({30000, 30000}, 1, 44100);
  const auto out = mixed({&stereo, &loud}, 2, 44100);
  EXPECT_EQ(out, (std::vector<std::int16_t>{30100, 29900, 30200, 29800}));
  Voice a = voice_of({30000}, 1, 44100), b = voice_of({30000}, 1, 44100);
  EXPECT_EQ(mixed({&a, &b}, 1, 44100)[0], 32767);
}

TEST(Mixer, OtherRatesAreInterpolatedAndLoopsWrap) {
  // Half the output rate: every second output frame lies between two source frames.
  Voice slow = voice_of({0, 1000, 2000}, 1, 22050);
  // The step is 22050/44100 = 0.5 frame, and even indices are the left side: out[2] sits at
  // position 0.5, halfway from 0 to 1000.
  const auto out = mixed({&slow}, 4, 44100);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[4], 1000);
  EXPECT_EQ(out[6], 1500);

  Voice loop = voice_of({10, 20}, 1, 44100);
  loop.looping = true;
  const auto looped = mixed({&loop}, 5, 44100);
  EXPECT_EQ(looped[0], 10);
  EXPECT_EQ(looped[2], 20);
  EXPECT_EQ(looped[4], 10);
  EXPECT_EQ(looped[8], 10);
  EXPECT_TRUE(loop.playing);
}

TEST(Mixer, EightBitSamplesAreCentredOn128) {
  Voice v;
  v.format = pcm_format(1, 8000, 8);
  v.samples = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{128, 255, 0});
  v.frequency = 8000;
  v.playing = true;
  // 255 becomes 127/128, which times 32768 is 127*256; 0 becomes -1, the lowest 16-bit value.
  const auto out = mixed({&v}, 3, 8000);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 127 * 256);
  EXPECT_EQ(out[4], -32768);
}

TEST(Mixer, AdvancingWithoutOutputFollowsTheSameRules) {
  Voice v = voice_of(std::vector<std::int16_t>(1000, 0), 1, 1000);
  advance_voice(v, 0.25);
  EXPECT_DOUBLE_EQ(v.position, 250);
  v.looping = true;
  // 250 + 1000 passes the end at 1000 and wraps to 250.
  advance_voice(v, 1.0);
  EXPECT_DOUBLE_EQ(v.position, 250);
  v.looping = false;
  // 250 + 750 lands exactly on the length, which already counts as the end.
  advance_voice(v, 0.75);
  EXPECT_FALSE(v.playing);
  EXPECT_EQ(v.position, 0);
  advance_voice(v, 0.1);  // a stopped voice stays
  EXPECT_EQ(v.position, 0);
}

}  // namespace
}  // namespace platform::sound
