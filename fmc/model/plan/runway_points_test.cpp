// The arrival end of the route as the ARRIVALS runway keys build it on the test cockpit: a
// runway selected, a new RWY EXT entered, and what the plan, the holds and the gauge module's
// queue hold afterwards.
#include "fmc/model/plan/runway_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/model/plan/recalc.h"
#include "fmc/model/plan/route_test_support.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::write_plan;

// KBBB at 433 ft with three runways: 09L (heading 90, ILS 110.3), 18 (heading 180, no ILS)
// and 36 (heading 0).
constexpr std::string_view kArrivalData = R"(
AIRPORT KAAA 0.0 0.0 100
AIRPORT KBBB 2.5 0.0 433
RUNWAY  KBBB 09L 2.5 -0.05 90 92 9000 110.3 ILS
RUNWAY  KBBB 18 2.6 0.0 180 182 8000 -
RUNWAY  KBBB 36 2.4 0.0 0 2 8000 -
VOR  AAV 0.5 0.0 113.60 ALPHA VOR
NDB  AA 0.6 0.0 365 ALPHA NDB
FIX  ALPHA 1.0 0.0
)";


// Each test starts with the data above built into a temporary folder and loaded, KBBB's runways in
// the arrival list, RWY EXT at 12 and a three-point route KAAA, XRAY, KBBB, so the destination
// stands at index 2. A selection puts its three points ahead of the destination, and the tests
// then read RX- at index 2, RW at 3, MA- at 4 and KBBB at 5.
class RunwayPoints : public ::testing::Test {
 protected:
  RunwayPoints() {
    testing::build_data(nav_data.path(), kArrivalData);
    load_navigation_tables(fmc().navdb, nav_data.path());
    const AirportRecord& kbbb = fmc().navdb.airports[1];
    EXPECT_TRUE(load_arrival_runways(fmc().navdb, kbbb.runway_position, kbbb.runway_count));
    // One page past the first, so that a test can see a successful selection go back to
    // kArrivalsFirst and a refused one stay where it was.
    cockpit.show_page(page::kArrivalsFirst + 1);
    fd().rwy_ext = 12.0f;
    write_plan(plan(), {{"KAAA"}, {"XRAY", "DIRECT", "ISC", 2.0f, 0.0f}, {"KBBB", "DIRECT", "", 2.5f, 0.0f}});
    recalc_flight_plan(fmc());
    plan().via[1] = "J12";  // the selection makes both DIRECT
    plan().via[2] = "";
    // Entries left by the setup are dropped, so the queue holds just what a test's own actions
    // add.
    clear_queue();
  }
  Fmc& fmc() { return cockpit.fmc(); }
  FlightDataRecord& fd() { return fmc().perf.flight_data; }
  FlightPlanRecord& plan() { return fmc().route.flight_plan; }
  void clear_queue() { fmc().core.link.queue_count = 0; }

