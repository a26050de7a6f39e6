// The aft pedestal worked by clicks: the flap lever's handle values by direction and on the
// ground or in the air, the simulator's flaps following it, the rudder trim knob held and
// released with its readout, the speed brake zones' event order and tooltips, the parking
// brake, and what the levers show.
#include "gauges/panels/aped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panel_config.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Key event ids. In Events each pair holds such an id first and the value sent with it second.
constexpr std::int32_t kFlapHandle = 0x100A2, kSpoilerArm = 0x1013D, kSpoilerHandle = 0x100FA;
constexpr std::int32_t kTrimLeft = 0x102E6, kTrimRight = 0x102E7, kParkingBrake = 0x100D8;

// The aft pedestal's window open, unpowered: nothing of it needs power.
struct Pedestal {
  // The panel is declared ahead of the gauge because members are built in that order and aped is
  // constructed from it.
  Panel panel;
  PanelGauge aped{panel, "APED"};
  Pedestal() {
    // Window 22 is the one whose picture and gauge place the last test reads as well.
    panel.sim().panels()->open_window(22);
    panel.advance(110ms);
    panel.module().state.DCEssBus = false;
    // Cleared last, so that whatever was sent while the window opened does not count in a test's
    // events.
    panel.clear_key_events();
  }
  Module& m() { return panel.module(); }
  Clicks clicks() { return Clicks::of(m()); }
  // On the ground or in the air as the aircraft data reads it at the next frame.
  void on_ground(bool ground) {
    // The pinned ground variable is only read when a frame runs, hence the advance. The clear
    // after it leaves the list empty for the click under test.
    panel.pin(0x3C, ground ? 1 : 0);
    panel.advance(55ms);
    panel.clear_key_events();
  }
};

// Each case puts the lever at a position, clicks one half of it and checks the position, picture,
// event, stored value and sound. Only the step from 0 to 1 depends on the ground: 0x1800 there,
// 0x4CC in the air, while 2 up to 1 sends 0x1800 in both.
TEST(AftPedestal, FlapLeverSendsTheHandleValueOfItsDirectionAndPlace) {
  Pedestal p;
  struct Case {
    const char* name;
    bool ground;
    std::int32_t from;
    Action half;
    std::int32_t to;
    std::int32_t sent;  // -1: nothing sent
  };
  const Case cases[] = {
      {"0 down on the ground", true, 0, Action::ApedFlapDown, 1, 0x1800},
      {"0 down in the air", false, 0, Action::ApedFlapDown, 1, 0x4CC},
      {"2 up in the air", false, 2, Action::ApedFlapUp, 1, 0x1800},
      {"2 up on the ground", true, 2, Action::ApedFlapUp, 1, 0x1800},
      {"1 down", false, 1, Action::ApedFlapDown, 2, 0x2800},
      {"2 down", true, 2, Action::ApedFlapDown, 3, 0x3000},
      {"3 down", false, 3, Action::ApedFlapDown, 4, 0x4000},
      {"4 up", false, 4, Action::ApedFlapUp, 3, 0x3000},
      {"3 up", true, 3, Action::ApedFlapUp, 2, 0x2800},
      {"1 up", false, 1, Action::ApedFlapUp, 0, 0},
      {"4 down: the end", false, 4, Action::ApedFlapDown, 4, -1},
      {"0 up: the end", true, 0, Action::ApedFlapUp, 0, -1},
  };
  for (const Case& c : cases) {
    // The ground state comes first because it runs a frame. The lever position and value are then
    // written directly, with no frame between them and the click.
    p.on_ground(c.ground);
    p.m().systems.flap_lever_pos = c.from;
    // No case sends 0x7777, so finding it afterwards shows that a click at the end of the range
    // left the stored value alone.
    p.m().systems.flap_handle_value = 0x7777;
    // The counters run on from case to case, so each case compares the difference.
    const Clicks before = p.clicks();
    p.aped.click(c.half);
    EXPECT_EQ(p.m().systems.flap_lever_pos, c.to) << c.name;
    EXPECT_EQ(p.aped.image_now(Role::ApedFlapLever), c.to) << c.name;
    // The test is for below zero because 0 is a real handle value: 1 up sends it.
    if (c.sent < 0) {
      EXPECT_TRUE(p.panel.key_events().empty()) << c.name;
      EXPECT_EQ(p.m().systems.flap_handle_value, 0x7777) << c.name;
      EXPECT_EQ(p.clicks() - before, Clicks{}) << c.name;
    } else {
      EXPECT_EQ(testing::events(p.panel), (Events{{kFlapHandle, c.sent}})) << c.name;
      EXPECT_EQ(p.m().systems.flap_handle_value, c.sent) << c.name;
      EXPECT_EQ(p.clicks() - before, (Clicks{0, 0, 1})) << c.name;
    }
  }
}

