// The sound gauge on the test panel with the recording sound layer on the headless clock: the
// set-up, the requests played once a frame, the failures of the set-up, the removal.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "gauges/module/module.h"
#include "gauges/frame/sound_table.h"
#include "gauges/frame/sounds.h"
#include "gauges/module/sound_gauge.h"
#include "gauges/testing/panel.h"
#include "platform/fsapi/fsapi.h"
#include "platform/sound/recording.h"
#include "platform/sound/wave.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace snd = platform::sound;
using snd::SoundEventKind;

// One step of the test clock. The tests advance by it to get one frame, and the click test
// measures the gap between plays against it, so it has to match the frame period of the panel.
constexpr auto kFrame = 55ms;

// A sound's source as the layer logs it, without folders.
std::string source(const std::string& name) {
  // The `name` column of the table has no folders, so a path ending in "Morvik/MORVIK_A319_20.wav"
  // is cut to "MORVIK_A319_20.wav" before the two are compared. A resource name such as "IDR_DING"
  // has no slash and passes through whole.
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A panel with the queries the tests share. The set-up of the sounds has already run when the
// constructor returns, so its loads and message boxes can be read at once. The event log is never
// reset here: counts run from construction, over a removal and reload too.
class SoundPanel {
 public:
  explicit SoundPanel(testing::PanelSetup setup = {}) : panel(std::move(setup)) {}

  Module& m() { return panel.module(); }
  snd::RecordingSound& sound() { return panel.sim().sound(); }

  // The sources of the loads so far, in order.
  std::vector<std::string> loads() {
    std::vector<std::string> names;
    for (const auto& e : sound().events_of(SoundEventKind::Load)) names.push_back(source(e.name));
    return names;
  }
  // The times of the plays of the sound of `row` so far.
  std::vector<std::chrono::milliseconds> plays(SoundId id) {
    std::vector<std::chrono::milliseconds> at;
    const SoundObject* object = sound_of(m(), id);
    // A sound that failed to load has no buffer to match, so it reports no plays instead of ending
    // the test.
    if (object == nullptr) return at;
    // Plays are logged by buffer id, not by sound. Matching the first buffer is enough because the
    // set-up gives each sound of the table one buffer; a play of a further buffer would not be
    // counted.
    for (const auto& e : sound().events_of(SoundEventKind::Play))
      if (e.buffer == object->buffers.front()) at.push_back(e.at);
    return at;
  }
  std::size_t all_plays() { return sound().events_of(SoundEventKind::Play).size(); }
  const std::vector<platform::win::MessageBoxRecord>& boxes() { return panel.sim().win().message_boxes(); }

  testing::Panel panel;
};

TEST(Sounds, SetUpOpensOneDeviceAndLoadsTheTableInOrder) {
  SoundPanel p;
  EXPECT_EQ(p.sound().events_of(SoundEventKind::OpenDevice).size(), 1u);
  const auto level = p.sound().events_of(SoundEventKind::CooperativeLevel);
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].value, snd::cooperative::normal);
  std::vector<std::string> want;
  for (const SoundRow& row : kSoundTable) want.emplace_back(row.name);
  EXPECT_EQ(p.loads(), want);
  EXPECT_TRUE(p.boxes().empty());
  EXPECT_EQ(p.sound().buffer_count(), kSoundCount);
}

// The counter of 3 is worked off at one play per frame, and the fourth frame shows that nothing
// follows. `snd_play` drops a request while its only buffer still sounds, so three plays also need
// the click to be over within one 55 ms frame.
TEST(Sounds, ClicksPlayOnePerCounterAndFrame) {
  SoundPanel p;
  p.m().sound_requests.click += 3;
  p.m().sound_requests.click_loud += 1;
  p.panel.advance(kFrame * 4);
  const auto clicks = p.plays(SoundId::click);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[1] - clicks[0], kFrame);
  EXPECT_EQ(clicks[2] - clicks[1], kFrame);
  EXPECT_EQ(p.plays(SoundId::click_loud).size(), 1u);
  EXPECT_EQ(p.plays(SoundId::click_quiet).size(), 0u);
  EXPECT_EQ(p.m().sound_requests.click, 0u);
}

TEST(Sounds, AOneShotPlaysOnceAndIsNotRestartedWhilePlaying) {
  SoundPanel p;
  // Raised by 2 to show the difference from a click counter: a one-shot word is zeroed after one
  // play, whatever its value.
  p.m().sound_requests.ding += 2;
  p.panel.advance(kFrame);
  ASSERT_EQ(p.plays(SoundId::ding).size(), 1u);
  EXPECT_EQ(p.m().sound_requests.ding, 0u);

  // Raised again while it still plays: dropped, though the request is cleared.
  p.panel.advance(200ms);
  // `snd_play` finds the only buffer busy and returns false, yet the word is zeroed all the same,
  // so the request is lost and not queued. This step needs a ding that lasts longer than the 200
  // ms and the frames around it.
  ++p.m().sound_requests.ding;
  p.panel.advance(kFrame);
  EXPECT_EQ(p.plays(SoundId::ding).size(), 1u);
  EXPECT_EQ(p.m().sound_requests.ding, 0u);

  // Once the clock has passed its length it plays again.
  p.panel.advance(3s);
  ++p.m().sound_requests.ding;
  p.panel.advance(kFrame);
  EXPECT_EQ(p.plays(SoundId::ding).size(), 2u);
}

