// The RTE LEGS pages as the pilot sees them: rows of points, holds and discontinuities, the two
// views, the active waypoint's live line, row 6 by the edit state, and the EXEC light.
#include "fmc/lateral/legs_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "runtime/format.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

using testing::Column;
using testing::DrawnLine;
using testing::FontSize;
using testing::LateralCockpit;
using testing::PlacedText;
using testing::RoutePoint;
using testing::RowLine;

const std::string kBoxes(5, '\0');
const std::string kDeg(1, static_cast<char>(176));

// Nine points active at ALPHA: an entered speed below and above the Mach altitude, a
// predicted speed in the cruise, a window, a hold, a discontinuity after FOXTR.
class LegsPage : public ::testing::Test, public LateralCockpit {
 protected:
  LegsPage() {
    fmc().perf.flight_data.trans_alt = 18000;
    fmc().perf.flight_data.clbmach = 0.70f;
    fmc().perf.flight_data.crzmach = 0.78f;
    fmc().perf.flight_data.desmach = 0.74f;
  }
  void enter_nine_points(std::int16_t status = 1) {
    enter_route("KAAA",
                {{"ALPHA", 10000, 0, "N", 1250, 270, 45},
                 {"BRAVO", 30000, 0, "N", 1280},
                 {"CHARL", 30000, 0, "N", 250},
                 {"DELTA", 25000, 20000, "N", 0},
                 {"ECHOO"},
                 {"FOXTR", 0, 0, "N", 0, 0, 0, true},
                 {"GOLFF"}},
                "KBBB", {{"DELTA", 15000, 220}}, 1, status);
    fmc().perf.vnav_profile.tc_distance = 5;
    fmc().perf.vnav_profile.td_distance = 5;
    cockpit.show_page(page::kLegsFirst);
  }
  testing::ScreenReader screen() { return cockpit.screen(); }
  // The texts on a row's line, in drawing order.
  std::vector<PlacedText> row(int r, RowLine line) { return screen().on_row(r, line); }
  std::optional<PlacedText> find(int r, RowLine line, std::string_view text) {
    for (const PlacedText& t : row(r, line))
      if (t.text == text) return t;
    return std::nullopt;
  }
  double width(const ScreenFont& font, std::string_view text) { return text_width(fmc(), font, text); }
  const ScreenState& sc() { return fmc().core.screen; }
  bool route_bit() { return (fmc().core.pages.pending_modifications & PendingModifications::Route) != 0; }
};

