// PERF INIT and PERF LIMITS driven by CDU keys and read off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "runtime/strings.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::Column;

// A screen text with '#' for each box prompt (character 0).
std::string prompt(std::string text) {
  // Expected texts are written with '#' because a real NUL in the literal would end it there when
  // it is converted to std::string.
  for (char& ch : text)
    if (ch == '#') ch = '\0';
  return text;
}

// Weights are in thousands. The pound and kilogram ranges differ enough to show which set a key
// consulted: a gross weight of 45.0 passes 41.0 to 72.5 but not 90.0 to 160.0.
constexpr const char* kSettings =
    "[FMC_MAIN]\nTransitionAltitude=18000\n"
    "[FMC_WEIGHTS]\n"
    "Min_GW_lbs=90.0\nMax_GW_lbs=160.0\nMin_GW_kgs=41.0\nMax_GW_kgs=72.5\n"
    "Min_ZFW_lbs=70.0\nMax_ZFW_lbs=130.0\nMin_ZFW_kgs=32.0\nMax_ZFW_kgs=59.0\n"
    "Min_FUEL_lbs=2.0\nMax_FUEL_lbs=42.0\nMin_FUEL_kgs=1.0\nMax_FUEL_kgs=19.0\n";

class PerfInit : public ::testing::Test {
 protected:
  // The settings file has to exist before read_settings runs. The 20.5 thousand pounds of fuel is
  // the figure behind the derived weights in the tests below, since GW and ZFW differ by the fuel
  // on board.
  PerfInit() {
    testing::write_file(config_file_path(fmc()), kSettings);
    read_settings(fmc());
    set_flight_data_startup_values(fmc());
    fmc().core.link.sim_state.fuel_weight = 20.5f;
    c.show_page(page::kInitRef);
    c.press("3L");
  }
  Fmc& fmc() { return c.fmc(); }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  EntryFlags& flags() { return fmc().perf.entry_flags; }
  std::string left(int row) { return c.screen().data(row, Column::Left); }
  std::string right(int row) { return c.screen().data(row, Column::Right); }
  // Types an entry and presses the key beside it.
  void enter(const std::string& text, const char* key) {
    // A refused entry leaves its message in the scratchpad, so the pad is blanked first. Empty
    // text also satisfies all_of, types nothing and therefore presses the key with a blank pad.
    c.set_scratchpad("");
    if (std::all_of(text.begin(), text.end(), Cockpit::can_type)) c.type(text);
    else c.set_scratchpad(text);  // signs: the +/- key's toggling is not what these tests are about
    c.press(key);
  }
  void clear_queue() { fmc().core.link.queue_count = 0; }
  // A route of `distance` NM north along the meridian, entered and recalculated.
  void route_of(float distance) {
    // One degree of latitude is 60 NM, so distance / 60 is the latitude of KBBB and distance / 120
    // puts MID halfway. For 220 NM that is about 3.667 and 1.833 degrees.
    testing::build_data(nav_.path(), testing::kRouteAirports);
    load_navigation_tables(fmc().navdb, nav_.path());
    testing::write_plan(fmc().route.flight_plan,
                        {{"KAAA"}, {"MID", "DIRECT", "ISC", distance / 120.0f, 0}, {"KBBB", "DIRECT", "", distance / 60.0f, 0}});
    // Set by hand because the plan was written directly; the CRZ ALT key recalculates the route
    // only while this flag is set.
    data().route_entered = kTrue16;
    recalc_flight_plan(fmc());
  }

  // Declared before the cockpit, so it is destroyed after it and the folder outlives the Fmc that
  // loaded its tables.
  testing::TempFolder nav_;
  Cockpit c;
};