TEST(AftPedestal, SimulatorsFlapsFollowTheLeverAndTheFlapStepKeepsItsPicture) {
  // Each pass builds a new pedestal, so the lever and flaps of the ground pass do not carry over
  // into the air pass.
  for (const bool ground : {true, false}) {
    Pedestal p;
    p.on_ground(ground);
    p.aped.click(Action::ApedFlapDown);
    // The handle stands on the detent of the value sent: CONF 1+F on the ground, CONF 1 in the
    // air; the flaps run to their position while the lever keeps position 1.
    EXPECT_EQ(p.panel.variable(0x148), ground ? 6553 : 3276) << ground;
    // These are the values sent, 0x1800 and 0x4CC, in decimal. The flaps settle on them although
    // the handle variable reads its detent, 6553 or 3276.
    const double target = ground ? 6144 : 1228;
    // At most 400 steps of 250 ms, 100 simulated seconds. Flaps that never arrive end the loop and
    // fail the check after it instead of hanging the test.
    for (int i = 0; i < 400 && p.panel.variable(0x149) != target; ++i) {
      p.panel.advance(250ms);
      ASSERT_EQ(p.m().systems.flap_lever_pos, 1) << ground << " at " << p.panel.variable(0x149);
    }
    EXPECT_EQ(p.panel.variable(0x149), target) << ground;
    // Half a second more catches a lever that would move only once the flaps have stopped.
    p.panel.advance(500ms);
    EXPECT_EQ(p.m().systems.flap_lever_pos, 1) << ground;
  }
}

TEST(AftPedestal, RudderTrimKnobTurnsWhileHeldAndReturnsOnRelease) {
  Pedestal p;
  simhost::Panels& panels = *p.panel.sim().panels();
  // Press and release are sent separately at this point, since a whole click would leave no time
  // held for the repeats.
  const auto [x, y] = p.aped.area(Action::ApedRudderTrim);
  const Clicks before = p.clicks();
  for (const bool right : {false, true}) {
    // Empties the list for each side, so that the second pass counts only its own five events.
    p.panel.clear_key_events();
    panels.press("APED", x, y, right);
    EXPECT_EQ(p.aped.image_now(Role::ApedRudderTrimKnob), right ? 2 : 1);
    p.panel.advance(simhost::kRepeatPeriod * 4);
    EXPECT_EQ(p.aped.image_now(Role::ApedRudderTrimKnob), right ? 2 : 1);
    panels.release("APED", x, y, right);
    EXPECT_EQ(p.aped.image_now(Role::ApedRudderTrimKnob), 0);
    const std::int32_t want = right ? kTrimRight : kTrimLeft;
    // With parentheses this builds five equal pairs: one for the press and one for each of the
    // four repeat periods held.
    EXPECT_EQ(testing::events(p.panel, want), Events(5, {want, 0})) << "the press and four repeats";
    EXPECT_TRUE(testing::events(p.panel, right ? kTrimLeft : kTrimRight).empty());
    p.panel.advance(simhost::kRepeatPeriod * 3);
    EXPECT_EQ(testing::events(p.panel, want).size(), 5u) << "released: no more";
  }
  EXPECT_EQ(p.clicks(), before) << "the trim knob makes no click";
}

// The trim knob's picture on the drawn pedestal: straight up at rest, turned to the side it
// is held to.
TEST(AftPedestal, RudderTrimKnobPointsWhereItIsHeld) {
  Pedestal p;
  simhost::Panels& panels = *p.panel.sim().panels();
  const artwork::GaugeArt* art = artwork::find("APED");
  const auto knob = std::find_if(art->chain.begin(), art->chain.end(),
                                 [](const artwork::ElementSpec& e) { return e.role == Role::ApedRudderTrimKnob; });
  // Has to stop the test here, because the iterator is dereferenced on the next line.
  ASSERT_NE(knob, art->chain.end());
  const int diameter = testing::resource_picture(knob->image).width();
  // Runs a frame before measuring, so that the picture shows the knob's present state. It throws
  // because a fatal gtest assertion cannot be used in a function that returns a value.
  const auto pointer = [&] {
    p.panel.advance(55ms);
    const platform::draw::Surface* picture = p.panel.picture("APED");
    if (picture == nullptr) throw std::logic_error("APED is not drawn");
    return testing::knob_pointer_angle(*picture, *knob, diameter);
  };
  const auto [x, y] = p.aped.area(Action::ApedRudderTrim);
  const auto at_rest = pointer();
  ASSERT_TRUE(at_rest);
  EXPECT_NEAR(*at_rest, 0, 5) << "centred: straight up";
  for (const bool right : {false, true}) {
    panels.press("APED", x, y, right);
    const auto held = pointer();
    ASSERT_TRUE(held);
    // Angles to the left are negative, so the left case flips the sign: -45 would be checked as 45
    // > 20.
    EXPECT_GT(right ? *held : -*held, 20) << (right ? "held right" : "held left");
    EXPECT_LT(std::abs(*held), 90) << "turned, not across";
    panels.release("APED", x, y, right);
    // If no pointer is found, 180 stands in for the angle and fails the check.
    EXPECT_NEAR(pointer().value_or(180), 0, 5) << "released";
  }
}

