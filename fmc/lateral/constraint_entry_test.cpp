// Speed and altitude constraints, hold altitudes and winds typed on the LEGS pages' right keys
// 1R-5R, read back from the plan and from the LEGS rows as the pilot sees them.
#include "fmc/lateral/constraint_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/lateral/testing/lateral_cockpit.h"
#include "fmc/model/aircraft/cruise_speeds.h"

namespace lunavex {
namespace {

using testing::FontSize;
using testing::LateralCockpit;
using testing::PlacedText;
using testing::RowLine;

// Mach to calibrated airspeed worked out from the physics of the standard atmosphere: the static
// pressure at the altitude, the impact pressure of the Mach number there, and the speed that
// gives that impact pressure at sea level.
double standard_atmosphere_cas(double mach, double feet) {
  const double t0 = 288.15, p0 = 101325, lapse = 0.0065, g = 9.80665, r = 287.05287, gamma = 1.4;
  const double metres = feet * 0.3048;
  const double p = p0 * std::pow(1 - lapse * metres / t0, g / (r * lapse));
  const double impact = p * (std::pow(1 + (gamma - 1) / 2 * mach * mach, gamma / (gamma - 1)) - 1);
  const double a0 = std::sqrt(gamma * r * t0);
  const double v = a0 * std::sqrt(2 / (gamma - 1) * (std::pow(impact / p0 + 1, (gamma - 1) / gamma) - 1));
  return v * 3600 / 1852;
}

// KAAA ALPHA .. HOTEL KBBB, active at ALPHA, CRZ ALT 35000 ft, TRANS ALT 18000 ft:
//   ALPHA 8000 and BRAVO 12000 climb; CHARL 30000 exactly at T/C; DELTA 33400 (a hold there)
//   and ECHOO 35000 cruise; T/D half a mile before FOXTR 35000; GOLFF a window 20000/16000 and
//   HOTEL 9000 in the descent.
// CLB and DES limits 100-340 kt and .70-.82; climb 280 kt, cruise 290, descent 270. The profile
// is not recalculated (no CRZ ALT entry), so T/C and T/D stay where the fixture put them.
// LEGS rows: 1 ALPHA .. 4 DELTA, 5 the hold, 6 ECHOO .. 9 HOTEL, 10 KBBB (the end mark).
class Constraints : public ::testing::Test, public LateralCockpit {
 protected:
  Constraints() {
    auto& fd = fmc().perf.flight_data;
    fd.crz_altitude = 35000;
    fd.trans_alt = 18000;
    fd.clbspd = 280, fd.crzspd = 290, fd.desspd = 270;
    fd.clb_min_spd = fd.des_min_spd = 100;
    fd.clb_max_spd = fd.des_max_spd = 340;
    fd.clb_min_mach = fd.des_min_mach = 0.70f;
    fd.clb_max_mach = fd.des_max_mach = 0.82f;
    enter_route("KAAA",
                {{"ALPHA", 8000, 0, "N", 250},
                 {"BRAVO", 12000, 0, "N", 280},
                 {"CHARL", 30000, 0, "N", 280},
                 {"DELTA", 33400, 0, "N", 290},
                 {"ECHOO", 35000, 0, "N", 290, 100, 20},
                 {"FOXTR", 35000, 0, "N", 270},
                 {"GOLFF", 20000, 16000, "M", 270},
                 {"HOTEL", 9000, 0, "N", 240}},
                "KBBB", {{"DELTA", 20000, 220}});
    place_tc_and_td(fmc());
    fresh = plan();
    show_row(1);
  }
  // T/C at CHARL, T/D half a mile before FOXTR.
  static void place_tc_and_td(Fmc& f) {
    const FlightPlanRecord& p = f.route.flight_plan;
    f.perf.vnav_profile.tc_distance = p.cum_distance[3];
    f.perf.vnav_profile.td_distance = p.total_distance - p.cum_distance[6] + 0.5f;
  }
  // Shows the LEGS page of legs row r, drawn as the pilot sees it.
  void show_row(int r) {
    cockpit.show_page(static_cast<PageId>(page::kLegsFirst + (r - 1) / 5));
    cockpit.screen().texts();
  }
  std::string key_of(int r) { return std::to_string((r - 1) % 5 + 1) + "R"; }
  // The legs row of a point or of its hold (the first).
  int row_of(const std::string& ident, bool hold = false) {
    const LegsList& list = fmc().route.legs_list;
    for (int r = 1; r <= list.last_row; ++r) {
      const auto i = static_cast<std::size_t>(r);
      if (list.ident[i].trimmed() == ident && (list.course[i] == kHoldRowMark) == hold) return r;
    }
    return -1;
  }
  // Types the entry on an empty scratchpad and presses the right key beside the row.
  void enter_at_row(int r, const std::string& entry) {
    show_row(r);
    cockpit.set_scratchpad("");
    enter(entry, key_of(r));
  }
  void enter_beside(const std::string& ident, const std::string& entry, bool hold = false) {
    const int r = row_of(ident, hold);
    ASSERT_GE(r, 1) << ident;
    enter_at_row(r, entry);
  }
  std::size_t at(const std::string& ident) {
    for (int i = 0; i <= plan().dest_index; ++i)
      if (plan().ident[static_cast<std::size_t>(i)].trimmed() == ident) return static_cast<std::size_t>(i);
    ADD_FAILURE() << "no point " << ident;
    return 0;
  }
  // The texts on the data line of the row, as drawn now.
  std::vector<PlacedText> data_line(int r) {
    show_row(r);
    return cockpit.screen().on_row((r - 1) % 5 + 1, RowLine::Data);
  }
  std::optional<PlacedText> drawn(int r, const std::string& text) {
    for (const PlacedText& t : data_line(r))
      if (t.text == text) return t;
    return std::nullopt;
  }
  bool constraints_as_fresh() {
    return plan().speed == fresh.speed && plan().altitude1 == fresh.altitude1 && plan().altitude2 == fresh.altitude2 &&
           plan().constraint == fresh.constraint;
  }
  const std::string& pad() { return cockpit.scratchpad(); }
  FlightPlanRecord fresh;
};

TEST_F(Constraints, SpeedAndAltitudeEntries) {
  const struct {
    const char* fix;
    const char* entry;
    std::int16_t speed;       // 0: refused, nothing changes; -1: as it was
    const char* letter = "";  // "": as it was
    std::int32_t altitude = -1;
  } cases[] = {
      {"ALPHA", "250/12000A", 1250, "A", 12000},
      {"BRAVO", "250/", 1250},                  // only the speed
      {"BRAVO", "250", 1250},                   // the altitude stays
      {"BRAVO", "/9000B", -1, "B", 9000},
      {"ALPHA", "/250", -1, "T", 25000},        // three characters: a flight level
      {"ALPHA", "/2.5", -1, "T", 200},          // a level rounds halves to even
      {"ALPHA", "/3.5", -1, "T", 400},
      {"ALPHA", "/850.5", -1, "T", 850},        // so do feet
      {"ALPHA", "/851.5", -1, "T", 852},
      {"ALPHA", "250/12", 1250},                // the speed taken, the altitude refused
      {"ALPHA", "400/12000", -1, "T", 12000},   // the reverse
      {"BRAVO", "340.9", 1340},                 // whole knots, both limits included
      {"BRAVO", "100", 1100},
      {"FOXTR", ".78", 1264},                   // Mach at the point's 35000 ft
      {"FOXTR", ".70", 1235},
      {"FOXTR", "250", 1250},                   // a descent point at the cruise altitude takes a speed
      {"CHARL", "250/31000", 1250, "T", 31000}, // exactly at T/C
      {"BRAVO", "341", 0},
      {"BRAVO", "99.9", 0},
      {"FOXTR", "0.78", 0},                     // the whole number 0
      {"FOXTR", ".83", 0},
      {"FOXTR", "400", 0},
      {"ALPHA", "/12", 0},
      {"ALPHA", "FL250", 0},
      {"ALPHA", "", 0},
      {"ALPHA", "/1234567", 0},
      {"ALPHA", "/123456", 0},                  // more than five characters
      {"ALPHA", "ABC/12000", 0},                // an unreadable speed ends the entry
      {"DELTA", "250/12000", 0},                // cruise
      {"ECHOO", "/30000", 0},
      {"FOXTR", "/30000", 0},                   // at the cruise altitude
      {"KBBB", "/5000", 0},                     // the destination takes no altitude
      {"KBBB", "250", 0},                       // nor a speed beside the end mark
      {"KBBB", "250/", 0},
      {"KBBB", ".78", 0},
      {"ALPHA", "/-500", 0},                    // nothing below sea level
      {"ALPHA", "/-50", 0},
      {"ALPHA", "250/-9000A", 1250},            // the speed taken, the altitude refused
  };
  for (const auto& c : cases) {
    plan() = fresh;
    SCOPED_TRACE(std::string(c.fix) + " " + c.entry);
    enter_beside(c.fix, c.entry);
    const std::size_t i = at(c.fix);
    if (c.speed == 0) {
      EXPECT_EQ(pad(), "INVALID ENTRY");
      EXPECT_EQ(fmc().core.pages.saved_scratchpad, c.entry);
      EXPECT_TRUE(constraints_as_fresh());
      continue;
    }
    EXPECT_EQ(pad(), "");
    EXPECT_EQ(plan().speed[i], c.speed < 0 ? fresh.speed[i] : c.speed);
    EXPECT_EQ(plan().constraint[i].trimmed(), *c.letter ? c.letter : fresh.constraint[i].trimmed());
    EXPECT_EQ(plan().altitude1[i], c.altitude < 0 ? fresh.altitude1[i] : c.altitude);
  }
}

TEST_F(Constraints, MachToCalibratedAirspeedFollowsTheStandardAtmosphere) {
  for (const auto& [mach, feet] : {std::pair{0.78, 35000.0}, {0.70, 26000.0}, {0.82, 39000.0}, {0.5, 10000.0}})
    EXPECT_NEAR(calibrated_speed_from_mach(mach, feet), standard_atmosphere_cas(mach, feet), 0.1) << mach << " " << feet;
  EXPECT_NEAR(calibrated_speed_from_mach(0.78, 35000), 264.4, 0.05);
}

TEST_F(Constraints, EachPhaseHasItsOwnLimits) {
  auto& fd = fmc().perf.flight_data;
  fd.des_max_spd = 320;
  fd.des_max_mach = 0.78f;
  const struct {
    const char* fix;
    const char* entry;
    std::int16_t speed;  // 0: refused
  } cases[] = {
      {"BRAVO", "330", 1330}, {"HOTEL", "330", 0}, {"CHARL", "330", 0},  // at T/C the descent's
      {"HOTEL", "320", 1320}, {"FOXTR", ".80", 0}, {"FOXTR", ".78", 1264},
  };
  for (const auto& c : cases) {
    plan() = fresh;
    SCOPED_TRACE(std::string(c.fix) + " " + c.entry);
    enter_beside(c.fix, c.entry);
    EXPECT_EQ(plan().speed[at(c.fix)], c.speed ? c.speed : fresh.speed[at(c.fix)]);
    EXPECT_EQ(pad(), c.speed ? "" : "INVALID ENTRY");
  }
}

TEST_F(Constraints, TheRowsShowTheEntries) {
  enter_beside("ALPHA", "250/12000A");
  const auto speed = drawn(1, "250");
  const auto altitude = drawn(1, " / 12000A");
  ASSERT_TRUE(speed && altitude);
  EXPECT_EQ(speed->size, FontSize::Large);
  EXPECT_EQ(altitude->size, FontSize::Large);

  enter_beside("FOXTR", ".78");
  const auto mach = drawn(row_of("FOXTR"), ".779");
  ASSERT_TRUE(mach) << "264 kt at 35000 ft";
  EXPECT_EQ(mach->size, FontSize::Large);

  enter_beside("ALPHA", "/250");
  EXPECT_TRUE(drawn(1, " / FL250")) << "an \"at\" level shows without its T";

  // A window point takes the one altitude typed: its second altitude goes.
  const int golf = row_of("GOLFF");
  EXPECT_TRUE(drawn(golf, " / FL200 16000B"));
  enter_beside("GOLFF", "/17000A");
  EXPECT_TRUE(drawn(golf, " / 17000A"));
  EXPECT_EQ(plan().altitude2[at("GOLFF")], 0);
}

TEST_F(Constraints, MachWithTheUsersDecimalSeparator) {
  const struct {
    const char* separator;
    const char* entry;
    std::int16_t speed;  // 0: refused
  } cases[] = {{",", ",78", 1264}, {",", ".78", 0}, {".", ",78", 0}};
  for (const auto& c : cases) {
    plan() = fresh;
    SCOPED_TRACE(std::string(c.separator) + " " + c.entry);
    fmc().core.startup.decimal_separator = c.separator;
    enter_beside("FOXTR", c.entry);
    EXPECT_EQ(plan().speed[at("FOXTR")], c.speed ? c.speed : fresh.speed[at("FOXTR")]);
    EXPECT_EQ(pad(), c.speed ? "" : "INVALID ENTRY");
  }
}

TEST_F(Constraints, TheActivePointIsLeftAloneWhileVnavFliesIt) {
  incoming().change.current_point = 1;
  incoming().panel.vnav = 1;
  for (const char* entry : {"250/12000", "DELETE"}) {
    enter_beside("ALPHA", entry);
    EXPECT_EQ(pad(), "INVALID ENTRY") << entry;
    EXPECT_TRUE(constraints_as_fresh()) << entry;
  }
  enter_beside("BRAVO", "250/12000");  // another point
  EXPECT_EQ(plan().speed[2], 1250);
  incoming().panel.vnav = 0;
  enter_beside("ALPHA", "250/12000");
  EXPECT_EQ(plan().speed[1], 1250);
  EXPECT_EQ(plan().altitude1[1], 12000);
}

TEST_F(Constraints, AnUnreadableAltitudeKeepsTheSpeedStored) {
  enter_beside("ALPHA", "250/ABC");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(fmc().core.pages.saved_scratchpad, "250/ABC");
  EXPECT_EQ(plan().speed[1], 1250);
  EXPECT_EQ(plan().altitude1[1], fresh.altitude1[1]);
  EXPECT_EQ(plan().constraint[1], fresh.constraint[1]);
}

TEST_F(Constraints, DeleteRestoresTheDefaults) {
  const struct {
    const char* fix;
    std::int16_t speed;  // 0: refused
    bool runway = false;
    std::int16_t clbspd = 280;
    std::int32_t altitude = 0;  // 0: the fixture's
  } cases[] = {
      {"ALPHA", 250},                // climb at or below 10000 ft: the climb speed, at most 250
      {"ALPHA", 250, false, 280, 10000},
      {"ALPHA", 280, false, 280, 10001},
      {"ALPHA", 230, false, 230},
      {"BRAVO", 280},                // climb above 10000 ft
      {"CHARL", 290},                // exactly at T/C, below the cruise altitude: the cruise speed
      {"GOLFF", 270},                // descent above 10000 ft
      {"HOTEL", 240},                // descent at or below 10000 ft
      {"HOTEL", 220, true},          // a runway point there
      {"FOXTR", 0},                  // at the cruise altitude
      {"ECHOO", 0},                  // cruise
      {"KBBB", 0},                   // the destination
  };
  for (const auto& c : cases) {
    plan() = fresh;
    SCOPED_TRACE(c.fix);
    fmc().perf.flight_data.clbspd = c.clbspd;
    const std::size_t i = at(c.fix);
    plan().speed[i] = 1300;
    plan().constraint[i] = "A";
    if (c.altitude) plan().altitude1[i] = c.altitude;
    if (c.runway) plan().type[i] = "RWY";
    const FlightPlanRecord before = plan();
    enter_beside(c.fix, "DELETE");
    if (c.speed == 0) {
      EXPECT_EQ(pad(), "INVALID ENTRY");
      EXPECT_EQ(plan().speed[i], before.speed[i]);
      EXPECT_EQ(plan().constraint[i], before.constraint[i]);
      EXPECT_EQ(plan().altitude1[i], before.altitude1[i]);
      continue;
    }
    EXPECT_EQ(pad(), "");
    EXPECT_EQ(plan().speed[i], c.speed);
    EXPECT_EQ(plan().constraint[i].trimmed(), "N");
    EXPECT_EQ(plan().altitude1[i], 0);
    EXPECT_EQ(plan().altitude2[i], 0);
  }
}

TEST_F(Constraints, HoldRowsSetTheHoldsAltitude) {
  const HoldRecord& hold = fmc().lateral.hold_table[0];
  const int r = row_of("DELTA", true);
  enter_at_row(r, "/15000");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(hold.altitude, 15000);
  EXPECT_TRUE(drawn(r, " / 15000"));
  EXPECT_EQ(plan().altitude1[at("DELTA")], 33400) << "the fix keeps its own";
  EXPECT_EQ(plan().constraint[at("DELTA")].trimmed(), "N");

  enter_at_row(r, "/16000A");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(hold.altitude, 15000);

  // A speed has no place on a hold row: the altitude alone is taken.
  enter_at_row(r, "250/160");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(hold.altitude, 16000);
  EXPECT_FLOAT_EQ(hold.target_speed, 220);
  EXPECT_EQ(plan().speed, fresh.speed);

  enter_at_row(r, "DELETE");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(hold.altitude, 33000) << "33400 ft to the nearest thousand";
  EXPECT_EQ(fmc().lateral.hold_count, 1) << "the hold stays";
}

TEST_F(Constraints, TwoHoldsAtOneFixEachTakeTheirOwnAltitude) {
  add_hold({"DELTA", 24000, 230});
  const int first = row_of("DELTA", true);
  show_row(first);
  ASSERT_EQ(fmc().route.legs_list.course[static_cast<std::size_t>(first + 1)], kHoldRowMark);
  enter_at_row(first + 1, "/18000");
  EXPECT_EQ(fmc().lateral.hold_table[0].altitude, 20000);
  EXPECT_EQ(fmc().lateral.hold_table[1].altitude, 18000);
  enter_at_row(first + 1, "DELETE");
  EXPECT_EQ(fmc().lateral.hold_table[0].altitude, 20000);
  EXPECT_EQ(fmc().lateral.hold_table[1].altitude, 33000);
}

TEST_F(Constraints, WindsInTheRteDataView) {
  const struct {
    const char* fix;
    const char* entry;
    bool taken;
    float direction = 0, speed = 0;
  } cases[] = {
      {"ECHOO", "270/45", true, 270, 45},
      {"ECHOO", "270", true, 270, 20},         // the speed stays
      {"ECHOO", "/45", true, 100, 45},         // the direction stays
      {"ECHOO", "359.9/999", true, 359, 999},  // whole numbers
      {"FOXTR", "0/0", true, 0, 0},            // any row at the cruise altitude
      {"ECHOO", "360", false},
      {"ECHOO", "270/1000", false},
      {"ECHOO", "270/", false},
      {"ECHOO", "AB/45", false},
      {"ECHOO", "", false},
      {"DELTA", "270/45", false},              // 33400 ft: not at the cruise altitude
      {"ALPHA", "270/45", false},
  };
  for (const auto& c : cases) {
    plan() = fresh;
    fmc().perf.flight_data.legs_data_mode = 1;
    SCOPED_TRACE(std::string(c.fix) + " " + c.entry);
    enter_beside(c.fix, c.entry);
    const std::size_t i = at(c.fix);
    if (!c.taken) {
      EXPECT_EQ(pad(), "INVALID ENTRY");
      EXPECT_EQ(plan().wind_direction, fresh.wind_direction);
      EXPECT_EQ(plan().wind_speed, fresh.wind_speed);
      cockpit.press("CLR");
      EXPECT_EQ(pad(), c.entry) << "CLR brings the entry back";
      continue;
    }
    EXPECT_EQ(pad(), "");
    EXPECT_EQ(plan().wind_direction[i], c.direction);
    EXPECT_EQ(plan().wind_speed[i], c.speed);
    EXPECT_EQ(plan().speed, fresh.speed) << "a wind is no constraint";
  }
  plan() = fresh;
  enter_beside("ECHOO", "270/45");
  bool shown = false;
  for (const PlacedText& t : data_line(row_of("ECHOO"))) shown |= t.text == "270 / 45";
  EXPECT_TRUE(shown);
}

TEST_F(Constraints, NothingBesideADiscontinuity) {
  plan().connected[2] = runtime::kFalse16;  // a gap after BRAVO: legs row 3
  show_row(3);
  ASSERT_EQ(fmc().route.legs_list.ident[3].trimmed(), "");
  const FlightPlanRecord before = plan();
  enter_at_row(3, "250/12000");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(plan().speed, before.speed);
  EXPECT_EQ(plan().altitude1, before.altitude1);

  // In the RTE DATA view the row shows no point to take a wind, whatever the cruise altitude.
  fmc().perf.flight_data.legs_data_mode = 1;
  fmc().perf.flight_data.crz_altitude = 0;
  enter_at_row(3, "270/45");
  EXPECT_EQ(pad(), "INVALID ENTRY");
  EXPECT_EQ(plan().wind_direction, before.wind_direction);
  EXPECT_EQ(plan().wind_speed, before.wind_speed);
}

// With a cruise altitude entered every change runs the profile: the pilot's speed and altitude
// outlive it, and a constraint above the cruise altitude is stored with the profile's message.
TEST_F(Constraints, EntriesMeetTheProfileRecalculation) {
  fmc().perf.entry_flags.crz_altitude_entered = runtime::kTrue16;
  fmc().perf.models.vertical_profile = place_tc_and_td;
  enter_beside("BRAVO", "250/12000A");
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(plan().speed[2], 1250);
  EXPECT_EQ(plan().constraint[2].trimmed(), "A");
  EXPECT_EQ(plan().altitude1[2], 12000);
  EXPECT_EQ(plan().altitude1[4], 35000) << "the profile put the cruise point DELTA at the cruise altitude";

  enter_beside("BRAVO", "/37000A");
  EXPECT_EQ(plan().altitude1[2], 37000);
  EXPECT_EQ(pad(), "UNABLE CRZ ALTITUDE");
  cockpit.press("CLR");
  EXPECT_EQ(pad(), "") << "the entry was taken: nothing to bring back";
}

}  // namespace
}  // namespace lunavex
