// The CRZ page driven by CDU keys and read off the screen, its EXEC with the step trigger, and
// the T/D and step-point predictions.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/perf/perf_page_test_support.h"
#include "runtime/cp1252.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using runtime::kFalse16;
using runtime::kTrue16;
using testing::Cockpit;
using testing::Column;

// KAAA at 0N 0E, N1 and KBBB 150 and 300 NM north of it.
void write_300_nm_route(Fmc& fmc) {
  testing::write_northbound_route(fmc, "N1", 2.5f, 5.0f);
  fmc.perf.flight_data.route_entered = kTrue16;
}

class CrzPage : public testing::PerfPageTest {
 protected:
  CrzPage() {
    use_perf_page_settings();
    set_default_state(fmc());
    write_300_nm_route(fmc());
    sim().height_agl = 0;
    sim().altitude = 0;
    c.show_page(page::kPerfInit);
    enter("140.0", "1L");
    enter("350", "1R");
    enter("80", "5L");
    update_Calc_Optimum_and_Trip_Altitude(fmc());
    c.press("CRZ");
  }
  CruisePageData& page() { return fmc().perf.crz_mod_copy; }
  // Level at `altitude` on a true heading of north at a true airspeed of `tas`, calm, the T/D
  // `to_descent` NM ahead.
  void cruising(float altitude, float tas, double to_descent) {
    sim().altitude = altitude;
    sim().height_agl = altitude;
    sim().lat = 0;
    sim().lon = 0;
    sim().true_heading = 0;
    sim().wind_speed = 0;
    fmc().perf.models.true_airspeed = [tas](float, std::int32_t) { return tas; };
    fmc().core.link.incoming.fltplan.vpt[2] = static_cast<float>(to_descent / 60);
    fmc().core.link.incoming.fltplan.vpt[3] = 0;
  }
};

TEST_F(CrzPage, TheEconCruise) {
  EXPECT_EQ(c.page(), 1000);
  auto screen = c.screen();
  EXPECT_EQ(screen.title(), "ECON CRZ");
  EXPECT_EQ(screen.label(1, Column::Left), "CRZ ALT");
  EXPECT_EQ(left(1), "FL350");
  EXPECT_EQ(screen.label(1, Column::Centre), "OPT / MAX");
  EXPECT_EQ(c.screen().data(1, Column::Centre), "FL311 / FL370");
  EXPECT_EQ(right(1), "- - - - - -");
  EXPECT_EQ(left(2), "249 / .739");
  EXPECT_EQ(c.screen().label(2, Column::Right), "TO T/D");
  EXPECT_EQ(right(2), "----.- Z / --- NM");
  EXPECT_EQ(left(3), "95.4/ 95.4%");
  EXPECT_NEAR(data().turb_n1, turbulence_n1(35000, 140.0f), 1e-6);
  EXPECT_EQ(c.screen().label(3, Column::Right), "ACTUAL WIND");
  EXPECT_EQ(c.screen().label(4, Column::Left), "FUEL AT KBBB");
  EXPECT_EQ(left(5), "<nothing>");
  EXPECT_EQ(left(6), "< LRC");
  EXPECT_EQ(c.screen().label(4, Column::Right), "<nothing>");
  EXPECT_EQ(c.screen().drawn_lines().size(), 1u);
  EXPECT_FALSE(c.exec_lit());
}

// FUEL AT shows what the PROGRESS values predict at the destination, in the unit set.
TEST_F(CrzPage, TheFuelAtTheDestinationInTheUnitSet) {
  sim().fuel_weight = 20.0f;  // thousands of pounds
  sim().total_fuel_flow = 2.4f;
  fmc().lateral.progress_record.dest_fuel = 12.34f;
  c.screen().texts();  // the drawing asks for the PROGRESS values afresh
  const float predicted = fmc().lateral.progress_record.dest_fuel;
  EXPECT_NE(predicted, 12.34f);
  EXPECT_GT(predicted, 10.0f);  // 20 000 lb aboard, less what the route burns
  EXPECT_LT(predicted, 20.0f);
  char pounds[16];
  std::snprintf(pounds, sizeof pounds, "%04.1f", predicted);
  EXPECT_EQ(left(4), pounds);
  fmc().core.config.units = 1;
  char kilograms[16];
  std::snprintf(kilograms, sizeof kilograms, "%04.1f", lbs_to_kgs(fmc().lateral.progress_record.dest_fuel));
  EXPECT_EQ(left(4), kilograms);
  fmc().core.config.units = 2;
  EXPECT_EQ(left(4), "");
  data().route_entered = kFalse16;
  EXPECT_EQ(left(4), "<nothing>");
  EXPECT_EQ(c.screen().label(4, Column::Left), "<nothing>");
}