TEST(AftPedestal, RudderTrimReadoutShowsTheSideAndDegrees) {
  Pedestal p;
  struct Case {
    double radians;
    const char* text;
  };
  // The variable is in radians, negative to the left: -0.0436 is about -2.5 degrees, and -0.35 is
  // about -20.05, shown as 20.1.
  const Case cases[] = {{-0.0436, "L 02.5"}, {0.0, "R 00.0"}, {0.0436, "R 02.5"}, {-0.35, "L 20.1"}};
  for (const Case& c : cases) {
    p.panel.pin(0x313, c.radians);
    p.panel.advance(55ms);
    p.m().state.DCEssBus = true;
    EXPECT_EQ(p.aped.text_now(Role::ApedRudderTrimWindow), c.text) << c.radians;
    p.m().state.DCEssBus = false;
    EXPECT_EQ(p.aped.text_now(Role::ApedRudderTrimWindow), "") << "blank without power";
  }
  // The loop left the bus dead and the last angle pinned, so the drawn gauge must show that case's
  // text once power is back.
  p.m().state.DCEssBus = true;
  EXPECT_EQ(p.aped.draw().texts[Role::ApedRudderTrimWindow], "L 20.1");
}

TEST(AftPedestal, SpeedBrakeZonesDisarmFirstAndArmToggles) {
  Pedestal p;
  struct Case {
    const char* name;
    Action zone;
    bool armed;
    Events sent;
    Clicks clicks;
  };
  // The lists are compared in order. A zone other than ARM sends the arm event first, and only
  // when armed; ARM itself sends handle 0 ahead of it when armed. Only the ARM zone makes a sound.
  const Case cases[] = {
      {"FULL armed", Action::ApedSpeedBrakeFull, true, {{kSpoilerArm, 0}, {kSpoilerHandle, 0x4000}}, {}},
      {"FULL disarmed", Action::ApedSpeedBrakeFull, false, {{kSpoilerHandle, 0x4000}}, {}},
      {"2 armed", Action::ApedSpeedBrake3, true, {{kSpoilerArm, 0}, {kSpoilerHandle, 0x3000}}, {}},
      {"1 disarmed", Action::ApedSpeedBrakeHalf, false, {{kSpoilerHandle, 0x2000}}, {}},
      {"RET armed", Action::ApedSpeedBrakeRet, true, {{kSpoilerArm, 0}, {kSpoilerHandle, 0}}, {}},
      {"ARM armed", Action::ApedSpeedBrakeArm, true, {{kSpoilerHandle, 0}, {kSpoilerArm, 0}}, {0, 0, 1}},
      {"ARM disarmed", Action::ApedSpeedBrakeArm, false, {{kSpoilerArm, 0}}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The pin fixes the armed state for the case, whatever the arm events of earlier cases did.
    p.panel.pin(0x144, c.armed ? 1 : 0);
    p.panel.advance(55ms);
    p.panel.clear_key_events();
    const Clicks before = p.clicks();
    p.aped.click(c.zone);
    EXPECT_EQ(testing::events(p.panel), c.sent) << c.name;
    EXPECT_EQ(p.clicks() - before, c.clicks) << c.name;
  }
  // Unpinned, the simulator arms and disarms by the ARM zone.
  p.panel.release(0x144);
  // Starts from disarmed, so the first click must arm and the second disarm.
  p.panel.set_variable(0x144, 0);
  p.aped.click(Action::ApedSpeedBrakeArm);
  EXPECT_NE(p.panel.variable(0x144), 0);
  p.aped.click(Action::ApedSpeedBrakeArm);
  EXPECT_EQ(p.panel.variable(0x144), 0);
}

TEST(AftPedestal, SpeedBrakeZonesCarryTheirTooltipsAsWritten) {
  Pedestal p;
  simhost::Panels& panels = *p.panel.sim().panels();
  // Listed top to bottom; the spacing check below relies on this order.
  const std::pair<Action, const char*> zones[] = {{Action::ApedSpeedBrakeArm, "Arm Spoilers"},
                                                  {Action::ApedSpeedBrakeRet, "Retract Spoilers"},
                                                  {Action::ApedSpeedBrakeHalf, "Spoilers 1"},
                                                  {Action::ApedSpeedBrake3, "Spoilers 2"},
                                                  {Action::ApedSpeedBrakeFull, "Spoiiler Full"}};
  // Negative means there is no zone above to measure from yet.
  int previous_y = -1;
  for (const auto& [zone, tooltip] : zones) {
    const auto [x, y] = p.aped.area(zone);
    ASSERT_TRUE(panels.move("APED", x, y));
    EXPECT_EQ(panels.hover().tooltip, tooltip);
    if (previous_y >= 0) {
      EXPECT_EQ(y - previous_y, 40) << tooltip << ": the zones stand 40 pixels apart";
    }
    previous_y = y;
  }
}

TEST(AftPedestal, LeversShowTheSimulatorsBrakeAndSpoilers) {
  Pedestal p;
  struct Case {
    double armed, handle;
    int image;
  };
  // Armed wins over the handle: {1, 16384} still shows image 1. Disarmed, the pairs sit on both
  // sides of each step: 8192 gives 2 and 8193 gives 3, 12288 gives 3 and 12289 gives 4.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 16384, 1}, {0, 1, 2}, {0, 8192, 2},
                        {0, 8193, 3}, {0, 12288, 3}, {0, 12289, 4}, {0, 16384, 4}};
  for (const Case& c : cases) {
    p.panel.pin(0x144, c.armed);
    p.panel.pin(0x145, c.handle);
    p.panel.advance(55ms);
    EXPECT_EQ(p.aped.image_now(Role::ApedSpeedBrake), c.image) << c.armed << " " << c.handle;
  }
  // The brake's image number equals the variable, so the same value serves as input and
  // expectation.
  for (const double set : {0.0, 1.0}) {
    p.panel.pin(0x143, set);
    p.panel.advance(55ms);
    EXPECT_EQ(p.aped.image_now(Role::ApedParkingBrake), set) << set;
  }
  p.panel.release(0x143);
  const Clicks before = p.clicks();
  p.aped.click(Action::ApedParkingBrake);
  EXPECT_EQ(testing::events(p.panel, kParkingBrake), (Events{{kParkingBrake, 0}}));
  EXPECT_EQ(p.clicks() - before, (Clicks{0, 0, 1}));
}