TEST_F(LegsPage, PointsHoldsAndDiscontinuitiesRowByRow) {
  enter_nine_points();
  {
    std::string rows;
    for (int i = 0; i <= fmc().route.legs_list.last_row; ++i) rows += "[" + fmc().route.legs_list.ident[static_cast<std::size_t>(i)].trimmed() + "]";
    ASSERT_EQ(fmc().route.legs_list.last_row, 10) << rows;  // KAAA .. KBBB with the hold row and the gap row
  }
  set_linked(true);
  set_aircraft(0.1f, -0.1f, 3.0f);

  EXPECT_EQ(screen().title(), "ACT RTE LEGS");
  EXPECT_EQ(screen().page_number(), "1 / 2");

  // Row 1, the active waypoint: opaque ident, heading and distance from the aircraft.
  const auto ident = screen().data_text(1, Column::Left);
  ASSERT_TRUE(ident);
  EXPECT_EQ(ident->text, "ALPHA");
  EXPECT_TRUE(ident->opaque);
  EXPECT_FALSE(screen().data_text(2, Column::Left)->opaque);
  {
    // By hand on the sphere: one NM a minute of arc.
    const double to_rad = 3.14159265358979 / 180;
    const double la1 = 0.1 * to_rad, lo1 = -0.1 * to_rad, la2 = 0.3 * to_rad, lo2 = 0.05 * to_rad;
    const double angle = std::acos(std::sin(la1) * std::sin(la2) + std::cos(la1) * std::cos(la2) * std::cos(lo2 - lo1));
    const double nm = angle / to_rad * 60;
    double course = std::atan2(std::sin(lo2 - lo1) * std::cos(la2),
                               std::cos(la1) * std::sin(la2) - std::sin(la1) * std::cos(la2) * std::cos(lo2 - lo1)) / to_rad;
    course = std::fmod(course + 360 - 3.0, 360);
    EXPECT_EQ(screen().label(1, Column::Left), runtime::format_number(course, "000") + kDeg + " HDG");
    EXPECT_EQ(screen().label(1, Column::Centre), runtime::format_number(nm, "###.0") + " NM");
  }

  // Speeds: entered below the Mach altitude, entered above it, predicted in the cruise.
  const auto alpha_speed = find(1, RowLine::Data, "250");
  ASSERT_TRUE(alpha_speed);
  EXPECT_EQ(alpha_speed->size, FontSize::Large);
  EXPECT_EQ(find(1, RowLine::Data, " / 10000")->size, FontSize::Medium);
  // The speed ends where the altitude begins.
  EXPECT_EQ(alpha_speed->slot.x, runtime::to_int16(450 - width(sc().small_data_font, " / 10000")));
  EXPECT_NEAR(cas_to_mach(280, 30000), 0.7422, 0.00005);
  EXPECT_EQ(find(2, RowLine::Data, ".742")->size, FontSize::Large);
  const auto cruise = find(3, RowLine::Data, ".780 / FL300");
  ASSERT_TRUE(cruise) << "predicted speed above the Mach altitude: the cruise Mach";
  EXPECT_EQ(cruise->size, FontSize::Medium);

  // The window, then the hold row with its "T" removed.
  const auto window = find(4, RowLine::Data, " / FL250  FL200B");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->size, FontSize::Large);
  EXPECT_EQ(find(4, RowLine::Data, "---")->size, FontSize::Medium);
  EXPECT_EQ(screen().label(5, Column::Left), "HOLD AT");
  EXPECT_EQ(screen().data(5, Column::Left), "DELTA");
  EXPECT_EQ(find(5, RowLine::Data, " / 15000")->size, FontSize::Large);
  EXPECT_EQ(screen().label(5, Column::Centre), "<nothing>");

  cockpit.press("NEXT");
  EXPECT_EQ(screen().page_number(), "2 / 2");
  EXPECT_EQ(screen().data(1, Column::Left), "ECHOO");
  EXPECT_EQ(screen().data(2, Column::Left), "FOXTR");
  EXPECT_EQ(screen().label(3, Column::Left), "THEN");
  EXPECT_EQ(screen().data(3, Column::Left), kBoxes);
  EXPECT_TRUE(row(3, RowLine::Data).size() == 1) << "a discontinuity row has no right column";
  EXPECT_EQ(screen().label(4, Column::Centre), "ROUTE DISCONTINUITY");
  EXPECT_EQ(screen().label(4, Column::Left), "<nothing>");
  EXPECT_EQ(screen().data(4, Column::Left), "GOLFF");
  const double w = width(sc().label_font, "ROUTE DISCONTINUITY");
  const std::vector<DrawnLine> lines = screen().drawn_lines();
  const int y = sc().layout.label_left[4].y;
  EXPECT_NE(std::find(lines.begin(), lines.end(), DrawnLine{55, y, runtime::to_int16(254 - w / 2), y}), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), DrawnLine{runtime::to_int16(254 + w / 2), y, 450, y}), lines.end());
  EXPECT_EQ(screen().data(5, Column::Left), "-----");
  EXPECT_EQ(screen().label(1, Column::Left).find("HDG"), std::string::npos);  // live only on page 1
}

