/*
 * Builds small navigation data files from text, runs the SID and STAR readers and runway filters
 * on them, and compares the lists left in the database with expected ones. Each fixture test
 * starts from a fresh folder holding one airport, loaded tables and a filled arrival runway list,
 * and plays the caller's part by setting fields of the side and passing the runway count by
 * reference. Several tests run calls in sequence on the same database, so a later expectation can
 * depend on what an earlier call left in the lists or the count. The last test builds its own data
 * to exceed the limit on distinct procedure names.
 */
#include "fmc/navdb/procedures.h"

#include <gtest/gtest.h>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/search.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using testing::build_data;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The runways are deliberately out of ident order here, while the tests expect them back as 04L,
// 04R, 22L, 22R.
constexpr std::string_view kAirportText = R"(
AIRPORT KBOS 42.36 -71.0 20
RUNWAY KBOS 22R 42.37 -71.0 220 215 7000 -
RUNWAY KBOS 04L 42.35 -71.0 40 35 7800 -
RUNWAY KBOS 22L 42.36 -71.0 220 215 7800 110.3
RUNWAY KBOS 04R 42.35 -71.0 40 35 10000 -
VOR BOS 42.3 -71.0 112.7 BOSTON
NDB LWM 42.7 -71.1 237 LAWRENCE
FIX ROBUC 43 -70
)";

// Six STAR records, five legs and one SID. ROBUC1 has two runway transitions, an "ALL" one and a
// repeat of its first pair without legs, which shows whether duplicates are kept and which record
// a segment lookup takes. LONGNM1 and LONGNM2 differ only in the seventh character, which the
// six-character list name drops. JOHNNYX is longer than a leg ident can hold.
constexpr std::string_view kStarText = R"(
STAR KBOS ROBUC1 ROBUC 22L
LEG ROBUC 43.0 -70.0 11000 0 A
LEG JOHNNYX 42.8 -70.5 8000 6000 -
STAR KBOS ROBUC1 ROBUC 04R
LEG ROBUC 43.0 -70.0 12000 0 B
STAR KBOS ROBUC1 BOSOX ALL
LEG BOSOX 42.9 -70.2 10000 0 T
STAR KBOS LONGNM1 TRAN1 04L
LEG FIXA 42 -70 5000 0 M
STAR KBOS LONGNM2 TRAN2 22R
LEG FIXB 42 -70 5000 0 -
STAR KBOS ROBUC1 ROBUC 22L
SID KBOS BLZZR4 BLZZR ALL
)";

class Procedures : public ::testing::Test {
 protected:
  // The order matters: the files must exist before the tables are loaded, and the airport record
  // then supplies the position and count that the runway loader needs. KBOS is the only airport in
  // the text, so it is record 0.
  void SetUp() override {
    build_data(dir.path(), std::string(kAirportText) + std::string(kStarText));
    load_navigation_tables(nav, dir.path());
    const auto& kbos = nav.airports[0];
    side.airport = "KBOS";
    side.runway_position = kbos.runway_position;
    side.full_runway_count = kbos.runway_count;
    current_runway_count = kbos.runway_count;
    ASSERT_TRUE(load_arrival_runways(nav, side.runway_position, side.full_runway_count));
  }
  std::vector<std::string> star_names() const {
    std::vector<std::string> out;
    for (int i = 0; i < nav.stars.procedure_count; ++i) out.push_back(nav.stars.procedures[i].name.str());
    return out;
  }
  std::vector<std::string> transitions() const {
    std::vector<std::string> out;
    for (int i = 0; i < nav.stars.transition_count; ++i)
      out.push_back(nav.stars.transitions[i].transition.str() + "/" + nav.stars.transitions[i].runway.str());
    return out;
  }
  // Reads only the first current_runway_count entries, the part a caller treats as meaningful;
  // tests that care about leftovers behind them check the vector's size as well.
  std::vector<std::string> runways() const {
    std::vector<std::string> out;
    for (int i = 0; i < current_runway_count; ++i) out.push_back(nav.arrival_runways[i].ident.trimmed());
    return out;
  }
  // Finds the nth entry, counting from 0, among those sharing a list name. nth drops only on a
  // name match, so nth = 1 passes over LONGNM1 and returns LONGNM2. The result is empty when there
  // are too few matches.
  std::string full_name_of(const std::string& first_six, int nth = 0) const {
    for (const auto& p : nav.stars.procedures)
      if (p.name.str() == first_six && nth-- == 0) return p.full_name.str();
    return {};
  }
  TempFolder dir;
  NavDatabase nav;
  ProcedureSide side;
  std::int32_t current_runway_count = 0;
};

