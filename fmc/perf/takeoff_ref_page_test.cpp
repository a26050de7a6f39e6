// TAKEOFF REF driven by CDU keys and read off the screen, and V2 + 20 for the gauge module.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/takeoff_speeds.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "runtime/format.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::Cockpit;
using testing::Column;

// One byte, as in code page 1252, not the two bytes UTF-8 would need. It is a std::string so that
// it can be joined to literals with +.
const std::string kDeg = "\xB0";

// Take-off tables where each case has speeds of its own: region B at sea level and 15-19 deg C,
// C at sea level from 65 deg C, E at 9000 ft and above at 15-19 deg C, A elsewhere. V1, VR and
// V2 are 100, 120 and 140 plus ten per region (A 0 .. F 5) plus the weight column.
std::string takeoff_fixture() {
  std::string t;
  for (int band = 0; band < 10; ++band) {
    // One letter for each of the 14 temperature bands; the outer loop writes such a row for each
    // of the ten altitude bands.
    std::string row(14, 'A');
    if (band == 0) {
      row[3] = 'B';
      row[13] = 'C';
    }
    if (band == 9) row[3] = 'E';
    t += "REGIONS " + std::to_string(band) + " " + row + "\n";
  }
  for (int region = 0; region < 6; ++region)
    for (int column = 0; column < 7; ++column) {
      // Region B, column 3 gives 13, so the speeds are 113, 133 and 153. Columns stop at 6 and
      // regions are ten apart, so a V1 read off the screen names exactly one region and column.
      const int base = 10 * region + column;
      t += std::string("SPEEDS ") + char('A' + region) + " " + std::to_string(column) + " " + std::to_string(100 + base) +
           " " + std::to_string(120 + base) + " " + std::to_string(140 + base) + "\n";
    }
  return t + "AIRPORT KAAA 0.0 0.0 0\n";
}

std::string speed(int knots) { return runtime::format_number(knots, "000") + " KT"; }

// Starts each test on the TAKEOFF REF page, reached by 4L from INIT REF, with the fixture tables
// loaded and no weight or temperature entered. The folder must be filled before the tables are
// loaded from it.
class TakeoffRef : public ::testing::Test {
 protected:
  TakeoffRef() {
    testing::build_data(data_.path(), takeoff_fixture());
    load_takeoff_speed_tables(fmc().navdb, data_.path());
    fmc().core.link.sim_state.altitude = 0;
    c.show_page(page::kInitRef);
    c.press("4L");
  }
  Fmc& fmc() { return c.fmc(); }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  EntryFlags& flags() { return fmc().perf.entry_flags; }
  std::string left(int row) { return c.screen().data(row, Column::Left); }
  std::string right(int row) { return c.screen().data(row, Column::Right); }
  // Call this only for a row with text on the right, since the result is dereferenced without a
  // check.
  bool opaque(int row) { return c.screen().data_text(row, Column::Right)->opaque; }
  void enter(const std::string& text, const char* key) {
    c.set_scratchpad(text);
    c.press(key);
  }
  // Writes the weight and its flag straight into the record instead of going through a page. The
  // speeds follow at the next draw, which reading the screen brings about.
  void gross_weight(float gw) {
    data().gw = gw;
    flags().gw_entered = kTrue16;
  }
  // Drops what earlier keys queued, so that the next check sees only the sends of the key under
  // test.
  void clear_queue() { fmc().core.link.queue_count = 0; }

  testing::TempFolder data_;
  Cockpit c;
};