TEST_F(LegsPage, WithoutTheLinkAndInTheRouteDataView) {
  enter_nine_points();
  set_linked(false);
  EXPECT_EQ(screen().label(1, Column::Left), "- - - HDG");
  EXPECT_EQ(screen().label(1, Column::Centre), "- - - NM");

  plan().eta[1] = 5;
  fmc().perf.flight_data.legs_data_mode = 1;
  EXPECT_EQ(screen().label(1, Column::Centre), "ETA");
  EXPECT_EQ(screen().label(1, Column::Right), "WIND");
  EXPECT_EQ(screen().data(1, Column::Left), "ALPHA");
  EXPECT_EQ(screen().data(1, Column::Centre), "0005 Z");
  const auto wind = find(1, RowLine::Data, "270 / 45");
  ASSERT_TRUE(wind);
  EXPECT_EQ(wind->size, FontSize::Medium);
  EXPECT_EQ(screen().label(5, Column::Left), "<nothing>");  // the hold row shows no HOLD AT here

  // Times of day round to whole minutes; 60 minutes carry into the hour.
  const std::pair<float, const char*> etas[] = {{1259.7f, "1300 Z"}, {2359.6f, "0000 Z"}, {1234.4f, "1234 Z"}};
  for (auto [eta, text] : etas) {
    plan().eta[1] = eta;
    EXPECT_EQ(screen().data(1, Column::Centre), text) << eta;
  }
}

TEST_F(LegsPage, TheRouteBitFollowsTheDiscontinuities) {
  enter_nine_points(2);
  plan().connected[6] = runtime::kTrue16;  // close the gap after FOXTR
  fmc().core.pages.pending_modifications = 0;
  EXPECT_EQ(screen().title(), "MOD RTE LEGS");
  EXPECT_TRUE(route_bit());
  EXPECT_TRUE(cockpit.exec_lit());

  plan().connected[3] = runtime::kFalse16;
  fmc().route.activation_pending = true;
  screen().texts();
  EXPECT_FALSE(route_bit());
  EXPECT_FALSE(fmc().route.activation_pending);
  EXPECT_FALSE(cockpit.exec_lit());

  plan().connected[3] = runtime::kTrue16;
  screen().texts();
  EXPECT_TRUE(route_bit());

  // An active route never sets it.
  fmc().perf.flight_data.route_status = 1;
  fmc().core.pages.pending_modifications = 0;
  screen().texts();
  EXPECT_FALSE(route_bit());
}

TEST_F(LegsPage, AltitudeTexts) {
  enter_nine_points();
  struct Case {
    std::int32_t a1, a2;
    const char* letter;
    const char* want;
  };
  const Case cases[] = {
      {15000, 0, "A", "15000A"}, {25000, 0, "T", "FL250T"}, {8000, 0, "N", "8000"},   {25000, 20000, "A", "FL250  FL200B"},
      {0, 0, "A", "-----"},      {18000, 0, "B", "FL180B"}, {17999, 0, "N", "17999"}, {19000, 9000, "N", "FL190 9000B"},
  };
  for (const Case& c : cases) {
    fmc().route.legs_list.altitude1[2] = c.a1;
    fmc().route.legs_list.altitude2[2] = c.a2;
    fmc().route.legs_list.constraint[2] = c.letter;
    EXPECT_EQ(format_altitude_constraint(fmc(), 2), c.want) << c.a1 << " " << c.a2 << c.letter;
  }
  // A constraint of zero altitude reads dashes in the medium font.
  plan().altitude1[3] = 0;
  EXPECT_TRUE(find(3, RowLine::Data, "250 / -----"));
  plan().speed[3] = 0;
  EXPECT_TRUE(find(3, RowLine::Data, "--- / -----"));
}