TEST_F(Procedures, ProcedureListsHoldDistinctNamesInFileOrder) {
  ASSERT_TRUE(get_stars(nav, "KBOS").ok());
  EXPECT_EQ(star_names(), (std::vector<std::string>{"ROBUC1", "LONGNM", "LONGNM"}));
  EXPECT_EQ(nav.stars.procedures[1].full_name.str(), "LONGNM1");
  EXPECT_EQ(nav.stars.procedures[2].full_name.str(), "LONGNM2");
  // The blanks around the ident must not keep the reader from finding the KBOS file.
  ASSERT_TRUE(get_sids(nav, " KBOS ").ok());
  EXPECT_EQ(nav.sids.procedure_count, 1);
  EXPECT_EQ(nav.sids.procedures[0].name.str(), "BLZZR4");

  ASSERT_TRUE(get_stars(nav, "KJFK").ok());  // no file: an empty list and no error
  EXPECT_EQ(nav.stars.procedure_count, 0);
  // Two zero bytes are a record count of 0, a complete file that yields an empty list without an
  // error.
  write_file(dir.path() / "STAR" / "KEMP.fmc", std::string(2, '\0'));
  ASSERT_TRUE(get_stars(nav, "KEMP").ok());
  EXPECT_EQ(nav.stars.procedure_count, 0);
}

TEST_F(Procedures, TransitionsNarrowToTheSelectedRunway) {
  ASSERT_TRUE(get_transition(nav, side, "ROBUC1").ok());
  // The repeated ROBUC/22L pair stays in the list: transitions are not merged the way procedure
  // names are. Runways compare at their padded width of five characters.
  EXPECT_EQ(transitions(), (std::vector<std::string>{"ROBUC/22L  ", "ROBUC/04R  ", "BOSOX/ALL  ", "ROBUC/22L  "}));
  side.runway_selected = true;
  side.runway_ident = "22L  ";
  ASSERT_TRUE(get_transition(nav, side, "ROBUC1").ok());
  EXPECT_EQ(transitions(), (std::vector<std::string>{"ROBUC/22L  ", "BOSOX/ALL  ", "ROBUC/22L  "}));
  side.runway_ident = "";  // selected but without an ident: only "ALL" fits
  ASSERT_TRUE(get_transition(nav, side, "ROBUC1").ok());
  EXPECT_EQ(transitions(), (std::vector<std::string>{"BOSOX/ALL  "}));
}

TEST_F(Procedures, SevenCharacterNamesFindTheirOwnTransitions) {
  ASSERT_TRUE(get_stars(nav, "KBOS").ok());
  ASSERT_TRUE(get_transition(nav, side, full_name_of("LONGNM", 0)).ok());
  EXPECT_EQ(transitions(), (std::vector<std::string>{"TRAN1/04L  "}));
  ASSERT_TRUE(get_transition(nav, side, full_name_of("LONGNM", 1)).ok());
  EXPECT_EQ(transitions(), (std::vector<std::string>{"TRAN2/22R  "}));

  // Only LONGNM1 has a 04L record and ROBUC1 passes through its "ALL" one, so LONGNM2 drops out
  // although its six-character name equals that of a kept entry.
  ASSERT_TRUE(filter_stars_by_runway(nav, side, "04L").ok());
  EXPECT_EQ(star_names(), (std::vector<std::string>{"ROBUC1", "LONGNM"}));
  EXPECT_EQ(nav.stars.procedures[1].full_name.str(), "LONGNM1");
  EXPECT_EQ(nav.stars.transition_count, 0);
}

TEST_F(Procedures, FilterProceduresByRunway) {
  struct Case {
    const char* runway;
    std::vector<std::string> full_names;
  };
  const Case cases[] = {
      {"22L", {"ROBUC1"}},  // its own 22L record and the ALL one
      {"22R", {"ROBUC1", "LONGNM2"}},
      {"09", {"ROBUC1"}},   // only through "ALL"
  };
  for (const auto& c : cases) {
    // The filter narrows the list in place, so each case needs it read again; otherwise LONGNM2,
    // removed by the 22L case, could not appear for 22R.
    ASSERT_TRUE(get_stars(nav, "KBOS").ok());
    ASSERT_TRUE(filter_stars_by_runway(nav, side, c.runway).ok());
    std::vector<std::string> got;
    for (int i = 0; i < nav.stars.procedure_count; ++i) got.push_back(nav.stars.procedures[i].full_name.trimmed());
    EXPECT_EQ(got, c.full_names) << c.runway;
  }
}

