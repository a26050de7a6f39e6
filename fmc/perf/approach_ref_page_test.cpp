// APPROACH REF driven by CDU keys and read off the screen, and the Vref it sends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/landing_speeds.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::Cockpit;
using testing::Column;

// The degree sign is a single Latin-1 byte here, not the two bytes of UTF-8, and the comparisons
// below are byte for byte.
const std::string kDeg = "\xB0";

RunwayRecord runway(const char* ident, std::int32_t length, float course, const char* ils, float frequency) {
  RunwayRecord r;
  r.ident = ident;
  r.length = length;
  r.front_course = course;
  r.ils_text = ils;
  r.ils_frequency = frequency;
  return r;
}

// The constructor fills in a destination and its two runways before it presses 5L on the INIT /
// REF index, because that key opens the page only when a destination exists. Each test using this
// fixture therefore starts on APPROACH REF with no weight and no flap chosen.
class ApproachRef : public ::testing::Test {
 protected:
  ApproachRef() {
    fmc().route.flight_plan.dest.ident = "KBBB";
    fmc().route.flight_plan.dest.elevation = 0;
    // The idents are lower case on purpose: the page shows "27l" as 27L and "ibbb" as IBBB. The
    // second runway carries the "NO ILS " text, which must leave its ILS line empty.
    fmc().navdb.arrival_runways = {runway("27l", 10000, 270, "ibbb", 110.30f), runway("09", 7500, 90, "NO ILS ", 0)};
    c.show_page(page::kInitRef);
    c.press("5L");
  }
  Fmc& fmc() { return c.fmc(); }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  std::string right(int row) { return c.screen().data(row, Column::Right); }
  std::string left(int row) { return c.screen().data(row, Column::Left); }
  // Sets the value together with its entered flag, as the tests need both in place before they
  // read a Vref.
  void gross_weight(float gw) {
    data().gw = gw;
    fmc().perf.entry_flags.gw_entered = kTrue16;
  }
  // Empties the queue so that a later c.queued() lists just what the next steps send.
  void clear_queue() { fmc().core.link.queue_count = 0; }

  Cockpit c;
};

TEST_F(ApproachRef, WithoutADestinationTheIndexShowsItself) {
  // Four blanks, not an empty string, stand for no destination.
  fmc().route.flight_plan.dest.ident = "    ";
  c.show_page(page::kInitRef);
  c.press("5L");
  c.screen().title();
  EXPECT_EQ(c.page(), page::kInitRef);
  EXPECT_EQ(c.screen().title(), "INIT / REF INDEX");
}

TEST_F(ApproachRef, ThePageBeforeAGrossWeight) {
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "APPROACH REF");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.label(1, Column::Left), "GROSS WT");
  // The count constructor is needed because a literal made of NULs would end at its first
  // character and compare as empty.
  EXPECT_EQ(left(1), std::string(3, '\0'));
  EXPECT_EQ(screen.label(2, Column::Left), "GA N1");
  EXPECT_EQ(left(2), "--.- / --.-%");
  EXPECT_EQ(screen.label(4, Column::Left), "KBBB");
  EXPECT_EQ(left(4), "<nothing>");
  EXPECT_EQ(left(6), "< INDEX");
  EXPECT_EQ(screen.label(1, Column::Centre), "FLAPS");
  EXPECT_EQ(screen.data(1, Column::Centre), "15" + kDeg);
  EXPECT_EQ(screen.data(2, Column::Centre), "30" + kDeg);
  EXPECT_EQ(screen.data(3, Column::Centre), "40" + kDeg);
  EXPECT_EQ(screen.label(1, Column::Right), "VREF");
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(right(row), "--- KT") << row;
  EXPECT_EQ(screen.label(4, Column::Right), "<nothing>");
  EXPECT_EQ(screen.label(5, Column::Right), "FRONT CRS");
  EXPECT_EQ(screen.lines(), 1);

  // Flaps 15 before a weight: the stored Vref 0, sent when the panel's differs.
  clear_queue();
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(c.screen().label(4, Column::Right), "FLAP / VREF");
  EXPECT_EQ(right(4), "15" + kDeg + "/000 KT");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PANL vref_flap", "CHNG panel_change"}));
  EXPECT_EQ(fmc().core.link.staging.panel.vref_flap, 15);
  // The panel reports 120 while the stored Vref is 0, so update_Vref has a difference to send and
  // stages 0.
  fmc().core.link.incoming.panel.vref = 120;
  update_Vref(fmc());
  EXPECT_EQ(c.queued().back(), "PANL vref");
  EXPECT_EQ(fmc().core.link.staging.panel.vref, 0);
}

TEST_F(ApproachRef, VrefFollowsTheGrossWeight) {
  // By hand from the three fits, t = W / 2.204622622 and x = |t - 70| / 5 + 1.
  const struct {
    // In thousands of pounds. For 130.0, t = 58.97 and x = 11.03 / 5 + 1 = 3.21; for 154.3, t is
    // just under 70 and x is about 1.
    float gw;
    const char* v15;
    const char* v30;
    const char* v40;
  } cases[] = {
      {130.0f, "162 KT", "146 KT", "141 KT"},
      {110.0f, "148 KT", "133 KT", "130 KT"},
      {154.3f, "177 KT", "159 KT", "154 KT"},
  };
  for (const auto& k : cases) {
    gross_weight(k.gw);
    EXPECT_EQ(right(1), k.v15) << k.gw;
    EXPECT_EQ(right(2), k.v30) << k.gw;
    EXPECT_EQ(right(3), k.v40) << k.gw;
  }
  const std::int16_t flaps[] = {15, 30, 40};
  for (std::int16_t flap : flaps) {
    // 80 t and 60 t both lie 10 t from 70, so x = 10 / 5 + 1 = 3 for each and the fits must agree.
    EXPECT_EQ(vref_for_flap(80 * 2.204622622f, flap), vref_for_flap(60 * 2.204622622f, flap)) << flap;
  }
  // Flaps 20 is not one of the three landing settings, and the result is 0 rather than the nearest
  // fit.
  EXPECT_EQ(vref_for_flap(130.0f, 20), 0);
}