  // Sets arr_rwy_index to the runway's place in the arrival list, which is how the insert and
  // compute functions learn the choice. Idents are compared trimmed because the records pad them.
  // The reference points into that list, so it holds only until the list is loaded again.
  const RunwayRecord& choose_runway(const std::string& ident) {
    const auto& runways = fmc().navdb.arrival_runways;
    const auto it = std::find_if(runways.begin(), runways.end(), [&](const RunwayRecord& r) { return r.ident.trimmed() == ident; });
    EXPECT_NE(it, runways.end()) << ident;
    fd().arr_rwy_index = static_cast<std::int16_t>(it - runways.begin());
    return *it;
  }
  // The runway key: the runway point, then the extension and missed-approach points.
  bool select_runway(const std::string& ident) {
    choose_runway(ident);
    // A refusal here ends the selection and returns false to the test; a refusal of the second
    // step, when the runway point is already in, is recorded as a failure instead.
    if (!insert_runway_waypoint(fmc())) return false;
    EXPECT_TRUE(insert_runway_extension_waypoint(fmc()));
    return true;
  }
  std::vector<std::string> idents() {
    std::vector<std::string> out;
    // dest_index is the destination's own slot, hence the inclusive bound. str() keeps the padding
    // blanks, which is why the expected texts have seven characters.
    for (int i = 0; i <= plan().dest_index; ++i) out.push_back(plan().ident[static_cast<std::size_t>(i)].str());
    return out;
  }
  std::vector<std::string> column(const auto& field, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(field[static_cast<std::size_t>(i)].str());
    return out;
  }
  // Distance (NM) and initial course from the runway to point `index`.
  std::pair<float, float> from_runway(const RunwayRecord& runway, int index) {
    const auto i = static_cast<std::size_t>(index);
    // The distance call also leaves the initial course in navdb.gc_course, so it must come before
    // the read on the next line; another distance worked out in between would replace it.
    const float d = great_circle_distance(fmc().navdb, runway.lat, runway.lon, plan().latitude[i], plan().longitude[i]);
    return {d, fmc().navdb.gc_course};
  }
  void add_hold_at(const std::string& fix, std::int16_t index) {
    auto& hold = fmc().lateral.hold_table[static_cast<std::size_t>(fmc().lateral.hold_count++)];
    hold.hold_fix_ident = fix;
    hold.route_index = index;
  }
  long count_queued(const std::string& entry) {
    const auto q = cockpit.queued();
    return std::count(q.begin(), q.end(), entry);
  }

  testing::TempFolder nav_data;
  Cockpit cockpit;
};

TEST_F(RunwayPoints, ARunwaySelectionBuildsTheArrivalEndOfARouteNotYetActivated) {
  ASSERT_EQ(plan().dest.elevation, 433);
  ASSERT_TRUE(select_runway("09L"));
  const RunwayRecord& runway = choose_runway("09L");

  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA   ", "XRAY   ", "RX-09L ", "RW09L  ", "MA-09L ", "KBBB   "}));
  EXPECT_EQ(column(plan().type, 2, 4), (std::vector<std::string>{"RWY", "RWY", "RWY"}));
  EXPECT_EQ(column(plan().constraint, 2, 4), (std::vector<std::string>{"T", "T", "T"}));
  // 12 NM on a 3-degree path at 6076.12 ft per NM: 12 x 318.436 + 433 = 4254.2, cut to 4200.
  EXPECT_EQ(plan().altitude1[2], 4200);
  EXPECT_EQ(plan().altitude1[3], 433);
  EXPECT_EQ(plan().altitude1[4], 4200);
  EXPECT_EQ(column(plan().frequency, 2, 4), (std::vector<std::string>{"110.3 ", "110.3 ", "000.00"}));
  EXPECT_EQ(plan().name[2].trimmed(), "RX-09L");
  EXPECT_EQ(plan().via[1].trimmed(), "DIRECT");
  EXPECT_EQ(plan().via[3].trimmed(), "DIRECT");
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(runtime::from_bool16(plan().connected[static_cast<std::size_t>(i)])) << i;

  const auto [rx_distance, rx_course] = from_runway(runway, 2);
  EXPECT_NEAR(rx_distance, 12.0, 0.01);
  // The landing heading is 90, so the extension point lies behind the threshold, on 90 + 180 =
  // 270.
  EXPECT_NEAR(rx_course, 270.0, 0.1);
  const auto [ma_distance, ma_course] = from_runway(runway, 4);
  // The missed-approach distance counts from the far end: 9000 ft is about 1.48 NM, so the point
  // lies about 13.48 NM from the threshold.
  EXPECT_NEAR(ma_distance, 12.0 + 9000 / kFeetPerNm, 0.01);
  EXPECT_NEAR(ma_course, 90.0, 0.1);
  EXPECT_EQ(plan().latitude[3], runway.lat);
  EXPECT_EQ(plan().longitude[3], runway.lon);

  // Both computed fixes share runway_fix, so after a selection it holds the later one, the
  // missed-approach fix.
  EXPECT_EQ(fmc().route.runway_fix.ident.str(), "MA-09L ");
  const std::int32_t fix_altitude = fmc().route.runway_fix.altitude;
  EXPECT_EQ(fix_altitude, 4200);
  EXPECT_EQ(cockpit.page(), page::kArrivalsFirst);
  // On a route that is not active a selection queues nothing, and the status stays at -1.
  EXPECT_TRUE(cockpit.queued().empty());
  EXPECT_EQ(fd().route_status, -1);
}