TEST(Sounds, TcasWordsSoundOnlyWithDcEssentialPowerAndAreClearedEitherWay) {
  SoundPanel p;
  // The first half has a meaning only without power, so the starting state is checked first.
  ASSERT_FALSE(p.m().state.DCEssBus);
  ++p.m().sound_requests.tcas_climb;
  p.panel.advance(kFrame);
  EXPECT_EQ(p.m().sound_requests.tcas_climb, 0u);
  EXPECT_TRUE(p.plays(SoundId::tcas_climb).empty());

  // The bus is brought up through battery switch 1. The 500 ms give the panel about nine frames to
  // carry the switch through to `DCEssBus`, which is asserted before the second request is raised.
  p.m().state.elec_bat_switch_1_pos = true;
  p.panel.advance(500ms);
  ASSERT_TRUE(p.m().state.DCEssBus);
  ++p.m().sound_requests.tcas_climb;
  p.panel.advance(kFrame);
  EXPECT_EQ(p.m().sound_requests.tcas_climb, 0u);
  EXPECT_EQ(p.plays(SoundId::tcas_climb).size(), 1u);
}

TEST(Sounds, RemovalReleasesEverythingAndAReloadLoadsAgain) {
  SoundPanel p;
  // Runs the removal alone, without a reload, so that the empty sound layer can be looked at.
  msnd_gauge_callback(nullptr, platform::fsapi::service::pre_kill, 0);
  EXPECT_EQ(p.sound().buffer_count(), 0u);
  EXPECT_EQ(p.sound().device_count(), 0u);
  // Released in the reverse of the load order.
  const auto released = p.sound().events_of(SoundEventKind::Release);
  const auto loaded = p.sound().events_of(SoundEventKind::Load);
  ASSERT_EQ(released.size(), kSoundCount);
  EXPECT_EQ(released.front().buffer, loaded.back().buffer);
  EXPECT_EQ(released.back().buffer, loaded.front().buffer);

  p.panel.reload();
  // The log keeps the loads of both set-ups, 2 x 35 = 70, while the live buffers are back at 35.
  EXPECT_EQ(p.sound().events_of(SoundEventKind::Load).size(), 2 * kSoundCount);
  EXPECT_EQ(p.sound().buffer_count(), kSoundCount);
  EXPECT_EQ(p.sound().device_count(), 1u);
}

// ---- a set-up that fails at the sink rate callout ----

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in the byte order of the host, which gives the little-endian sizes of a
// RIFF file on a little-endian machine. The vector must already reach to `at` + 4.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
}

// A wave whose "fmt " chunk holds 12 bytes.
std::vector<std::uint8_t> short_format_wave() {
  // The literals hold zero bytes, so they are copied by explicit length, 20 here and 8 for the
  // data header; this also leaves out the terminators.
  const char head[] = "RIFF\0\0\0\0WAVEfmt \x0c\0\0\0";
  std::vector<std::uint8_t> bytes(head, head + 20);
  const std::uint8_t fmt[12] = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0};
  bytes.insert(bytes.end(), fmt, fmt + 12);
  const char data[] = "data\x04\0\0\0";
  bytes.insert(bytes.end(), data, data + 8);
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  // The outer size is made right, 44 - 8 = 36, so that the format chunk, shorter than the 16 bytes
  // of a PCM one, stays the only fault.
  put32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
  return bytes;
}

