/*
 * Tests the sound player on a recording sound layer and a clock that the tests move on themselves,
 * so start times can be compared to the millisecond. A test loads small generated WAVE files,
 * calls the engine, advances the clock and then reads back the recorded events, buffer positions
 * and buffer counts. The counts also show whether replaced or cleared sounds were given back. The
 * last test runs without a sound layer and so without the fixture.
 */
#include "fmc/extras/ds_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "fmc/core/shell/startup.h"
#include "fmc/core/testing/cockpit.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using platform::sound::SoundEventKind;
using platform::sound::SoundError;

// Each test gets its own cockpit and temporary folder, with the engine already opened by the
// constructor.
class SoundPlayer : public ::testing::Test {
 protected:
  SoundPlayer() { engine().Initialize_Engine(0); }

  DS_Engine& engine() { return *cdu_.fmc().extras.ds_engine; }
  platform::sound::RecordingSound& sound() { return cdu_.sound(); }
  void advance(std::chrono::milliseconds t) { cdu_.advance(t); }

  // A mono 8-bit voice at 8000 samples per second, `ms` long, written as a file.
  std::string voice_file(const std::string& name, int ms = 1000) {
    platform::sound::Wave w;
    w.format = platform::sound::pcm_format(1, 8000, 8);
    // One byte per sample and 8 samples per millisecond, so 1000 ms gives 8000 bytes; the
    // positions checked below are times multiplied by 8.
    w.samples.assign(static_cast<std::size_t>(ms) * 8, 0x90);
    const auto image = platform::sound::wave_image(w);
    return write(name, std::string(image.begin(), image.end()));
  }
  std::string write(const std::string& name, const std::string& bytes) {
    testkit::write_file(folder_ / name, bytes);
    return (folder_ / name).string();
  }

  std::uint32_t position(platform::sound::BufferId b) {
    std::uint32_t at = 0;
    EXPECT_EQ(sound().position(b, at), platform::sound::Status::Ok);
    return at;
  }
  // Milliseconds on the cockpit's clock, for channels and echo copies alike, since the last
  // clear_events.
  std::vector<long> play_times() {
    std::vector<long> at;
    for (const auto& e : sound().events_of(SoundEventKind::Play)) at.push_back(e.at.count());
    return at;
  }

  testing::Cockpit cdu_;
  testkit::TempFolder folder_{"ds-engine"};
};

