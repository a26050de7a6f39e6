// The mode annunciator's capture words flown by a pilot on the simulator stand-in's own aircraft,
// nothing held: an ILS approach to EGLL 27L joined from below the glide slope and left of the
// localizer, and one joined from above it and right of it, with AP1, A/THR and APPR pushed on
// the FCU. Each second the PFD is drawn and its words read: "GS*" and "LOC*" while the beam is
// still being captured from either side (more than 40 of the 127 of full scale off), "GS" and
// "LOC" once it is.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"
#include "gauges/displays/pfd/efis_test_support.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/egll_ils.h"
#include "testkit/testkit.h"

namespace pellwick::displays::testing {
namespace {

using namespace std::chrono_literals;
using pellwick::testing::Panel;
using pellwick::testing::PanelSetup;

constexpr aero::LatLon kThreshold = pellwick::testing::kEgll27lThreshold;
constexpr double kCourse = pellwick::testing::kEgll27lCourse, kElevation = pellwick::testing::kEgllElevation;
constexpr double kCaptured = 40;

// EGLL with runway 27L and its ILS on 109.50, the glide slope at 3 degrees.
std::string stations() { return pellwick::testing::egll_27l_ils_stations(); }

// One second of the approach as the pilot saw it: the deviations and the two words.
struct Seen {
  double loc, gs;
  std::string lateral, vertical;
};

class FmaApproach : public ::testing::Test {
 protected:
  // The aircraft `nm` out on the final course, `side_nm` right of it (negative left), at
  // `feet`, heading 280 or 260 towards the course, 170 kt; engines running, NAV1 on the ILS.
  void start(double nm, double side_nm, double feet) {
    testkit::write_file(folder / "SCENERY/stations.txt", stations());
    const aero::LatLon at =
        aero::destination(aero::destination(kThreshold, kCourse - 180, nm), kCourse + 90, side_nm);
    std::ostringstream scenario;
    scenario.precision(9);
    scenario << "start air " << at.lat << ' ' << at.lon << ' ' << feet << ' ' << (side_nm < 0 ? 280 : 260)
             << " 170 EGLL\nengines running\nnav1 109.50\n";
    testkit::write_file(folder / "approach.scn", scenario.str());
    panel.emplace(PanelSetup{.root = folder.path(), .scenario = folder / "approach.scn", .drawing = false});
    m().state.aplt_Speed = 160;  // the speed the pilot dialled before the approach
    m().state.PFDLights = 90;
    panel->switch_panel_lights(true);
    panel->advance(1s);
    // Gear down and full flaps, then AP1, A/THR, the selected speed and APPR on the FCU.
    panel->sim().key_events().send(0x10022, 0);
    panel->sim().key_events().send(0x100A2, 16384);
    for (const auto& [action, right] : {std::pair{artwork::Action::ApltAp1, false},
                                       std::pair{artwork::Action::ApltAthr, false},
                                       std::pair{artwork::Action::ApltSpeedKnob, true},
                                       std::pair{artwork::Action::ApltAppr, false}}) {
      const auto c = pellwick::testing::area_centre("APLT", action);
      ASSERT_TRUE(c);
      panel->click("APLT", c->first, c->second, right);
      panel->advance(110ms);
    }
    panel->advance(1s);
    ASSERT_EQ(m().state.aplt_HMode, 4) << "APPR engaged";
    ASSERT_EQ(m().state.aplt_VMode, 2);
  }

  Module& m() { return panel->module(); }

  // The PFD drawn now, and the annunciator's word centred on x ("" for none).
  std::string word_at(double x) {
    draw::Dc& dc = dc_of(child_element("PFD"));
    log.clear();
    dc.surface().attach_log(&log);
    m().displays.pfd->pfd_render(&dc);
    dc.surface().attach_log(nullptr);
    std::string found;
    for (const DrawRecord& s : log.of_kind(DrawRecord::Kind::String))
      if (s.align == draw::Alignment::Centre && std::abs(s.world[0].x - x) < 1e-4 &&
          (s.world[0].y == 0 || s.world[0].y == 12))
        found = s.utf8;
    return found;
  }

  // Flies the approach down to 400 ft above the field, a look each second.
  std::vector<Seen> fly() {
    std::vector<Seen> seen;
    for (int second = 0; second < 900 && panel->variable(0x4A) - kElevation > 400; ++second) {
      panel->advance(1s);
      seen.push_back({panel->variable(0x28), panel->variable(0x29), word_at(90.5 + 35), word_at(90.5 + 5)});
    }
    return seen;
  }

  // Every look shows the capturing word while the deviation is larger than a capture's, the
  // captured word after; the capturing one first, the captured one at the end.
  static void expect_words(const std::vector<Seen>& seen, double Seen::*deviation, std::string Seen::*word,
                           const std::string& capturing, const std::string& captured) {
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().*word, capturing) << "deviation " << seen.front().*deviation;
    EXPECT_EQ(seen.back().*word, captured) << "deviation " << seen.back().*deviation;
    int wrong = 0;
    for (const Seen& s : seen) {
      const std::string& want = std::fabs(s.*deviation) > kCaptured ? capturing : captured;
      if (s.*word != want && ++wrong <= 3)
        ADD_FAILURE() << "shows " << s.*word << " at deviation " << s.*deviation << ", wants " << want;
    }
    EXPECT_EQ(wrong, 0);
  }

  testkit::TempFolder folder{"fma_approach"};
  std::optional<Panel> panel;
  draw::DrawLog log;
};

TEST_F(FmaApproach, FromBelowTheGlideSlopeAndLeftOfTheLocalizer) {
  // 12 NM out the glide slope is some 3,900 ft above the field: at 2,500 ft the aircraft is
  // below it, the deviation at its negative end.
  ASSERT_NO_FATAL_FAILURE(start(12, -0.6, 2500));
  const std::vector<Seen> seen = fly();
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.front().gs, -kCaptured) << "below the beam";
  EXPECT_GT(seen.front().loc, kCaptured) << "left of the course";
  expect_words(seen, &Seen::gs, &Seen::vertical, "GS*", "GS");
  expect_words(seen, &Seen::loc, &Seen::lateral, "LOC*", "LOC");
}

TEST_F(FmaApproach, FromAboveTheGlideSlopeAndRightOfTheLocalizer) {
  ASSERT_NO_FATAL_FAILURE(start(12, 0.6, 5000));
  const std::vector<Seen> seen = fly();
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.front().gs, kCaptured) << "above the beam";
  EXPECT_LT(seen.front().loc, -kCaptured) << "right of the course";
  expect_words(seen, &Seen::gs, &Seen::vertical, "GS*", "GS");
  expect_words(seen, &Seen::loc, &Seen::lateral, "LOC*", "LOC");
}

}  // namespace
}  // namespace pellwick::displays::testing