TEST_F(CrzPage, TheTopOfDescentPrediction) {
  const struct {
    float altitude, tas;
    double to_descent;
    int hour, minute;
    const char* shown;
  } cases[] = {
      {35000, 480, 100, 14, 50, "1502.3 Z / 100 NM"},  // 750 one-second steps
      {35000, 360, 30, 23, 55, "0000.0 Z / 030 NM"},   // past midnight
      {35000, 100, 30, 9, 41, "0941.0 Z / 000 NM"},    // too slow: nothing flown, the present time
      {35090, 480, 100, 14, 50, "1502.3 Z / 100 NM"},  // still within 100 ft
  };
  for (const auto& k : cases) {
    cruising(k.altitude, k.tas, k.to_descent);
    sim().hour = k.hour;
    sim().minute = k.minute;
    distance_time_crz(fmc());
    EXPECT_EQ(right(2), k.shown) << k.shown;
  }
  // 200 ft off the cruise altitude: dashes, and the prediction keeps its values.
  cruising(35200, 480, 50);
  distance_time_crz(fmc());
  EXPECT_EQ(right(2), "----.- Z / --- NM");
  EXPECT_NEAR(data().tod_distance, 100, 0.2);
  // Without a T/D nothing is predicted.
  cruising(35000, 480, 50);
  fmc().core.link.incoming.fltplan.vpt[2] = -90;
  distance_time_crz(fmc());
  EXPECT_NEAR(data().tod_distance, 100, 0.2);
  // A ground speed that is no number ends the prediction at once.
  cruising(35000, NAN, 50);
  distance_time_crz(fmc());
  EXPECT_EQ(data().tod_distance, 0.0f);
}

TEST_F(CrzPage, StepPointsOfAStepDescentAndAStepClimb) {
  data().crz_altitude = 37000;
  sim().altitude = 37000;
  sim().height_agl = 37000;
  sim().ground_speed = 450;
  sim().hour = 10;
  sim().minute = 59;
  enter("330", "1R");
  EXPECT_EQ(c.screen().label(2, Column::Right), "STEP POINT");
  EXPECT_EQ(right(1), "FL330");
  // 4000 ft down the 3-degree path: 12.561 NM, 1.675 minutes.
  EXPECT_EQ(right(2), "1101.0 Z / 013 NM");
  EXPECT_NEAR(page().step_distance, 4000 / std::tan(3 * M_PI / 180) / 6076.12, 1e-3);
  sim().ground_speed = 0;  // standing: 300 kt, 2.512 minutes
  EXPECT_EQ(right(2), "1102.0 Z / 013 NM");
  EXPECT_NEAR(page().step_eta, 1102, 1e-3);

  // A climb to FL390 at the climb speed, bounded by the T/D.
  data().trip_altitude = 41000;
  cruising(37000, 450, 500);
  data().clbspd = 280;
  sim().fuel_percent = 50;
  enter("390", "1R");
  EXPECT_EQ(c.screen().label(2, Column::Right), "STEP POINT");
  EXPECT_GT(page().step_distance, 20.0f);
  EXPECT_LT(page().step_distance, 40.0f);
  // At a steady 450 kt the time follows the distance.
  const double minutes = page().step_distance / 450 * 60;
  EXPECT_NEAR(page().step_eta, time_of_day(10, 59 + minutes, false), 0.05);
  cruising(37000, 450, 3);  // the T/D comes first
  right(2);
  EXPECT_NEAR(page().step_distance, 3.0, 0.2);

  // A step altitude at the aircraft's altitude recomputes nothing.
  page().step_distance = 7;
  sim().altitude = 39000;
  data().crz_altitude = 39000;
  right(2);
  EXPECT_EQ(page().step_distance, 7.0f);
}

