// Approaches, go-arounds, landings and rejected take-offs flown as a pilot flies them on the
// default region's real data (the built simulator root's stations), on simhost's own aircraft
// with the module's panels clicked and nothing pinned that is checked: the autoland on both
// Heathrow runways whose ILS shares its frequency with the opposite end's; a landing at
// Saarbruecken, whose final passes a field 2,650 ft higher; a go-around with AP1 in APPR and a
// second approach; APPR left in the air; a manual approach with A/THR holding its speed; a
// rejected take-off with MAX; the take-off's TO/GA button and levers in either order; a
// touch-and-go; REV on the engine display from either lever.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "aero/earth.h"
#include "fmc/core/testing/program_folder.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "platform/draw/draw.h"
#include "platform/fsuipc/offsets.h"
#include "sim/vars.h"
#include "testkit/testkit.h"
#include "tools/paneltool/approach_flight.h"
#include "tools/paneltool/fixture_flight.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using paneltool::IlsRunway;
using paneltool::Landing;
using paneltool::Pilot;
using pellwick::artwork::Action;

fs::path built_root() { return lunavex::testing::built_program_folder().parent_path().parent_path(); }

// The region's ILS runway end, as the built root's station file has it.
IlsRunway region_runway(std::string_view icao, std::string_view ident) {
  static const aero::Stations stations = aero::read_stations_file(built_root() / "SCENERY" / "stations.txt");
  const auto r = paneltool::find_ils_runway(stations, icao, ident);
  if (!r) throw std::runtime_error("no ILS runway " + std::string(icao) + " " + std::string(ident));
  return *r;
}

// A simulator root of the flight's own: the module's panel configuration, and the built root's
// scenery (the default region's stations and the variation grid), aircraft and callouts.
struct RegionRoot {
  testkit::TempFolder folder{"region_flight"};
  RegionRoot() {
    fs::create_directories(folder / "Gauges");
    fs::copy_file(PELLWICK_PANEL_CONFIG, folder / "Gauges" / "panel.cfg");
    for (const char* shared : {"SCENERY", "Aircraft", "Sound"})
      if (fs::exists(built_root() / shared)) fs::create_directory_symlink(built_root() / shared, folder / shared);
  }
};

// The cockpit on the region: the module on the headless simulator, the panels not drawn (no
// picture is looked at unless a test asks for one), the pilot's hands.
class Cockpit : private RegionRoot, public paneltool::FixtureFlight {
 public:
  explicit Cockpit(const std::string& scenario)
      : FixtureFlight(RegionRoot::folder.path(), scenario), pilot(sim()), stick(sim()) {
    sim().panels()->set_draw_each_frame(false);
    sim().gauges().set_drawing(false);
    sim().advance(1s);
  }
  const simhost::Flight& flight() { return sim().host().aircraft.model.flight(); }
  double var(std::int32_t id) { return sim().get(id); }
  double height() { return var(simhost::var::radio_height) / 0.3048; }
  double ias() { return var(simhost::var::ias); }
  double vs_fpm() { return flight().vertical_speed_fpm; }
  double n1() { return std::min(var(0x272), var(0x285)); }  // as delivered, the autothrust's
  bool on_ground() { return var(simhost::var::on_ground) != 0; }
  pellwick::StateStore& state() { return module().state; }
  // The FMA's thrust column says TOGA: the PFD's word, from the simulator's TO/GA mode.
  bool fma_toga() { return module().acdata->toga_active; }
  Pilot pilot;
  // The stick, held until moved again; nothing held while it is free (the autopilot flies).
  paneltool::Stick stick;
};

std::string faults_text(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += f + "\n";
  return out;
}

void print_landing(const IlsRunway& r, const Landing& l) {
  std::cout << r.icao << " " << r.ident << ": touchdown " << std::lround(l.touchdown.along_ft) << " ft past the threshold, "
            << std::lround(l.touchdown.across_ft) << " ft across, heading " << l.touchdown_heading_error << " off, "
            << std::lround(l.touchdown_height_ft) << " ft from the elevation, " << std::lround(l.touchdown_sink_fpm)
            << " ft/min; stopped " << l.stopped << " at " << std::lround(l.stop.along_ft) << " ft along, "
            << std::lround(l.stop.across_ft) << " ft across; ground step at most " << l.largest_radio_height_step_ft
            << " ft/s; " << l.seconds << " s\n";
}

// Flies on to a stop and expects the landing within the checks.
void expect_landed(Cockpit& c, const IlsRunway& r, std::chrono::seconds limit) {
  const Landing landing = paneltool::fly_to_stop(c.sim(), r, limit);
  print_landing(r, landing);
  EXPECT_EQ(faults_text(paneltool::landing_faults(landing, r)), "");
}

