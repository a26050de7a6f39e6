// A whole flight as a pilot flies it on simhost's own aircraft, pinning nothing it checks: cold
// and dark on runway 09 of XORG (sea level), the batteries, the APU and the engines started by
// clicks on the overhead and the ENG panel, the route entered on the FMC's CDU, the take-off by
// the TO/GA button, the levers and the stick, the route flown by the autopilot in NAV and the
// managed modes, the ILS of XHIL (620 ft up) tuned and its approach flown by the autoland, the
// rollout with the reversers and the autobrake to a stop on the runway, and the taxi off by the
// rudder and the brakes. Then two short flights: slow flight that the speed protection's TO/GA
// recovers, and a flight on nearly dry tanks to the fuel warning and a glide.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/testing/egll_ils.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsuipc/offsets.h"
#include "platform/sound/sound.h"
#include "sim/scenario.h"
#include "tools/paneltool/approach_flight.h"
#include "tools/paneltool/flight_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace offsets = platform::fsuipc::offsets;
using namespace std::chrono_literals;
using pellwick::artwork::Action;

// XHIL's runway 09 and its ILS, as the fixture's navigation data places them.
constexpr aero::LatLon kXhilThreshold{50.10, 1.78};
constexpr double kXhilFt = 620, kRunwayFt = 9000, kRunwayCourse = 90.0;
constexpr double kIlsMhz = 109.50;

