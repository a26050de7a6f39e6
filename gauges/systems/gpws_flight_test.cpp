// The ground proximity warnings' configuration modes flown by a pilot on the simulator
// stand-in's own aircraft, nothing held: a take-off that arms them, an approach with the gear
// up, a go-around whose thrust enters the take-off phase, and an approach with the flaps short
// of landing; and the take-off phase entered by thrust low over the ground only. What the crew
// hears is read from the simulator's sound layer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"
#include "gauges/module/module.h"
#include "gauges/frame/sounds.h"
#include "gauges/systems/gpws.h"
#include "gauges/testing/panel.h"
#include "platform/fsuipc/offsets.h"
#include "platform/sound/recording.h"
#include "sim/key_events.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;
namespace offsets = platform::fsuipc::offsets;
namespace snd = platform::sound;

constexpr double kElevation = 83;
constexpr aero::LatLon kThreshold{51.46495, -0.434078};
constexpr double kCourse = 269.711;

// EGLL with runway 27L.
std::string stations() {
  aero::Stations s;
  s.airports.push_back(
      {"EGLL", 51.47122, -0.46097776, kElevation, {{"27L", kThreshold.lat, kThreshold.lon, kCourse, 12016, 83}}});
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

// The simulator's events the pilot uses: flaps, gear, parking brake, thrust levers, and the
// simulator's own autopilot (master, altitude hold, its altitude and vertical speed).
constexpr std::int32_t kFlaps = 0x100A2, kGear = 0x10022, kParkingBrake = 0x100D8;
constexpr std::int32_t kThrottle1 = 0x1011C, kThrottle2 = 0x1011D;
constexpr std::int32_t kMasterOn = 0x10100, kAltitudeRef = 0x1024C, kVsRef = 0x101F4;

class GpwsFlight : public ::testing::Test {
 protected:
  GpwsFlight() {
    testkit::write_file(folder / "SCENERY/stations.txt", stations());
    testkit::write_file(folder / "runway.scn", "start runway EGLL 27L\nengines running\n");
    panel.emplace(PanelSetup{.root = folder.path(), .scenario = folder / "runway.scn", .drawing = false});
    // Before the first tick: the FCU's heading on the runway's, its speed 180 kt with A/THR,
    // as the pilot sets them for the take-off.
    s().aplt_HdgBug = 270;
    s().aplt_Speed = 180;
    s().aplt_AThr = true;
  }

  Module& m() { return panel->module(); }
  StateStore& s() { return m().state; }
  void event(std::int32_t id, std::int32_t value = 0) { panel->sim().key_events().send(id, value); }
  // The ground under the aircraft (EGLL's near it, sea level away from it) and the height above it.
  double ground() { return panel->variable(0x02) / 256.0 / 0.3048; }
  double height() { return panel->variable(0x4A) - ground(); }
  double ias() { return panel->variable(0x3D); }
  void levers(std::int32_t value) {
    event(kThrottle1, value);
    event(kThrottle2, value);
  }
  // The simulator's altitude hold to `feet` above the ground at `fpm`, the reference following
  // the ground under the aircraft as fly_until flies.
  void fly_to(double feet, std::int32_t fpm) {
    above_ground = feet;
    event(kAltitudeRef, static_cast<std::int32_t>(ground() + feet));
    event(kVsRef, fpm);
    event(simhost::kAltitudeHoldEvent, 1);
  }

  // Flies frame by frame until `done` holds (false after `limit`), noting each GPWS alert and
  // callout as it is made: the sound played, with the height and the alert code.
  bool fly_until(const std::function<bool()>& done, std::chrono::seconds limit) {
    for (auto t = 0ms; t < limit; t += 55ms) {
      if (done()) return true;
      const std::size_t before = plays().size();
      if (above_ground) event(kAltitudeRef, static_cast<std::int32_t>(ground() + *above_ground));
      panel->advance(55ms);
      const auto now = plays();
      for (std::size_t i = before; i < now.size(); ++i)
        if (const auto name = alert_name(now[i].buffer))
          heard.push_back({*name, height(), ias(), m().systems.gpws_alert_code});
    }
    return done();
  }
  std::vector<snd::SoundEvent> plays() { return panel->sim().sound().events_of(snd::SoundEventKind::Play); }
  // The GPWS alert whose sound `buffer` holds; nullopt for any other sound (the height callouts).
  std::optional<std::string> alert_name(snd::BufferId buffer) {
    for (SoundId id : {SoundId::too_low_gear, SoundId::too_low_flaps, SoundId::too_low_terrain, SoundId::dont_sink,
                       SoundId::sinkrate, SoundId::pullup, SoundId::terrain, SoundId::glideslope, SoundId::windshear}) {
      const SoundObject* object = sound_of(m(), id);
      if (object != nullptr && object->buffers.front() == buffer) return std::string(sound_row(id).name);
    }
    return std::nullopt;
  }

  struct Heard {
    std::string sound;
    double height, ias;
    std::int32_t code;
  };
  // The alerts heard whose sound is `name`, in order.
  std::vector<Heard> heard_of(const std::string& name) {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (h.sound == name) out.push_back(h);
    return out;
  }
  std::string all_heard() {
    std::ostringstream out;
    for (const Heard& h : heard)
      out << h.sound << " at " << h.height << " ft, " << h.ias << " kt (mode " << h.code << ")\n";
    return out.str();
  }

  testkit::TempFolder folder{"gpws_flight"};
  std::optional<Panel> panel;
  std::vector<Heard> heard;
  std::optional<double> above_ground;
};

TEST_F(GpwsFlight, GearUpThenFlapsShortOfLandingCallTooLowGearFlapsAndTerrain) {
  const std::string gear = "MORVIK_A319_TOO_LOW_GEAR.wav", flaps = "MORVIK_A319_TOO_LOW_FLAPS.wav";
  const std::string terrain = "MORVIK_A319_TOO_LOW_TERRAIN.wav";

  // The take-off: flaps 1, brake off, levers forward, the stick pulled from 120 kt.
  panel->advance(1s);
  ASSERT_NE(panel->variable(0x3C), 0.0) << "on the runway";
  event(kFlaps, 6144);
  event(kParkingBrake);
  levers(16383);
  ASSERT_TRUE(fly_until([&] { return ias() > 120; }, 90s)) << "at " << ias() << " kt";
  ASSERT_TRUE(panel->write_fsuipc(offsets::kElevatorAxis.at, std::int16_t{12000}));
  ASSERT_TRUE(fly_until(
      [&] {
        panel->write_fsuipc(offsets::kElevatorInput.at, std::int16_t{12000});  // the stick held back
        return panel->variable(0x3C) == 0.0 && height() > 30;
      },
      60s))
      << "lift-off; at " << ias() << " kt";
  ASSERT_TRUE(panel->write_fsuipc(offsets::kElevatorAxis.at, std::int16_t{0}));
  EXPECT_TRUE(m().systems.gpws_takeoff_mode) << "the take-off phase, from the ground";
  // Gear up; the autopilot climbs to 2000 ft, the autothrust holding 180 kt; flaps up.
  event(kGear);
  event(kMasterOn);
  fly_to(2000, 2000);
  ASSERT_TRUE(fly_until([&] { return height() > 1900; }, 180s)) << "at " << height() << " ft";
  EXPECT_TRUE(m().systems.gpws_config_armed) << "armed by the climb through 701..709 ft";
  EXPECT_FALSE(m().systems.gpws_takeoff_mode) << "ended above 1333 ft";
  event(kFlaps, 0);
  ASSERT_LT(panel->variable(0x14D), 16380.0) << "gear up";
  EXPECT_TRUE(heard.empty()) << all_heard();

  // The first approach, gear up at 230 kt, down to 150 ft: TOO LOW TERRAIN from
  // 500 + 8.3333 x (230 - 190) = 833 ft, TOO LOW GEAR from 500 ft.
  s().aplt_Speed = 230;
  ASSERT_TRUE(fly_until([&] { return std::fabs(ias() - 230) < 3; }, 120s)) << "at " << ias() << " kt";
  fly_to(150, -1000);
  ASSERT_TRUE(fly_until([&] { return height() < 160; }, 180s)) << "at " << height() << " ft";
  const auto gear_terrain = heard_of(terrain), gear_alerts = heard_of(gear);
  ASSERT_FALSE(gear_terrain.empty()) << all_heard();
  ASSERT_FALSE(gear_alerts.empty()) << all_heard();
  // First heard as the descent crosses the ceiling the speed gives (within the frame's descent
  // and the truncation of the height and speed terms).
  const Heard& first_terrain = gear_terrain.front();
  EXPECT_NEAR(first_terrain.height, 500 + 8.3333 * (first_terrain.ias - 190), 4) << all_heard();
  EXPECT_EQ(gear_terrain.front().code, gpws_mode::gear);
  // From 500 ft, or at the end of the hold of a TOO LOW TERRAIN heard just above it (2.5 s of
  // the descent, about 45 ft).
  EXPECT_LE(gear_alerts.front().height, 501) << all_heard();
  EXPECT_GT(gear_alerts.front().height, 500 - 45) << all_heard();
  EXPECT_EQ(gear_alerts.front().code, gpws_mode::gear);
  for (const Heard& h : heard)
    EXPECT_TRUE(h.sound == terrain || h.sound == gear) << "nothing else: " << all_heard();
  EXPECT_FALSE(m().systems.gpws_takeoff_mode);

  // The go-around at 150 ft: A/THR off, levers forward; the take-off phase begins by thrust
  // while still at 200 ft or below.
  s().aplt_AThr = false;
  panel->advance(500ms);
  ASSERT_FALSE(panel->sim().key_events().controls().levers_held);
  levers(16383);
  ASSERT_TRUE(fly_until([&] { return m().systems.gpws_takeoff_mode; }, 20s))
      << "N1 " << panel->variable(0x270) << " at " << height() << " ft";
  EXPECT_GE(panel->variable(0x270), 90.0);
  EXPECT_LE(height(), 200);
  // Climbing to 2000 ft again, A/THR on at 190 kt; gear down, flaps 3 (short of the landing
  // flaps).
  fly_to(2000, 2000);
  s().aplt_Speed = 190;
  s().aplt_AThr = true;
  event(kGear);
  event(kFlaps, 10240);
  ASSERT_TRUE(fly_until([&] { return height() > 1900; }, 180s)) << "at " << height() << " ft";
  EXPECT_FALSE(m().systems.gpws_takeoff_mode) << "ended above 1333 ft";
  ASSERT_TRUE(fly_until([&] { return std::fabs(ias() - 190) < 3; }, 180s)) << "at " << ias() << " kt";
  ASSERT_GT(panel->variable(0x14D), 16380.0) << "gear down";
  heard.clear();

  // The second approach, down to 100 ft: TOO LOW TERRAIN from 245 + 8.2967 x (190 - 159) =
  // 502 ft, TOO LOW FLAPS from 245 ft.
  fly_to(100, -1000);
  ASSERT_TRUE(fly_until([&] { return height() < 110; }, 180s)) << "at " << height() << " ft";
  const auto flap_terrain = heard_of(terrain), flap_alerts = heard_of(flaps);
  ASSERT_FALSE(flap_terrain.empty()) << all_heard();
  ASSERT_FALSE(flap_alerts.empty()) << all_heard();
  const Heard& first_flap_terrain = flap_terrain.front();
  EXPECT_NEAR(first_flap_terrain.height, 245 + 8.2967 * (first_flap_terrain.ias - 159), 4) << all_heard();
  EXPECT_EQ(flap_terrain.front().code, gpws_mode::flaps);
  EXPECT_NEAR(flap_alerts.front().height, 245, 4) << all_heard();
  EXPECT_EQ(flap_alerts.front().code, gpws_mode::flaps);
  EXPECT_TRUE(heard_of(gear).empty()) << all_heard();
}

// Loaded in the air low over the ground, out of the take-off phase: the levers pushed forward
// enter it once an engine reaches 90 % N1 at 200 ft or below, and not higher up.
TEST(GpwsTakeOffPhase, TheLeversForwardEnterItByThrustAt200FtOrBelow) {
  for (const int feet : {150, 300}) {
    testkit::TempFolder folder{"gpws_thrust"};
    testkit::write_file(folder / "low.scn", "start air 51 0 " + std::to_string(feet) + " 270 160\nengines running\n");
    Panel panel(PanelSetup{.root = folder.path(), .scenario = folder / "low.scn", .drawing = false});
    panel.advance(2s);
    Module& m = panel.module();
    ASSERT_FALSE(m.systems.gpws_takeoff_mode) << feet;
    ASSERT_LT(panel.variable(0x270), 80) << feet;
    panel.sim().key_events().send(kThrottle1, 16383);
    panel.sim().key_events().send(kThrottle2, 16383);
    std::optional<double> entered_n1, entered_height;
    for (int i = 0; i < 15 * 18 && !entered_n1; ++i) {
      panel.advance(55ms);
      if (m.systems.gpws_takeoff_mode) entered_n1 = panel.variable(0x270), entered_height = panel.variable(0x4A);
    }
    if (feet <= 200) {
      ASSERT_TRUE(entered_n1) << feet << " ft: N1 " << panel.variable(0x270);
      EXPECT_GE(*entered_n1, 90.0);
      EXPECT_LT(*entered_n1, 92.0) << "as soon as it reached 90 %";
      EXPECT_LE(*entered_height, 200);
    } else {
      EXPECT_FALSE(entered_n1) << feet << " ft: entered at " << entered_height.value_or(0) << " ft";
      EXPECT_GE(panel.variable(0x270), 90.0) << "take-off thrust, too high up";
    }
  }
}

}  // namespace
}  // namespace pellwick