// The sink rate callout made by the build with its "data" chunk claiming more than the file has.
std::vector<std::uint8_t> data_past_the_end(const fs::path& made) {
  std::vector<std::uint8_t> bytes = read_bytes(made);
  const auto image = snd::wave_image(snd::parse_wave(bytes, "made"));  // the plain layout: "data" at 36
  bytes = image;
  // The size field of "data" sits at 40 and its samples start at 44. Claiming the size of the
  // whole image asks for 44 bytes more than follow: an image of 1044 bytes has 1000 of data and
  // claims 1044.
  put32(bytes, 40, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

// The parameter names the fault and also the temporary folder. A name that no branch of the test
// handles leaves the callout intact, and the test then fails for want of a message box.
class FailedSinkRate : public ::testing::TestWithParam<const char*> {};

TEST_P(FailedSinkRate, IsNamedInOneMessageAndSkippedWhileTheOthersLoadAndPlay) {
  const std::string fault = GetParam();
  const testkit::TempFolder folder("pellwick-sounds-" + fault);  // gone with everything in it, however the test ends
  const fs::path root = folder.path();
  const fs::path callouts = root / "Sound" / "Morvik";
  fs::create_directories(callouts);
  for (const auto& file : fs::directory_iterator(PELLWICK_CALLOUT_FOLDER))
    fs::copy_file(file.path(), callouts / file.path().filename());
  const fs::path sinkrate = callouts / "MORVIK_A319_SINKRATE.wav";
  if (fault == "missing") fs::remove(sinkrate);
  if (fault == "short_format") write_bytes(sinkrate, short_format_wave());
  // The argument is worked out in full before `write_bytes` truncates the same file, so reading
  // and rewriting one path is in order.
  if (fault == "data_past_end") write_bytes(sinkrate, data_past_the_end(sinkrate));
  if (fault == "folder") {
    fs::remove(sinkrate);
    fs::create_directory(sinkrate);
  }

  {
    // The inner block ends the panel before the temporary folder is removed.
    testing::PanelSetup setup;
    setup.root = root;
    ::testing::internal::CaptureStderr();
    // The set-up runs inside this constructor, so the capture of standard error has to begin
    // before it.
    SoundPanel p(setup);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_EQ(p.boxes()[0].text, "DirectSound: MORVIK_A319_SINKRATE.wav failed");
    EXPECT_EQ(p.boxes()[0].title, "DEBUG");
    EXPECT_EQ(p.boxes()[0].icon, platform::win::MessageBoxIcon::Warning);
    EXPECT_NE(errors.find("DirectSound: MORVIK_A319_SINKRATE.wav failed"), std::string::npos) << errors;
    EXPECT_EQ(p.loads().size(), kSoundCount - 1);

    // Every other sound plays: the clicks, the callouts before and after the bad one, the
    // chimes and the alerts.
    ++p.m().sound_requests.click;
    p.m().sound_requests.ding += 1;
    p.m().sound_requests.altalert += 1;
    p.panel.advance(kFrame);
    EXPECT_EQ(p.plays(SoundId::click).size(), 1u);
    EXPECT_EQ(p.plays(SoundId::ding).size(), 1u);
    EXPECT_EQ(p.plays(SoundId::altalert).size(), 1u);
    // The request words have no entry for these callouts, so they are played directly. They are
    // rows 10 and 12, on either side of the failed row 11.
    EXPECT_TRUE(snd_play(p.m(), sound_of(p.m(), SoundId::callout_400), 0));
    EXPECT_TRUE(snd_play(p.m(), sound_of(p.m(), SoundId::terrain), 0));
    EXPECT_EQ(sound_of(p.m(), SoundId::sinkrate), nullptr);
    EXPECT_FALSE(snd_play(p.m(), sound_of(p.m(), SoundId::sinkrate), 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSinkRate, ::testing::Values("missing", "short_format", "data_past_end", "folder"));

// The message follows table order, RETARD at row 3 before GPWSTEST at row 24, and the 33 other
// sounds still load.
TEST(Sounds, SeveralFailedSoundsShareOneMessageAndTheGpwsTestRowNamesItsFileWithoutTheDot) {
  const testkit::TempFolder folder("pellwick-sounds-gpwstest");
  const fs::path root = folder.path();
  const fs::path callouts = root / "Sound" / "Morvik";
  fs::create_directories(callouts);
  for (const auto& file : fs::directory_iterator(PELLWICK_CALLOUT_FOLDER))
    if (file.path().filename() != "MORVIK_A319_GPWSTEST.wav" && file.path().filename() != "MORVIK_A319_RETARD.wav")
      fs::copy_file(file.path(), callouts / file.path().filename());
  {
    testing::PanelSetup setup;
    setup.root = root;
    SoundPanel p(setup);
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_EQ(p.boxes()[0].text,
              "DirectSound: MORVIK_A319_RETARD.wav failed\nDirectSound: MORVIK_A319_GPWSTESTwav failed");
    EXPECT_EQ(p.loads().size(), kSoundCount - 2);
  }
}

TEST(Sounds, PlayRefusesANullSoundAndALoopOfSeveralBuffers) {
  SoundPanel p;
  EXPECT_FALSE(snd_play(p.m(), nullptr, 0));
  // This sound belongs to the test and not to `sounds`, so the removal would not release it; hence
  // the `snd_destroy` below, which takes the layer from 37 buffers back to 35.
  auto two = snd_load(p.m(), p.m().sounds.device, sound_row(SoundId::ding), 2, p.m().instance);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->buffers.size(), 2u);
  // Refused before any buffer is touched, so it leaves no play in the log and the count below
  // stays at 2.
  EXPECT_FALSE(snd_play(p.m(), two.get(), kPlayLooping));
  // Two buffers: a second play while the first still sounds takes the other buffer.
  EXPECT_TRUE(snd_play(p.m(), two.get(), 0));
  EXPECT_TRUE(snd_play(p.m(), two.get(), 0));
  const auto plays = p.sound().events_of(SoundEventKind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].buffer, plays[1].buffer);
  snd_destroy(p.m(), two);
  EXPECT_EQ(two, nullptr);
  EXPECT_EQ(p.sound().buffer_count(), kSoundCount);
}

}  // namespace
}  // namespace pellwick