TEST_F(PerfInit, TheIndexOpensThePageWithItsPromptsAndValues) {
  EXPECT_EQ(c.page(), 40);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "PERF INIT");
  EXPECT_EQ(screen.page_number(), "1 / 2");
  const std::pair<int, const char*> left_labels[] = {{1, "GW / CRZ CG"}, {2, "FUEL"}, {3, "ZFW"}, {4, "RESERVES"}, {5, "COST INDEX"}};
  for (auto [row, label] : left_labels) EXPECT_EQ(screen.label(row, Column::Left), label) << row;
  const std::pair<int, const char*> right_labels[] = {{1, "TRIP / CRZ ALT"}, {2, "CRZ WIND"}, {4, "T/C OAT"}, {5, "TRANS ALT"}};
  for (auto [row, label] : right_labels) EXPECT_EQ(screen.label(row, Column::Right), label) << row;
  // Only the weight is prompted for: a centre of gravity of 15.1 is there from the start, as is
  // the cost index of 080 further down.
  EXPECT_EQ(left(1), prompt("###.# / 15.1"));
  EXPECT_EQ(left(2), "20.5");
  EXPECT_EQ(left(3), prompt("###.#"));
  EXPECT_EQ(left(4), prompt("##.#"));
  EXPECT_EQ(left(5), "080");
  EXPECT_EQ(left(6), "< INDEX");
  // TRIP is blank rather than boxed, because it is calculated and not entered; the boxes belong to
  // CRZ ALT.
  EXPECT_EQ(right(1), prompt(" / #####"));
  EXPECT_EQ(right(2), "---\xB0/ ---");
  EXPECT_EQ(right(4), "---\xB0 F ---\xB0 C");
  EXPECT_EQ(right(5), "18000");
  EXPECT_EQ(right(6), "TAKEOFF >");
  EXPECT_EQ(screen.lines(), 1);
}

