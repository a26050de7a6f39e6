// The fly-by-wire on the test panel: the aircraft of the simulator stand-in in the air, held
// still by slew while a case writes its attitude and inputs into the host's offsets, or flying
// for the pitch hold; the overrides seen in the host's record of FSUIPC writes.
#include "gauges/systems/fbw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/testing/panel.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
namespace offsets = platform::fsuipc::offsets;

constexpr std::int32_t kVarOnGround = 0x3C, kVarIas = 0x3D, kVarFlapPosition = 0x149;
constexpr std::int32_t kEventTrim = 0x100AA;

// The word the simulator holds for an angle (2^32 units per turn), moved `away` units further
// from zero degrees (or nearer, when negative), so that the angle read back lies clear of the
// word's rounding on the side a case needs.
std::uint32_t angle_word(double degrees, int away) {
  double turns = std::fmod(degrees / 360.0, 1.0);
  if (turns < 0) turns += 1.0;
  auto word = static_cast<std::int64_t>(std::llround(turns * 4294967296.0));
  word += degrees >= 0 ? away : -away;
  return static_cast<std::uint32_t>(word & 0xFFFFFFFF);
}
// An expected write as the list of writes: one or none.
std::vector<std::int16_t> listed(std::optional<std::int16_t> value) {
  return value ? std::vector<std::int16_t>{*value} : std::vector<std::int16_t>{};
}

// The pitch word counts nose down.
std::uint32_t pitch_word(double nose_up, int away = 2) { return angle_word(-nose_up, away); }
std::uint32_t bank_word(double bank, int away = 2) { return angle_word(bank, away); }

class FbwTest : public ::testing::Test {
 protected:
  explicit FbwTest(bool slew = true) {
    testkit::write_file(folder / "air.scn", "start air 51 0 10000 0 250\nengines running\n");
    panel.emplace(PanelSetup{.scenario = folder / "air.scn"});
    if (slew) write<std::int16_t>(offsets::kSlew, 1);
  }

  template <class T>
  void write(offsets::Offset at, T value) {
    ASSERT_EQ(sizeof value, at.size);
    ASSERT_TRUE(panel->write_fsuipc(at.at, value));
  }

  // The attitude and the inputs, the axes as given; then the record and the log are cleared.
  void set_up(std::uint32_t pitch, std::uint32_t bank, std::int16_t elevator, std::int16_t aileron,
              std::int16_t elevator_axis = 3000, std::int16_t aileron_axis = 3000) {
    write(offsets::kPitch, pitch);
    write(offsets::kBank, bank);
    write(offsets::kElevatorInput, elevator);
    write(offsets::kAileronInput, aileron);
    write(offsets::kElevatorAxis, elevator_axis);
    write(offsets::kAileronAxis, aileron_axis);
    panel->sim().host().offsets.clear_writes();
    panel->clear_key_events();
  }

  // The 2-byte values the step wrote at `at`, in order.
  std::vector<std::int16_t> written(offsets::Offset at) {
    std::vector<std::int16_t> values;
    for (const auto& w : panel->sim().host().offsets.writes()) {
      if (w.offset != at.at || w.bytes.size() != 2) continue;
      std::int16_t v = 0;
      std::memcpy(&v, w.bytes.data(), 2);
      values.push_back(v);
    }
    return values;
  }

  Module& m() { return panel->module(); }

  testkit::TempFolder folder{"fbw"};
  std::optional<Panel> panel;
};

TEST_F(FbwTest, PitchProtection) {
  const struct {
    double pitch;
    int away;
    double flaps;
    std::int16_t elevator;
    std::optional<std::int16_t> written;
  } cases[] = {
      {32, 2, 0, 3000, -1024},      // above 30 with a pull
      {32, 2, 16379, 3000, -1024},  // flaps short of full: still 30
      {32, 2, 0, -3000, {}},        // a push is left alone
      {26, 2, 16384, 3000, -512},   // full flaps: 25
      {26, 2, 16380, 3000, -512},
      {26, 2, 16379, 3000, {}},
      {-16, 2, 0, -3000, 512},      // below -15 with a push
      {-16, 2, 0, 3000, {}},
      {-15, -2, 0, -3000, {}},      // -15 exactly is within
      {-100, 2, 0, -3000, 32767},   // beyond the input's range: held at its end, not wrapped
  };
  for (const auto& c : cases) {
    panel->pin(kVarFlapPosition, c.flaps);
    set_up(pitch_word(c.pitch, c.away), bank_word(0), c.elevator, 0);
    fbw_step(m());
    EXPECT_EQ(written(offsets::kElevatorInput), listed(c.written)) << c.pitch << " flaps " << c.flaps;
    EXPECT_TRUE(written(offsets::kAileronInput).empty());
    EXPECT_NEAR(m().state.Pitch, c.pitch, 1e-6);
  }
}

