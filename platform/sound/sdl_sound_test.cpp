// The SDL backend: what it writes through SDL's disk audio driver, and how it carries on
// when there is no audio device at all. Each test runs in a process of its own (CTest), so
// each picks its own audio driver before SDL starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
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

// A machine without a sound card: ALSA's own messages stay quiet, and one line says that the
// sounds are off. An ALSA configuration without any device stands for the missing card.
TEST(SdlSound, WithoutASoundCardOneLineSaysTheSoundsAreOff) {
  if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY)) {
    ::dlclose(alsa);
  } else {
    GTEST_SKIP() << "no ALSA library";
  }
  const testkit::TempFolder temp("sound-no-card");
  testkit::write_file(temp / "asound.conf", "");
  ::setenv("ALSA_CONFIG_PATH", (temp / "asound.conf").c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  win::HeadlessSystem clock;
  // Standard error into a file while the output opens.
  const auto said = temp / "stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  ::close(file);
  auto sound = make_sdl_sound(clock);
  DeviceId device = 0;
  const Status opened = sound->open_device(device);
  DeviceId second = 0;
  sound->open_device(second);  // the output is tried once
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  EXPECT_EQ(opened, Status::Ok);
  EXPECT_FALSE(sound->heard());
  const std::string text = testkit::read_file(said);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("sounds are off"), std::string::npos) << text;
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  // Nothing is left looking for a device: SDL's audio goes with the failed output, and with it
  // the thread that would look for new ALSA devices ten times a second for as long as the
  // program runs.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  int lookers = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    lookers += testkit::read_file(task.path() / "comm").rfind("SDLHotplug", 0) == 0;
  EXPECT_EQ(lookers, 0);
}

}  // namespace
}  // namespace platform::sound