TEST_F(PerfInit, GrossWeightAndCentreOfGravity) {
  clear_queue();
  enter("120.0", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(1), "120.0 / 15.1");
  // 120.0 - 20.5 = 99.5. The gauge receives the gross weight in whole pounds, hence 120000 below.
  EXPECT_EQ(left(3), "099.5");  // ZFW from the fuel on board
  EXPECT_EQ(c.queued(), std::vector<std::string>{"PERF gw"});
  EXPECT_EQ(fmc().core.link.staging.perf.gw, 120000);

  // An entered ZFW stays with the GW/CG form; the GW alone takes it from the fuel again.
  enter("95.0", "3L");
  // The ZFW entry works the other way round: 95.0 + 20.5 = 115.5.
  EXPECT_EQ(left(1), "115.5 / 15.1");
  enter("120.0/20", "1L");
  EXPECT_EQ(left(1), "120.0 / 20.0");
  EXPECT_EQ(left(3), "095.0");
  enter("125.0", "1L");
  // 125.0 - 20.5 = 104.5 replaces the entered 95.0.
  EXPECT_EQ(left(3), "104.5");
  enter("/25", "1L");
  EXPECT_EQ(left(1), "125.0 / 25.0");
  EXPECT_EQ(data().gw, 125.0f);

  // Refused: nothing changes and CLR brings the entry back.
  const char* refused[] = {"/0", "/100", "89.9", "160.1", "120.0/", "/", "ABC", "DELETE", "120.0/0"};
  for (const char* entry : refused) {
    SCOPED_TRACE(entry);
    clear_queue();
    enter(entry, "1L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
    EXPECT_EQ(left(1), "125.0 / 25.0");
    EXPECT_TRUE(c.queued().empty());
    c.press("CLR");
    EXPECT_EQ(c.scratchpad(), entry);
  }
  // The limits themselves are accepted.
  enter("90.0", "1L");
  EXPECT_EQ(left(1), "090.0 / 25.0");
  enter("160.0", "1L");
  EXPECT_EQ(left(1), "160.0 / 25.0");
}

TEST_F(PerfInit, KilogramsAreCheckedAgainstTheirOwnLimitsAndStoredInPounds) {
  c.config().units = 1;
  clear_queue();
  enter("55.0/22.5", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  // 55.0 * 2.2046 = 121.253 thousand pounds; the page converts back for display, so the row still
  // reads 055.0.
  EXPECT_NEAR(data().gw, 121.253f, 1e-3);
  EXPECT_EQ(fmc().core.link.staging.perf.gw, 121253);
  EXPECT_EQ(left(1), "055.0 / 22.5");
  EXPECT_EQ(left(2), "09.3");  // 20.5 thousand lb of fuel
  // 80.0 would pass the pound limits but is above the kilogram maximum; 45.0 the reverse.
  enter("80.0", "1L");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  enter("45.0", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  // Another unit setting shows no weights and takes none, without a message.
  c.config().units = 2;
  enter("120.0", "1L");
  // The handler returns before it looks at the entry, so the typed text stays in the scratchpad.
  EXPECT_EQ(c.scratchpad(), "120.0");
  EXPECT_EQ(left(1), " / 22.5");
  EXPECT_EQ(left(2), "");
  // Reserves were never entered, so the row shows its boxes without asking for the unit.
  EXPECT_EQ(left(4), prompt("##.#"));
}

TEST_F(PerfInit, AnEmptyScratchpadTakesTheWeightsOfTheAircraftsConfiguration) {
  c.config().aircraft_folder = "Test Jet";
  c.config().sim_root = c.folder();
  // The ZFW is the empty weight plus both stations: 80000 + 1500 + 2500.9 = 84000.9 lb, shown as
  // 084.0. With 20.5 of fuel the GW becomes 104.5.
  testing::write_file(c.folder() / "Aircraft" / "Test Jet" / "Aircraft.cfg",
                      "[WEIGHT_AND_BALANCE]\nempty_weight=80000\nmax_number_of_stations=2\n"
                      "station_load.0=1500\nstation_load.1=2500.9\n");
  clear_queue();
  c.press("3L");
  EXPECT_EQ(left(3), "084.0");
  EXPECT_EQ(left(1), "104.5 / 15.1");
  EXPECT_EQ(c.queued(), std::vector<std::string>{"PERF gw"});
}

TEST_F(PerfInit, ReservesCostIndexTransitionAltitude) {
  // The rows run in order on one cockpit, so a refused entry is compared with what the last
  // accepted one left. "201", for instance, must leave the 000 that "-0.5" produced by truncation
  // towards zero.
  const struct {
    const char* key;
    const char* entry;
    int row;
    Column column;
    const char* shown;  // nullptr: refused
  } cases[] = {
      {"4L", "2.0", 4, Column::Left, nullptr},  // the fuel minimum itself
      {"4L", "42.1", 4, Column::Left, nullptr},
      {"4L", "", 4, Column::Left, nullptr},
      {"4L", "5.0", 4, Column::Left, "05.0"},
      {"4L", "42.0", 4, Column::Left, "42.0"},
      {"5L", "80.9", 5, Column::Left, "080"},
      {"5L", "-0.5", 5, Column::Left, "000"},
      {"5L", "201", 5, Column::Left, nullptr},
      {"5L", "200", 5, Column::Left, "200"},
      {"5L", "99999999999", 5, Column::Left, nullptr},  // past 32 bits: the overflow is refused
      {"5R", "99999", 5, Column::Right, "99999"},
      {"5R", "100000", 5, Column::Right, nullptr},
      {"5R", "-1", 5, Column::Right, nullptr},
      {"5R", "6000", 5, Column::Right, "06000"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " " + k.entry);
    // Read before the key is pressed, so that a refusal can be shown to change nothing, whatever
    // the row held.
    const std::string before = c.screen().data(k.row, k.column);
    enter(k.entry, k.key);
    if (k.shown) {
      EXPECT_EQ(c.scratchpad(), "");
      EXPECT_EQ(c.screen().data(k.row, k.column), k.shown);
    } else {
      EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
      EXPECT_EQ(c.screen().data(k.row, k.column), before);
    }
  }
  // A cost index brings the ECON speeds with it.
  enter("0", "5L");
  // Cost indexes 0 and 200 are the two ends of the range, so the cruise speeds they give must
  // differ.
  const std::int16_t slow = data().crzspd;
  enter("200", "5L");
  EXPECT_GT(data().crzspd, slow);
}

TEST_F(PerfInit, TopOfClimbTemperatureByItsLength) {
  // Two digits are Celsius and three are Fahrenheit, with or without a sign: "15" and "059" both
  // give 59 F and 15 C. -05 C becomes 23 F, and -40 is the same in both scales.
  const std::pair<const char*, const char*> accepted[] = {
      {"+15", "059\xB0 F 015\xB0 C"}, {"15", "059\xB0 F 015\xB0 C"}, {"059", "059\xB0 F 015\xB0 C"},
      {"+059", "059\xB0 F 015\xB0 C"}, {"-05", "023\xB0 F -005\xB0 C"}, {"-40", "-040\xB0 F -040\xB0 C"},
  };
  for (auto [entry, shown] : accepted) {
    enter(entry, "4R");
    EXPECT_EQ(c.scratchpad(), "") << entry;
    EXPECT_EQ(right(4), shown) << entry;
  }
  // One digit or four fit neither form. The row keeps -040 because "-40" was the last entry
  // accepted above.
  for (const char* entry : {"5", "-5", "+1234", "1234", "A5"}) {
    enter(entry, "4R");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(right(4), "-040\xB0 F -040\xB0 C") << entry;
  }
  enter("", "4R");
  EXPECT_EQ(right(4), "---\xB0 F ---\xB0 C");
}

TEST_F(PerfInit, CruiseWindDirectionSpeedOrBoth) {
  // The plan is filled by hand with its second entry at the cruise altitude of 30000, so that
  // there is a leg for the entered wind to be spread over.
  data().crz_altitude = 30000;
  testing::write_plan(fmc().route.flight_plan, {{"KAAA"}, {"KBBB", "DIRECT", "", 1, 0}});
  fmc().route.flight_plan.altitude1[1] = 30000;
  fmc().route.flight_plan.cum_distance[1] = 60;
  enter("270/35", "2R");
  EXPECT_EQ(right(2), "270\xB0/ 035");
  EXPECT_EQ(fmc().route.flight_plan.wind_speed[1], 35);  // spread over the plan
  EXPECT_EQ(fmc().route.flight_plan.wind_direction[1], 270);
  enter("/40", "2R");
  EXPECT_EQ(right(2), "270\xB0/ 040");
  enter("090", "2R");
  EXPECT_EQ(right(2), "090\xB0/ 040");
  // Directions run from 0 to 359, so north is 0 and 360 is refused; speeds stop at 999. In
  // "360/10" the good speed must not be stored either.
  for (const char* entry : {"360/10", "270/1000", "360", "/-1", "A/10"}) {
    enter(entry, "2R");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(right(2), "090\xB0/ 040") << entry;
  }
  // A blank scratchpad hides the wind; the numbers stay for the next entry of one part.
  enter("", "2R");
  EXPECT_EQ(right(2), "---\xB0/ ---");
  EXPECT_EQ(data().crz_wind_dir, 90);
  enter("/20", "2R");
  // Only the speed flag is set again. The stored direction of 90 stays hidden until a direction is
  // entered.
  EXPECT_EQ(right(2), "---\xB0/ 020");
}

TEST_F(PerfInit, CruiseAltitudeAgainstTripAndTheRoute) {
  const std::pair<const char*, std::int32_t> accepted[] = {{"350", 35000}, {"35000", 35000}, {"310", 31000}};
  // Three digits are a flight level and five are feet, so "350" and "35000" store the same
  // altitude.
  for (auto [entry, feet] : accepted) {
    clear_queue();
    enter(entry, "1R");
    EXPECT_EQ(data().crz_altitude, feet) << entry;
    EXPECT_EQ(fmc().core.link.staging.perf.crz_altitude, static_cast<float>(feet));
    EXPECT_EQ(fmc().core.link.staging.change.perf_change, 2);
    // The ECON speeds queue the change word first; a field waiting already is not queued again.
    const auto queued = c.queued();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "PERF crz_altitude"), 1);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "CHNG perf_change"), 1);
  }
  EXPECT_EQ(right(1), prompt(" / FL310"));
  // "380" is a well-formed flight level, but 38000 lies above TRIP; the others are not altitudes
  // in either form.
  for (const char* entry : {"3500", "35", "", "DELETE", "380"}) {  // TRIP is 37000 at start-up
    enter(entry, "1R");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << entry;
    EXPECT_EQ(data().crz_altitude, 31000) << entry;
  }
  // Below the transition altitude the altitude shows in feet.
  enter("120", "1R");
  EXPECT_EQ(right(1), " / 12000");
}