TEST_F(FbwTest, BankProtection) {
  const struct {
    double bank;
    std::int16_t aileron;
    std::optional<std::int16_t> written;
    int away = 2;
  } cases[] = {
      {40, 0, -3584},    {-40, 0, 3584},   {40, 499, -3584}, {-40, -499, 3584},
      {40, 500, {}},     {-40, -500, {}},  {40, -500, {}},   {33, 0, {}, -2},
      {59, 0, -13312},                                       // within 60: still the released-stick rule
      {65, -3000, -2560}, {65, 3000, {}},  {65, 0, {}},      // beyond 60: only an input of the opposite sign
      {-65, 3000, 2560}, {-65, -3000, {}},
      {130, -3000, -32768},                                  // held at the range's end
  };
  for (const auto& c : cases) {
    set_up(pitch_word(0), bank_word(c.bank, c.away), 0, c.aileron);
    fbw_step(m());
    EXPECT_EQ(written(offsets::kAileronInput), listed(c.written)) << c.bank << " input " << c.aileron;
    EXPECT_TRUE(written(offsets::kElevatorInput).empty());
    EXPECT_NEAR(m().state.Bank, c.bank, 1e-6);
  }
}

// With the option off, the simulator paused by the pause control, or the autopilot master on,
// the tick neither writes nor sends anything, however far beyond its limits the attitude is.
TEST_F(FbwTest, StandsAsideWhenOffPausedOrUnderTheAutopilot) {
  const auto beyond = [this] { set_up(pitch_word(32), bank_word(40), 3000, 0); };
  beyond();
  fbw_timer_proc(m());
  ASSERT_EQ(written(offsets::kElevatorInput), std::vector<std::int16_t>{-1024});  // on, it acts

  m().options.FBW = false;
  beyond();
  fbw_timer_proc(m());
  EXPECT_TRUE(panel->sim().host().offsets.writes().empty());
  EXPECT_TRUE(panel->key_events().empty());
  m().options.FBW = true;

  m().state.aplt_Master = true;
  beyond();
  fbw_timer_proc(m());
  EXPECT_TRUE(panel->sim().host().offsets.writes().empty());
  EXPECT_TRUE(panel->key_events().empty());
  m().state.aplt_Master = false;

  write<std::int16_t>(offsets::kPauseControl, 1);
  beyond();
  panel->advance(200ms);  // the timer itself, eight times
  EXPECT_TRUE(panel->sim().host().offsets.writes().empty());
  EXPECT_EQ(std::count_if(panel->key_events().begin(), panel->key_events().end(),
                          [](const auto& e) { return e.id == kEventTrim; }),
            0);
}

// The held pitch and bank are "none" at load and whenever the step resumes after standing
// aside (autopilot, pause, option off): the first step after takes the attitude of that moment,
// never the one held before.
TEST_F(FbwTest, TheHeldAttitudeIsTakenAfreshWhenTheStepResumes) {
  EXPECT_EQ(m().state.SelPitch, -99999.0) << "none at load";
  EXPECT_EQ(m().state.SelBank, -99999.0);
  const struct {
    const char* aside;
    std::function<void(bool)> stand_aside;
  } cases[] = {
      {"autopilot", [this](bool on) { m().state.aplt_Master = on; }},
      {"pause", [this](bool on) { write<std::int16_t>(offsets::kPauseControl, on ? 1 : 0); }},
      {"option off", [this](bool on) { m().options.FBW = !on; }},
  };
  for (const auto& c : cases) {
    set_up(pitch_word(5), bank_word(10), 0, 0);  // stick out of centre: nothing held
    fbw_timer_proc(m());
    set_up(pitch_word(5), bank_word(10), 0, 0, 0, 0);  // released
    fbw_timer_proc(m());
    ASSERT_NEAR(m().state.SelPitch, 5.0, 1e-6) << c.aside;
    ASSERT_NEAR(m().state.SelBank, 10.0, 1e-6) << c.aside;
    c.stand_aside(true);
    fbw_timer_proc(m());
    EXPECT_NEAR(m().state.SelBank, 10.0, 1e-6) << c.aside << ": kept while aside";
    c.stand_aside(false);
    set_up(pitch_word(-2), bank_word(25), 0, 0, 0, 0);
    fbw_timer_proc(m());
    EXPECT_NEAR(m().state.SelPitch, -2.0, 1e-6) << c.aside << ": the attitude on resuming";
    EXPECT_NEAR(m().state.SelBank, 25.0, 1e-6) << c.aside;
    EXPECT_TRUE(panel->sim().host().offsets.writes().empty()) << c.aside << ": no trim moved against the old hold";
    fbw_timer_proc(m());
    EXPECT_NEAR(m().state.SelBank, 25.0, 1e-6) << c.aside << ": and held";
  }
}

// A link that fails ends the step before any write.
TEST_F(FbwTest, AFailedRequestWritesNothing) {
  set_up(pitch_word(32), bank_word(40), 3000, 0);
  m().os.fsuipc->close();
  fbw_step(m());
  fbw_timer_proc(m());
  EXPECT_TRUE(panel->sim().host().offsets.writes().empty());
  EXPECT_TRUE(panel->key_events().empty());
}