TEST_F(SoundPlayer, AChannelWithoutASoundPlaysNothing) {
  engine().PlayDXSound(9);
  EXPECT_TRUE(play_times().empty());

  const std::string good = voice_file("good.wav");
  std::ifstream in(good, std::ios::binary);
  std::string lying{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Offset 40 is the low byte of the data size in a 44-byte header: 8000 is 0x1F40, and 0x1FFF
  // claims 8191 bytes.
  lying[40] = '\xFF';  // the "data" chunk claims more than the file holds
  const struct {
    const char* what;
    std::string path;
  } bad[] = {
      {"missing file", (folder_ / "missing.wav").string()},
      {"not a WAVE", write("notes.wav", "these are words, not samples")},
      {"data longer than the file", write("lying.wav", lying)},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    engine().LoadWavToChannel(9, good);
    ASSERT_TRUE(engine().loaded(9));
    engine().LoadWavToChannel(9, c.path);  // the old sound goes, the new one never comes
    EXPECT_FALSE(engine().loaded(9));
    EXPECT_EQ(engine().channel_buffer(9), 0u);
    // A count of 0 shows that the old buffer was released and the failed load left none behind.
    EXPECT_EQ(sound().buffer_count(), 0u);
    engine().PlayDXSound(9);
    EXPECT_TRUE(play_times().empty());
  }
}

TEST_F(SoundPlayer, PlayRestartsFromTheStartAndStopKeepsThePosition) {
  engine().LoadWavToChannel(9, voice_file("step1.wav"));
  const auto buffer = engine().channel_buffer(9);
  engine().PlayDXSound(9);
  advance(100ms);
  EXPECT_EQ(position(buffer), 800u);
  engine().PlayDXSound(9);
  EXPECT_EQ(position(buffer), 0u);
  advance(30ms);
  engine().StopDXSound(9);
  advance(100ms);
  // The 30 ms before the stop give 30 x 8 = 240; the 100 ms after it add nothing.
  EXPECT_EQ(position(buffer), 240u);
  platform::sound::BufferState state;
  sound().state(buffer, state);
  EXPECT_FALSE(state.playing);
  EXPECT_EQ(play_times(), (std::vector<long>{0, 100}));
}

TEST_F(SoundPlayer, LoadsTakeWindowsStylePathsInAnyLetterCase) {
  const std::string path = voice_file("Step2.WAV");
  std::string windows = path;
  for (char& ch : windows)
    if (ch == '/') ch = '\\';
  // The name Step2.WAV is 9 characters long; it is cut off and put back in another letter case.
  engine().LoadWavToChannel(4, windows.substr(0, windows.size() - 9) + "STEP2.wav");
  EXPECT_TRUE(engine().loaded(4));
}

TEST_F(SoundPlayer, ChannelNumbersOutsideOneToNineDoNothingAndReadZero) {
  engine().LoadWavToChannel(5, voice_file("five.wav"));
  // Drops the load event of channel 5, so the empty list checked below speaks for the refused
  // calls alone.
  sound().clear_events();
  // Both neighbours of the range, a negative number and the largest 16-bit one.
  for (std::int16_t ch : {std::int16_t{0}, std::int16_t{10}, std::int16_t{-1}, std::int16_t{32767}}) {
    SCOPED_TRACE(ch);
    // The file is good, so only the channel number can stop this load.
    engine().LoadWavToChannel(ch, voice_file("other.wav"));
    engine().SetFrequency(ch, 11025);
    engine().SetVolume(ch, -500);
    engine().SetPan(ch, 500);
    engine().ChangeVolume(ch, -500);
    engine().PlayDXSound(ch, true);
    engine().PlayEcho(ch, 3, 10);
    engine().StopDXSound(ch);
    engine().ClearBuffer(ch);
    EXPECT_EQ(engine().GetFrequency(ch), 0);
    EXPECT_EQ(engine().GetVolume(ch), 0);
    EXPECT_EQ(engine().GetPan(ch), 0);
    EXPECT_FALSE(engine().loaded(ch));
  }
  // Long enough for an echo timer to show itself, as the gaps asked for would be 10 and 20 ms.
  advance(500ms);
  EXPECT_TRUE(sound().events().empty());
  EXPECT_TRUE(engine().loaded(5));
  // An empty channel inside the range reads 0 as well.
  EXPECT_EQ(engine().GetFrequency(3), 0);
  EXPECT_EQ(engine().GetVolume(3), 0);
  EXPECT_EQ(engine().GetPan(3), 0);
}

TEST_F(SoundPlayer, SettingsIgnoreOrPassOnFailuresAsEachOperationSays) {
  engine().LoadWavToChannel(2, voice_file("two.wav"));
  // The frequency comes from the file's 8000 samples per second; volume and pan start at 0.
  EXPECT_EQ(engine().GetFrequency(2), 8000);
  EXPECT_EQ(engine().GetVolume(2), 0);
  EXPECT_EQ(engine().GetPan(2), 0);

  engine().SetFrequency(2, 11025);
  engine().SetVolume(2, -500);
  engine().SetPan(2, -2000);
  EXPECT_EQ(engine().GetFrequency(2), 11025);
  EXPECT_EQ(engine().GetVolume(2), -500);
  EXPECT_EQ(engine().GetPan(2), -2000);
  engine().ChangeVolume(2, -700);
  EXPECT_EQ(engine().GetVolume(2), -700);

  // Out of range: frequency and volume ignore it, pan passes it on; nothing changes.
  engine().SetFrequency(2, 50);
  // The engine stops this one itself: cast to unsigned, -8000 would reach the layer as 4294959296.
  engine().SetFrequency(2, -8000);
  engine().SetVolume(2, 100);
  engine().ChangeVolume(2, 1);
  EXPECT_THROW(engine().SetPan(2, 10001), SoundError);
  EXPECT_EQ(engine().GetFrequency(2), 11025);
  EXPECT_EQ(engine().GetVolume(2), -700);
  EXPECT_EQ(engine().GetPan(2), -2000);
}

TEST_F(SoundPlayer, EchoCopiesStartFromTimersWithGrowingGaps) {
  const struct {
    // The expected starts count from the call and add up the gaps: three copies at 100 give 0,
    // then 0 + 100, then 100 + 200.
    std::int16_t step, interval;
    std::vector<long> starts;
  } cases[] = {
      {5, 0, {0, 50, 150}},           // at most three copies; no interval means 50 ms
      {3, 100, {0, 100, 300}},
      {2, 10, {0, 10}},
      {1, 50, {0}},
      {0, 50, {}},
      {-2, 50, {}},
      {3, 20000, {0, 20000, 60000}},  // 2 x 20000 ms would overflow 16 bits
      {3, -20, {0, 0, 0}},            // a negative interval leaves no gap
  };
  engine().LoadWavToChannel(9, voice_file("ding.wav", 100));
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " x " << c.interval);
    sound().clear_events();
    // The clock runs on from case to case, so each case measures from its own start.
    const long start = cdu_.window_system().now().count();
    engine().PlayEcho(9, c.step, c.interval);
    // The call returns before any time passes: only the copies due at once have started.
    EXPECT_EQ(play_times().size(), static_cast<std::size_t>(std::count(c.starts.begin(), c.starts.end(), 0)));
    // The extra second would bring out a copy too many or a timer left running.
    advance(std::chrono::milliseconds(c.starts.empty() ? 1000 : c.starts.back() + 1000));
    std::vector<long> starts;
    for (long at : play_times()) starts.push_back(at - start);
    EXPECT_EQ(starts, c.starts);
    // Each copy is a duplicate of its own; the channel's buffer is not played.
    for (const auto& e : sound().events_of(SoundEventKind::Play)) EXPECT_NE(e.buffer, engine().channel_buffer(9));
  }
  // Echo copies stay in their slots, one buffer each, until replaced.
  for (std::int16_t k = 1; k <= 3; ++k) EXPECT_NE(engine().echo_buffer(9, k), 0u) << k;
  // Three copies and the channel's own buffer; the copies of earlier cases were released when
  // replaced.
  EXPECT_EQ(sound().buffer_count(), 4u);
}

