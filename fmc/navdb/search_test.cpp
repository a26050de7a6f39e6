/*
 * Checks the identifier search and the airway list against small databases written as text, built
 * into a data folder by build_data and read back by load_navigation_tables. A search leaves its
 * result in the NavDatabase itself, so a test calls it and then reads the selection or airway
 * fields. Expected record numbers are 0-based and follow the order of the text lines within one
 * kind, so inserting a line in a fixture shifts the numbers after it.
 */
#include "fmc/navdb/search.h"

#include <gtest/gtest.h>

#include <array>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::build_data;
using testing::TempFolder;

// The flight plan's waypoint entries as the search reads them.
struct Waypoint {
  // The search template reads only this field of an entry.
  FixedText<7> ident;
  float lat = 0, lon = 0;
};

// VOR ABC is records 0 and 2, XAB 1 and AB 3; NDB ABC is 0 and A is 1; the intersections run from
// 0 to 3.
class IdentSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    build_data(dir.path(), R"(
AIRPORT EGLL 51.47 -0.46 83
AIRPORT EGKK 51.15 -0.19 202
VOR ABC 10 10 113.10 FIRST ABC
VOR XAB 11 11 114.10 X
VOR ABC -40 170 115.10 FAR ABC
VOR AB 12 12 116.10 TWO LETTERS
NDB ABC 13 13 350 ABC NDB
NDB A 14 14 351 ONE LETTER
FIX ABCDE 1 1
FIX ABC 2 2
FIX BCDE 3 3
FIX ABCDE 4 4
)");
    load_navigation_tables(nav, dir.path());
  }
  // Gives (record_index, table_kind) pairs. A count of -1 and a count of 0 both give an empty
  // vector, so tests that must tell them apart check selection_count too.
  std::vector<std::pair<std::int32_t, std::int16_t>> candidates() const {
    std::vector<std::pair<std::int32_t, std::int16_t>> out;
    for (std::int32_t i = 0; i < nav.selection_count; ++i) out.emplace_back(nav.selection_list[i].record_index, nav.selection_list[i].table_kind);
    return out;
  }
  TempFolder dir;
  NavDatabase nav;
};

TEST_F(IdentSearch, EveryRecordOfAnIdentIsACandidateInTableOrder) {
  using C = std::vector<std::pair<std::int32_t, std::int16_t>>;
  struct Case {
    const char* ident;
    C want;
  };
  const Case cases[] = {
      {"ABC", {{0, table_kind::kVor}, {2, table_kind::kVor}, {0, table_kind::kNdb}}},
      {" ABC  ", {{0, table_kind::kVor}, {2, table_kind::kVor}, {0, table_kind::kNdb}}},
      {"AB", {{3, table_kind::kVor}}},             // key "AB *" is not the start of "ABC*" nor inside "XAB*"
      {"A", {{1, table_kind::kNdb}}},
      {"ABCDE", {{0, table_kind::kIntersection}, {3, table_kind::kIntersection}}},
      {"BCDE", {{2, table_kind::kIntersection}}},  // not the tail of ABCDE
      {"BC", {}},
      {"abc", {}},                                 // case-sensitive
      {"LL", {}},
  };
  // All cases share one database, so a candidate left over from the previous ident would show up
  // here.
  for (const auto& c : cases) {
    find_ident_in_databases(nav, c.ident);
    EXPECT_EQ(candidates(), c.want) << "'" << c.ident << "'";
    EXPECT_EQ(nav.selection_count, static_cast<std::int32_t>(c.want.size()));
  }
}

TEST_F(IdentSearch, ThreeLetterIntersectionIsNotFoundAndBadIdentsGiveMinusOne) {
  find_ident_in_databases(nav, "ABC");
  for (const auto& c : candidates()) EXPECT_NE(c.second, table_kind::kIntersection);
  // The ABC search above left candidates in the list, so the empty list below shows that a refused
  // ident also clears it. Five blanks count as empty because the length is taken after trimming.
  for (const char* bad : {"", "     ", "ABCDEF", " TOOLONG "}) {
    find_ident_in_databases(nav, bad);
    EXPECT_EQ(nav.selection_count, -1) << "'" << bad << "'";
    EXPECT_TRUE(nav.selection_list.empty());
  }
}

TEST_F(IdentSearch, MatchesMustStartAtASlot) {
  // Index strings whose keys sit one character off a slot: an unaligned search would take
  // them for record 0.
  nav.vor_last = 1;
  // A VOR slot is three characters and a *, so the slots here are "ZAB " and "*YY*". The key "AB
  // *" does occur, but at offset 1.
  nav.vor_index = "ZAB *YY*";
  find_ident_in_databases(nav, "AB");
  EXPECT_EQ(nav.selection_count, 0);
  nav.vor_index = "XB  *YY*";
  find_ident_in_databases(nav, "B");
  EXPECT_EQ(nav.selection_count, 0);
  // "B  *" occurs at offsets 1 and 8. Only 8 is a multiple of 4, and 8 / 4 gives record 2.
  // vor_last is the last record number, hence 2 for three slots.
  nav.vor_index = "XB  *YY*B  *";  // the aligned one further on is found
  nav.vor_last = 2;
  find_ident_in_databases(nav, "B");
  ASSERT_EQ(nav.selection_count, 1);
  EXPECT_EQ(nav.selection_list[0].record_index, 2);
}