TEST_F(TakeoffRef, ThePageBeforeAnyEntry) {
  EXPECT_EQ(c.page(), page::kTakeoffRef);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "TAKEOFF REF");
  EXPECT_EQ(screen.page_number(), "1 / 1");
  EXPECT_EQ(screen.label(1, Column::Left), "OAT");
  // The empty boxes read back as zero bytes, so they are built by count; a plain literal would end
  // at the first one.
  EXPECT_EQ(left(1), std::string(3, '\0') + kDeg + "C " + std::string(4, '\0') + kDeg + "F");
  EXPECT_EQ(screen.label(2, Column::Left), "SEL TEMP");
  EXPECT_EQ(left(2), "---" + kDeg + "C ----" + kDeg + "F");
  EXPECT_EQ(screen.label(3, Column::Left), "TO N1");
  EXPECT_EQ(left(3), "<nothing>");
  EXPECT_EQ(left(4), "< POS INIT");
  EXPECT_EQ(left(5), "< PERF INIT");
  EXPECT_EQ(left(6), "< INDEX");
  const char* labels[] = {"V1", "VR", "V2"};
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(screen.label(row, Column::Right), labels[row - 1]);
    EXPECT_EQ(right(row), "--- KT");
    EXPECT_FALSE(opaque(row));
  }
  EXPECT_EQ(right(4), "ROUTE >");
  EXPECT_EQ(right(5), "DEPARTURE >");
  EXPECT_EQ(screen.label(4, Column::Centre), "PRE-FLT STATUS");

  // The status stands between two lines that stop at its measured width, and the divider.
  ASSERT_EQ(c.screen().lines(), 3);
  const auto& s = fmc().core.screen;
  const double half = text_width(fmc(), s.label_font, "PRE-FLT STATUS") / 2;
  // Guards the checks below: if the text measured 0 wide, both lines would meet at 254 and the
  // comparisons would still agree.
  ASSERT_GT(half, 20);
  // The page is laid out in unscaled units but the line list holds screen coordinates, hence the
  // factor and the tolerance of 1 for rounding.
  const double scale = fmc().core.config.screen_scale;
  const auto& first = s.line_list[0];
  const auto& second = s.line_list[1];
  EXPECT_NEAR(first.x1, 55 * scale, 1);
  EXPECT_NEAR(first.x2, (254 - half) * scale, 1);
  EXPECT_NEAR(second.x1, (254 + half) * scale, 1);
  EXPECT_NEAR(second.x2, 450 * scale, 1);
  EXPECT_EQ(first.y1, second.y1);
}