TEST_F(PerfInit, TripFollowsTheRouteAndTheWeightAndLimitsTheCruiseAltitude) {
  // TRIP depends on both the route and the weight, so both are entered before the timer runs and
  // the screen is read.
  route_of(220);
  enter("140.0", "1L");
  fmc_form::CurrPositionTimer_Timer(fmc());
  EXPECT_EQ(right(1), prompt("FL320 / #####"));
  // 35000 is above the TRIP altitude of 32000, while 31000 is below it.
  enter("350", "1R");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  enter("310", "1R");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(right(1), "FL320 / FL310");
}

TEST_F(PerfInit, ACruiseAltitudeBelowAConstraintIsWithdrawn) {
  route_of(220);
  auto& plan = fmc().route.flight_plan;
  // The constraint at 36000 lies above the 35000 entered next, while TRIP still allows 35000. The
  // entry therefore passes the first check and is withdrawn only after the route has been
  // recalculated.
  plan.constraint[1] = "A";
  plan.altitude1[1] = 36000;
  clear_queue();
  enter("350", "1R");
  EXPECT_EQ(c.scratchpad(), "UNABLE CRZ ALTITUDE");
  EXPECT_EQ(data().crz_altitude, 0);
  EXPECT_FALSE(runtime::from_bool16(flags().crz_altitude_entered));
  EXPECT_EQ(right(1), prompt(" / #####"));
  // The altitude is sent after the recalculation has accepted it, so a withdrawn one must not
  // appear in the queue.
  for (const auto& q : c.queued()) EXPECT_NE(q, "PERF crz_altitude");
}