TEST_F(RunwayPoints, OnAnActivatedRouteThePointsJoinWithoutADiscontinuityAndTheRouteIsModified) {
  fd().route_status = static_cast<std::int16_t>(RouteStatus::Active);
  ASSERT_TRUE(select_runway("09L"));
  recalc_flight_plan(fmc());

  EXPECT_EQ(fd().route_status, static_cast<std::int16_t>(RouteStatus::Modified));
  // One entry for the whole selection, although three points go in; the staged word 2 goes with
  // it.
  EXPECT_EQ(count_queued("CHNG route_status"), 1);
  EXPECT_EQ(fmc().core.link.staging.change.route_status, 2);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(runtime::from_bool16(plan().connected[static_cast<std::size_t>(i)])) << i;

  const LegsList& legs = fmc().route.legs_list;
  std::vector<std::string> rows;
  for (int r = 0; r <= legs.last_row; ++r) rows.push_back(legs.ident[static_cast<std::size_t>(r)].trimmed());
  const std::vector<std::string> tail{"XRAY", "RX-09L", "RW09L", "MA-09L", "KBBB"};
  ASSERT_GE(rows.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<long>(tail.size()), rows.end()), tail);
}

TEST_F(RunwayPoints, ANewRunwayExtensionRewritesBothFixesInPlaceAndHoldsFollowTheirFixes) {
  add_hold_at("KBBB", 2);
  ASSERT_TRUE(select_runway("09L"));
  recalc_flight_plan(fmc());
  // Three points went in ahead of KBBB, so its hold moves from index 2 to 2 + 3 = 5.
  EXPECT_EQ(fmc().lateral.hold_table[0].route_index, 5);
  const auto before = idents();
  const RunwayRecord& runway = choose_runway("09L");

  fd().rwy_ext = 5.0f;
  // Only the extension step runs this time: the runway point is already in the route, and the two
  // fixes around it are replaced.
  ASSERT_TRUE(insert_runway_extension_waypoint(fmc()));
  recalc_flight_plan(fmc());

  EXPECT_EQ(idents(), before);  // same length, one destination
  // 5 x 318.436 + 433 = 2025.2, cut to 2000.
  EXPECT_EQ(plan().altitude1[2], 2000);
  EXPECT_EQ(plan().altitude1[4], 2000);
  EXPECT_NEAR(from_runway(runway, 2).first, 5.0, 0.01);
  EXPECT_NEAR(from_runway(runway, 4).first, 5.0 + 9000 / kFeetPerNm, 0.01);
  EXPECT_EQ(fmc().lateral.hold_count, 1);
  EXPECT_EQ(fmc().lateral.hold_table[0].route_index, 5);
  EXPECT_EQ(plan().ident[5].trimmed(), "KBBB");
}