// The literals are split after \xB0 because C and F are hexadecimal digits and would otherwise be
// read as part of the escape.
TEST_F(TakeoffRef, TemperaturesByTheirLength) {
  const struct {
    const char* entry;
    const char* shown;
    std::int16_t celsius;
  } accepted[] = {
      {"15", "15\xB0" "C 059\xB0" "F", 15}, {"+15", "15\xB0" "C 059\xB0" "F", 15}, {"059", "15\xB0" "C 059\xB0" "F", 15},
      {"-40", "-40\xB0" "C -040\xB0" "F", -40}, {"-040", "-40\xB0" "C -040\xB0" "F", -40},
  };
  // Two digits are Celsius and three are Fahrenheit, and a sign does not count as a digit, so
  // "-40" and "-040" take different paths to the same pair.
  for (const auto& k : accepted) {
    clear_queue();
    enter(k.entry, "1L");
    EXPECT_EQ(c.scratchpad(), "") << k.entry;
    EXPECT_EQ(left(1), k.shown) << k.entry;
    EXPECT_EQ(c.queued(), std::vector<std::string>{"PERF oat"}) << k.entry;
    EXPECT_EQ(fmc().core.link.staging.perf.oat, k.celsius) << k.entry;
  }
  for (const char* entry : {"5", "", "+1234", "1234", "AB"}) {
    clear_queue();
    enter(entry, "1L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    // -40 is the last accepted entry of the loop above. A blank entry is refused here too, unlike
    // on the speed keys, where it confirms.
    EXPECT_EQ(data().oat, -40) << entry;
    EXPECT_TRUE(c.queued().empty()) << entry;
  }
  // SEL TEMP the same way, before or after the OAT.
  enter("40", "2L");
  EXPECT_EQ(left(2), "40\xB0" "C 104\xB0" "F");
  EXPECT_EQ(fmc().core.link.staging.perf.sel, 40);
}

TEST_F(TakeoffRef, SpeedsAndN1FromTheTables) {
  gross_weight(120.0f);
  enter("15", "1L");
  // Sea level, 15 deg C: region B; 120.0 is column 3.
  EXPECT_EQ(right(1), speed(113));
  EXPECT_EQ(right(2), speed(133));
  EXPECT_EQ(right(3), speed(153));
  for (int row = 1; row <= 3; ++row) EXPECT_TRUE(opaque(row)) << row;
  // A blank 1R confirms V1 and sends it.
  clear_queue();
  c.press("1R");
  // Confirming is per speed: V1 loses the opaque background while VR keeps it.
  EXPECT_FALSE(opaque(1));
  EXPECT_TRUE(opaque(2));
  EXPECT_EQ(c.queued(), std::vector<std::string>{"PANL v1"});
  EXPECT_EQ(fmc().core.link.staging.panel.v1, 113);
  // Rating 24 at 15 deg C, halfway between the 10- and 20-degree curves.
  EXPECT_EQ(left(3), "93.3 / 93.3%");
  EXPECT_NEAR(data().to_n1, takeoff_n1(15, 0, kRatingFull), 1e-4);

  // Heavier weights take lower columns, and the limits belong to the lighter side: 99.0 is still
  // column 5 and 99.1 is column 4, 143.0 is column 1 and 143.1 is column 0.
  const std::pair<float, int> columns[] = {{99.0f, 5}, {99.1f, 4}, {143.0f, 1}, {143.1f, 0}, {160.0f, 0}};
  for (auto [gw, column] : columns) {
    gross_weight(gw);
    EXPECT_EQ(right(1), speed(110 + column)) << gw;
  }
  // 12000 ft: altitude band 9 (region E); 75 deg C at sea level: band 13 (region C).
  gross_weight(120.0f);
  // The band comes from the origin's elevation. 12000 ft falls into the last band, 9, so region E
  // with column 3 gives 100 + 40 + 3 = 143.
  fmc().route.flight_plan.origin.elevation = 12000;
  EXPECT_EQ(right(1), speed(143));
  fmc().route.flight_plan.origin.elevation = 0;
  enter("75", "1L");
  // Region C with column 3 gives 100 + 20 + 3 = 123.
  EXPECT_EQ(right(1), speed(123));
}

TEST_F(TakeoffRef, AnAssumedTemperatureAboveTheOatLowersTheN1) {
  gross_weight(120.0f);
  enter("15", "1L");
  enter("40", "2L");
  // The screen is read only for its effect: the draw is what works out the N1 checked next.
  c.screen();
  EXPECT_NEAR(data().to_n1, takeoff_n1_assumed_temp(15, 40, 0, kRatingFull), 1e-4);
  EXPECT_EQ(data().to_n1_2, data().to_n1);
  // Below the OAT of 15 the selected temperature is used as an ordinary temperature, so the plain
  // N1 for 10 degrees is expected and not the assumed-temperature one.
  enter("10", "2L");
  c.screen();
  EXPECT_NEAR(data().to_n1, takeoff_n1(10, 0, kRatingFull), 1e-4);
}

TEST_F(TakeoffRef, ATypedSpeedStaysUntilTheProposalChanges) {
  gross_weight(120.0f);
  enter("15", "1L");
  clear_queue();
  enter("150", "1R");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(c.queued(), std::vector<std::string>{"PANL v1"});
  EXPECT_EQ(fmc().core.link.staging.panel.v1, 150);
  // Each pass draws the page again and so runs the table look-up again; the typed 150 must survive
  // it while the table's own V1 is unchanged.
  for (int draw = 0; draw < 3; ++draw) {
    EXPECT_EQ(right(1), speed(150));
    EXPECT_FALSE(opaque(1));
  }
  // An OAT in another band changes the table's V1: the proposal takes over, unconfirmed.
  enter("75", "1L");
  EXPECT_EQ(right(1), speed(123));
  EXPECT_TRUE(opaque(1));

  // 200 is the highest speed taken. 201 then stays in the scratchpad without a message, and
  // neither the shown speed nor the queue changes, while text that is no number does bring a
  // message.
  enter("200", "1R");
  EXPECT_EQ(right(1), speed(200));
  clear_queue();
  enter("201", "1R");
  EXPECT_EQ(c.scratchpad(), "201");
  EXPECT_EQ(right(1), speed(200));
  EXPECT_TRUE(c.queued().empty());
  enter("ABC", "1R");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
}

TEST_F(TakeoffRef, PreflightCompleteNeedsEverything) {
  // These four are set directly in the record, which leaves the OAT as the only condition still
  // open for the first check.
  data().pos_init_complete = kTrue16;
  data().perf_init_complete = kTrue16;
  data().route_status = 1;
  data().dep_rwy_state = 1;
  EXPECT_EQ(c.screen().label(4, Column::Centre), "PRE-FLT STATUS");
  enter("15", "1L");
  EXPECT_EQ(c.screen().label(4, Column::Centre), "PRE-FLT COMPLETE");
  EXPECT_EQ(left(4), "<nothing>");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(right(4), "<nothing>");
  EXPECT_EQ(right(5), "<nothing>");
  // Taking one condition back is enough to lose the complete status, since it is worked out afresh
  // at each draw.
  data().dep_rwy_state = 0;
  EXPECT_EQ(c.screen().label(4, Column::Centre), "PRE-FLT STATUS");
}

using TakeoffRefWithGauge = testing::GaugeCockpitTest;

TEST_F(TakeoffRefWithGauge, EveryLinkedCycleSendsTheGoAroundN1AndV2Plus20) {
  Cockpit& c = start("takeoff-ref");
  auto& data = c.fmc().perf.flight_data;
  auto& flags = c.fmc().perf.entry_flags;
  gauge<fmlink::FM_FS2K>().altitude = 0;
  c.fmc().route.flight_plan.origin.elevation = 0;
  auto& panel = gauge<fmlink::FM_Panel>();

  // Without OAT or GW nothing is sent.
  c.fmc().core.link.queue_count = 0;
  // Called directly first, so that the queue can be checked before the clock moves.
  get_v2_plus_20(c.fmc());
  EXPECT_TRUE(c.queued().empty());

  data.gw = 120.0f;
  flags.gw_entered = kTrue16;
  data.oat = 15;
  flags.oat_entered = kTrue16;
  c.fmc().core.link.queue_count = 0;
  get_v2_plus_20(c.fmc());
  // The order counts in this comparison: the change mark follows the three values.
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PANL max_ga_1", "PANL max_ga_2", "PANL v2_plus_20", "CHNG panel_change"}));
  // Time has to pass before the queued values arrive in the gauge module's block.
  c.advance(500ms);
  EXPECT_NEAR(panel.max_ga_1, 94.18, 0.01);
  EXPECT_EQ(panel.max_ga_2, panel.max_ga_1);
  const auto& table = c.fmc().navdb.takeoff_speeds;
  // Altitude band 0 and temperature band 3, for sea level and 15 degrees. The expected speed is
  // taken from the tables this cockpit has loaded, not from the fixture above; the 3 in the next
  // line is the weight column of 120.0.
  const std::size_t region = static_cast<std::size_t>(c.fmc().navdb.takeoff_regions[0][3]);
  EXPECT_EQ(panel.v2_plus_20, table[region][3].v2_speed + 20);

  // The selected temperature is taken whatever its relation to the OAT.
  data.oat = 30;
  data.sel = 40;
  flags.sel_entered = kTrue16;
  // There is no direct call this time: the cycle that runs as the clock advances has to send the
  // new N1 by itself.
  c.advance(500ms);
  EXPECT_NEAR(panel.max_ga_1, go_around_n1(40, 0, kRatingFull), 1e-3);
}

}  // namespace
}  // namespace lunavex