TEST_F(PerfInit, TheFiveRequiredEntriesLightExecAndExecCompletesThePage) {
  // The GW alone also sets the ZFW, and the cost index counts as entered from the start. That
  // leaves reserves and CRZ ALT, so EXEC must stay dark until the second of them is in.
  enter("140.0", "1L");
  enter("5.0", "4L");
  EXPECT_FALSE(c.exec_lit());
  enter("350", "1R");
  EXPECT_TRUE(c.exec_lit());
  c.press("EXEC");
  EXPECT_TRUE(runtime::from_bool16(data().perf_init_complete));
  EXPECT_FALSE(c.exec_lit());
  // A refusal after all five still runs the completion test: EXEC lights again.
  enter("201", "5L");
  EXPECT_TRUE(c.exec_lit());
}

TEST_F(PerfInit, NextShowsThePerformanceLimits) {
  c.press("NEXT");
  EXPECT_EQ(c.page(), 50);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "PERF LIMITS");
  EXPECT_EQ(screen.page_number(), "2 / 2");
  EXPECT_EQ(screen.label(2, Column::Left), "MIN SPD");
  EXPECT_EQ(screen.label(2, Column::Right), "MAX SPD");
  EXPECT_EQ(screen.label(2, Column::Centre), "----- CLB -----");
  EXPECT_EQ(screen.label(3, Column::Centre), "----- CRZ -----");
  EXPECT_EQ(screen.label(4, Column::Centre), "----- DES -----");
  const std::pair<const char*, const char*> pairs[] = {{"210 / .400", "340 / .820"}, {"220 / .650", "340 / .820"}, {"210 / .400", "320 / .780"}};
  // Rows 2 to 4 use pairs 0 to 2; these are the start-up limits that the PerfLimits tests build
  // on.
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(left(row), pairs[row - 2].first) << row;
    EXPECT_EQ(right(row), pairs[row - 2].second) << row;
  }
  EXPECT_EQ(left(6), "< INDEX");
  EXPECT_EQ(screen.lines(), 1);
  c.press("PREV");
  EXPECT_EQ(c.page(), 40);
}

class PerfLimits : public PerfInit {
 protected:
  // The PerfInit constructor has already run and opened PERF INIT, so one NEXT is enough to reach
  // the limits.
  PerfLimits() { c.press("NEXT"); }
};