// The ILS runway ends of a station file: an end has the localizer on its line just beyond its far
// end and the glide slope beside it; a localizer further along the line, a glide slope elsewhere
// or a strip beside the runway (a few hundred feet off the localizer's line) gets none.
TEST(IlsRunways, ALocalizerServesTheRunwayOnWhoseLineItStands) {
  const aero::LatLon threshold{50.0, 7.0};
  const double course = 90, length = 8000;
  const auto along = [&](aero::LatLon from, double ft) { return aero::destination(from, course, ft / 6076.12); };
  const auto beside = [&](aero::LatLon from, double ft) { return aero::destination(from, course + 90, ft / 6076.12); };
  struct Case {
    const char* what;
    double localizer_beyond_end_ft, glide_slope_along_ft, strip_beside_ft;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the localizer 1,000 ft beyond the end", 1000, 1000, 0, {"09"}},
      {"a strip 250 ft beside the runway", 1000, 1000, 250, {"09"}},
      {"the localizer 60 NM along the line", 60 * 6076.12, 1000, 0, {}},
      {"the glide slope 3 NM before the threshold", 1000, -3 * 6076.12, 0, {}},
  };
  for (const Case& c : cases) {
    aero::Stations stations;
    aero::StationAirport airport{"XTST", threshold.lat, threshold.lon, 300, {}};
    airport.runways.push_back({"09", threshold.lat, threshold.lon, course, length, 300});
    if (c.strip_beside_ft > 0) {
      const aero::LatLon strip = along(beside(threshold, c.strip_beside_ft), 500);
      airport.runways.push_back({"09L", strip.lat, strip.lon, course, 3000, 300});
    }
    stations.airports.push_back(airport);
    aero::RadioStation localizer;
    localizer.kind = aero::StationKind::localizer;
    localizer.ident = "ITST";
    const aero::LatLon antenna = along(threshold, length + c.localizer_beyond_end_ft);
    const aero::LatLon glide_slope = beside(along(threshold, c.glide_slope_along_ft), 400);
    localizer.lat = antenna.lat, localizer.lon = antenna.lon;
    localizer.frequency = 110.3, localizer.course = course;
    localizer.gs_lat = glide_slope.lat, localizer.gs_lon = glide_slope.lon, localizer.gs_angle = 3;
    stations.radios.push_back(localizer);
    std::vector<std::string> found;
    for (const IlsRunway& r : paneltool::ils_runways(stations)) found.push_back(r.ident);
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

// The autoland to a stop on the centre line: on both of Heathrow's runways from the east, each of
// whose ILS shares its frequency with the opposite end's (past the far end's antenna over the
// threshold NAV1 must keep the runway's own); on Saarbruecken's 27, whose final passes
// Zweibruecken, 2,650 ft higher, 11 NM out; on Nancy-Essey's 21, beside a higher field too.
TEST(RegionApproach, AutolandToAStopOnTheCentreLine) {
  const std::pair<const char*, const char*> runways[] = {{"EGLL", "27L"}, {"EGLL", "27R"}, {"EDDR", "27"}, {"LFSN", "21"}};
  for (const auto& [icao, ident] : runways) {
    const IlsRunway r = region_runway(icao, ident);
    Cockpit c(paneltool::final_scenario(r, 11, 160));
    paneltool::set_up_ils_approach(c.pilot, r, {});
    expect_landed(c, r, 15min);
  }
}

// A go-around with AP1 in APPR at 200 ft on Heathrow's 27R: the TO/GA button brings the
// go-around N1 within 8 s, a climb within 5 s and the FMA's TOGA, with no ground contact; the
// climb levels at the FCU altitude. A circuit on the FCU's heading (left to the down wind, back
// on a base and an intercept) brings the aircraft onto the localizer again, and the second
// approach is landed to a stop.
TEST(RegionApproach, AGoAroundWithAp1InApprThenASecondApproach) {
  const IlsRunway r = region_runway("EGLL", "27R");
  Cockpit c(paneltool::final_scenario(r, 11, 160));
  paneltool::set_up_ils_approach(c.pilot, r, {.fcu_altitude_ft = 3000});
  ASSERT_TRUE(c.advance_until([&] { return c.height() < 200; }, 10min)) << "down the glide slope";
  ASSERT_EQ(c.state().aplt_HMode, 4) << "APPR";
  ASSERT_EQ(c.state().aplt_AP1, 0) << "AP1";
  const paneltool::GoAround g = paneltool::go_around(c.pilot, 20s);
  std::cout << "go-around: N1 " << g.go_around_n1 << " after " << g.n1_after_s << " s (at most " << g.most_n1
            << "), climbing after " << g.climbing_after_s << " s, lowest " << g.lowest_ft << " ft, FMA TOGA "
            << g.toga_shown << ", modes " << c.state().aplt_HMode << "/" << c.state().aplt_VMode << "\n";
  EXPECT_EQ(faults_text(paneltool::go_around_faults(g)), "");
  EXPECT_GT(g.lowest_ft, 50) << "no ground contact";
  EXPECT_EQ(c.var(0x70), 0) << "the approach hold ended";
  EXPECT_EQ(c.state().aplt_HMode, 0) << "HDG";
  // Level at the FCU altitude.
  ASSERT_TRUE(c.advance_until([&] { return c.flight().altitude_ft > 2900; }, 4min)) << c.flight().altitude_ft;
  c.sim().advance(30s);
  EXPECT_NEAR(c.flight().altitude_ft, 3000, 150) << "levelled at the FCU altitude";
  EXPECT_EQ(c.var(0x7C), 0) << "TO/GA ended with the capture";
  // The circuit: the down wind south of the runway, a base 11 NM out, an intercept.
  EXPECT_EQ(paneltool::circuit_to_the_localizer(c.pilot, r, 11), "");
  expect_landed(c, r, 20min);
}

// APPR left in the air: on the glide slope 1,500 ft above Heathrow the pilot pushes APPR (off)
// and the V/S knob (level off). simhost's approach hold ends and the aircraft levels, instead of
// flying the glide slope on to the ground.
TEST(RegionApproach, ApprLeftInTheAirEndsTheApproachHold) {
  const IlsRunway r = region_runway("EGLL", "27L");
  Cockpit c(paneltool::final_scenario(r, 11, 160));
  paneltool::set_up_ils_approach(c.pilot, r, {});
  ASSERT_TRUE(c.advance_until([&] { return c.flight().glide_slope_captured && c.height() < 1500; }, 10min));
  c.pilot.click("APLT", Action::ApltAppr);
  c.pilot.click("APLT", Action::ApltVsKnob);
  c.sim().advance(3s);
  EXPECT_EQ(c.var(0x70), 0) << "the approach hold ended";
  EXPECT_NE(c.state().aplt_HMode, 4);
  const double level = c.flight().altitude_ft;
  c.sim().advance(60s);
  EXPECT_NEAR(c.flight().altitude_ft, level, 150) << "levelled, not down the glide slope";
  EXPECT_GT(c.height(), 1200);
}

// A manual approach on the autothrust: the autopilot off, A/THR on with 140 kt selected, the
// pilot following the ILS needles with the stick; the autothrottle holds 140 kt within 5 kt from
// 1,500 ft down to 100 ft. At 30 ft the pilot retards the levers (the pilot's hand takes them
// from the autothrottle), flares onto the runway and lowers the nose; the autobrake stops it.
TEST(RegionApproach, AManualApproachOnTheAutothrustHoldsTheSelectedSpeed) {
  const IlsRunway r = region_runway("EGLL", "27L");
  Cockpit c(paneltool::final_scenario(r, 9, 150));
  paneltool::set_up_ils_approach(c.pilot, r, {});
  paneltool::leave_autopilot(c.pilot);  // APPR off: no autopilot flies
  ASSERT_NE(c.state().aplt_AP1, 0);
  ASSERT_EQ(c.var(0x67), 0) << "the autopilot off";
  // The pilot's hands follow the needles.
  paneltool::NeedleFlying hands(c.sim(), r, c.stick);
  const auto fly_needles = [&] { hands.step(); };
  double slowest = 1e9, fastest = 0;
  ASSERT_TRUE(c.advance_until(
      [&] {
        fly_needles();
        if (c.height() < 1500 && c.height() > 100) slowest = std::min(slowest, c.ias()), fastest = std::max(fastest, c.ias());
        return c.height() < 100;
      },
      10min))
      << "down the needles; at " << c.height() << " ft";
  std::cout << "manual approach: " << slowest << " to " << fastest << " kt from 1,500 ft to 100 ft; at 100 ft "
            << paneltool::runway_place(r, {c.lat(), c.lon()}).along_ft << " ft along, glide slope "
            << c.var(0x29) << ", V/S " << c.vs_fpm() << "\n";
  EXPECT_GT(slowest, 135) << "the selected 140 kt held";
  EXPECT_LT(fastest, 145) << "the selected 140 kt held";
  // The retard and the flare by hand.
  ASSERT_TRUE(c.advance_until(
      [&] {
        fly_needles();
        return c.height() < 30;
      },
      2min));
  c.pilot.levers(0);
  // On the ground the nose lowered, the stick forward.
  int flown = c.sim().add_companion(fly_needles);
  const Landing landing = paneltool::fly_to_stop(c.sim(), r, 3min);
  c.sim().remove_companion(flown);
  print_landing(r, landing);
  EXPECT_EQ(faults_text(paneltool::landing_faults(landing, r)), "");
  EXPECT_LT(c.var(0x80), 100) << "the pilot's lever at idle";
}

// A rejected take-off at 110 kt on Heathrow's 27R with the autobrake's MAX: the TO/GA button,
// the levers into the detent, then back to idle at 110 kt. The autobrake brakes at MAX's rate,
// DECEL lights, the armed ground spoilers deploy, the FMA's TOGA goes out, and the aircraft stops
// on the runway.
TEST(RegionGround, ARejectedTakeOffAt110KtWithMax) {
  const IlsRunway r = region_runway("EGLL", "27R");
  Cockpit c("start runway EGLL 27R\nengines running\n");
  const paneltool::RejectedTakeOff rto = paneltool::reject_take_off(c.pilot, r, 110);
  std::cout << "rejected take-off: " << rto.decel_kt_s << " kt/s, DECEL " << rto.decel_light << ", spoilers "
            << rto.spoilers << ", stopped " << rto.stop.along_ft << " ft along, " << rto.stop.across_ft << " ft across\n";
  EXPECT_EQ(faults_text(paneltool::rejected_take_off_faults(rto, r)), "");
}

// The take-off's TO/GA in either order on Heathrow's 27R: the button and at once the levers into
// the detent start the take-off (N1 up, the levers where the pilot put them); the levers first
// and the button after keep the FMA's TOGA through the roll.
TEST(RegionGround, TheTakeOffsToGaButtonAndLeversInEitherOrder) {
  for (const bool button_first : {true, false}) {
    Cockpit c("start runway EGLL 27R\nengines running\n");
    c.pilot.click("APED", Action::ApedFlapDown);
    c.pilot.click("APED", Action::ApedParkingBrake);
    if (button_first) {
      c.pilot.click("TOGA", Action::TogaButton);
      c.pilot.levers(16383);
    } else {
      c.pilot.levers(16383);
      c.sim().advance(2s);
      c.pilot.click("TOGA", Action::TogaButton);
    }
    c.sim().advance(5s);
    EXPECT_GE(c.var(0x80), 16000) << button_first << ": the levers where the pilot put them";
    EXPECT_GT(c.n1(), 60) << button_first << ": the thrust coming up to take-off thrust";
    bool toga_throughout = true;
    ASSERT_TRUE(c.advance_until(
        [&] {
          toga_throughout = toga_throughout && c.fma_toga();
          return c.ias() > 120;
        },
        2min))
        << button_first << ": the roll";
    EXPECT_TRUE(toga_throughout) << button_first << ": the FMA's TOGA through the roll";
  }
}

// A touch-and-go after the autoland on Heathrow's 27L: the ground spoilers deployed at touchdown
// stow as the levers go forward, and stay stowed as the aircraft climbs away through 420 ft.
TEST(RegionGround, ATouchAndGoStowsTheGroundSpoilers) {
  const IlsRunway r = region_runway("EGLL", "27L");
  Cockpit c(paneltool::final_scenario(r, 9, 150));
  paneltool::set_up_ils_approach(c.pilot, r, {});
  ASSERT_TRUE(c.advance_until([&] { return c.on_ground(); }, 10min));
  const paneltool::TouchAndGo t = paneltool::touch_and_go(c.pilot, c.stick);
  EXPECT_EQ(faults_text(paneltool::touch_and_go_faults(t)), "");
}

// REV on the engine display: engine 2's lever alone in reverse on the ground shows it; a lever
// below idle in the air shows none.
TEST(RegionGround, TheEngineDisplaysRevFromEitherLeverOnTheGroundOnly) {
  const auto rev_shown = [](Cockpit& c) {
    const auto texts = c.drawn_texts("EWD");
    return std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "REV"; });
  };
  {
    Cockpit c("start runway EGLL 27R\nengines running\n");
    c.pilot.lever(1, -4096);
    c.sim().advance(2s);
    EXPECT_TRUE(rev_shown(c)) << "engine 2's lever in reverse on the ground";
  }
  {
    Cockpit c("start air 51.5 -0.2 1500 270 160\nengines running\n");
    c.pilot.lever(0, -4096);
    c.sim().advance(2s);
    EXPECT_FALSE(rev_shown(c)) << "a lever below idle in the air";
  }
}

}  // namespace