TEST_F(Procedures, FilterAndRestrictRunways) {
  ASSERT_TRUE(filter_arrival_runways_by_star(nav, side, "LONGNM2", current_runway_count).ok());
  EXPECT_EQ(runways(), (std::vector<std::string>{"22R"}));
  EXPECT_EQ(nav.arrival_runways.size(), 1u);  // no stale entry behind the kept ones
  EXPECT_EQ(nav.stars.transition_count, 0);

  // The filter looks only at the first current_runway_count entries of the reloaded list. The call
  // above left the count at 1, which would hide every runway but the first, so it goes back to 4
  // here.
  current_runway_count = side.full_runway_count;
  ASSERT_TRUE(filter_arrival_runways_by_star(nav, side, "ROBUC1", current_runway_count).ok());
  EXPECT_EQ(runways(), (std::vector<std::string>{"04L", "04R", "22L", "22R"}));  // "ALL" keeps every runway

  ASSERT_TRUE(restrict_arrival_runways(nav, side, "22L", current_runway_count).ok());
  EXPECT_EQ(runways(), (std::vector<std::string>{"22L"}));
  EXPECT_EQ(nav.arrival_runways.size(), 1u);
  // "ALL" ignores the count of 1 left by the previous call and brings back all four runways, which
  // the departure call below then starts from.
  ASSERT_TRUE(restrict_arrival_runways(nav, side, " ALL ", current_runway_count).ok());
  EXPECT_EQ(runways(), (std::vector<std::string>{"04L", "04R", "22L", "22R"}));

  ASSERT_TRUE(restrict_departure_runways(nav, side, "04R", current_runway_count).ok());
  EXPECT_EQ(nav.departure_runways[0].ident.trimmed(), "04R");
  EXPECT_EQ(current_runway_count, 1);
}