TEST_F(CrzPage, StepSavingsAndTheStepAltitudeEntry) {
  data().opt_altitude = 35000;
  data().crz_altitude = 31000;
  data().cruise_status = 3;
  page().status = 3;
  cruise_altitude_penalty(fmc());
  EXPECT_NEAR(data().alt_penalty, 4.1763, 1e-3);
  enter("350", "1R");
  EXPECT_EQ(c.screen().label(4, Column::Right), "SAVINGS");
  EXPECT_EQ(right(4), "3.9%");
  EXPECT_NEAR(page().savings, 4.1763 - 0.2939, 1e-3);

  // An empty scratchpad takes the step altitude back; DELETE removes the step.
  c.set_scratchpad("");
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "35000");
  enter("DELETE", "1R");
  EXPECT_EQ(right(1), "- - - - - -");
  EXPECT_EQ(c.screen().label(4, Column::Right), "<nothing>");
  EXPECT_EQ(c.scratchpad(), "");

  // A step below the optimum costs: a penalty.
  enter("290", "1R");
  EXPECT_EQ(c.screen().label(4, Column::Right), "PENALTY");
  enter("380", "1R");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(right(1), "FL290");
}

// A cruise or step altitude at or below sea level is refused wherever it is typed, and nothing
// of it reaches the gauge module.
TEST_F(CrzPage, CruiseAndStepAltitudesAtOrBelowSeaLevelAreRefused) {
  const struct {
    PageId page;
    const char* key;
  } keys[] = {{page::kPerfInit, "1R"}, {page::kCrzFirst, "1L"}, {page::kCrzFirst, "1R"}};
  for (const auto& k : keys) {
    for (const char* entry : {"-10", "-1000", "000", "00000"}) {
      c.show_page(k.page);
      clear_queue();
      enter(entry, k.key);
      EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << k.page << " " << k.key << " " << entry;
      EXPECT_TRUE(c.queued().empty()) << k.page << " " << k.key << " " << entry;
      c.set_scratchpad("");
    }
  }
  EXPECT_EQ(data().crz_altitude, 35000);
  EXPECT_EQ(page().crz_altitude, 35000);
  EXPECT_FALSE(page().step_entered);
  c.show_page(page::kCrzFirst);
  EXPECT_EQ(left(1), "FL350");
  EXPECT_EQ(right(1), "- - - - - -");
}

// The savings row belongs to a step entered against a known optimum altitude: an empty 1R
// without a step, or a step while OPT is unknown, shows none.
TEST_F(CrzPage, SavingsShowOnlyForAStepAgainstAKnownOptimum) {
  c.set_scratchpad("");
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(c.screen().label(4, Column::Right), "<nothing>");
  EXPECT_EQ(right(4), "<nothing>");

  fmc().perf.entry_flags.opt_altitude_valid = kFalse16;
  c.set_scratchpad("");
  enter("330", "1R");
  EXPECT_EQ(right(1), "FL330");
  EXPECT_EQ(c.screen().label(4, Column::Right), "<nothing>");

  fmc().perf.entry_flags.opt_altitude_valid = kTrue16;
  enter("330", "1R");
  EXPECT_NE(c.screen().label(4, Column::Right), "<nothing>");
  // The CRZ key drops the step, and its savings with it.
  c.press("CRZ");
  EXPECT_EQ(c.screen().label(4, Column::Right), "<nothing>");
}