TEST_F(RunwayPoints, ExtensionAndMissedApproachCoursesGoRoundToNorth) {
  struct Case {
    const char* runway;
    bool extension;  // else the missed-approach fix
  };
  // Heading 180: the extension lies due north, on the course 360 (not 0); heading 0: the
  // missed-approach fix does.
  for (const Case c : {Case{"18", true}, Case{"36", false}}) {
    const RunwayRecord& runway = choose_runway(c.runway);
    fd().rwy_ext = 10.0f;
    if (c.extension)
      compute_runway_extension_fix(fmc());
    else
      compute_missed_approach_fix(fmc());
    // For 36 this is 10 + 8000 / 6076.12, about 11.32 NM; for 18 it is the plain 10.
    const double distance = c.extension ? 10.0 : 10.0 + runway.length / kFeetPerNm;
    double course = 360;
    const float want_lat = destination_latitude(runway.lat, course, distance);
    const float want_lon = destination_longitude(runway.lat, runway.lon, course, want_lat, distance);
    const float lat = fmc().route.runway_fix.latitude, lon = fmc().route.runway_fix.longitude;
    EXPECT_EQ(lat, want_lat) << c.runway;
    EXPECT_EQ(lon, want_lon) << c.runway;
    // A check that does not lean on the geodesy functions: 60 NM make one degree of latitude, so
    // 10 NM north is about 0.167 degrees.
    EXPECT_NEAR(lat - runway.lat, distance / 60.0, 1e-3) << c.runway;
    EXPECT_NEAR(lon, runway.lon, 0.01) << c.runway;
    EXPECT_EQ(fmc().route.runway_fix.ident.trimmed(), std::string(c.extension ? "RX-" : "MA-") + c.runway);
  }
}

TEST_F(RunwayPoints, FrequenciesTakeTheUsersDecimalMarkAndARunwayWithoutIlsShowsNone) {
  struct Case {
    const char* separator;
    const char* runway;
    std::vector<std::string> want;  // RX-, RW, MA-
  };
  const Case cases[] = {
      {",", "09L", {"110,3 ", "110,3 ", "000,00"}},
      {".", "18", {"000.00", "000.00", "000.00"}},
  };
  for (const Case& c : cases) {
    // Each case starts from the three-point route again, otherwise the points of the case before
    // would still be in it.
    write_plan(plan(), {{"KAAA"}, {"XRAY", "DIRECT", "ISC", 2.0f, 0.0f}, {"KBBB", "DIRECT", "", 2.5f, 0.0f}});
    recalc_flight_plan(fmc());
    fmc().core.startup.decimal_separator = c.separator;
    ASSERT_TRUE(select_runway(c.runway));
    EXPECT_EQ(column(plan().frequency, 2, 4), c.want) << c.runway;
  }
  // No zeros are added after the digits: the text is padded with blanks to six characters, and a
  // whole number shows no decimal mark.
  EXPECT_EQ(runway_frequency_text(108.15f, "."), "108.15");
  EXPECT_EQ(runway_frequency_text(109.0f, ","), "109   ");
}

TEST_F(RunwayPoints, APlanWithoutRoomRefusesASelectionOrANewExtensionAndKeepsItsPoints) {
  // 97 points: the three of a selection would make 100.
  testing::write_long_plan(plan(), 97, 0.0f);
  recalc_flight_plan(fmc());
  clear_queue();
  // The plan as one byte image, so that a single comparison covers its points, altitudes and texts
  // together.
  const auto image = write_flight_plan_image(plan());
  const PageId page = cockpit.page();

  choose_runway("09L");
  EXPECT_FALSE(insert_runway_waypoint(fmc()));
  EXPECT_EQ(write_flight_plan_image(plan()), image);
  EXPECT_EQ(cockpit.page(), page);

  // 96 points take the selection and end full; a new RWY EXT then finds no room on the way.
  testing::write_long_plan(plan(), 96, 0.0f);
  recalc_flight_plan(fmc());
  ASSERT_TRUE(select_runway("09L"));
  // 96 + 3 makes 99 points, the last at index 98, which is as far as a route goes.
  ASSERT_EQ(plan().dest_index, 98);
  const auto full = write_flight_plan_image(plan());
  fd().rwy_ext = 5.0f;
  // Replacing two points by two would end at the same length, yet the call is refused while the
  // route is full, and the 12 NM points stay.
  EXPECT_FALSE(insert_runway_extension_waypoint(fmc()));
  EXPECT_EQ(write_flight_plan_image(plan()), full);
}

}  // namespace
}  // namespace lunavex