TEST_F(Procedures, SegmentsOfTheSelectedProcedureAndTransition) {
  side.selected_procedure = "ROBUC1";
  bool found = false;
  // Two records carry ROBUC.22L. The two legs expected below belong to the first; the later one
  // has none.
  ASSERT_TRUE(get_star_segments(nav, side, "ROBUC.22L", found).ok());
  ASSERT_TRUE(found);
  ASSERT_EQ(nav.stars.leg_count, 2);
  const auto& second = nav.stars.segment[1];
  // A leg ident keeps five characters, so JOHNNYX becomes JOHNN. A "-" constraint in the text
  // reads back as two blanks, and a single letter is padded to two characters.
  EXPECT_EQ(second.ident.str(), "JOHNN");
  EXPECT_FLOAT_EQ(second.lat, 42.8f);
  EXPECT_EQ(second.alt1, 8000);
  EXPECT_EQ(second.alt2, 6000);
  EXPECT_EQ(second.constraint.str(), "  ");
  EXPECT_EQ(nav.stars.segment[0].constraint.str(), "A ");

  ASSERT_TRUE(get_star_segments(nav, side, "BOSOX.ALL", found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(nav.stars.segment[0].constraint.str(), "T ");

  // The previous lookup left one leg in the list. A key without a record is no error, but it must
  // clear that leg so that the caller cannot insert it.
  ASSERT_TRUE(get_star_segments(nav, side, "ROBUC.09", found).ok());
  EXPECT_FALSE(found);
  EXPECT_EQ(nav.stars.leg_count, 0);
  EXPECT_TRUE(nav.stars.segment.empty());
}

TEST_F(Procedures, ASevenCharacterProcedureChosenFromTheListFindsItsLegs) {
  ASSERT_TRUE(get_stars(nav, "KBOS").ok());
  // LONGNM1 and LONGNM2 share their list name; the list entry chosen tells them apart.
  int shared = 0;
  for (std::int16_t index = 0; index < nav.stars.procedure_count; ++index) {
    const auto& entry = nav.stars.procedures[static_cast<std::size_t>(index)];
    if (entry.name.trimmed() != "LONGNM") continue;
    ++shared;
    side.selected_procedure = entry.name.trimmed();
    // With the index set, the six-character name is resolved through the list entry to its whole
    // name. Without it, LONGNM would fit neither record.
    side.selected_index = index;
    const bool first = entry.full_name.trimmed() == "LONGNM1";
    bool found = false;
    ASSERT_TRUE(get_star_segments(nav, side, first ? "TRAN1.04L" : "TRAN2.22R", found).ok());
    EXPECT_TRUE(found) << entry.full_name.trimmed();
    ASSERT_EQ(nav.stars.leg_count, 1);
    EXPECT_EQ(nav.stars.segment[0].ident.trimmed(), first ? "FIXA" : "FIXB");
    // The other one's transition is not this procedure's.
    ASSERT_TRUE(get_star_segments(nav, side, first ? "TRAN2.22R" : "TRAN1.04L", found).ok());
    EXPECT_FALSE(found);
  }
  // Guards against the loop passing without having checked both entries.
  EXPECT_EQ(shared, 2);
  // Named whole, as the navdata tool names it.
  side.selected_procedure = "LONGNM2";
  // The loop left an index behind; -1 makes the name count as given whole instead of being looked
  // up in the list.
  side.selected_index = -1;
  bool found = false;
  ASSERT_TRUE(get_star_segments(nav, side, "TRAN2.22R", found).ok());
  EXPECT_TRUE(found);
}

// Fills all three lists from the good file first: 3 procedures, 4 transitions and 2 legs. Each
// damaged file must then give error 62 and leave those numbers as they were.
TEST_F(Procedures, TruncatedOrLyingFilesAreRefusedWholeAndChangeNoList) {
  ASSERT_TRUE(get_stars(nav, "KBOS").ok());
  ASSERT_TRUE(get_transition(nav, side, "ROBUC1").ok());
  side.selected_procedure = "ROBUC1";
  bool found = false;
  ASSERT_TRUE(get_star_segments(nav, side, "ROBUC.22L", found).ok());
  const auto before = nav.stars.procedures.size();
  const auto good = read_file(dir.path() / "STAR" / "KBOS.fmc");

  // Patches a fresh copy of the good bytes each time, so every bad file has exactly one wrong
  // value.
  auto with_i16 = [&](std::size_t offset, std::int16_t value) {
    std::string b = good;
    std::memcpy(b.data() + offset, &value, 2);
    return b;
  };
  // The record count takes the first two bytes, so the first record starts at offset 2, and its
  // leg count lies 17 bytes into it. The good file holds 6 records, which makes a count of 7 the
  // smallest overstatement.
  const std::pair<std::string, const char*> bad_files[] = {
      {good.substr(0, good.size() - 1), "truncated in the last record"},
      {good.substr(0, 1), "no record count"},
      {with_i16(0, 7), "more records than the file holds"},
      {with_i16(0, -1), "negative record count"},
      {with_i16(2 + 17, 300), "first record claims 300 legs"},
      {with_i16(2 + 17, -2), "negative leg count"},
  };
  for (const auto& [bytes, what] : bad_files) {
    write_file(dir.path() / "STAR" / "KBOS.fmc", bytes);
    EXPECT_EQ(get_stars(nav, "KBOS").error, "Error Number 62 in Sub get_stars") << what;
    EXPECT_EQ(get_transition(nav, side, "ROBUC1").error, "Error Number 62 in Sub get_transition") << what;
    EXPECT_EQ(get_star_segments(nav, side, "ROBUC.22L", found).error, "Error Number 62 in Sub get_star_segments") << what;
    EXPECT_FALSE(filter_stars_by_runway(nav, side, "22L").ok()) << what;
    EXPECT_EQ(nav.stars.procedures.size(), before) << what;
    EXPECT_EQ(nav.stars.procedure_count, static_cast<std::int16_t>(before)) << what;
    EXPECT_EQ(nav.stars.transition_count, 4) << what;
    EXPECT_EQ(nav.stars.leg_count, 2) << what;
  }
  // Five bytes leave the count of 6 records with only three bytes of the first one behind it.
  write_file(dir.path() / "SID" / "KBOS.fmc", good.substr(0, 5));
  EXPECT_EQ(get_sids(nav, "KBOS").error, "Error Number 62 in Sub get_sids");
}

// P0 to P1000 are 1001 distinct names, one more than the working capacity of 1000, and none is
// long enough to be cut. The single entry put in the list beforehand shows that the failed read
// replaces nothing.
TEST(ProcedureCapacity, MoreThanAThousandNamesIsReportedAndChangesNothing) {
  TempFolder dir;
  std::string text(kAirportText);
  for (int i = 0; i < 1001; ++i) text += "SID KBOS P" + std::to_string(i) + " T ALL\n";
  build_data(dir.path(), text);
  NavDatabase nav;
  load_navigation_tables(nav, dir.path());
  nav.sids.procedures = {ProcedureName{}};
  nav.sids.procedure_count = 1;
  EXPECT_EQ(get_sids(nav, "KBOS").error, "Error Number 9 in Sub get_sids");
  EXPECT_EQ(nav.sids.procedure_count, 1);
}

}  // namespace
}  // namespace lunavex