// The simulator's world: XORG and XHIL with its runway's ILS.
std::string stations() {
  aero::Stations s;
  s.airports.push_back({"XORG", 50.0, 0.0, 0, {{"09", 50.0, -0.03, 90, 9000, 0}}});
  s.airports.push_back({"XHIL", 50.10, 1.80, kXhilFt,
                        {{"09", kXhilThreshold.lat, kXhilThreshold.lon, kRunwayCourse, kRunwayFt, kXhilFt}}});
  s.radios.push_back(pellwick::testing::ils_localizer("IHIL", kXhilThreshold, kRunwayCourse, kRunwayFt, kXhilFt, kIlsMhz));
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

// A simulator root of the whole flight's: the flight fixture's with XHIL added to the FMC's
// navigation data and a world of the two airports for the simulator.
struct WholeRoot {
  testkit::TempFolder folder{"whole_flight"};
  WholeRoot() {
    paneltool::build_flight_root(folder.path(), lunavex::testing::built_program_folder(), PELLWICK_PANEL_CONFIG,
                                 paneltool::flight::flight_navdata(0) +
                                     testkit::fixture_text("flight/whole_flight_navdata.txt"));
    const fs::path scenery = folder.path() / "SCENERY";
    fs::path shared;
    if (fs::is_symlink(scenery)) {
      shared = fs::read_symlink(scenery);
      fs::remove(scenery);
    }
    fs::create_directories(scenery);
    if (!shared.empty() && fs::exists(shared / "magdec.bgl")) fs::create_symlink(shared / "magdec.bgl", scenery / "magdec.bgl");
    testkit::write_file(scenery / "stations.txt", stations());
    fs::create_directories(folder.path() / "Sound");
    fs::create_directory_symlink(PELLWICK_CALLOUT_FOLDER, folder.path() / "Sound" / "Morvik");
  }
};

// The cockpit of the whole flight: the module, the FMC beside it, the pilot's stick and pedals.
class Cockpit : private WholeRoot, public paneltool::FixtureFlight {
 public:
  explicit Cockpit(const std::string& scenario) : FixtureFlight(WholeRoot::folder.path(), scenario) {
    controls_ = sim().add_companion([this] { hold_controls(); });
    // No picture is checked: the panels are not drawn.
    sim().panels()->set_draw_each_frame(false);
    sim().gauges().set_drawing(false);
  }
  ~Cockpit() { sim().remove_companion(controls_); }

  std::string step(const std::string& text) {
    try {
      return run(text);
    } catch (const std::invalid_argument& bad) {
      ADD_FAILURE() << bad.what();
      return {};
    }
  }
  void click(const char* gauge, Action action, bool right = false) {
    const auto at = pellwick::testing::area_centre(gauge, action);
    ASSERT_TRUE(at) << gauge;
    step("click:" + std::string(gauge) + "@" + std::to_string(at->first) + "," + std::to_string(at->second) +
         (right ? ":right" : ""));
  }
  void clicks(const char* gauge, Action action, int times, bool right = false) {
    for (int i = 0; i < times; ++i) click(gauge, action, right);
  }
  // Both thrust levers dragged to `value` (-4096..16383) on the pedestal.
  void levers(int value) {
    using L = pellwick::artwork::LeverLayout;
    const int x = L::both_x + 15;  // where no single lever's area lies over both levers'
    const int y = std::clamp(388 - static_cast<int>(std::ceil((value + 4096) * 388.0 / 20479.0)), 0, 387);
    step("drag:THRT@" + std::to_string(x) + "," + std::to_string(L::both_y + 200) + ":" + std::to_string(x) + "," +
         std::to_string(L::both_y + y));
  }
  // The stick (nose up and right positive), the rudder pedals (right positive), -1..1, and the
  // brake pedals 0..1, held until moved again.
  void stick(double elevator, double aileron = 0) {
    elevator_ = static_cast<std::int16_t>(std::lround(elevator * 16383));
    aileron_ = static_cast<std::int16_t>(std::lround(aileron * 16383));
  }
  void rudder(double share) { rudder_ = static_cast<std::int16_t>(std::lround(share * 16383)); }
  void brakes(double share) { brakes_ = static_cast<std::int16_t>(std::lround(share * 16383)); }

  // NAV1 tuned on the radio panel: the standby frequency dialled by its knobs, then swapped in.
  void tune_nav1(double mhz) { paneltool::Pilot(sim()).tune_nav1(mhz); }
  // The FCU's selected speed turned down to `kt`.
  void select_speed(int kt) {
    for (int i = 0; i < 40 && module().state.aplt_Speed > kt; ++i) click("APLT", Action::ApltSpeedDec);
  }

  const simhost::Flight& flight() { return sim().host().aircraft.model.flight(); }
  bool on_ground() { return var(0x3C) != 0; }
  double egt(int engine) { return (var(engine == 0 ? 0x237 : 0x241) - 491.67) / 1.8; }
  // The files of the sounds played so far, in order.
  std::vector<std::string> played() {
    std::map<platform::sound::BufferId, std::string> names;
    std::vector<std::string> out;
    for (const auto& e : sim().sound().events()) {
      if (e.kind == platform::sound::SoundEventKind::Load) names[e.buffer] = e.name.substr(e.name.find_last_of("/\\") + 1);
      if (e.kind == platform::sound::SoundEventKind::Duplicate)
        names[e.buffer] = names[static_cast<platform::sound::BufferId>(e.value)];
      if (e.kind == platform::sound::SoundEventKind::Play) out.push_back(names[e.buffer]);
    }
    return out;
  }
  double var(std::int32_t id) { return sim().get(id); }
  double height() { return var(0x266) / 0.3048; }
  double ias() { return var(0x3D); }

 private:
  void hold_controls() {
    auto& space = sim().host().offsets;
    space.set(offsets::kElevatorInput.at, elevator_);
    space.set(offsets::kAileronInput.at, aileron_);
    space.set(offsets::kElevatorAxis.at, elevator_);
    space.set(offsets::kAileronAxis.at, aileron_);
    space.set(offsets::kRudderInput.at, rudder_);
    space.set(offsets::kLeftBrake.at, brakes_);
    space.set(offsets::kRightBrake.at, brakes_);
  }
  int controls_ = 0;
  std::int16_t elevator_ = 0, aileron_ = 0, rudder_ = 0, brakes_ = 0;
};

// Along XHIL's runway from its threshold (ft, negative short of it), and across it (ft, right
// positive).
std::pair<double, double> on_runway(double lat, double lon) {
  const double d = aero::distance_nm(kXhilThreshold, {lat, lon}) * paneltool::flight::kFeetPerNm;
  const double off = aero::angle_difference(aero::course_to(kXhilThreshold, {lat, lon}), kRunwayCourse) * 3.14159265358979 / 180;
  return {d * std::cos(off), d * std::sin(off)};
}

TEST(WholeFlight, ColdAndDarkAtXorgToAStopOnXhilsRunwayAndTaxiOff) {
  Cockpit c("start runway XORG 09\nengines cold\n");
  double worst_egt = 0, sink_fpm = 0;
  // Every 55 ms: the hottest EGT so far and the vertical speed while in the air.
  const auto watch = [&] {
    worst_egt = std::max({worst_egt, c.egt(0), c.egt(1)});
    if (!c.on_ground()) sink_fpm = -c.var(0x41) / 256.0 / 0.3048 * 60.0;
  };
  const auto until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    return c.advance_until(
        [&] {
          watch();
          return done();
        },
        limit);
  };
  const auto wait = [&](std::chrono::seconds t) { until([] { return false; }, t); };

  // Cold and dark: batteries, APU, APU bleed, fuel pumps, the engines by the ENG panel.
  c.click("ELEC", Action::ElecBat1);
  c.click("ELEC", Action::ElecBat2);
  c.click("LOVH", Action::LovhApuMaster);
  c.click("LOVH", Action::LovhApuStart);
  wait(25s);
  c.click("AIRC", Action::AircApuBleed);
  c.click("HYFU", Action::HyfuLeftPump1);
  c.click("HYFU", Action::HyfuRightPump1);
  c.click("ENGS", Action::EngsModeSelector, true);
  c.click("ENGS", Action::EngsMaster1);
  wait(30s);
  c.click("ENGS", Action::EngsMaster2);
  wait(30s);
  ASSERT_NEAR(c.var(0x270), simhost::kIdleN1, 0.5) << "engine 1 at idle";
  ASSERT_NEAR(c.var(0x283), simhost::kIdleN1, 0.5) << "engine 2 at idle";

  // The FMC: the route by its keys.
  try {
    c.enter_route(testkit::fixture_text("flight/whole_flight_route.txt"));
  } catch (const std::exception& failed) {
    FAIL() << failed.what();
  }
  ASSERT_EQ(c.plan().num_wpt, 4);

  // The FCU: 10000 ft, NAV, the managed climb and speed.
  for (int i = 0; i < 50 && c.module().state.aplt_Alt < 10000; ++i) c.click("APLT", Action::ApltAltitudeInc, true);
  ASSERT_EQ(c.module().state.aplt_Alt, 10000);
  c.click("APLT", Action::ApltHeadingKnob);
  c.click("APLT", Action::ApltAltitudeKnob);
  c.click("APLT", Action::ApltSpeedKnob);
  // Take-off: flaps 1+F, TO/GA, the parking brake off, the levers into the take-off detent; at
  // 135 kt the stick back, the gear up, at 1000 ft the autopilot, the flaps up at 3000 ft.
  c.click("APED", Action::ApedFlapDown);
  c.click("TOGA", Action::TogaButton);
  c.click("APED", Action::ApedParkingBrake);
  wait(1s);
  c.levers(16383);
  bool fma_toga = false;
  ASSERT_TRUE(until([&] {
    if (c.ias() > 60 && c.ias() < 100) fma_toga = fma_toga || c.module().acdata->toga_active;
    return c.ias() > 135;
  }, 120s)) << "the take-off roll";
  c.stick(1.0);
  ASSERT_TRUE(until([&] { return c.height() > 100; }, 60s)) << "lift-off";
  c.click("GLVR", Action::GlvrGearLever);
  ASSERT_TRUE(until([&] { return c.height() > 1000; }, 120s)) << "the climb to 1000 ft";
  c.click("APLT", Action::ApltAp1);
  c.stick(0);
  // In the air: the autobrake MED (only there) and the ground spoilers armed for the landing.
  c.click("ABRK", Action::AbrkMed);
  c.click("APED", Action::ApedSpeedBrakeArm);
  ASSERT_TRUE(until([&] { return c.height() > 3000; }, 180s)) << "the climb to 3000 ft";
  c.clicks("APED", Action::ApedFlapUp, 2);

  // The route: the FCU altitude down to 2500 ft when the FMC asks. 32 NM from XHIL the ILS
  // tuned, the speed selected and brought back step by step, the speed brake out while the
  // descent is too fast to slow (then stowed and armed again); APPR on the final leg within
  // 13 NM; the flaps and the gear as the speed comes back or the miles run out.
  bool reset = false, appr = false, slowing = false, speed_brake = false, rearmed = false;
  int flap_step = 0;
  const auto from_threshold = [&] { return aero::distance_nm(kXhilThreshold, {c.lat(), c.lon()}); };
  ASSERT_TRUE(until([&] {
    auto* cockpit = c.fmc().cockpit();
    if (!reset && cockpit != nullptr && cockpit->fmc().core.pages.scratchpad == "RESET MCP ALTITUDE") {
      reset = true;
      c.clicks("APLT", Action::ApltAltitudeDec, 7, true);
      c.clicks("APLT", Action::ApltAltitudeDec, 5);
    }
    const double nm = from_threshold();
    if (!slowing && nm < 32) {
      slowing = true;
      c.tune_nav1(kIlsMhz);
      c.click("APLT", Action::ApltSpeedKnob, true);
    }
    if (slowing) c.select_speed(nm > 16 ? 200 : nm > 12 ? 170 : nm > 9 ? 155 : 140);
    if (slowing && !speed_brake && !rearmed && c.ias() > 225) {
      speed_brake = true;
      c.click("APED", Action::ApedSpeedBrakeHalf);
    }
    if (speed_brake && (c.ias() < 205 || nm < 14)) {
      speed_brake = false;
      rearmed = true;
      c.click("APED", Action::ApedSpeedBrakeRet);
      c.click("APED", Action::ApedSpeedBrakeArm);
    }
    if (!appr && nm < 13 && c.change().current_point >= 3) {
      appr = true;
      c.click("APLT", Action::ApltAppr);
    }
    const double flap_speeds[] = {215, 190, 175, 160}, flap_miles[] = {16, 12, 9, 6};
    if (slowing && flap_step < 4 && (c.ias() < flap_speeds[flap_step] || nm < flap_miles[flap_step])) {
      c.click("APED", Action::ApedFlapDown);
      if (flap_step == 1) c.click("GLVR", Action::GlvrGearLever);
      ++flap_step;
    }
    return c.on_ground();
  }, 3600s)) << "the flight to XHIL; at " << from_threshold() << " NM from the threshold, " << c.flight().altitude_ft
               << " ft, " << c.ias() << " kt";
  EXPECT_TRUE(reset && appr);

  // The touchdown: on the runway past the threshold, at XHIL's elevation, gently.
  const auto [along, across] = on_runway(c.lat(), c.lon());
  const double touchdown_ft = c.flight().altitude_ft;
  const double n1_at_touchdown = std::max(c.var(0x270), c.var(0x283));
  // The rollout: no lever moved for 10 s; the spoilers deploy, the autobrake brakes.
  double most_n1 = 0, most_lever = 0, spoilers = 0, decel = 0;
  for (int i = 0; i < 10; ++i) {
    wait(1s);
    most_n1 = std::max({most_n1, c.var(0x270), c.var(0x283)});
    most_lever = std::max({most_lever, c.var(0x80), c.var(0xA3)});
    spoilers = std::max(spoilers, c.var(0x146));
    decel = std::max(decel, c.var(0x142));
  }
  const double n1_after = std::max(c.var(0x270), c.var(0x283));
  // Reverse down to 60 kt, then idle; the autobrake stops the aircraft.
  c.levers(-4096);
  const bool slowed = until([&] { return c.ias() < 60; }, 120s);
  c.levers(0);
  const bool stopped = slowed && until([&] { return c.var(0x340) < 0.05; }, 120s);
  const auto [stop_along, stop_across] = on_runway(c.lat(), c.lon());
  // The callouts sound (the radio heights down to the retard); no ground proximity warning does.
  const std::vector<std::string> sounds = c.played();
  const auto heard = [&](const std::string& file) { return std::count(sounds.begin(), sounds.end(), file) > 0; };
  std::string warnings;
  for (const char* warning : {"SINKRATE", "PULLUP", "TERRAIN", "TOO_LOW_TERRAIN", "TOO_LOW_GEAR", "TOO_LOW_FLAPS",
                              "DONT_SINK", "GLIDESLOPE", "WINDSHEAR"})
    if (heard(std::string("MORVIK_A319_") + warning + ".wav")) warnings += std::string(" ") + warning;
  std::cout << "whole flight: touchdown " << std::lround(along) << " ft past the threshold, " << std::lround(across)
            << " ft across, at " << std::lround(touchdown_ft) << " ft, " << std::lround(sink_fpm)
            << " ft/min; N1 " << n1_at_touchdown << " at touchdown, at most " << most_n1 << " and " << n1_after
            << " 10 s on, levers at most " << most_lever << "; spoilers " << spoilers << ", DECEL " << decel
            << "; stopped " << stopped << " " << std::lround(stop_along) << " ft past the threshold; EGT at most "
            << std::lround(worst_egt) << " C; FMA TOGA in the roll " << fma_toga << "; GPWS warnings:" << warnings
            << "\n";

  EXPECT_GT(along, 0) << "past the threshold";
  EXPECT_LT(along, 3000) << "in the touchdown zone";
  EXPECT_LT(std::fabs(across), 75) << "on the runway";
  EXPECT_NEAR(touchdown_ft, kXhilFt, 50) << "at XHIL's elevation";
  EXPECT_LE(sink_fpm, 600) << "ft/min at touchdown";
  EXPECT_LE(most_n1, n1_at_touchdown) << "N1 never rises after touchdown";
  EXPECT_NEAR(n1_after, simhost::kIdleN1, 0.5) << "N1 at idle";
  EXPECT_LT(most_lever, 100) << "the levers at idle";
  EXPECT_EQ(spoilers, 16384) << "the ground spoilers deployed";
  EXPECT_EQ(decel, 1) << "the autobrake's DECEL";
  EXPECT_TRUE(stopped) << "a stop";
  EXPECT_LT(stop_along, kRunwayFt) << "stopped on the runway";
  EXPECT_LT(std::fabs(stop_across), 75);
  EXPECT_LE(worst_egt, 700) << "EGT never red";
  EXPECT_TRUE(fma_toga) << "the FMA's TOGA in the take-off roll";
  EXPECT_TRUE(heard("MORVIK_A319_50.wav") && heard("MORVIK_A319_RETARD.wav")) << "the approach's callouts";
  EXPECT_EQ(warnings, "") << "GPWS warnings";
  ASSERT_TRUE(stopped);

  // Taxi off: the spoilers stowed, a little thrust, the rudder to the right, then the brakes.
  c.click("APED", Action::ApedSpeedBrakeRet);
  const double heading = c.flight().heading;
  c.levers(2500);
  c.rudder(1.0);
  ASSERT_TRUE(until([&] { return aero::angle_difference(c.flight().heading, heading) > 85; }, 120s)) << "the turn off";
  c.rudder(0);
  c.levers(0);
  c.brakes(1.0);
  ASSERT_TRUE(until([&] { return c.var(0x340) < 0.05; }, 60s)) << "stopped by the brakes";
  EXPECT_GT(on_runway(c.lat(), c.lon()).second - stop_across, 30) << "off to the right";
}