TEST(AftPedestal, WindowShowsTheFlapLeverPictureOfItsPositionAtItsPlace) {
  Pedestal p;
  p.on_ground(true);
  p.aped.click(Action::ApedFlapDown);
  p.panel.advance(55ms);  // the next frame's update asks the lever for its picture
  ASSERT_EQ(p.m().systems.flap_lever_pos, 1);
  const artwork::GaugeArt* art = artwork::find("APED");
  const artwork::ElementSpec* lever = nullptr;
  for (const artwork::ElementSpec& el : art->chain) {
    // Keeps the first element with this role, should the chain hold more than one.
    if (el.role == Role::ApedFlapLever && lever == nullptr) lever = &el;
  }
  ASSERT_NE(lever, nullptr);
  const platform::draw::Surface up = testing::resource_picture(lever->image);
  // The lever's pictures follow one another from the element's base image, so position 1 is the
  // next resource.
  const platform::draw::Surface one = testing::resource_picture(lever->image + 1);
  // Where the aft pedestal stands in its window, by the cockpit's panel configuration.
  const platform::Rect place = testing::gauge_place(PELLWICK_PANEL_CONFIG_FILE, 22, "APED");
  const int gx = place.left, gy = place.top;
  const platform::draw::Surface* window = p.panel.window_picture(22);
  ASSERT_NE(window, nullptr);
  int differs_from_up = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      // A window pixel is the gauge's place plus the element's place in the gauge plus the offset
      // in the picture.
      ASSERT_EQ(window->pixel(gx + lever->x + x, gy + lever->y + y), one.pixel(x, y)) << x << "," << y;
      differs_from_up += one.pixel(x, y) != up.pixel(x, y) ? 1 : 0;
    }
  // Without this, the match above would prove nothing if both positions had the same picture.
  EXPECT_GT(differs_from_up, 0) << "position 1's picture is not the lever up";
}

}  // namespace
}  // namespace pellwick
