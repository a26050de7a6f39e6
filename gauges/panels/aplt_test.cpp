// The flight control unit worked by clicks on its areas on the test panel: the knobs' steps and
// limits, the heading knob's power rule and modes, the autopilot buttons, the SPD/MACH
// conversion, the altitude handed to the FMC, and the windows and lights the frames show.
#include "gauges/panels/aplt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gauges/module/gauge_table.h"
#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
namespace draw = platform::draw;
using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Panel;

// The first four are key event ids, matched against the recorded events by events().
// kAutopilotMaster is a simulator variable, set with pin(), so the two kinds must not be mixed.
constexpr std::int32_t kAirspeedReference = 0x101F5, kCourse = 0x100B4, kApOn = 0x10100, kApOff = 0x100FF;
constexpr std::int32_t kAutopilotMaster = 0x67;

struct Point {
  // The -1 defaults keep a failed lookup apart from the real pixel 0, 0.
  int x = -1, y = -1;
};

// The middle of the click area of `action` on the FCU, in gauge pixels.
Point area_of(Action action) {
  const auto at = testing::area_centre("APLT", action);
  if (!at) {
    // ADD_FAILURE records the failure and lets the function go on. A fatal assertion returns
    // without a value, so it cannot be used in a function that returns a Point.
    ADD_FAILURE() << "no area for action " << static_cast<int>(action);
    return {};
  }
  return {at->first, at->second};
}