TEST_F(LegsPage, RowSixFollowsTheEditState) {
  enter_nine_points();
  const FlightPlanRecord before = plan();
  auto& flags = fmc().perf.entry_flags;
  const int y = sc().layout.label_left[6].y;

  cockpit.press("DIRINIT");
  ASSERT_EQ(flags.legs_edit_state, 1);
  EXPECT_EQ(screen().label(6, Column::Left), "DIRECT TO");
  EXPECT_EQ(screen().label(6, Column::Right), "INTC LEG");
  EXPECT_EQ(screen().data(6, Column::Left), kBoxes);
  EXPECT_EQ(screen().data(6, Column::Right), "TO " + kBoxes);
  EXPECT_EQ(screen().drawn_lines(),
            (std::vector<DrawnLine>{{runtime::to_int16(65 + width(sc().label_font, "DIRECT TO")), y,
                                     runtime::to_int16(450 - width(sc().label_font, "INTC LEG")), y}}));
  cockpit.press("DIRINIT");
  EXPECT_EQ(flags.legs_edit_state, 0);
  EXPECT_EQ(screen().data(6, Column::Left), "<nothing>");
  EXPECT_TRUE(plan().ident == before.ident) << "nothing is restored";

  flags.legs_edit_state = 2;
  const std::tuple<float, const char*, FontSize> courses[] = {
      {1090, "090 >", FontSize::Large}, {95.4f, "095 >", FontSize::Small}, {-7, "353 >", FontSize::Small}, {1000, "000 >", FontSize::Large}};
  for (auto [course, text, size] : courses) {
    fmc().lateral.intc_course = course;
    const auto right = screen().data_text(6, Column::Right);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->text, text) << course;
    EXPECT_EQ(find(6, RowLine::Data, text)->size, size) << course;
  }
  EXPECT_EQ(screen().data(6, Column::Left), "< ERASE");
  EXPECT_EQ(screen().label(6, Column::Right), "INTC CRS");
  EXPECT_EQ(screen().drawn_lines(),
            (std::vector<DrawnLine>{{65, y, runtime::to_int16(450 - width(sc().label_font, "INTC CRS")), y}}));

  flags.legs_edit_state = 0;
  flags.hold_at_pending = runtime::kTrue16;
  EXPECT_EQ(screen().label(6, Column::Centre), "HOLD AT");
  EXPECT_EQ(screen().data(6, Column::Left), kBoxes);
  EXPECT_EQ(screen().data(6, Column::Right), "PPOS >");
  const double w = width(sc().label_font, "HOLD AT");
  EXPECT_EQ(screen().drawn_lines(), (std::vector<DrawnLine>{{55, y, runtime::to_int16(254 - w / 2), y},
                                                            {runtime::to_int16(254 + w / 2), y, 450, y}}));
}

TEST_F(LegsPage, TheRightPromptOfRowSixInOrder) {
  enter_nine_points();
  plan().connected[6] = runtime::kTrue16;
  auto& fd = fmc().perf.flight_data;
  struct Case {
    bool plan_mode, pos_init, perf_init;
    std::int16_t status, view;
    bool gap;
    const char* want;
  };
  const Case cases[] = {
      {true, false, false, 1, 0, false, "STEP >"},      {true, false, false, 1, 0, true, "POS INIT >"},
      {false, false, true, 1, 0, false, "POS INIT >"},  {false, true, false, 1, 0, false, "PERF INIT >"},
      {false, true, true, 1, 0, false, "DATA >"},       {false, true, true, 1, 1, false, "LEGS >"},
      {false, true, true, 2, 0, false, "<nothing>"},    {false, true, true, 1, 0, true, "<nothing>"},
      {false, true, true, 1, 7, false, "<nothing>"},
  };
  for (const Case& c : cases) {
    fmc().lateral.map_plan_mode = c.plan_mode;
    fd.pos_init_complete = runtime::to_bool16(c.pos_init);
    fd.perf_init_complete = runtime::to_bool16(c.perf_init);
    fd.route_status = c.status;
    fd.legs_data_mode = c.view;
    plan().connected[3] = runtime::to_bool16(!c.gap);
    EXPECT_EQ(screen().data(6, Column::Right), c.want) << c.want;
    const std::vector<DrawnLine> lines = screen().drawn_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), DrawnLine{55, 269, 450, 269}), lines.end()) << "the divider";
  }
}