TEST_F(CrzPage, CruiseAltitudeAndSpeedEntries) {
  enter("400", "1L");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(left(1), "FL350");
  EXPECT_FALSE(c.exec_lit()) << "refused and nothing else changed";

  // An entry of the wrong length is refused, yet the page turns modified.
  enter("3500", "1L");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(title(), "ECON CRZ");
  EXPECT_TRUE(c.exec_lit());

  enter("300/.78", "2L");
  EXPECT_EQ(left(2), "300 / .780");
  EXPECT_EQ(title(), "300 KT CRZ");
  for (const char* refused : {"350", "170", "/.83", "/.39", "X"}) {
    enter(refused, "2L");
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << refused;
    EXPECT_EQ(left(2), "300 / .780") << refused;
  }
  enter("/.74", "2L");  // converted at the cruise altitude
  EXPECT_EQ(left(2), std::to_string(runtime::to_int16(calibrated_speed_from_mach(0.74, 35000))) + " / .740");
  enter("280", "2L");
  EXPECT_EQ(left(2), "280 / " + format_entry_number(mach_from_calibrated_speed(280, 35000), ".000"));

  c.press("6L");
  EXPECT_EQ(title(), "LRC CRZ");
  EXPECT_EQ(left(6), "<nothing>");
  EXPECT_EQ(left(5), "< ECON");
  c.press("5L");
  EXPECT_EQ(title(), "ECON CRZ");
  EXPECT_EQ(left(2), "249 / .739");
  sim().altitude = 30000;
  enter(".78", "2L");  // no slash: a speed out of range
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
}

TEST(CrzPageWithoutCruiseAltitude, ASpeedConvertsAt26400FtAndAMachAloneChangesNothing) {
  Cockpit c;
  set_default_state(c.fmc());
  c.press("CRZ");
  EXPECT_EQ(c.screen().data(1, Column::Left), std::string(5, '\0'));
  c.set_scratchpad("300");
  c.press("2L");
  EXPECT_EQ(c.screen().data(2, Column::Left), "300 / .737");
  c.set_scratchpad("/.78");
  c.press("2L");
  EXPECT_EQ(c.screen().data(2, Column::Left), "300 / .737");
  EXPECT_EQ(c.screen().title(), "300 KT CRZ");
  EXPECT_EQ(c.scratchpad(), "");
}

TEST_F(CrzPage, TheActualWind) {
  sim().wind_direction = 5;
  sim().wind_speed = 20;
  EXPECT_EQ(right(3), std::string("005") + runtime::kDegreeSign + "/ 020");
  // The earlier simulator's wind: magnetic, and half the speed. A variation of +10 degrees
  // everywhere turns 005 into 355, not into 000.
  fmc().core.startup.fs2002_flag = 1;
  fmc().navdb.magnetic_variation.assign(std::size_t{360} * 181, 1818);  // x 0.0055: 10.0 degrees
  EXPECT_EQ(right(3), std::string("355") + runtime::kDegreeSign + "/ 010");
  sim().wind_direction = 15;
  sim().wind_speed = 21;
  EXPECT_EQ(right(3), std::string("005") + runtime::kDegreeSign + "/ 010");
}

TEST_F(CrzPage, ExecMakesTheCruiseActive) {
  enter("300/.78", "2L");
  enter("330", "1L");
  EXPECT_TRUE(c.exec_lit());
  clear_queue();
  c.press("EXEC");
  // The recalculation of the route sends the descent target between them.
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PERF crzspd", "PERF crzmach", "PERF crz_altitude", "CHNG perf_change",
                                                  "CHNG cruise_status", "PERF descent_pt", "FLTP ALL",
                                                  "CHNG fltplan_change"}));
  EXPECT_EQ(data().crz_altitude, 33000);
  EXPECT_EQ(std::int16_t(data().crzspd), 300);
  EXPECT_EQ(std::int16_t(data().crz_spd_mode), 1);
  EXPECT_FALSE(c.exec_lit());

  fmc().core.link.incoming.change.cruise_status = 1;
  update_CruiseStatus(fmc());
  EXPECT_EQ(title(), "ACT 300 KT CRZ");
  clear_queue();
  c.press("5L");
  EXPECT_EQ(title(), "MOD ECON CRZ");
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"CHNG cruise_status"}));
}