TEST_F(PerfLimits, ABlankScratchpadCopiesThePairAndItIsAcceptedBack) {
  c.press("2L");
  // The copy carries the Mach with two decimals, though the row shows three; the second press
  // checks that this shorter form is read back to the same limit.
  EXPECT_EQ(c.scratchpad(), "210/.40");
  c.press("2L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(2), "210 / .400");
}

TEST_F(PerfLimits, AMaximumPullsTheClimbTargetDownAndSendsIt) {
  // Both targets have to start above the new maxima, or nothing would be pulled down. 311 then
  // becomes 300 and .7623 becomes .75.
  ASSERT_EQ(data().clbspd, 311);
  ASSERT_NEAR(data().clbmach, 0.7623f, 1e-4);
  clear_queue();
  enter("300/.75", "2R");
  EXPECT_EQ(right(2), "300 / .750");
  EXPECT_EQ(data().clbspd, 300);
  EXPECT_EQ(data().clbmach, 0.75f);
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF clbmach", "PERF clbspd", "CHNG perf_change"}));
  EXPECT_EQ(fmc().core.link.staging.perf.clbspd, 300);
  EXPECT_EQ(fmc().core.link.staging.perf.clbmach, 0.75f);
  EXPECT_EQ(fmc().core.link.staging.change.perf_change, 2);
  // A minimum raises it; only the entered part is compared and sent.
  ASSERT_LT(data().desmach, 0.77f);
  const std::int16_t desspd = data().desspd;
  clear_queue();
  enter("/.77", "4L");
  EXPECT_EQ(data().desmach, 0.77f);
  EXPECT_EQ(data().desspd, desspd);
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF desmach", "CHNG perf_change"}));
  clear_queue();
  enter("290", "4R");  // the descent maximum: desspd above it comes down
  EXPECT_LE(data().desspd, 290);
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF desspd", "CHNG perf_change"}));
}

TEST_F(PerfLimits, TheCruiseTargetFollowsASpeedEnteredAlone) {
  // CRZ ALT is entered on PERF INIT, so the test steps back one page and returns.
  c.press("PREV");
  enter("350", "1R");
  c.press("NEXT");
  ASSERT_EQ(data().crzspd, 249);
  // A minimum of 260 lies above the target of 249, yet the full pair leaves the target where it
  // is. Further down, 250 entered alone moves it from 249 to 250 and leaves the Mach as it was.
  enter("260/.70", "3L");
  EXPECT_EQ(left(3), "260 / .700");
  EXPECT_EQ(data().crzspd, 249);
  enter("/.79", "3R");
  const float mach = data().crzmach;
  enter("250", "3L");
  EXPECT_EQ(data().crzspd, 250);
  EXPECT_EQ(data().crzmach, mach);
}

TEST_F(PerfLimits, StrictOrderBoundsAndDelete) {
  // Speeds run from 180 to 400 and Mach from .40 to .82, so 179, 401, .39 and .83 are just
  // outside. In "220/.80" the speed equals the cruise minimum, so the whole pair is refused
  // although its Mach would pass.
  const struct {
    const char* key;
    const char* entry;
  } refused[] = {
      {"2L", "340"},      // equal to the maximum
      {"2R", "210"},      // equal to the minimum
      {"2L", "/.82"},     // no maximum Mach can lie above it
      {"2L", "179"},      {"2R", "401"}, {"2L", "200/.39"}, {"2R", "300/.83"},
      {"2L", "ABC"},      {"2L", "300/"}, {"3R", "220/.80"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.key) + " " + r.entry);
    clear_queue();
    enter(r.entry, r.key);
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
    EXPECT_TRUE(c.queued().empty());
    EXPECT_EQ(left(2), "210 / .400");
    EXPECT_EQ(right(2), "340 / .820");
    EXPECT_EQ(right(3), "340 / .820");
  }
  // The bounds themselves, within the order.
  enter("180/.40", "2L");
  EXPECT_EQ(left(2), "180 / .400");
  enter("400/.82", "2R");
  EXPECT_EQ(right(2), "400 / .820");
  // DELETE restores the default even across the opposite limit, and leaves the target alone.
  enter("190/.40", "4L");
  enter("200/.41", "4R");
  const std::int16_t desspd = data().desspd;
  ASSERT_LE(desspd, 200);
  clear_queue();
  enter("DELETE", "4L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(left(4), "210 / .400");
  EXPECT_EQ(right(4), "200 / .410");
  EXPECT_EQ(data().desspd, desspd);
  EXPECT_TRUE(c.queued().empty());
}

}  // namespace
}  // namespace lunavex