TEST_F(LegsPage, EdgeCasesOfTheList) {
  struct Case {
    const char* what;
    int points;  // en-route points, ALPHA on
    PageId page;
    const char* page_number;
    std::vector<std::string> rows;  // data left of rows 1 to 5
  };
  const std::vector<std::string> names{"ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOO"};
  const Case cases[] = {
      {"two points", 2, 200, "1 / 1", {"ALPHA", "BRAVO", "-----", "<nothing>", "<nothing>"}},
      {"five points, second page", 5, 201, "2 / 2", {"-----", "<nothing>", "<nothing>", "<nothing>", "<nothing>"}},
      {"beyond the last page", 5, 203, "4 / 2", {"<nothing>", "<nothing>", "<nothing>", "<nothing>", "<nothing>"}},
  };
  for (const Case& c : cases) {
    std::vector<RoutePoint> points;
    for (int i = 0; i < c.points; ++i) points.push_back({names[static_cast<std::size_t>(i)]});
    enter_route("KAAA", points, "KBBB");
    cockpit.show_page(c.page);
    EXPECT_EQ(screen().page_number(), c.page_number) << c.what;
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(screen().data(r, Column::Left), c.rows[static_cast<std::size_t>(r - 1)]) << c.what << r;
  }

  // No active point: one page of blank rows; the route counts as discontinuous.
  enter_route("KAAA", {{"ALPHA"}}, "KBBB", {}, 0, 2);
  plan().current_point = 0;
  fmc().lateral.map_plan_mode = true;
  fmc().perf.flight_data.pos_init_complete = fmc().perf.flight_data.perf_init_complete = runtime::kTrue16;
  fmc().core.pages.pending_modifications = PendingModifications::Route;
  cockpit.show_page(page::kLegsFirst);
  EXPECT_EQ(screen().page_number(), "1 / 1");
  EXPECT_EQ(screen().data(1, Column::Left), "<nothing>");
  EXPECT_EQ(screen().data(6, Column::Right), "<nothing>");
  EXPECT_FALSE(route_bit());

  // The map centre on page 2, a short leg and a course just under north.
  enter_route("KAAA", {{"ALPHA"}, {"BRAVO"}, {"CHARL"}, {"DELTA"}, {"ECHOO"}, {"FOXTR"}, {"GOLFF"}}, "KBBB");
  fmc().perf.flight_data.legs_step_index = 7;
  plan().leg_distance[2] = 0.5f;
  plan().course[2] = 359.6f + testing::kFixtureVariation;
  cockpit.show_page(201);
  EXPECT_EQ(screen().data(2, Column::Centre), "<CTR>");
  cockpit.show_page(200);
  EXPECT_EQ(screen().label(2, Column::Centre), ".5 NM");
  EXPECT_EQ(screen().label(2, Column::Left), "360" + kDeg);
}

}  // namespace
}  // namespace lunavex

namespace lunavex {
namespace {

// The sample procedures shipped with the program, entered through the keys: their "T" (at)
// and "M" (between) letters read as the procedure files mean them, so the SID's fix shows its
// altitude on LEGS, and so does the STAR's.
TEST(ShippedProcedures, TheirConstraintsShowOnLegs) {
  testing::ProgramFolder folder("legs-shipped-procedures");
  testing::Cockpit c(folder.program());
  c.press("RTE");
  c.type("EGLL");
  c.press("1L");
  c.type("EHAM");
  c.press("1R");
  c.press("3L");  // DEPARTURES
  ASSERT_EQ(c.page(), page::kDeparturesFirst);
  ASSERT_EQ(c.screen().data(3, testing::Column::Left), "DET2F");
  c.press("3L");
  ASSERT_EQ(c.screen().data(2, testing::Column::Left), "DET - 27L");
  c.press("2L");
  c.press("DEPARR");
  c.press("2R");  // EHAM ARRIVALS
  ASSERT_EQ(c.page(), page::kArrivalsFirst);
  ASSERT_EQ(c.screen().data(1, testing::Column::Left), "SUGOL1");
  c.press("1L");
  c.press("2L");  // its one transition, SUGOL
  c.press("LEGS");
  // The altitude at each fix, as the LEGS rows show it.
  std::map<std::string, std::string> shown;
  for (int page = 0; page < 3; ++page) {
    c.show_page(static_cast<PageId>(page::kLegsFirst + page));
    for (int row = 1; row <= 5; ++row) shown[c.screen().data(row, testing::Column::Left)] = c.screen().data(row, testing::Column::Right);
  }
  const std::pair<const char*, const char*> constraints[] = {{"OCK", " / 4000A"}, {"DET", " / 6000"}, {"SPY", " / 7000"}};
  for (auto [fix, altitude] : constraints) {
    ASSERT_TRUE(shown.contains(fix)) << fix;
    EXPECT_TRUE(shown[fix].ends_with(altitude)) << fix << ": " << shown[fix];
  }
}

}  // namespace
}  // namespace lunavex