using CrzWithGauge = testing::GaugeCockpitTest;

// At the cruise level a new one is flown as a step: the trigger reaches the gauge module.
TEST_F(CrzWithGauge, ExecAtTheCruiseLevelTriggersAStep) {
  Cockpit& c = start("crz-step");
  Fmc& fmc = c.fmc();
  fmc.perf.flight_data.crz_altitude = 35000;
  fmc.perf.entry_flags.crz_altitude_entered = kTrue16;
  auto& fs2k = gauge<fmlink::FM_FS2K>();
  auto& perf = gauge<fmlink::FM_Performance>();
  fs2k.altitude = 35050;
  fs2k.height_agl = 35050;
  perf.crz_altitude = 35000;
  perf.step_trigger = 0;
  c.advance(500ms);
  c.press("CRZ");
  c.set_scratchpad("370");
  c.press("1L");
  ASSERT_EQ(c.page(), 1000);
  ASSERT_EQ(c.scratchpad(), "");
  ASSERT_TRUE(c.exec_lit());
  fmc.core.link.queue_count = 0;
  c.press("EXEC");
  const auto queued = c.queued();
  ASSERT_GE(queued.size(), 2u);
  EXPECT_EQ(queued[0], "PERF step_trigger");
  EXPECT_EQ(queued[1], "PERF step_altitude");
  c.advance(500ms);
  EXPECT_EQ(perf.step_trigger, 1);
  EXPECT_EQ(perf.step_altitude, 37000);
  EXPECT_EQ(perf.crz_altitude, 37000.0f);

  // A level within 100 ft of the block's is no step.
  perf.step_trigger = 0;
  fs2k.altitude = 37000;
  c.advance(500ms);
  c.set_scratchpad("36950");
  c.press("1L");
  fmc.core.link.queue_count = 0;
  c.press("EXEC");
  ASSERT_FALSE(c.queued().empty());
  EXPECT_EQ(c.queued().front(), "PERF crzspd");
}

// A step the FCU asked for in the cruise (the gauge's trigger with a step altitude away from the
// cruise level): the FMC's cruise level follows it, out to the block; a level above the highest
// the FMC takes is refused in words and the step cleared, the cruise level kept.
TEST_F(CrzWithGauge, AStepAskedByTheFcuMovesTheCruiseLevelOrIsRefusedInWords) {
  Cockpit& c = start("crz-fcu-step");
  Fmc& fmc = c.fmc();
  fmc.perf.flight_data.crz_altitude = 35000;
  fmc.perf.entry_flags.crz_altitude_entered = kTrue16;
  auto& perf = gauge<fmlink::FM_Performance>();
  auto& change = gauge<fmlink::FM_Change>();
  perf.crz_altitude = 35000;
  c.advance(500ms);
  const std::int32_t highest = fmc.perf.flight_data.trip_altitude;
  ASSERT_GE(highest, 37000);
  const struct {
    std::int32_t asked;
    bool followed;
  } cases[] = {{37000, true}, {highest + 1000, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.asked);
    const std::int32_t before = fmc.perf.flight_data.crz_altitude;
    perf.step_trigger = 1;
    perf.step_altitude = k.asked;
    change.perf_change = fmlink::kChangedByGauge;
    c.advance(500ms);
    if (k.followed) {
      EXPECT_EQ(fmc.perf.flight_data.crz_altitude, k.asked);
      EXPECT_EQ(fmc.perf.crz_mod_copy.crz_altitude, k.asked) << "the CRZ page shows it";
      EXPECT_EQ(perf.crz_altitude, static_cast<float>(k.asked));
      EXPECT_EQ(perf.step_trigger, 1) << "the step flies on";
      EXPECT_EQ(c.scratchpad(), "");
    } else {
      EXPECT_EQ(fmc.perf.flight_data.crz_altitude, before);
      EXPECT_EQ(perf.step_trigger, 0) << "the step cleared";
      EXPECT_EQ(c.scratchpad(), "UNABLE CRZ ALTITUDE");
    }
  }
}

}  // namespace
}  // namespace lunavex
