// The sounds the build made, as the module loads them: every row of the sound table exists,
// parses with the one wave reader, lasts 0.05 to 3 seconds and is not silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gauges/frame/sound_table.h"
#include "platform/sound/wave.h"
#include "platform/sys/paths.h"
#include "tools/sounds/sound_gen.h"

namespace {

namespace fs = std::filesystem;
namespace snd = platform::sound;

// Must follow the same rule as make_sounds: a nonzero resource id means the resource folder,
// otherwise the table's path under the simulator root.
fs::path made_file(const pellwick::SoundRow& row) {
  if (row.resource != 0) return fs::path(PELLWICK_SOUND_RESOURCES) / (std::string(row.name) + ".wav");
  return platform::resolve_path(COCKPIT_SIMROOT, row.file);
}

// The largest sample, as a share of full scale.
double peak(const snd::Wave& wave) {
  int most = 0;
  // Steps by whole 16-bit samples; an odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
    // The cast restores the sign: FE, FF joins to 0xFFFE, which becomes -2.
    const auto v = static_cast<std::int16_t>(wave.samples[i] | (wave.samples[i + 1] << 8));
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    most = std::max(most, std::abs(static_cast<int>(v)));
  }
  return most / 32768.0;
}

TEST(GeneratedSounds, EveryRowParsesHasALengthOfASoundAndIsHeard) {
  // Fatal, because the loop indexes the recipes without a bounds check.
  ASSERT_EQ(soundgen::recipes().size(), pellwick::kSoundCount);
  for (std::size_t i = 0; i < pellwick::kSoundCount; ++i) {
    const pellwick::SoundRow& row = pellwick::kSoundTable[i];
    EXPECT_EQ(soundgen::recipes()[i].name, row.name);
    const fs::path file = made_file(row);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    snd::Wave wave;
    ASSERT_NO_THROW(wave = snd::parse_wave(image, row.name)) << file;
    // peak() reads two bytes per sample, so its result means nothing at another depth.
    ASSERT_EQ(wave.format.bits_per_sample, 16) << row.name;
    const double seconds = static_cast<double>(wave.frames()) / wave.format.samples_per_second;
    // The clicks come closest to this limit, at about 0.052 s.
    EXPECT_GE(seconds, 0.05) << row.name;
    EXPECT_LE(seconds, 3.0) << row.name;
    EXPECT_GT(peak(wave), 0.05) << row.name << " is silent";
  }
}

TEST(GeneratedSounds, ClickLevelsRiseFromQuietToLoud) {
  // All three share the same noise, so their peaks follow the levels 0.25, 0.5 and 0.85.
  const double quiet = peak(soundgen::tone("IDR_CLICK_QUIET"));
  const double normal = peak(soundgen::tone("IDR_CLICK"));
  const double loud = peak(soundgen::tone("IDR_CLICK_LOUD"));
  EXPECT_LT(quiet, normal);
  EXPECT_LT(normal, loud);
  // A spoken row has a recipe but no tone.
  EXPECT_THROW(soundgen::tone("MORVIK_A319_PULLUP.wav"), std::invalid_argument);
}

}  // namespace
