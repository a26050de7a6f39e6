/*
 * Checks the layer's rules on the silent backend, with a headless clock that the tests move by
 * hand, so positions can be compared exactly. The fixture opens one device object before each test
 * and offers helpers that make a buffer or ask for its position or playing state. Playback tests
 * start a buffer, advance the clock, then ask; the asking itself makes the layer catch up with the
 * clock. Because RecordingSound logs successful operations, the tests can also check that refused
 * ones left no trace.
 */
#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "platform/sound/recording.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

namespace platform::sound {
namespace {

using namespace std::chrono_literals;

// A mono 8-bit wave of `frames` frames at `rate`.
Wave tone(std::size_t frames, std::uint32_t rate = 8000, std::string name = "tone") {
  Wave w;
  w.name = std::move(name);
  // One 8-bit channel makes a frame one byte, so frame counts, byte positions and sizes are the
  // same numbers in these tests. At 8000 Hz a millisecond is 8 bytes.
  w.format = pcm_format(1, rate, 8);
  w.samples.resize(frames);
  // The cast wraps at 256: sample 37 is 259, stored as 3.
  for (std::size_t i = 0; i < frames; ++i) w.samples[i] = static_cast<std::uint8_t>(i * 7);
  return w;
}

constexpr std::uint32_t kAllControls =
    flag::static_buffer | flag::control_frequency | flag::control_pan | flag::control_volume;

// `win` must stay declared before `sound`, which keeps a reference to it and has to be destroyed
// first. GoogleTest builds a new fixture for each test, so buffer numbers, clock and log start
// afresh.
struct SoundTest : ::testing::Test {
  win::HeadlessSystem win;
  RecordingSound sound{win};
  DeviceId device = 0;

  // Puts an OpenDevice event at the head of each test's log.
  void SetUp() override { ASSERT_EQ(sound.open_device(device), Status::Ok); }

  // Uses EXPECT because ASSERT cannot return from a function with a result. After a failure the
  // test goes on with 0, which names no buffer.
  BufferId make(const Wave& w, std::uint32_t flags = kAllControls) {
    BufferId b = 0;
    EXPECT_EQ(sound.create_buffer(device, w, flags, b), Status::Ok);
    return b;
  }
  std::uint32_t position(BufferId b) {
    std::uint32_t at = 0;
    EXPECT_EQ(sound.position(b, at), Status::Ok);
    return at;
  }
  bool playing(BufferId b) {
    BufferState s;
    EXPECT_EQ(sound.state(b, s), Status::Ok);
    return s.playing;
  }
};

TEST_F(SoundTest, PlayingMovesWithTheClockAndStopKeepsThePosition) {
  const BufferId b = make(tone(8000));  // one second at 8000 Hz
  EXPECT_EQ(sound.play(b, false), Status::Ok);
  win.advance(100ms);
  EXPECT_EQ(position(b), 800u);
  EXPECT_EQ(sound.stop(b), Status::Ok);
  // Time that passes while stopped must not count, neither here nor at the next play; counted, it
  // would add 4000 bytes.
  win.advance(500ms);
  EXPECT_EQ(position(b), 800u);
  EXPECT_FALSE(playing(b));
  // Play goes on from where the stop left it; a new position is set explicitly.
  sound.play(b, false);
  // 50 ms add 400 to the kept 800.
  win.advance(50ms);
  EXPECT_EQ(position(b), 1200u);
  // Moving the position does not stop the sound: from 0 it runs on and reaches 200 after 25 ms.
  EXPECT_EQ(sound.set_position(b, 0), Status::Ok);
  win.advance(25ms);
  EXPECT_EQ(position(b), 200u);
}

TEST_F(SoundTest, ASoundEndsAtItsLengthUnlessItLoops) {
  const BufferId once = make(tone(800));   // 100 ms
  const BufferId loop = make(tone(800));
  sound.play(once, false);
  sound.play(loop, true);
  // 792 of the 800 frames have gone by; the next millisecond brings the last 8 and with them the
  // end.
  win.advance(99ms);
  EXPECT_TRUE(playing(once));
  win.advance(1ms);
  EXPECT_FALSE(playing(once));
  EXPECT_EQ(position(once), 0u);  // back at the start for the next play
  win.advance(130ms);
  EXPECT_TRUE(playing(loop));
  BufferState s;
  sound.state(loop, s);
  EXPECT_TRUE(s.looping);
  // 230 ms are 1840 frames, and two full rounds of 800 leave 240.
  EXPECT_EQ(position(loop), 240u);  // 230 ms into a 100 ms loop
}

TEST_F(SoundTest, FrequencyChangesTheSpeedFromThatMomentOn) {
  const BufferId b = make(tone(8000));
  sound.play(b, false);
  win.advance(100ms);
  // Nothing asked for the position since play, so set_frequency itself has to count the first 100
  // ms at 8000 Hz. At the new rate throughout, the result would be 3200 instead of 2400.
  EXPECT_EQ(sound.set_frequency(b, 16000), Status::Ok);
  win.advance(100ms);
  EXPECT_EQ(position(b), 800u + 1600u);
  std::uint32_t f = 0;
  EXPECT_EQ(sound.set_frequency(b, kFrequencyOriginal), Status::Ok);
  sound.frequency(b, f);
  // The wave's own rate reads back, not the 0 that asked for it.
  EXPECT_EQ(f, 8000u);
}

TEST_F(SoundTest, SettingsKeepTheirRangesAndNeedTheirControls) {
  const BufferId full = make(tone(100));
  // Made without any control flag, so even a value in range must be refused.
  const BufferId bare = make(tone(100), flag::static_buffer);
  // Volume and pan follow the same rules, so one loop tests both through member pointers. The bad
  // values lie one step outside the ranges -10000 to 0 and -10000 to 10000.
  const struct {
    const char* what;
    Status (Sound::*set)(BufferId, std::int32_t);
    std::int32_t good, too_low, too_high;
  } signed_settings[] = {
      {"volume", &Sound::set_volume, -600, -10001, 1},
      {"pan", &Sound::set_pan, 2500, -10001, 10001},
  };
  for (const auto& c : signed_settings) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ((sound.*c.set)(full, c.good), Status::Ok);
    EXPECT_EQ((sound.*c.set)(full, c.too_low), Status::InvalidParam);
    EXPECT_EQ((sound.*c.set)(full, c.too_high), Status::InvalidParam);
    EXPECT_EQ((sound.*c.set)(bare, c.good), Status::ControlUnavailable);
    // 999 was not handed out: this test makes two buffers, numbered from 1.
    EXPECT_EQ((sound.*c.set)(999, c.good), Status::NoBuffer);
  }
  std::int32_t v = 0;
  EXPECT_EQ(sound.volume(full, v), Status::Ok);
  EXPECT_EQ(v, -600);  // the refused values changed nothing
  EXPECT_EQ(sound.pan(full, v), Status::Ok);
  EXPECT_EQ(v, 2500);
  EXPECT_EQ(sound.volume(bare, v), Status::ControlUnavailable);
  EXPECT_EQ(sound.pan(bare, v), Status::ControlUnavailable);