TEST_F(SoundPlayer, ANewEchoCancelsTheCopiesStillWaiting) {
  engine().LoadWavToChannel(9, voice_file("ding.wav", 100));
  engine().PlayEcho(9, 3, 0);  // copies due at 0, 50, 150
  // By 60 ms copies 1 and 2 have started, and the third still waits for 150.
  advance(60ms);
  const auto first_copy = engine().echo_buffer(9, 1);
  engine().PlayEcho(9, 2, 100);  // copies at 60 and 160
  EXPECT_NE(engine().echo_buffer(9, 1), first_copy);
  advance(1s);
  // No play at 150 shows that the old plan was cancelled; 160 is 60 + 100.
  EXPECT_EQ(play_times(), (std::vector<long>{0, 50, 60, 160}));
  EXPECT_EQ(sound().events_of(SoundEventKind::Release).size(), 2u);  // echo 1 and 2 replaced
}

TEST_F(SoundPlayer, ClearBufferLeavesTheEchoCopies) {
  engine().LoadWavToChannel(7, voice_file("seven.wav", 500));
  engine().PlayEcho(7, 3, 40);  // copies at 0, 40, 120
  advance(50ms);
  engine().ClearBuffer(7);
  EXPECT_FALSE(engine().loaded(7));
  EXPECT_EQ(engine().channel_buffer(7), 0u);
  EXPECT_NE(engine().echo_buffer(7, 1), 0u);
  EXPECT_NE(engine().echo_buffer(7, 2), 0u);
  EXPECT_EQ(sound().buffer_count(), 2u);
  // The third copy has nothing left to copy: the echo ends quietly, the two keep playing.
  advance(100ms);
  // The clock stands at 150, past the 120 at which copy 3 was due.
  EXPECT_EQ(play_times(), (std::vector<long>{0, 40}));
  platform::sound::BufferState state;
  // Copy 2 started at 40 and lasts 500 ms, so at 150 it still sounds.
  sound().state(engine().echo_buffer(7, 2), state);
  EXPECT_TRUE(state.playing);
}

TEST_F(SoundPlayer, ReadableVolumeSteps) {
  // Pairs such as -250 and -251 test a step at its edge and one below it; 1 shows that a volume
  // above 0 falls into the first step.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "10"},   {-1, "9"},    {-250, "9"},   {-251, "8"},    {-500, "8"},     {-501, "7"},
      {-1000, "6"}, {-1750, "3"}, {-2000, "2"},  {-2001, "1"},   {-3000, "1"},    {-3001, "0"},
      {-10000, "0"}, {-10001, ""}, {1, "9"},
  };
  for (auto [volume, text] : cases) EXPECT_EQ(engine().GetReadableVolume(volume), text) << volume;
}