// The panel powered, parked, with the link's blocks written.
struct Fcu {
  Panel panel;
  Fcu() {
    // Time runs before the bus is set and the event log is cleared last, so a test starts with
    // power and without the events sent during start-up.
    panel.advance(110ms);
    Module& m = panel.module();
    m.state.DCEssBus = true;
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  StateStore& st() { return panel.module().state; }
  // The aircraft's altitude held, as the next conversion reads it.
  void at_altitude(double feet) {
    // The pinned value is only visible to the gauge after time has advanced, so the order of these
    // two lines matters.
    panel.pin(0x4A, feet);
    panel.advance(55ms);
  }
  void click(Action a, bool right = false) {
    // The position is looked up from the artwork for each click, so moving an area in the artwork
    // does not break the tests. The click then goes through the panel's own mouse handling rather
    // than calling a handler directly.
    const Point p = area_of(a);
    panel.click("APLT", p.x, p.y, right);
  }
  // A running count that is not reset between clicks, so tests read it before and after an action
  // and compare the difference.
  std::uint32_t clicks() { return m().sound_requests.click; }
  // Gives the events of one id in the order they were sent since the last clear_key_events(). A
  // test that counts them has to clear the log first, or events from earlier steps are counted
  // too.
  std::vector<std::pair<std::int32_t, std::int32_t>> events(std::int32_t id) {
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    for (const auto& e : panel.key_events())
      if (e.id == id) found.emplace_back(e.id, e.value);
    return found;
  }
  // What the last frame showed: each readout's text and each light's image, by role.
  std::map<Role, std::string> texts;
  std::map<Role, int> images;
  // Both maps are rebuilt on each call. An element that was not drawn leaves no entry, which is
  // how a dark light is told from a lit one. The 55 ms also run the systems tick, so modes may
  // change here; text_now and image_now avoid that.
  void frame() {
    panel.advance(55ms);
    panel.picture("APLT");
    texts.clear();
    images.clear();
    std::map<const fsapi::ElementHeader*, Role> roles;
    const artwork::GaugeArt* art = artwork::find("APLT");
    const fsapi::ElementHeader* e = gauge_row().elements[0];
    // The linked elements and the art's chain are walked in step: the i-th element reached through
    // first_child takes the role of the i-th entry. This relies on the gauge being built in the
    // order of the chain.
    for (std::size_t i = 0; e != nullptr && i < art->chain.size(); ++i, e = e->first_child)
      roles[e] = art->chain[i].role;
    // Drawn elements without a role in the chain are skipped. If several elements share a role,
    // such as the fixed icons, the one drawn last is the one kept.
    for (const simhost::DrawnElement& d : *panel.sim().panels()->drawn("APLT")) {
      const auto role = roles.find(d.element);
      if (role == roles.end()) continue;
      if (d.kind == fsapi::element_kind::string) texts[role->second] = d.text;
      if (d.kind == fsapi::element_kind::icon) images[role->second] = d.image;
    }
  }
  // What an element shows when the simulator asks now, between frames (so the systems tick
  // does not move the modes first): its callback's text, or its image (-1 nothing).
  fsapi::ElementHeader* element(Role role) {
    const artwork::GaugeArt* art = artwork::find("APLT");
    // The same walk as in frame(), but it returns the first element with the role. A missing role
    // throws, because the callers use the pointer at once.
    fsapi::ElementHeader* e = gauge_row().elements[0];
    for (std::size_t i = 0; e != nullptr && i < art->chain.size(); ++i, e = e->first_child)
      if (art->chain[i].role == role) return e;
    throw std::logic_error("no element of the role");
  }
  std::string text_now(Role role) {
    fsapi::ElementHeader* e = element(role);
    // The callback writes its result into the element's text field and its return value is not
    // needed here. The text is copied on return, so a later call does not change a string that a
    // test has kept.
    e->callback(e);
    return e->text;
  }
  double image_now(Role role) {
    fsapi::ElementHeader* e = element(role);
    // For an icon the callback's return value is the image number itself, so there is no field to
    // read afterwards.
    return e->callback(e);
  }
  static const GaugeRow& gauge_row() {
    for (const GaugeRow& row : gauge_table())
      if (row.name == "APLT") return row;
    throw std::logic_error("no APLT");
  }
  // The block is looked up again on each call, because it gives null once the block is unmapped. A
  // pointer kept across an unmap would no longer be valid to use.
  fmlink::FM_Panel* fm_panel() { return m().fmc_blocks.mapped<fmlink::FM_Panel>(); }
  fmlink::FM_Performance* fm_perf() { return m().fmc_blocks.mapped<fmlink::FM_Performance>(); }
};

// One knob step: the value before, the part and button, the value after (as the state store's
// text), the clicks asked for, and the airspeed reference sent (none: not sent).
struct Step {
  const char* name;
  // Runs just before the click, so a row sets the values it depends on rather than relying on what
  // the previous row left behind.
  std::function<void(StateStore&)> set;
  Action part;
  bool right;
  const char* key;
  // Text lets one table cover whole numbers and Mach numbers. Mach is written with six decimals,
  // so M.01 has to be given as 0.010000.
  const char* after;
  std::uint32_t clicks;
  // When empty, the test requires that no airspeed event was sent at all, which is stricter than
  // not looking.
  std::optional<std::int32_t> airspeed_sent = std::nullopt;
};

TEST(Fcu, KnobsStepWithinTheirLimits) {
  // Mode 0 is the selected speed and 1 the managed one. The values are captured by copy, because
  // the returned function outlives the call that made it.
  auto speed = [](std::int32_t kt, std::int32_t mode = 0) {
    return [=](StateStore& s) { s.aplt_MachMode = false, s.aplt_Speed = kt, s.aplt_SMode = mode; };
  };
  auto mach = [](double m) {
    // The speed of 280 is set beside the Mach number because a Mach step still sends the speed in
    // knots. That is why the Mach rows expect 280 whatever the new Mach number is.
    return [=](StateStore& s) { s.aplt_MachMode = true, s.aplt_Mach = m, s.aplt_Speed = 280, s.aplt_SMode = 0; };
  };
  auto alt = [](std::int32_t ft) { return [=](StateStore& s) { s.aplt_Alt = ft; }; };
  // Mode 0 is needed for the knob to move the bug: in mode 2 it turns the course instead, and in
  // mode 3 it only clicks.
  auto hdg = [](std::int32_t deg) { return [=](StateStore& s) { s.aplt_HMode = 0, s.aplt_HdgBug = deg; }; };
  auto vs = [](std::int32_t fpm) { return [=](StateStore& s) { s.aplt_VS = fpm; }; };
  // Small steps are 1 kt, 0.01 Mach, 100 ft, 1 degree and 100 fpm, and large ones ten times that.
  // Results are held to the limits: 495 + 10 gives 500, and 600 - 1000 gives 100 ft. From 100 ft a
  // large step goes to 1000, not 1100, while 200 goes to 1200. Headings wrap: 355 + 10 gives 5,
  // and 3 - 10 gives 353. At a limit, speed, Mach and V/S stay silent, but the altitude knob still
  // clicks.
  const Step steps[] = {
      {"speed at the bottom stays, silent, still sent", speed(110), Action::ApltSpeedDec, false, "aplt_Speed", "110", 0, 110},
      {"speed 495 large step up", speed(495), Action::ApltSpeedInc, true, "aplt_Speed", "500", 1, 500},
      {"speed at the top stays", speed(500), Action::ApltSpeedInc, false, "aplt_Speed", "500", 0, 500},
      {"speed 115 large step down", speed(115), Action::ApltSpeedDec, true, "aplt_Speed", "110", 1, 110},
      {"speed 250 small step up", speed(250), Action::ApltSpeedInc, false, "aplt_Speed", "251", 1, 251},
      {"managed speed steps, nothing sent", speed(250, 1), Action::ApltSpeedInc, true, "aplt_Speed", "260", 1},
      {"Mach 0.05 large step down", mach(0.05), Action::ApltSpeedDec, true, "aplt_Mach", "0.010000", 1, 280},
      {"Mach at the bottom stays", mach(0.01), Action::ApltSpeedDec, false, "aplt_Mach", "0.010000", 0, 280},
      {"Mach 0.95 large step up", mach(0.95), Action::ApltSpeedInc, true, "aplt_Mach", "0.990000", 1, 280},
      {"Mach 0.78 small step up", mach(0.78), Action::ApltSpeedInc, false, "aplt_Mach", "0.790000", 1, 280},
      {"altitude 100 large step up to a thousand", alt(100), Action::ApltAltitudeInc, true, "aplt_Alt", "1000", 1},
      {"altitude 49500 large step up", alt(49500), Action::ApltAltitudeInc, true, "aplt_Alt", "50000", 1},
      {"altitude 50000 small step up", alt(50000), Action::ApltAltitudeInc, false, "aplt_Alt", "50000", 1},
      {"altitude 600 large step down", alt(600), Action::ApltAltitudeDec, true, "aplt_Alt", "100", 1},
      {"altitude 12000 small step down", alt(12000), Action::ApltAltitudeDec, false, "aplt_Alt", "11900", 1},
      {"altitude 200 large step up", alt(200), Action::ApltAltitudeInc, true, "aplt_Alt", "1200", 1},
      {"heading 355 large step up", hdg(355), Action::ApltHeadingInc, true, "aplt_HdgBug", "5", 1},
      {"heading 3 large step down", hdg(3), Action::ApltHeadingDec, true, "aplt_HdgBug", "353", 1},
      {"heading 0 small step down", hdg(0), Action::ApltHeadingDec, false, "aplt_HdgBug", "359", 1},
      {"heading 359 small step up", hdg(359), Action::ApltHeadingInc, false, "aplt_HdgBug", "0", 1},
      {"V/S at the top stays, silent", vs(6000), Action::ApltVsInc, true, "aplt_VS", "6000", 0},
      {"V/S at the bottom stays, silent", vs(-6000), Action::ApltVsDec, false, "aplt_VS", "-6000", 0},
      {"V/S 5500 large step up", vs(5500), Action::ApltVsInc, true, "aplt_VS", "6000", 1},
      {"V/S -5500 large step down", vs(-5500), Action::ApltVsDec, true, "aplt_VS", "-6000", 1},
      {"V/S 700 small step up", vs(700), Action::ApltVsInc, false, "aplt_VS", "800", 1},
  };
  // One panel serves the whole table, so the click count keeps growing and the event log is
  // cleared for each row.
  Fcu fcu;
  for (const Step& s : steps) {
    s.set(fcu.st());
    fcu.panel.clear_key_events();
    const std::uint32_t before = fcu.clicks();
    fcu.click(s.part, s.right);
    EXPECT_EQ(fcu.panel.state(s.key), s.after) << s.name;
    EXPECT_EQ(fcu.clicks() - before, s.clicks) << s.name;
    const auto sent = fcu.events(kAirspeedReference);
    if (s.airspeed_sent) {
      // This has to be a fatal check, since the next line reads the first entry and an empty list
      // would be read out of bounds.
      ASSERT_EQ(sent.size(), 1u) << s.name;
      EXPECT_EQ(sent[0].second, *s.airspeed_sent) << s.name;
    } else {
      EXPECT_TRUE(sent.empty()) << s.name;
    }
  }
}

TEST(Fcu, HeldKnobStepsOncePerRepeatOfTheHostsClock) {
  Fcu fcu;
  fcu.st().aplt_MachMode = false;
  fcu.st().aplt_Speed = 250;
  const Point p = area_of(Action::ApltSpeedInc);
  simhost::Panels& panels = *fcu.panel.sim().panels();
  // Press and release are sent separately, because the button has to stay down while time passes.
  // The press alone takes 250 to 251.
  panels.press("APLT", p.x, p.y);
  EXPECT_EQ(fcu.st().aplt_Speed, 251) << "the press steps at once";
  // Five repeat periods add five steps to the one from the press: 251 + 5 = 256. A longer wait
  // would add more steps, so the time is tied to the host's own constant.
  fcu.panel.advance(simhost::kRepeatPeriod * 5);
  panels.release("APLT", p.x, p.y);
  EXPECT_EQ(fcu.st().aplt_Speed, 256);
  fcu.panel.advance(simhost::kRepeatPeriod * 3);
  EXPECT_EQ(fcu.st().aplt_Speed, 256) << "released: no more steps";
}

TEST(Fcu, HeadingTurnsOnlyWithPowerAndTurnsTheCourseInLoc) {
  Fcu fcu;
  StateStore& s = fcu.st();
  s.aplt_HMode = 0;
  s.aplt_HdgBug = 100;
  s.DCEssBus = false;
  // Runs both knob parts with the small and the large step. Without power the knob still sounds,
  // so two clicks are expected in each pass while the bug stays at 100.
  for (const bool right : {false, true}) {
    const std::uint32_t before = fcu.clicks();
    fcu.click(Action::ApltHeadingInc, right);
    fcu.click(Action::ApltHeadingDec, right);
    EXPECT_EQ(fcu.clicks() - before, 2u) << "clicks without power";
  }
  EXPECT_EQ(s.aplt_HdgBug, 100);

  s.DCEssBus = true;
  // Mode 2 is LOC, where the knob works on the receiver's course in variable 0x2D and sends it as
  // an event instead of changing aplt_HdgBug.
  s.aplt_HMode = 2;
  struct Case {
    double course;
    Action part;
    bool right;
    std::int32_t sent;
  };
  // The fraction is dropped, not rounded, and the result wraps. 355.7 with a large step goes out
  // as 5, not 6, and with a small one as 356. 0.4 less one goes out as 359, and 8 less ten as 358.
  const Case cases[] = {{355.7, Action::ApltHeadingInc, true, 5}, {355.7, Action::ApltHeadingInc, false, 356},
                        {0.4, Action::ApltHeadingDec, false, 359}, {8.0, Action::ApltHeadingDec, true, 358}};
  for (const Case& c : cases) {
    fcu.panel.pin(0x2D, c.course);
    fcu.panel.clear_key_events();
    fcu.click(c.part, c.right);
    const auto sent = fcu.events(kCourse);
    ASSERT_EQ(sent.size(), 1u) << c.course;
    EXPECT_EQ(sent[0].second, c.sent) << c.course;
  }
  EXPECT_EQ(s.aplt_HdgBug, 100) << "LOC turns the course, not the selected heading";

  // In the managed modes the turning parts only click.
  s.aplt_HMode = 3;
  fcu.panel.clear_key_events();
  fcu.click(Action::ApltHeadingInc);
  EXPECT_TRUE(fcu.events(kCourse).empty());
  EXPECT_EQ(s.aplt_HdgBug, 100);
}

TEST(Fcu, HeadingKnobPushArmsRunwayOrNavAndPullSelectsHeading) {
  Fcu fcu;
  StateStore& s = fcu.st();
  ASSERT_NE(fcu.fm_panel(), nullptr);
  fcu.panel.pin(0x3C, 1);  // on the ground
  // The result of a push depends on three things: whether the aircraft is on the ground, whether
  // the FMC offers LNAV, and the mode before it. They are set one after another to separate their
  // effects.
  fcu.fm_panel()->lnav = fmlink::kModeNotAvailable;
  s.aplt_HMode = 0;
  fcu.click(Action::ApltHeadingKnob);
  EXPECT_EQ(s.aplt_HMode, 1);
  fcu.click(Action::ApltHeadingKnob);
  EXPECT_EQ(s.aplt_HMode, 1) << "no LNAV: the push stays in RWY";

  fcu.fm_panel()->lnav = fmlink::kModeAvailable;
  std::vector<std::int32_t> modes;
  // The push starts from mode 1 on the ground with LNAV available, so it alternates between NAV
  // and RWY: 1 to 3, 3 to 1, and so on. It ends in mode 1, which the check in the air starts from.
  for (int i = 0; i < 4; ++i) {
    fcu.click(Action::ApltHeadingKnob);
    modes.push_back(s.aplt_HMode);
  }
  EXPECT_EQ(modes, (std::vector<std::int32_t>{3, 1, 3, 1}));

  fcu.panel.pin(0x3C, 0);  // in the air
  fcu.click(Action::ApltHeadingKnob);
  EXPECT_EQ(s.aplt_HMode, 3);
  // The right button is the pull. It selects heading mode 0 from the managed mode 3.
  fcu.click(Action::ApltHeadingKnob, true);
  EXPECT_EQ(s.aplt_HMode, 0);

  // Without the panel block the FMC offers no LNAV: the push on the ground arms RWY, and the
  // block's name stays unmapped.
  fcu.panel.pin(0x3C, 1);
  s.aplt_HMode = 3;
  // Unmapping removes the block from the module's side, so the push has to cope with a null
  // pointer when it asks for LNAV. It must also leave the block unmapped, which the last check of
  // this test proves.
  fmlink::BlockManager(fcu.m().fmc_blocks, fmlink::BlockId::Panel).unmap();
  const std::uint32_t before = fcu.clicks();
  fcu.click(Action::ApltHeadingKnob);
  EXPECT_EQ(s.aplt_HMode, 1);
  EXPECT_EQ(fcu.clicks() - before, 1u);
  EXPECT_EQ(fcu.fm_panel(), nullptr);
}

TEST(Fcu, AutopilotButtons) {
  Fcu fcu;
  StateStore& s = fcu.st();
  // The master has to read as on, because a request for the AP1 light turns both FCU autopilots
  // off when it is off, which would upset the states under test.
  fcu.panel.pin(kAutopilotMaster, 1);
  // Height above ground from the altitude in metres and the ground elevation x 256.
  auto at_height = [&](double feet) {
    fcu.panel.pin(0x02, 100.0 * 256);
    fcu.panel.pin(0x49, 100.0 + feet / 3.280839895013123);
  };
  struct Case {
    const char* name;
    double height;
    double localizer, approach;  // variables 0x31 and 0x70
    std::int32_t ap2_after;
  };
  // In these values 0 is engaged and -1 is off. Both autopilots may stay engaged only when all
  // three conditions hold: below 7000 ft, on the localizer and with the approach hold. The later
  // rows remove one condition at a time. The half foot in the first row keeps the height above the
  // limit after the conversion to metres and back.
  const Case cases[] = {
      {"at 7000 ft AP2 goes off", 7000.5, 1, 1, -1},
      {"below 7000 ft on the localizer in approach both stay", 6990, 1, 1, 0},
      {"below 7000 ft without a localizer AP2 goes off", 2000, 0, 1, -1},
      {"below 7000 ft without the approach hold AP2 goes off", 2000, 1, 0, -1},
  };
  for (const Case& c : cases) {
    at_height(c.height);
    fcu.panel.pin(0x31, c.localizer);
    fcu.panel.pin(0x70, c.approach);
    // AP2 starts engaged and AP1 off, so the push engages AP1 and the rule decides about AP2. The
    // event for switching on is expected even though an autopilot was already engaged.
    s.aplt_AP1 = -1;
    s.aplt_AP2 = 0;
    fcu.panel.clear_key_events();
    const std::uint32_t before = fcu.clicks();
    fcu.click(Action::ApltAp1);
    EXPECT_EQ(s.aplt_AP1, 0) << c.name;
    EXPECT_EQ(s.aplt_AP2, c.ap2_after) << c.name;
    EXPECT_EQ(fcu.events(kApOn).size(), 1u) << c.name;
    EXPECT_TRUE(fcu.events(kApOff).empty()) << c.name;
    EXPECT_EQ(fcu.clicks() - before, 1u) << c.name;
  }

  // AP2 mirrors AP1.
  at_height(10000);
  s.aplt_AP1 = 0;
  s.aplt_AP2 = -1;
  fcu.click(Action::ApltAp2);
  EXPECT_EQ(s.aplt_AP2, 0);
  EXPECT_EQ(s.aplt_AP1, -1);

  // Both off by their buttons: the autopilot-off event once the second goes.
  at_height(2000);
  // Both are set directly because the last row left the approach hold at 0, and with that the
  // buttons would let only one stay engaged.
  s.aplt_AP1 = s.aplt_AP2 = 0;
  fcu.panel.clear_key_events();
  fcu.click(Action::ApltAp1);
  EXPECT_TRUE(fcu.events(kApOff).empty()) << "AP2 still flies";
  fcu.click(Action::ApltAp2);
  EXPECT_EQ(s.aplt_AP1, -1);
  EXPECT_EQ(s.aplt_AP2, -1);
  // Exactly one off event for the two pushes: the simulator has a single master, so it may be
  // switched off only when neither FCU autopilot is left.
  EXPECT_EQ(fcu.events(kApOff).size(), 1u);
  EXPECT_TRUE(fcu.events(kApOn).empty());
}

TEST(Fcu, Ap1LightFollowsTheSimulatorsMaster) {
  Fcu fcu;
  StateStore& s = fcu.st();
  fcu.panel.pin(kAutopilotMaster, 1);
  s.aplt_AP1 = s.aplt_AP2 = 0;
  fcu.frame();
  EXPECT_EQ(fcu.images[Role::ApltAp1Light], 0);
  EXPECT_EQ(fcu.images[Role::ApltAp2Light], 0);

  // The master switched off elsewhere: both FCU autopilots go at the next light request,
  // without an event.
  fcu.panel.pin(kAutopilotMaster, 0);
  fcu.panel.clear_key_events();
  // Drawing is what changes the state here: the light's callback reads the master and writes
  // aplt_AP1 and aplt_AP2. No event may go out, since the simulator already made the change.
  fcu.frame();
  EXPECT_EQ(s.aplt_AP1, -1);
  EXPECT_EQ(s.aplt_AP2, -1);
  // count() is used because indexing the map would insert image 0 for a missing light, and 0 is
  // also the image of a lit one.
  EXPECT_EQ(fcu.images.count(Role::ApltAp1Light), 0u) << "dark";
  EXPECT_EQ(fcu.images.count(Role::ApltAp2Light), 0u) << "dark";
  EXPECT_TRUE(fcu.events(kApOff).empty());
  EXPECT_TRUE(fcu.events(kApOn).empty());

  // Engaged by the simulator: AP1 follows.
  fcu.panel.pin(kAutopilotMaster, 1);
  // The simulator's master does not say which autopilot is meant, so AP1 takes it and AP2 stays
  // off.
  fcu.frame();
  EXPECT_EQ(s.aplt_AP1, 0);
  EXPECT_EQ(s.aplt_AP2, -1);
  EXPECT_EQ(fcu.images[Role::ApltAp1Light], 0);
}

TEST(Fcu, SpdMachConvertsAtTheAltitudeWithinTheLimits) {
  Fcu fcu;
  StateStore& s = fcu.st();
  // The same calibrated airspeed is a higher Mach number higher up, and the conversion back
  // at that altitude gives the speed again (less the truncation).
  std::vector<double> machs;
  for (const double altitude : {0.0, 30000.0}) {
    fcu.at_altitude(altitude);
    s.aplt_MachMode = false;
    s.aplt_Speed = 280;
    fcu.click(Action::ApltSpdMach);
    EXPECT_TRUE(s.aplt_MachMode);
    machs.push_back(s.aplt_Mach);
    // The speed is cleared so that the value checked below can only come from the second click.
    // One knot less than 280 is accepted because the conversion cuts off the fraction.
    s.aplt_Speed = 0;
    fcu.click(Action::ApltSpdMach);
    EXPECT_FALSE(s.aplt_MachMode);
    EXPECT_GE(s.aplt_Speed, 279) << altitude;
    EXPECT_LE(s.aplt_Speed, 280) << altitude;
  }
  // At sea level the speed of sound is about 661 kt, so 280 kt is about M.42.
  EXPECT_NEAR(machs[0], 0.42, 0.02) << "280 kt at sea level";
  EXPECT_GT(machs[1], machs[0] + 0.25) << "280 kt at FL300";

  // The limits: at sea level M.99 is far beyond 500 kt, M.01 far below 110; at 140000 ft the
  // conversions give 0.
  struct Case {
    double altitude;
    bool to_mach;
    double from;
    double want;
  };
  // M.99 at sea level is about 655 kt and is held to 500, while M.01 is under 7 kt and is raised
  // to 110. Above 140000 ft the converted Mach number is 0 and is raised to the lower limit of
  // 0.01.
  const Case cases[] = {{0, false, 0.99, 500}, {0, false, 0.01, 110}, {140001, true, 300, 0.01}};
  for (const Case& c : cases) {
    fcu.at_altitude(c.altitude);
    // The mode has to be the opposite of the wanted unit, because the button converts from the
    // unit shown into the other one.
    s.aplt_MachMode = !c.to_mach;
    if (c.to_mach) {
      s.aplt_Speed = static_cast<std::int32_t>(c.from);
    } else {
      s.aplt_Mach = c.from;
    }
    fcu.click(Action::ApltSpdMach);
    EXPECT_EQ(c.to_mach ? s.aplt_Mach : s.aplt_Speed, c.want) << c.altitude << " " << c.from;
  }
}

TEST(Fcu, MachStepsInExactHundredths) {
  Fcu fcu;
  StateStore& s = fcu.st();
  s.aplt_SMode = 0;
  s.aplt_MachMode = true;
  struct Case {
    double from;
    Action part;
    bool right;
    int steps;
    const char* window;
  };
  // A hundredth has no exact binary form, and the window cuts off digits instead of rounding.
  // Adding 0.01 again and again could leave a value just under 0.57 that shows as .56. The last
  // row walks the whole range, from .01 to .99 in 98 steps.
  const Case cases[] = {
      {0.80, Action::ApltSpeedDec, false, 14, ".66"},
      {0.50, Action::ApltSpeedInc, false, 7, ".57"},
      {0.21, Action::ApltSpeedInc, true, 5, ".71"},
      {0.93, Action::ApltSpeedDec, true, 3, ".63"},
      {0.01, Action::ApltSpeedInc, false, 98, ".99"},
  };
  for (const Case& c : cases) {
    s.aplt_Mach = c.from;
    for (int i = 0; i < c.steps; ++i) fcu.click(c.part, c.right);
    EXPECT_EQ(fcu.text_now(Role::ApltSpeedWindow), c.window) << c.from << " stepped " << c.steps << " times";
  }
  // A Mach number restored from the saved panel state reads as it was saved.
  for (const char* saved : {"0.570000", "0.290000", "0.830000"}) {
    ASSERT_TRUE(fcu.panel.set_state("aplt_Mach", saved));
    fcu.panel.reload();
    // The state is fetched anew after the reload instead of through s, which was bound before it.
    // Both modes are set again because the window shows a Mach number only in selected speed and
    // Mach mode.
    fcu.st().aplt_MachMode = true;
    fcu.st().aplt_SMode = 0;
    // The window leaves out the leading zero. For 0.570000 it shows .57, and putting a 0 in front
    // gives the first four characters of the saved text.
    EXPECT_EQ("0" + fcu.text_now(Role::ApltSpeedWindow), std::string(saved).substr(0, 4)) << saved;
  }
}

TEST(Fcu, SpdMachRoundTripKeepsTheDialledValue) {
  Fcu fcu;
  StateStore& s = fcu.st();
  s.aplt_SMode = 0;
  for (const double altitude : {0.0, 30000.0}) {
    fcu.at_altitude(altitude);
    // A Mach number dialled, SPD and back.
    s.aplt_MachMode = true;
    s.aplt_Mach = 0.70;
    // Stepping from .70 to .71 makes this a dialled value. Converting it to whole knots loses the
    // fraction, so converting those knots back could give a Mach number just below .71, which the
    // window would cut to .70.
    fcu.click(Action::ApltSpeedInc);
    fcu.click(Action::ApltSpdMach);
    EXPECT_FALSE(s.aplt_MachMode);
    const std::int32_t converted = s.aplt_Speed;
    fcu.click(Action::ApltSpdMach);
    EXPECT_EQ(fcu.text_now(Role::ApltSpeedWindow), ".71") << altitude;
    // A speed dialled, MACH and back.
    fcu.click(Action::ApltSpdMach);
    EXPECT_EQ(s.aplt_Speed, converted) << altitude;
    // Three small steps make the speed a dialled one, 3 kt above the value converted from Mach.
    // The last check adds these 3 kt back in.
    for (int i = 0; i < 3; ++i) fcu.click(Action::ApltSpeedInc);
    const std::string dialled = fcu.text_now(Role::ApltSpeedWindow);
    fcu.click(Action::ApltSpdMach);
    const std::string mach = fcu.text_now(Role::ApltSpeedWindow);
    fcu.click(Action::ApltSpdMach);
    EXPECT_EQ(fcu.text_now(Role::ApltSpeedWindow), dialled) << altitude;
    // A value changed in the other unit is converted, not kept.
    fcu.click(Action::ApltSpdMach);
    EXPECT_EQ(fcu.text_now(Role::ApltSpeedWindow), mach) << altitude;
    // A large step adds 0.10 Mach, so the remembered speed must no longer be used. At sea level
    // M.71 is about 469 kt; the new speed would exceed 500 and is held there, still above 469 +
    // 23. At 30000 ft the same step also has to give more than 20 kt.
    fcu.click(Action::ApltSpeedInc, true);
    fcu.click(Action::ApltSpdMach);
    EXPECT_GT(s.aplt_Speed, converted + 3 + 20) << altitude;
  }
}

TEST(Fcu, ButtonsSetTheModesAndExpedDoesNothing) {
  Fcu fcu;
  StateStore& s = fcu.st();
  struct Case {
    Action button;
    bool right;
    std::function<std::int32_t()> value;
    std::vector<std::int32_t> after_each;  // three clicks
    std::uint32_t clicks_each;
  };
  // Starting in mode 3 shows that the second push of LOC goes to heading mode 0, not back to the
  // mode held before it.
  s.aplt_HMode = 3;
  s.aplt_AThr = false;
  s.aplt_SMode = 0;
  s.aplt_VMode = 0;
  // The rows run in order and share the state: LOC ends in mode 2, and APPR then takes it to 4.
  // LOC, APPR and A/THR toggle, while the knobs set a fixed mode, so repeated clicks on them
  // change nothing more. The altitude knob makes no sound in either direction.
  const Case cases[] = {
      {Action::ApltLoc, false, [&] { return s.aplt_HMode; }, {2, 0, 2}, 1},
      {Action::ApltAppr, false, [&] { return s.aplt_HMode; }, {4, 0, 4}, 1},
      {Action::ApltAthr, false, [&] { return s.aplt_AThr ? 1 : 0; }, {1, 0, 1}, 1},
      {Action::ApltSpeedKnob, false, [&] { return s.aplt_SMode; }, {1, 1, 1}, 1},
      {Action::ApltSpeedKnob, true, [&] { return s.aplt_SMode; }, {0, 0, 0}, 1},
      {Action::ApltAltitudeKnob, false, [&] { return s.aplt_VMode; }, {1, 1, 1}, 0},
      {Action::ApltAltitudeKnob, true, [&] { return s.aplt_VMode; }, {0, 0, 0}, 0},
      {Action::ApltVsKnob, false, [&] { return s.aplt_VMode; }, {3, 3, 3}, 1},
  };
  for (const Case& c : cases) {
    for (std::int32_t want : c.after_each) {
      const std::uint32_t before = fcu.clicks();
      fcu.click(c.button, c.right);
      EXPECT_EQ(c.value(), want) << static_cast<int>(c.button);
      EXPECT_EQ(fcu.clicks() - before, c.clicks_each) << static_cast<int>(c.button);
    }
  }
  // EXPED: no sound, no value, no event, with or without power.
  for (const bool powered : {true, false}) {
    s.DCEssBus = powered;
    // The store is copied whole, so a change to a field that has nothing to do with EXPED is
    // noticed as well.
    const StateStore kept = s;
    const SoundRequests sounds = fcu.m().sound_requests;
    fcu.panel.clear_key_events();
    fcu.click(Action::ApltExped);
    // Each key holds a pointer to a member of one of several types, and the visit picks the right
    // one. A field added to the key list is compared without changing this test.
    for (const StateKey& key : state_keys())
      std::visit([&](auto member) { EXPECT_EQ(kept.*member, s.*member) << key.key; }, key.member);
    EXPECT_EQ(fcu.m().sound_requests.click, sounds.click);
    EXPECT_TRUE(fcu.panel.key_events().empty());
  }
}

TEST(Fcu, AltitudeStepsReachTheFmcAndTheLinkSync) {
  Fcu fcu;
  StateStore& s = fcu.st();
  ASSERT_NE(fcu.fm_perf(), nullptr);
  ASSERT_NE(fcu.fm_panel(), nullptr);
  s.Panellights = true;
  s.aplt_Alt = 35000;
  // The fields are cleared first, so the values checked after the click must have been written by
  // it: 35000 - 1000 = 34000 ft for the altitude, and 2 for the lights.
  fcu.fm_perf()->mcp_altitude = 0;
  fcu.fm_panel()->lts = 0;
  fcu.click(Action::ApltAltitudeDec, true);
  EXPECT_EQ(fcu.fm_perf()->mcp_altitude, 34000.0f);
  EXPECT_EQ(fcu.fm_panel()->lts, 2) << "the link sync ran after the step";
  // A step clamped at the top is written too.
  s.aplt_Alt = 50000;
  fcu.fm_perf()->mcp_altitude = 0;
  fcu.click(Action::ApltAltitudeInc);
  EXPECT_EQ(fcu.fm_perf()->mcp_altitude, 50000.0f);

  // With the performance block unmapped the step still acts and writes nothing there: the
  // block as the FMC sees it keeps its value.
  platform::ipc::BlockView fmc_view = fmlink::open_block(fcu.m().os.session(), fmlink::BlockId::Performance);
  ASSERT_TRUE(fmc_view.valid());
  auto& seen = *reinterpret_cast<fmlink::FM_Performance*>(fmc_view.data());
  fmlink::BlockManager(fcu.m().fmc_blocks, fmlink::BlockId::Performance).unmap();
  ASSERT_EQ(fcu.fm_perf(), nullptr);
  const float kept = seen.mcp_altitude;
  s.aplt_Alt = 20000;
  fcu.click(Action::ApltAltitudeInc, true);
  EXPECT_EQ(s.aplt_Alt, 21000);
  EXPECT_EQ(seen.mcp_altitude, kept);
}

TEST(Fcu, WindowsShowTheValuesByMode) {
  Fcu fcu;
  StateStore& s = fcu.st();
  struct Case {
    const char* name;
    std::function<void(StateStore&)> set;
    Role window;
    const char* text;
  };
  // Numbers are padded: 95 kt shows as 095, and 900 ft with two blanks in front. V/S is shown in
  // hundreds with a sign and two digits, so 700 gives +07. The division drops the fraction toward
  // zero, so -50 gives 0 and takes the plus sign. In the managed modes the speed, heading and V/S
  // windows show dashes, but the altitude stays visible.
  const Case cases[] = {
      {"knots", [](StateStore& t) { t.aplt_SMode = 0, t.aplt_MachMode = false, t.aplt_Speed = 95; }, Role::ApltSpeedWindow, "095"},
      {"Mach truncates", [](StateStore& t) { t.aplt_SMode = 0, t.aplt_MachMode = true, t.aplt_Mach = 0.7799; }, Role::ApltSpeedWindow, ".77"},
      {"managed speed", [](StateStore& t) { t.aplt_SMode = 1, t.aplt_MachMode = false; }, Role::ApltSpeedWindow, "---"},
      {"heading", [](StateStore& t) { t.aplt_HMode = 0, t.aplt_HdgBug = 5; }, Role::ApltHeadingWindow, "005"},
      {"heading in NAV", [](StateStore& t) { t.aplt_HMode = 3; }, Role::ApltHeadingWindow, "---"},
      {"heading in RWY", [](StateStore& t) { t.aplt_HMode = 1; }, Role::ApltHeadingWindow, "---"},
      {"altitude", [](StateStore& t) { t.aplt_Alt = 12345, t.aplt_VMode = 1; }, Role::ApltAltitudeWindow, "12345"},
      {"low altitude", [](StateStore& t) { t.aplt_Alt = 900, t.aplt_VMode = 0; }, Role::ApltAltitudeWindow, "  900"},
      {"descent", [](StateStore& t) { t.aplt_VMode = 0, t.aplt_VS = -1500; }, Role::ApltVsWindow, "-15"},
      {"climb", [](StateStore& t) { t.aplt_VMode = 0, t.aplt_VS = 700; }, Role::ApltVsWindow, "+07"},
      {"small descent truncates toward zero", [](StateStore& t) { t.aplt_VMode = 0, t.aplt_VS = -50; }, Role::ApltVsWindow, "+00"},
      {"managed vertical", [](StateStore& t) { t.aplt_VMode = 1; }, Role::ApltVsWindow, "---"},
  };
  for (const Case& c : cases) {
    c.set(s);
    EXPECT_EQ(fcu.text_now(c.window), c.text) << c.name;
  }
  // In LOC the heading window shows the receiver's course, NaN-safe.
  s.aplt_HMode = 2;
  // Turning a NaN into an integer is undefined in C++, so it has to be caught before the
  // conversion; it shows as 000. A course of 87.9 is cut to 087, not rounded to 088.
  for (const auto& [course, text] : {std::pair{87.9, "087"}, {std::numeric_limits<double>::quiet_NaN(), "000"}}) {
    fcu.panel.pin(0x2D, course);
    fcu.panel.advance(55ms);  // the pin reaches the variable table
    // The mode is set again because the advance ran the systems tick, which can change it before
    // the window is read.
    s.aplt_HMode = 2;
    EXPECT_EQ(fcu.text_now(Role::ApltHeadingWindow), text) << course;
  }
  // None depends on power; the frames draw them.
  s.DCEssBus = false;
  s.aplt_Alt = 4000;
  fcu.frame();
  EXPECT_EQ(fcu.texts[Role::ApltAltitudeWindow], " 4000");
}

TEST(Fcu, VsWindowShowsDashesUntilTheSystemsTickLevelsOff) {
  Fcu fcu;
  StateStore& s = fcu.st();
  s.aplt_VMode = 0;
  s.aplt_VS = 1800;
  fcu.click(Action::ApltVsKnob);
  ASSERT_EQ(s.aplt_VMode, 3);
  char text[6] = {};
  // Called directly, without a frame, so the dashes are seen right after the click, before a tick
  // can take the request.
  aplt_vs_text(fcu.m(), text, sizeof text);
  EXPECT_STREQ(text, "---");
  // The limit of ten frames lets a mode that stays at 3 fail at the check below instead of looping
  // without end.
  for (int frame = 0; frame < 10 && s.aplt_VMode == 3; ++frame) {
    fcu.frame();
    // The frame's own tick may have ended mode 3, and then the dashes no longer apply, so the mode
    // is read again after the frame.
    if (s.aplt_VMode == 3) {
      EXPECT_EQ(fcu.texts[Role::ApltVsWindow], "---");
    }
  }
  ASSERT_EQ(s.aplt_VMode, 0) << "the mode logic took the level-off request";
  fcu.frame();
  // The earlier 1800 fpm would show as +18, so +00 means that the level-off also cleared the
  // selected V/S.
  EXPECT_EQ(fcu.texts[Role::ApltVsWindow], "+00");
}

// The level-off takes the altitude cut to whole hundreds; a saturated reading is held to the
// altitude word's range rather than overflowing it.
TEST(Fcu, TheLevelOffAltitudeIsCutToHundredsAndHeldInRange) {
  // The cut goes toward zero, so -250 gives -200, not -300. A reading of 1e12 lies outside the
  // 32-bit range and gives the limit itself, which is not a whole hundred.
  const struct {
    double feet;
    std::int32_t alt;
  } cases[] = {{12345, 12300}, {-250, -200}, {1e12, std::numeric_limits<std::int32_t>::max()},
               {-1e12, std::numeric_limits<std::int32_t>::min()}};
  for (const auto& c : cases) {
    // A new panel for each reading, so an extreme altitude does not affect the next case.
    Fcu fcu;
    StateStore& s = fcu.st();
    fcu.panel.pin(0x4A, c.feet);
    fcu.panel.advance(55ms);
    s.aplt_VMode = 0;
    fcu.click(Action::ApltVsKnob);
    for (int frame = 0; frame < 10 && s.aplt_VMode == 3; ++frame) fcu.frame();
    ASSERT_EQ(s.aplt_VMode, 0) << c.feet;
    EXPECT_EQ(s.aplt_Alt, c.alt) << c.feet;
  }
}

TEST(Fcu, LightsFollowTheModes) {
  Fcu fcu;
  StateStore& s = fcu.st();
  // Without the master on, asking for the AP1 light would clear both autopilots and the expected
  // lights would go dark.
  fcu.panel.pin(kAutopilotMaster, 1);
  struct Case {
    const char* name;
    std::function<void(StateStore&)> set;
    std::vector<Role> lit;
  };
  // All of these are checked in each case, so a light that is lit by mistake fails as well as one
  // that is missing.
  const std::vector<Role> lights = {Role::ApltSpeedDot,  Role::ApltHeadingDot, Role::ApltAltitudeDot,
                                    Role::ApltLocLight,  Role::ApltApprLight,  Role::ApltExpedLight,
                                    Role::ApltAp1Light,  Role::ApltAp2Light,   Role::ApltAthrLight};
  // The rows build on each other. LOC changes only the heading mode and A/THR, so the speed and
  // altitude dots and the AP2 light are still lit from the managed row. The heading dot is lit for
  // NAV but dark in LOC and APPR, which have their own lights.
  const Case cases[] = {
      {"all selected, autopilots off",
       [](StateStore& t) { t.aplt_SMode = 0, t.aplt_HMode = 0, t.aplt_VMode = 0, t.aplt_AP1 = 0, t.aplt_AP2 = -1, t.aplt_AThr = false; },
       {Role::ApltAp1Light}},
      {"managed",
       [](StateStore& t) { t.aplt_SMode = 1, t.aplt_HMode = 3, t.aplt_VMode = 1, t.aplt_AP1 = -1, t.aplt_AP2 = 0, t.aplt_AThr = true; },
       {Role::ApltSpeedDot, Role::ApltHeadingDot, Role::ApltAltitudeDot, Role::ApltAp2Light, Role::ApltAthrLight}},
      {"LOC", [](StateStore& t) { t.aplt_HMode = 2, t.aplt_AThr = false; }, {Role::ApltSpeedDot, Role::ApltAltitudeDot, Role::ApltLocLight, Role::ApltAp2Light}},
      {"APPR", [](StateStore& t) { t.aplt_HMode = 4; }, {Role::ApltSpeedDot, Role::ApltAltitudeDot, Role::ApltApprLight, Role::ApltAp2Light}},
      // The FCU is lit from the displays' bus: without it every dot and light is dark.
      {"no power: all dark", [](StateStore& t) { t.DCEssBus = false; }, {}},
  };
  for (const Case& c : cases) {
    c.set(s);
    for (Role r : lights) {
      const bool want = std::find(c.lit.begin(), c.lit.end(), r) != c.lit.end();
      // A lit light gives its first image, 0, and a dark one gives -1. Asking the callback
      // directly avoids a tick between setting the modes and reading the lights.
      EXPECT_EQ(fcu.image_now(r), want ? 0.0 : -1.0) << c.name << " light " << static_cast<int>(r);
    }
  }
  // The frames draw what the callbacks give.
  s.DCEssBus = true;
  s.aplt_AThr = true;
  fcu.frame();
  EXPECT_EQ(fcu.images.count(Role::ApltAthrLight), 1u);
  EXPECT_EQ(fcu.images.count(Role::ApltExpedLight), 0u);
}

TEST(Fcu, PointerShowsEachGroupsHelpAndEachPartsCursor) {
  Fcu fcu;
  simhost::Panels& panels = *fcu.panel.sim().panels();
  constexpr std::int32_t down = 2, up = 1, hand = 5;
  struct Case {
    Action area;
    std::int32_t help_id, cursor;
  };
  // The parts of one knob share a help id, and the two autopilot buttons share another. Parts that
  // turn a value down or up have their own cursors, while knob centres and buttons use the hand.
  // SPD/MACH has no help, hence 0.
  const Case cases[] = {
      {Action::ApltSpeedDec, 0xAD8F, down},    {Action::ApltSpeedKnob, 0xAD8F, hand},
      {Action::ApltSpeedInc, 0xAD8F, up},      {Action::ApltHeadingDec, 0xAD88, down},
      {Action::ApltHeadingKnob, 0xAD88, hand}, {Action::ApltHeadingInc, 0xAD88, up},
      {Action::ApltAltitudeDec, 0xAD8D, down}, {Action::ApltAltitudeInc, 0xAD8D, up},
      {Action::ApltVsDec, 0xAD8B, down},       {Action::ApltVsKnob, 0xAD8B, hand},
      {Action::ApltAp1, 0xAB0E, hand},         {Action::ApltAp2, 0xAB0E, hand},
      {Action::ApltAthr, 0xAD91, hand},        {Action::ApltLoc, 0xAD85, hand},
      {Action::ApltExped, 0xAD8C, hand},       {Action::ApltAppr, 0xAD83, hand},
      {Action::ApltSpdMach, 0, hand},
  };
  for (const Case& c : cases) {
    const Point p = area_of(c.area);
    ASSERT_TRUE(panels.move("APLT", p.x, p.y));
    EXPECT_EQ(panels.hover().help_id, c.help_id) << static_cast<int>(c.area);
    EXPECT_EQ(panels.hover().cursor, c.cursor) << static_cast<int>(c.area);
  }
  // The V/S knob's centre takes the left button only; a right click there does nothing.
  fcu.st().aplt_VMode = 0;
  fcu.click(Action::ApltVsKnob, true);
  EXPECT_EQ(fcu.st().aplt_VMode, 0);
}

TEST(Fcu, KnobsLightWithThePanelLights) {
  Fcu fcu;
  const artwork::GaugeArt* art = artwork::find("APLT");
  // The first knob's pointer, just above its centre.
  const auto knob = std::find_if(art->chain.begin(), art->chain.end(),
                                 [](const artwork::ElementSpec& e) { return e.role == Role::FixedIcon; });
  // The iterator is used just below, so the test has to stop here if the artwork has no fixed
  // icon.
  ASSERT_NE(knob, art->chain.end());
  const int x = knob->x + 11, y = knob->y + 6;
  // Unlit comes again at the end to show that the picture also goes back when the lights are
  // switched off.
  for (const bool lit : {false, true, false}) {
    fcu.panel.switch_panel_lights(lit);
    // The lights' new state has to reach the gauge before the picture is taken.
    fcu.panel.advance(60ms);
    const draw::Surface* picture = fcu.panel.picture("APLT");
    ASSERT_NE(picture, nullptr);
    const artwork::Rgb want = lit ? artwork::kLegendLit : artwork::kLegendWhite;
    EXPECT_EQ(picture->pixel(x, y), draw::rgb(want.r, want.g, want.b)) << (lit ? "lit" : "unlit");
  }
}

}  // namespace
}  // namespace pellwick