// Slow flight by hand: the levers at idle and the stick held back until the stall warning
// sounds. The speed protection arms the autothrottle and sends TO/GA; the go-around thrust
// brings the speed back above the warning's while the pilot still holds the stick.
TEST(WholeFlight, SlowFlightRecoversOnTheSpeedProtectionsToGa) {
  Cockpit c("start air 50.0 0.0 5000 90 180\nengines running\n");
  c.sim().advance(1s);
  c.levers(0);
  c.stick(0.5);
  double slowest = 1e9;
  ASSERT_TRUE(c.advance_until([&] { return c.var(0x43) != 0; }, 180s)) << "the stall warning; at " << c.ias() << " kt";
  const double warning_kt = c.sim().host().aircraft.model.stall_warning_speed();
  double most_n1 = 0, most_lever = 0;
  const bool recovered = c.advance_until(
      [&] {
        slowest = std::min(slowest, c.ias());
        most_n1 = std::max(most_n1, c.var(0x270));
        most_lever = std::max(most_lever, c.var(0x80));
        return c.var(0x43) == 0 && c.ias() > warning_kt + 10;
      },
      60s);
  std::cout << "slow flight: stall warning at " << warning_kt << " kt, slowest " << slowest << " kt, N1 at most "
            << most_n1 << ", TO/GA " << c.var(0x7C) << ", " << c.ias() << " kt a minute on\n";
  EXPECT_TRUE(recovered) << "above the stall warning's speed within a minute; at " << c.ias() << " kt";
  EXPECT_EQ(most_lever, simhost::kLeverFull) << "go-around thrust: the levers full forward";
  EXPECT_GT(most_n1, 60) << "the thrust coming up";
  EXPECT_EQ(c.var(0x7C), 1) << "TO/GA";
  EXPECT_EQ(c.var(0x7B), 1) << "the autothrottle armed";
}

