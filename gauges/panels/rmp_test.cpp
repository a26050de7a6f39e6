// The radio management panel worked by clicks: the course knob's steps and its wrap within
// 1..360, the mode buttons choosing the frequency shown, the readouts from the BCD words, and
// everything gated on DC ESS power.
#include "gauges/panels/rmp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/panels/pedestal_test_support.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Action;
using artwork::Role;
using testing::CentrePedestal;
using testing::Clicks;
using testing::PanelGauge;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Clicks the panel's controls on a simulated pedestal and checks what comes out: key events, the
// stored mode, click sounds, texts and bar images. The first two tests run with the pedestal
// powered, the last without. Click sounds are compared as a difference between counts taken before
// and after, so earlier clicks do not disturb a case.
constexpr std::int32_t kSetCourse = 0x100B4;

TEST(RadioManagementPanel, CourseKnobStepsWithinOneTo360) {
  CentrePedestal p(true);
  PanelGauge rmp{p.panel, "RMP"};
  struct Case {
    double course;
    Action part;
    bool right;
    std::int32_t sent;
  };
  // The cases cross the 1..360 boundary both ways and also land on it exactly: 350 + 10 stays 360,
  // and 10 - 10 = 0 must come out as 360, not 0. A start of 0 is covered too, stepping up to 1.
  const Case cases[] = {
      {5, Action::RmpCourseDec, true, 355},   {355, Action::RmpCourseInc, true, 5},
      {360, Action::RmpCourseInc, false, 1},  {1, Action::RmpCourseDec, false, 360},
      {100, Action::RmpCourseDec, false, 99}, {350, Action::RmpCourseInc, true, 360},
      {10, Action::RmpCourseDec, true, 360},  {0, Action::RmpCourseInc, false, 1},
      {47.9, Action::RmpCourseInc, false, 48},  // the course is cut to whole degrees first
  };
  for (const Case& c : cases) {
    // Each case needs its own starting course, because the click of the case before has moved the
    // variable.
    p.panel.set_variable(0x2D, c.course);
    // Without this the exact comparison below would also see the events of earlier cases.
    p.panel.clear_key_events();
    const Clicks before = p.clicks();
    rmp.click(c.part, c.right);
    // Comparing the whole list proves that one click sends one event, not merely that the right
    // value is among them.
    EXPECT_EQ(testing::events(p.panel), (Events{{kSetCourse, c.sent}})) << c.course << (c.right ? " right" : " left");
    EXPECT_EQ(p.panel.variable(0x2D), c.sent) << "the receiver takes the course";
    EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0}));
  }
}

TEST(RadioManagementPanel, ReadoutsShowTheChosenFrequencyAndTheCourse) {
  CentrePedestal p(true);
  PanelGauge rmp{p.panel, "RMP"};
  // The two words differ in all the digits shown except the first of the whole part, so a readout
  // taken from the wrong variable fails.
  p.panel.pin(0x17, 0x2290);
  p.panel.pin(0x366, 0x1805);
  // The fraction shows that the readout cuts: rounding would give 008.
  p.panel.pin(0x2D, 7.9);
  rmp.click(Action::RmpMode1);
  EXPECT_EQ(p.m().state.RMPMode, 0);
  EXPECT_EQ(rmp.text_now(Role::RmpWholeWindow), "122");
  EXPECT_EQ(rmp.text_now(Role::RmpFractionWindow), ".90");
  EXPECT_EQ(rmp.text_now(Role::RmpCourseWindow), "007");
  EXPECT_EQ(rmp.image_now(Role::RmpMode1Bar), 0);
  // An image value of -1 means the bar is not shown, while 0 is its single picture.
  EXPECT_EQ(rmp.image_now(Role::RmpMode2Bar), -1);
  rmp.click(Action::RmpMode2);
  EXPECT_EQ(p.m().state.RMPMode, 1);
  // The second mode is checked through a full draw, where a hidden bar is missing from the images
  // instead of reading -1.
  const PanelGauge::Drawn d = rmp.draw();
  EXPECT_EQ(d.texts.at(Role::RmpWholeWindow), "118");
  EXPECT_EQ(d.texts.at(Role::RmpFractionWindow), ".05");
  EXPECT_EQ(d.texts.at(Role::RmpCourseWindow), "007");
  EXPECT_FALSE(d.images.contains(Role::RmpMode1Bar));
  EXPECT_EQ(d.images.at(Role::RmpMode2Bar), 0);
}

TEST(RadioManagementPanel, WithoutPowerItClicksAndChangesNothingAndShowsNothing) {
  CentrePedestal p(false);
  PanelGauge rmp{p.panel, "RMP"};
  p.panel.pin(0x17, 0x2290);
  p.panel.pin(0x2D, 120);
  p.m().state.RMPMode = 1;
  const std::pair<Action, bool> clicks[] = {{Action::RmpMode1, false},     {Action::RmpMode2, false},
                                            {Action::RmpCourseDec, false}, {Action::RmpCourseDec, true},
                                            {Action::RmpCourseInc, false}, {Action::RmpCourseInc, true}};
  for (const auto& [action, right] : clicks) {
    const Clicks before = p.clicks();
    rmp.click(action, right);
    // A refused click still makes its one quiet sound.
    EXPECT_EQ(p.clicks() - before, (Clicks{1, 0, 0})) << static_cast<int>(action);
  }
  EXPECT_EQ(p.m().state.RMPMode, 1);
  // Checked once after the loop, this covers all the course clicks, left and right.
  EXPECT_TRUE(p.panel.key_events().empty());
  for (const Role r : {Role::RmpWholeWindow, Role::RmpFractionWindow, Role::RmpCourseWindow})
    EXPECT_EQ(rmp.text_now(r), "") << static_cast<int>(r);
}

}  // namespace
}  // namespace pellwick