// Temporary entries count from 0 and user records from 1, so a count of 5 covers temp[0] to
// temp[4] while 99 covers user[1] to user[99]. Of the two WPT01 entries just the first becomes a
// candidate.
TEST_F(IdentSearch, WaypointTablesOnlyWhenTheDatabaseHasNothing) {
  std::array<Waypoint, 1000> temp{};
  std::array<Waypoint, 100> user{};
  temp[3].ident = "WPT01";
  temp[4].ident = "WPT01";
  user[99].ident = "USR99";
  user[5].ident = "ABC";

  find_ident_in_databases(nav, "WPT01", temp, 5, user, 99);
  EXPECT_EQ(candidates(), (std::vector<std::pair<std::int32_t, std::int16_t>>{{3, table_kind::kTempWaypoint}}));
  find_ident_in_databases(nav, "WPT01", temp, 3, user, 99);  // beyond the count
  EXPECT_EQ(nav.selection_count, 0);
  find_ident_in_databases(nav, "USR99", temp, 5, user, 99);
  EXPECT_EQ(candidates(), (std::vector<std::pair<std::int32_t, std::int16_t>>{{99, table_kind::kUserWaypoint}}));
  find_ident_in_databases(nav, "USR99", temp, 5, user, 0);  // no user waypoints
  EXPECT_EQ(nav.selection_count, 0);
  // The table has 100 elements, so the loop ends after index 99 whatever the count says.
  find_ident_in_databases(nav, "USR99", temp, 5, user, 5000);  // a count past the table is bounded
  EXPECT_EQ(nav.selection_count, 1);
  // user[5] is also named ABC but is not added, since the three database records end the search
  // first.
  find_ident_in_databases(nav, "ABC", temp, 5, user, 99);  // the database wins
  EXPECT_EQ(nav.selection_count, 3);
}

TEST(IdentSearchCapacity, NeverMoreThanTheListHolds) {
  TempFolder dir;
  std::string text = "AIRPORT EGLL 1 1 1\nNDB XYZ 1 1 300 N\nFIX ABCDE 1 1\n";
  // With the NDB this makes 1006 matches. VORs come first, so the list is full at VOR 999 and the
  // NDB no longer fits.
  for (int i = 0; i < 1005; ++i) text += "VOR XYZ 1 1 113.00 V\n";
  build_data(dir.path(), text);
  NavDatabase nav;
  load_navigation_tables(nav, dir.path());
  find_ident_in_databases(nav, "XYZ");
  EXPECT_EQ(nav.selection_count, 1000);
  EXPECT_EQ(nav.selection_list.size(), 1000u);
  EXPECT_EQ(nav.selection_list.back().record_index, 999);
}

// Blanks around an ident are ignored, but a part of EGLL, a longer text or lower case finds
// nothing.
TEST_F(IdentSearch, AirportIdentsAreWholeSlots) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"EGLL", 0}, {" EGKK ", 1}, {"LL", -1}, {"", -1}, {"   ", -1}, {"EGL", -1}, {"GLL ", -1}, {"EGLLX", -1}, {"egll", -1}};
  for (auto [ident, index] : cases) {
    EXPECT_EQ(find_airport_index(nav, ident), index) << "'" << ident << "'";
    EXPECT_EQ(is_airport_ident(nav, ident), index >= 0) << "'" << ident << "'";
  }
}

// The word after the airway name separates entries of one name: J75 east is directory entry 0,
// UPPER123 is 1, J7 is 2 and J75 west is 3.
class Airways : public ::testing::Test {
 protected:
  void SetUp() override {
    build_data(dir.path(), R"(
AIRPORT EGLL 1 1 1
VOR BOS 1 1 112.7 B
NDB BOS 1 1 300 B
FIX ABCDE 1 1
AIRWAY J75 east AAA 1 1
AIRWAY J75 east BBB 2 2
AIRWAY J75 east CCC 3 3
AIRWAY J75 east DDD 4 4
AIRWAY UPPER123 1 EEE 5 5
AIRWAY UPPER123 1 FFF 6 6
AIRWAY J7 1 ZZZ 9 9
AIRWAY J75 west XXX 7 7
AIRWAY J75 west BBB 8 8
AIRWAY J75 west YYY 9 9
)");
    load_navigation_tables(nav, dir.path());
  }
  std::vector<std::string> idents() const {
    std::vector<std::string> out;
    for (int i = 0; i < nav.airway_fix_count; ++i) out.push_back(nav.airway_fixes[i].ident.trimmed());
    return out;
  }
  TempFolder dir;
  NavDatabase nav;
};

