// The SDL backend: what it writes through SDL's disk audio driver, and how it carries on
// when there is no audio device at all. Each test runs in a process of its own (CTest), so
// each picks its own audio driver before SDL starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "platform/sound/sound.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

namespace platform::sound {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kFlags = flag::static_buffer | flag::control_volume | flag::control_pan;

// A tenth of a second of 16-bit mono at the mixer's own rate, every sample different.
Wave ramp() {
  Wave w;
  w.name = "ramp";
  w.format = pcm_format(1, 44100, 16);
  for (int i = 0; i < 4410; ++i) {
    const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(i * 7 - 15000));
    w.samples.push_back(static_cast<std::uint8_t>(s));
    w.samples.push_back(static_cast<std::uint8_t>(s >> 8));
  }
  return w;
}

TEST(SdlSound, TheDiskDriverReceivesThePlayedSamples) {
  const testkit::TempFolder temp("sound-disk");
  const auto file = temp / "disk.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  win::HeadlessSystem clock;
  const Wave wave = ramp();
  {
    auto sound = make_sdl_sound(clock);
    DeviceId device = 0;
    ASSERT_EQ(sound->open_device(device), Status::Ok);
    ASSERT_TRUE(sound->heard());
    BufferId b = 0;
    ASSERT_EQ(sound->create_buffer(device, wave, kFlags, b), Status::Ok);
    ASSERT_EQ(sound->play(b, false), Status::Ok);
    // The callback, not the clock, moves the sound on: wait for it to end.
    BufferState state{true, false};
    EXPECT_TRUE(testkit::wait_until([&] {
      sound->state(b, state);
      return !state.playing;
    })) << "the sound never ended";
  }  // closing the device closes the file

  std::ifstream in(file, std::ios::binary);
  std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> written(raw.size() / 2);
  std::memcpy(written.data(), raw.data(), written.size() * 2);
  // The mono ramp, at full volume and centre pan, on both sides of consecutive frames.
  std::vector<std::int16_t> expected;
  for (std::size_t i = 0; i < wave.samples.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, &wave.samples[i], 2);
    expected.push_back(s);
    expected.push_back(s);
  }
  ASSERT_GT(written.size(), expected.size());
  EXPECT_NE(std::search(written.begin(), written.end(), expected.begin(), expected.end()), written.end());
}

TEST(SdlSound, WithoutAnAudioDeviceItIsSilentAndBehavesTheSame) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  win::HeadlessSystem clock;
  auto sound = make_sdl_sound(clock);
  DeviceId device = 0;
  ASSERT_EQ(sound->open_device(device), Status::Ok);
  EXPECT_FALSE(sound->heard());
  BufferId b = 0;
  ASSERT_EQ(sound->create_buffer(device, ramp(), kFlags, b), Status::Ok);
  ASSERT_EQ(sound->play(b, false), Status::Ok);
  BufferState state;
  clock.advance(99ms);
  sound->state(b, state);
  EXPECT_TRUE(state.playing);
  clock.advance(1ms);
  sound->state(b, state);
  EXPECT_FALSE(state.playing);
}

}  // namespace
}  // namespace platform::sound