  // One below and one above the allowed 100 to 100000.
  EXPECT_EQ(sound.set_frequency(full, 99), Status::InvalidParam);
  EXPECT_EQ(sound.set_frequency(full, 100001), Status::InvalidParam);
  EXPECT_EQ(sound.set_frequency(bare, 11025), Status::ControlUnavailable);
  EXPECT_EQ(sound.set_position(full, 101), Status::InvalidParam);
  EXPECT_EQ(sound.set_position(full, 100), Status::Ok);  // the end is the start
  EXPECT_EQ(position(full), 0u);
}

TEST_F(SoundTest, DuplicatesShareTheSoundButPlayOnTheirOwn) {
  const BufferId original = make(tone(8000));
  sound.set_volume(original, -300);
  sound.set_frequency(original, 4000);
  sound.play(original, true);
  // Brings the original to byte 400 and leaves it looping, so the checks below show that the copy
  // takes over neither position nor playing.
  win.advance(100ms);
  BufferId copy = 0;
  ASSERT_EQ(sound.duplicate_buffer(device, original, copy), Status::Ok);
  EXPECT_FALSE(playing(copy));
  EXPECT_EQ(position(copy), 0u);
  std::int32_t volume = 0;
  std::uint32_t frequency = 0;
  sound.volume(copy, volume);
  sound.frequency(copy, frequency);
  EXPECT_EQ(volume, -300);
  EXPECT_EQ(frequency, 4000u);
  // The copy outlives its original.
  EXPECT_EQ(sound.release_buffer(original), Status::Ok);
  sound.play(copy, false);
  win.advance(50ms);
  // 50 ms at the inherited 4000 Hz; at the wave's own rate it would be 400.
  EXPECT_EQ(position(copy), 200u);
  // Releasing the original ends its number, though its samples live on in the copy.
  EXPECT_EQ(sound.duplicate_buffer(device, original, copy), Status::NoBuffer);
  EXPECT_EQ(sound.release_buffer(original), Status::NoBuffer);
}

TEST_F(SoundTest, BuffersNeedADeviceObjectButOutliveIt) {
  BufferId b = 0;
  EXPECT_EQ(sound.create_buffer(device + 1, tone(10), kAllControls, b), Status::NoDevice);
  // Made while the device object is still open, as create_buffer asks for one; play below looks
  // only for the buffer.
  b = make(tone(800));
  EXPECT_EQ(sound.close_device(device), Status::Ok);
  EXPECT_EQ(sound.close_device(device), Status::NoDevice);
  EXPECT_EQ(sound.play(b, false), Status::Ok);
  EXPECT_EQ(sound.device_count(), 0u);
  EXPECT_FALSE(sound.heard());
}

TEST_F(SoundTest, DeviceObjectSettings) {
  EXPECT_EQ(sound.set_cooperative_level(device, 0x500, cooperative::priority), Status::Ok);
  // 0 and 5 are the neighbours of the allowed levels 1 to 4.
  EXPECT_EQ(sound.set_cooperative_level(device, 0x500, 0), Status::InvalidParam);
  EXPECT_EQ(sound.set_cooperative_level(device, 0x500, 5), Status::InvalidParam);
  EXPECT_EQ(sound.set_cooperative_level(77, 0x500, 1), Status::NoDevice);

  std::uint32_t config = 0;
  EXPECT_EQ(sound.speaker_config(device, config), Status::Ok);
  EXPECT_EQ(config, speakers::stereo);
  EXPECT_EQ(sound.set_speaker_config(device, speakers::seven_point_one), Status::Ok);
  // 0 and 9 lie just outside the kinds 1 to 8. The refused values must leave the setting alone,
  // which the second device object confirms further down.
  EXPECT_EQ(sound.set_speaker_config(device, 0), Status::InvalidParam);
  EXPECT_EQ(sound.set_speaker_config(device, 9), Status::InvalidParam);
  // One value for the whole process: another device object sees it.
  DeviceId other = 0;
  sound.open_device(other);
  EXPECT_EQ(sound.speaker_config(other, config), Status::Ok);
  EXPECT_EQ(config, speakers::seven_point_one);
  EXPECT_EQ(sound.speaker_config(99, config), Status::NoDevice);
}

TEST_F(SoundTest, LoadsFilesWithTheStrictReader) {
  const testkit::TempFolder temp("sound-test");
  const auto& folder = temp.path();
  const auto good = wave_image(tone(400));
  auto lying = good;
  // 400 is 0x190 and stored low byte first, so changing 0x90 to 0xFF makes the size 511 while the
  // file still ends after 400 bytes of samples.
  lying[40] = 0xFF;  // the data chunk claims more than the file holds
  std::ofstream(folder / "good.wav", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), good.size());
  std::ofstream(folder / "lying.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(lying.data()), lying.size());

  BufferId b = 0;
  EXPECT_EQ(sound.load_buffer(device, folder / "missing.wav", kAllControls, b), Status::FileNotFound);
  EXPECT_EQ(sound.load_buffer(device, folder / "lying.wav", kAllControls, b), Status::BadFormat);
  // The folder exists but is not a regular file, which counts as not found.
  EXPECT_EQ(sound.load_buffer(device, folder, kAllControls, b), Status::FileNotFound);
  // None of the three failures may leave a buffer or a log entry behind.
  EXPECT_EQ(sound.buffer_count(), 0u);
  EXPECT_TRUE(sound.events_of(SoundEventKind::Load).empty());

  ASSERT_EQ(sound.load_buffer(device, folder / "good.wav", kAllControls, b), Status::Ok);
  WaveFormat f;
  sound.format(b, f);
  EXPECT_EQ(f, pcm_format(1, 8000, 8));
  const auto loads = sound.events_of(SoundEventKind::Load);
  // Has to stop the test on a mismatch, since the lines below read the first entry.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].name, (folder / "good.wav").string());
  EXPECT_EQ(loads[0].value, 400);

  // Waves made elsewhere obey the same rules.
  Wave odd = tone(10);
  odd.format = pcm_format(1, 50, 8);  // below the playable rates
  // The wave is otherwise sound; only its rate of 50 is under the minimum of 100.
  EXPECT_EQ(sound.create_buffer(device, odd, kAllControls, b), Status::BadFormat);
  // An empty wave is refused even though its format is playable.
  EXPECT_EQ(sound.create_buffer(device, tone(0), kAllControls, b), Status::BadFormat);
}

TEST_F(SoundTest, TheRecorderLogsWhatWasDoneAndWhen) {
  const BufferId b = make(tone(8000, 8000, "voice"));
  win.advance(20ms);
  sound.set_volume(b, -100);
  sound.play(b, true);
  win.advance(30ms);
  sound.stop(b);
  // The buffer has the volume control, so it is the range that refuses 5, being above 0.
  sound.set_volume(b, 5);  // refused: not logged
  sound.release_buffer(b);

  struct Seen {
    long at;
    SoundEventKind kind;
    std::int64_t value;
  };
  // Times are in milliseconds of the headless clock. The stop carries 240 because 30 ms of play at
  // 8000 Hz are 240 one-byte frames, and the play carries 1 for looping.
  const Seen want[] = {
      {0, SoundEventKind::OpenDevice, 0}, {0, SoundEventKind::Load, 8000},  {20, SoundEventKind::Volume, -100},
      {20, SoundEventKind::Play, 1},      {50, SoundEventKind::Stop, 240}, {50, SoundEventKind::Release, 0},
  };
  const auto& got = sound.events();
  // A different length must end the test here, because the loop runs over `got` and uses the same
  // index in `want`.
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].at.count(), want[i].at);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].value, want[i].value);
  }
  EXPECT_EQ(got[1].name, "voice");
  EXPECT_EQ(sound.buffer_count(), 0u);
}

}  // namespace
}  // namespace platform::sound