TEST_F(Airways, EntriesOfOneNameFollowOneAnother) {
  ASSERT_TRUE(load_airway_fixes(nav, "J75"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "XXX", "BBB", "YYY"}));
  // Both J75 entries have a BBB; latitude 8 shows that index 5 is the western one, not a repeat of
  // the eastern one at latitude 2.
  EXPECT_FLOAT_EQ(nav.airway_fixes[5].lat, 8);
  ASSERT_TRUE(load_airway_fixes(nav, "UPPER123"));  // eight characters: no blank before the *
  EXPECT_EQ(idents(), (std::vector<std::string>{"EEE", "FFF"}));
  ASSERT_TRUE(load_airway_fixes(nav, "J7"));
  EXPECT_EQ(idents(), (std::vector<std::string>{"ZZZ"}));
  // An unknown name is not a failure: the call returns true with an empty list. Parts of a name
  // and a name longer than the eight-character slot count as unknown.
  for (const char* none : {"J", "75", "UPPER1234", "Q1"}) {
    ASSERT_TRUE(load_airway_fixes(nav, none));
    EXPECT_EQ(nav.airway_fix_count, 0) << none;
    EXPECT_EQ(nav.airway_entry_index, kNotOnAirway);
  }
}

TEST_F(Airways, EntryAndExitIndexesAreSearchedOverAllEntries) {
  struct Case {
    const char *entry, *exit;
    std::int16_t want_entry, want_exit;
  };
  // Indexes run through the joined list AAA BBB CCC DDD XXX BBB YYY, 0 to 6. From AAA to BBB the
  // exit is the first BBB, at 1, not the one at 5.
  const Case cases[] = {
      {"AAA", "DDD", 0, 3},
      {"DDD", "AAA", 3, 0},
      {"BBB", "YYY", 5, 6},  // the later BBB overwrites the earlier before YYY is found
      {"AAA", "BBB", 0, 1},
      {"CCC", "CCC", 2, 2},
      {"CCC", "QQQ", 2, kNotOnAirway},
  };
  for (const auto& c : cases) {
    // Both fixes must be set before the load, which works out the indexes from them.
    nav.airway_entry_fix = c.entry;
    nav.airway_exit_fix = c.exit;
    ASSERT_TRUE(load_airway_fixes(nav, " J75 "));
    EXPECT_EQ(nav.airway_entry_index, c.want_entry) << c.entry << "-" << c.exit;
    EXPECT_EQ(nav.airway_exit_index, c.want_exit) << c.entry << "-" << c.exit;
  }
}

TEST_F(Airways, LastPointCountsInclusivelyAndTheListIsBounded) {
  std::vector<std::int32_t> entries = find_airway_entries(nav, "J75");
  EXPECT_EQ(entries, (std::vector<std::int32_t>{0, 3}));
  std::string name;
  std::vector<AirwayFix> points;
  ASSERT_TRUE(read_airway_entry(nav, 0, name, points));
  EXPECT_EQ(name, "J75     ");
  EXPECT_EQ(points.size(), 4u);  // last_point 3

  TempFolder big;
  std::string text = "AIRPORT EGLL 1 1 1\nVOR BOS 1 1 1 B\nNDB BOS 1 1 1 B\nFIX ABCDE 1 1\n";
  // The two entries offer 300 points and 201 are kept: P0 to P149 fill 0 to 149, so index 200
  // holds Q50 (200 - 150).
  for (int i = 0; i < 150; ++i) text += "AIRWAY LONG 1 P" + std::to_string(i) + " 1 1\n";
  for (int i = 0; i < 150; ++i) text += "AIRWAY LONG 2 Q" + std::to_string(i) + " 1 1\n";
  build_data(big.path(), text);
  NavDatabase wide;
  load_navigation_tables(wide, big.path());
  ASSERT_TRUE(load_airway_fixes(wide, "LONG"));
  EXPECT_EQ(wide.airway_fix_count, 201);
  EXPECT_EQ(wide.airway_fixes[200].ident.trimmed(), "Q50");
}

TEST_F(Airways, PointsOutsideTheFileAreRefused) {
  std::string bytes = testing::read_file(dir.path() / "fmcrte.fmc");
  // Directory entry 0: make its last point claim far more points than the file holds.
  const std::size_t entry0 = static_cast<std::size_t>(nav.airway_directory_position - 1);
  const std::int16_t lying = 30000;
  std::memcpy(bytes.data() + entry0 + 8, &lying, 2);
  testing::write_file(dir.path() / "fmcrte.fmc", bytes);
  nav.airway_entry_fix = "AAA";
  // The database is not reloaded, so the altered file is read by this call. J75 west is intact,
  // yet one bad entry empties the whole list; AAA would otherwise have given index 0.
  EXPECT_FALSE(load_airway_fixes(nav, "J75"));
  EXPECT_EQ(nav.airway_fix_count, 0);
  EXPECT_EQ(nav.airway_entry_index, kNotOnAirway);
  EXPECT_TRUE(load_airway_fixes(nav, "J7"));  // other entries still read
  EXPECT_EQ(nav.airway_fix_count, 1);
}

}  // namespace
}  // namespace lunavex