// The speed protection engages autothrust and TO/GA (sending the events only for what is off)
// and lights the master caution, on every step in the air while it trips.
TEST_F(FbwTest, SpeedProtection) {
  const struct {
    double stall, source, athr_arm, toga;
    std::vector<std::int32_t> events;
  } cases[] = {
      {0, 16383, 0, 0, {0x10144, 0x10145}},
      {0, 16383, 1, 0, {0x10145}},
      {1, 16384, 0, 1, {0x10144}},
      {0, 0, 1, 1, {}},
      {0, 16384, 0, 0, {}},
  };
  for (const auto& c : cases) {
    panel->pin(0x43, c.stall);
    panel->pin(0x15D, c.source);
    panel->pin(0x7B, c.athr_arm);
    panel->pin(0x7C, c.toga);
    m().state.aplt_AThr = m().state.Caution = false;
    set_up(pitch_word(0), bank_word(0), 0, 0);
    fbw_step(m());
    std::vector<std::int32_t> events;
    for (const auto& e : panel->key_events())
      if (e.id != kEventTrim) events.push_back(e.id);
    EXPECT_EQ(events, c.events) << c.source;
    const bool trips = c.stall != 0 || c.source < 16384;
    EXPECT_EQ(m().state.aplt_AThr, trips) << c.source;
    EXPECT_EQ(m().state.Caution, trips) << c.source;
  }
}

// On the take-off roll between 80 and 100 kt the elevator trim is set by the weight estimate on
// every step: 52500 kg plus the fuel.
TEST_F(FbwTest, TakeOffTrimByWeight) {
  panel->pin(kVarOnGround, 1);
  panel->pin(0x132, 6.7);
  const struct {
    double ias;
    double weight;
    std::optional<std::int32_t> trim;
  } cases[] = {
      {90, 62000, 2500}, {90, 60000, 2000}, {90, 60001, 2500}, {90, 65000, 2500}, {90, 65001, 3000},
      {80.0, 62000, {}}, {100.0, 62000, {}}, {80.5, 62000, 2500}, {99.9, 70000, 3000},
  };
  for (const auto& c : cases) {
    panel->pin(kVarIas, c.ias);
    // The fuel in the three tanks, a shade over the kilograms so that the truncation lands on them.
    const double gallons = (c.weight - 52500 + 0.25) / (6.7 * 0.4536);
    panel->pin(0x12F, gallons / 2);
    panel->pin(0x130, gallons / 4);
    panel->pin(0x131, gallons / 4);
    panel->clear_key_events();
    panel->sim().host().offsets.clear_writes();
    panel->advance(100ms);  // four ticks
    std::vector<std::int32_t> trims;
    for (const auto& e : panel->key_events())
      if (e.id == kEventTrim) trims.push_back(e.value);
    EXPECT_EQ(trims, c.trim ? std::vector<std::int32_t>(4, *c.trim) : std::vector<std::int32_t>{})
        << c.ias << " kt " << c.weight << " kg";
    EXPECT_TRUE(panel->sim().host().offsets.writes().empty());
  }
}

class FbwFlyingTest : public FbwTest {
 protected:
  FbwFlyingTest() : FbwTest(false) {}
};

// The stick released at 5 degrees nose up: the pitch is held there by trim steps of 20 every
// 25 ms, each from the trim the simulator holds.
TEST_F(FbwFlyingTest, TheReleasedStickHoldsThePitchWithTheTrim) {
  set_up(pitch_word(0), bank_word(0), 0, 0, 3000, 0);  // stick out of centre: nothing held
  panel->advance(50ms);
  EXPECT_EQ(m().state.SelPitch, -99999.0);
  write(offsets::kPitch, pitch_word(5));
  write<std::int16_t>(offsets::kElevatorAxis, 0);
  panel->clear_key_events();
  double lowest = 90, highest = -90;
  for (int i = 0; i < 400; ++i) {  // 10 s
    panel->advance(25ms);
    lowest = std::min(lowest, m().state.Pitch);
    highest = std::max(highest, m().state.Pitch);
  }
  EXPECT_NEAR(m().state.SelPitch, 5.0, 0.1);
  EXPECT_GE(lowest, 4.0);
  EXPECT_LE(highest, 6.0);
  std::vector<simhost::KeyEventRecord> trims;
  for (const auto& e : panel->key_events())
    if (e.id == kEventTrim) trims.push_back(e);
  ASSERT_GE(trims.size(), 390u);
  for (std::size_t i = 1; i < trims.size(); ++i) {
    EXPECT_EQ(std::abs(trims[i].value - trims[i - 1].value), 20) << i;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(trims[i].time - trims[i - 1].time).count(), 25) << i;
  }
}

}  // namespace
}  // namespace pellwick