// Little fuel and every pump on, the autopilot holding the level: the centre tank feeds first
// and runs dry first, its pumps showing LO in amber on the fuel page while the wing tanks still
// feed; then the wing tanks run dry, the engines flame out, and the aircraft glides at flying
// speed, sinking and moving on, instead of hanging in the air.
TEST(WholeFlight, DryTanksGiveTheFuelWarningThenAGlide) {
  Cockpit c("start air 50.0 0.0 6000 90 250\nengines running\nfuel 60 60 45\n");
  c.sim().advance(1s);
  // Started with the engines running, every pump is on, as in a running aircraft.
  const pellwick::StateStore& pumps = c.module().state;
  ASSERT_TRUE(pumps.fuel_left_tank_1 && pumps.fuel_left_tank_2 && pumps.fuel_ctr_tank_1 && pumps.fuel_ctr_tank_2 &&
              pumps.fuel_right_tank_1 && pumps.fuel_right_tank_2);
  // The ECAM control panel: the system display brightened and its FUEL page.
  c.step("open:23");
  for (int i = 0; i < 20 && c.module().state.SDLights < 90; ++i) c.click("ECAM", Action::EcamSdBrightness, true);
  c.click("ECAM", Action::EcamPageFuel);
  c.step("open:22");
  // The autopilot: heading and the level held (V/S 0 at the altitude flown).
  c.click("APLT", Action::ApltHeadingKnob, true);
  c.click("APLT", Action::ApltVsKnob);
  c.click("APLT", Action::ApltAp1);
  const auto amber_lo = [&] {
    for (const auto& t : c.drawn_texts("SD"))
      if (t.text == "LO" && t.fore.r > 150 && t.fore.g > 60 && t.fore.g < t.fore.r && t.fore.b < 80) return true;
    return false;
  };
  ASSERT_FALSE(amber_lo()) << "no warning with fuel in every tank";
  const auto total = [&] { return c.var(0x130) + c.var(0x12F) + c.var(0x131); };
  double warned_with = -1;
  for (int i = 0; i < 120 && total() > 0 && warned_with < 0; ++i) {
    c.sim().advance(10s);
    if (amber_lo()) warned_with = c.var(0x130) + c.var(0x12F);
  }
  EXPECT_GT(warned_with, 5) << "the LO warning while the wing tanks still hold fuel (gallons)";
  ASSERT_TRUE(c.advance_until([&] { return total() == 0; }, 1800s)) << "the tanks run dry";
  const double dry_ft = c.flight().altitude_ft;
  const auto dry_at = std::pair{c.lat(), c.lon()};
  double slowest = 1e9;
  c.advance_until(
      [&] {
        slowest = std::min(slowest, c.ias());
        return false;
      },
      120s);
  const double moved_nm = aero::distance_nm({dry_at.first, dry_at.second}, {c.lat(), c.lon()});
  std::cout << "dry tanks: LO with " << warned_with << " gal in the wings; two minutes after: N1 " << c.var(0x270)
            << ", slowest " << slowest << " kt, " << dry_ft - c.flight().altitude_ft << " ft lower, " << moved_nm
            << " NM on\n";
  EXPECT_LT(c.var(0x270), 15) << "flamed out";
  EXPECT_EQ(c.var(0x27E), 0) << "no fuel flow";
  EXPECT_GT(slowest, c.sim().host().aircraft.model.stall_warning_speed() - 15) << "a glide at flying speed";
  EXPECT_LT(c.flight().altitude_ft, dry_ft - 700) << "sinking";
  EXPECT_GT(moved_nm, 3) << "moving on";
}

}  // namespace