TEST_F(ApproachRef, AFlapOrAVrefByHandIsSentWhenThePanelsDiffers) {
  gross_weight(130.0f);
  clear_queue();
  c.press("2R");
  EXPECT_EQ(right(4), "30" + kDeg + "/146 KT");
  // The draw brings the Vref up to date and sends it.
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PANL vref_flap", "CHNG panel_change", "PANL vref"}));
  EXPECT_EQ(fmc().core.link.staging.panel.vref, 146);
  EXPECT_EQ(fmc().core.link.staging.panel.vref_flap, 30);
  // Once the panel reports the same 146 the FMC holds, another update must queue nothing.
  fmc().core.link.incoming.panel.vref = 146;
  clear_queue();
  update_Vref(fmc());
  EXPECT_TRUE(c.queued().empty());

  // A fraction is cut off, not rounded: 135.9 gives 135. 299 and 1 are the ends of the accepted
  // range, as 300 and 0 are refused below.
  const std::pair<const char*, std::int16_t> accepted[] = {{"140", 140}, {"135.9", 135}, {"299", 299}, {"1", 1}};
  for (auto [entry, vref] : accepted) {
    c.type(entry);
    c.press("4R");
    EXPECT_EQ(c.scratchpad(), "") << entry;
    EXPECT_EQ(data().vref_manual, vref) << entry;
  }
  // The loop above ended with 1, so 140 is entered again as the value that each refused entry must
  // leave in place.
  c.type("140");
  c.press("4R");
  EXPECT_EQ(right(4), "30" + kDeg + "/140 KT");
  EXPECT_EQ(fmc().core.link.staging.panel.vref, 140);
  for (const char* entry : {"300", "0", "DELETE", "ABC", "99999"}) {
    c.set_scratchpad(entry);
    c.press("4R");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(data().vref_manual, 140) << entry;
  }
  // A flap selection ends the Vref by hand.
  c.press("3R");
  EXPECT_EQ(data().vref_manual, 0);
  EXPECT_EQ(right(4), "40" + kDeg + "/141 KT");
}

TEST_F(ApproachRef, TheArrivalRunway) {
  data().arr_rwy_state = 1;
  data().arr_rwy_index = 0;
  auto screen = c.screen();
  EXPECT_EQ(screen.label(4, Column::Left), "KBBB 27L");
  EXPECT_EQ(left(4), "10000 FT");
  EXPECT_EQ(c.screen().label(5, Column::Left), "IBBB 27L");
  EXPECT_EQ(left(5), "110.30");
  EXPECT_EQ(right(5), "270" + kDeg);

  // The course is padded to three digits, so 90 reads 090, and both the ILS label and the
  // frequency disappear for a runway without one.
  data().arr_rwy_index = 1;
  EXPECT_EQ(c.screen().label(4, Column::Left), "KBBB 09");
  EXPECT_EQ(left(4), "7500 FT");
  EXPECT_EQ(c.screen().label(5, Column::Left), "<nothing>");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(right(5), "090" + kDeg);

  // An index outside the list leaves the runway lines empty.
  data().arr_rwy_index = 2;
  // The list holds two runways, so index 2 is the first one past its end. The FRONT CRS label
  // stays while its value goes.
  EXPECT_EQ(left(4), "<nothing>");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(right(5), "<nothing>");
  EXPECT_EQ(c.screen().label(5, Column::Right), "FRONT CRS");
}

TEST_F(ApproachRef, GoAroundN1AndTheWeightUnit) {
  data().oat = 15;
  fmc().perf.entry_flags.oat_entered = kTrue16;
  data().to_rating = 0;
  EXPECT_EQ(left(2), "94.2 / 94.2%");
  gross_weight(130.0f);
  // The weight is kept in thousands of pounds whatever the unit: unit 0 shows it unchanged, unit 1
  // divides it, 130.0 / 2.2046 = 58.97, shown as 059.0. Another unit leaves the field blank.
  const std::pair<std::int16_t, const char*> units[] = {{0, "130.0"}, {1, "059.0"}, {2, ""}};
  for (auto [unit, shown] : units) {
    c.config().units = unit;
    EXPECT_EQ(left(1), shown) << unit;
  }
}

using ApproachRefWithGauge = testing::GaugeCockpitTest;

// No key is pressed here: the weight and flap are written straight into the flight data, and the
// update cycle alone has to carry the Vref into the gauge module's block. The expected 146 and 159
// are the flaps 30 values from the table above.
TEST_F(ApproachRefWithGauge, EveryLinkedCycleKeepsThePanelsVrefCurrent) {
  Cockpit& c = start("approach-ref");
  auto& data = c.fmc().perf.flight_data;
  data.gw = 130.0f;
  c.fmc().perf.entry_flags.gw_entered = kTrue16;
  data.vref_flap = 30;
  // A reference into the shared block, so after each advance it reads what the cycle wrote there.
  auto& panel = gauge<fmlink::FM_Panel>();
  panel.vref = 0;
  c.advance(500ms);
  EXPECT_EQ(panel.vref, 146);
  // A heavier aircraft: the next cycle follows.
  data.gw = 154.3f;
  c.advance(500ms);
  EXPECT_EQ(panel.vref, 159);
}

}  // namespace
}  // namespace lunavex