TEST_F(SoundPlayer, SpeakerConfigurationByWordAndBackAsText) {
  std::uint32_t value = 0;
  // The value of the latest configuration event, or -1 when none was recorded.
  auto config = [&] {
    auto set = sound().events_of(SoundEventKind::SpeakerConfig);
    return set.empty() ? -1 : set.back().value;
  };
  const std::pair<const char*, int> words[] = {
      {"Stereo", 4}, {"anything", 4}, {"QUAD", 3}, {"headphone", 1}, {"Mono", 2}, {"SURROUND", 5}, {"", 4},
  };
  for (auto [word, want] : words) {
    engine().SetSpeakerConfig(word);
    EXPECT_EQ(config(), want) << word;
  }

  DS_Engine probe(cdu_.fmc().os);  // reads through a device object of its own
  probe.Initialize_Engine(0);
  platform::sound::DeviceId device = 0;
  // A device object opened directly can set values that no word gives, such as 7; probe sees them
  // because the layer shares the setting between devices.
  sound().open_device(device);
  const std::pair<std::uint32_t, const char*> texts[] = {
      {1, "Speakers are set to: [Headphone]"}, {2, "Speakers are set to: [Mono]"},
      {3, "Speakers are set to: [Quadraphonic]"}, {4, "Speakers are set to: [Stereo]"},
      {5, "Speakers are set to: [Surround]"}, {7, ""},
  };
  for (auto [set, text] : texts) {
    ASSERT_EQ(sound().set_speaker_config(device, set), platform::sound::Status::Ok);
    EXPECT_EQ(probe.GetSpeakerConfig(), text) << set;
  }
  sound().speaker_config(device, value);
  EXPECT_EQ(value, 7u);

  // Without a device object both pass the failure on.
  DS_Engine unopened(cdu_.fmc().os);
  // Initialize_Engine never ran on this engine, so its device id is still 0.
  EXPECT_THROW(unopened.GetSpeakerConfig(), SoundError);
  EXPECT_THROW(unopened.SetSpeakerConfig("stereo"), SoundError);
}

TEST_F(SoundPlayer, InitialiseAgainReplacesTheDeviceAndKeepsTheChannels) {
  engine().LoadWavToChannel(9, voice_file("nine.wav"));
  engine().Initialize_Engine(0x42);
  // Only the new device object remains, as the fixture's was closed.
  EXPECT_EQ(sound().device_count(), 1u);
  EXPECT_TRUE(engine().loaded(9));
  engine().PlayDXSound(9);
  EXPECT_EQ(play_times().size(), 1u);
  const auto levels = sound().events_of(SoundEventKind::CooperativeLevel);
  // One event comes from the fixture's constructor, the other from the call above.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels.back().value, platform::sound::cooperative::priority);
  // Loads go through the new device object.
  engine().LoadWavToChannel(8, voice_file("eight.wav"));
  EXPECT_EQ(sound().events_of(SoundEventKind::Load).back().device, levels.back().device);
}

TEST_F(SoundPlayer, TerminateCancelsTheEchoCopiesStillWaiting) {
  engine().LoadWavToChannel(1, voice_file("one.wav"));
  engine().PlayEcho(1, 3, 0);
  // At 10 ms copy 1 has started and copy 2 waits for 50.
  advance(10ms);
  engine().Terminate_Engine();
  // Drops the events of the termination itself, so anything recorded later could only come from a
  // timer left running.
  sound().clear_events();
  advance(1s);
  EXPECT_TRUE(sound().events().empty());
  EXPECT_EQ(sound().buffer_count(), 0u);
}

TEST_F(SoundPlayer, ShutdownEndsTheEngine) {
  engine().LoadWavToChannel(9, voice_file("nine.wav"));
  engine().LoadWavToChannel(1, voice_file("one.wav"));
  engine().PlayEcho(1, 3, 0);
  engine().PlayDXSound(9);
  // The two channels and echo copy 1; no time has passed for copies 2 and 3.
  ASSERT_EQ(sound().buffer_count(), 3u);
  shutdown_program(cdu_.fmc());
  EXPECT_EQ(sound().buffer_count(), 0u);
  EXPECT_EQ(sound().device_count(), 0u);
}

TEST(SoundPlayerWithoutLayer, InitialiseNeedsTheSoundLayerAndEverythingElseIsQuiet) {
  // This Os has no sound layer attached, so Initialize_Engine throws, the load turns back at once
  // and the echo finds no loaded channel.
  platform::Os os;
  DS_Engine engine(os);
  EXPECT_THROW(engine.Initialize_Engine(0), SoundError);
  engine.LoadWavToChannel(1, "/nowhere.wav");
  EXPECT_FALSE(engine.loaded(1));
  engine.PlayEcho(1, 3, 0);
  engine.Terminate_Engine();
}

}  // namespace
}  // namespace lunavex
