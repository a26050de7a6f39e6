/*
 * Exercises the loaders against small data folders written to a temporary place, then checks the
 * tables left in a NavDatabase. Most cases have build_data write a full set of files from a short
 * text description, damage one file by length, bytes or name, and load it again. A refused
 * whole-table load must throw NavDataError, and the cases that reload into a filled database also
 * check that the earlier table stands. Runway lists and magnetic variation go through
 * nav.data_folder instead and report failure by false or by 0. The identifier index is checked
 * against tables already loaded, so its cases load the whole set first.
 */
#include "fmc/navdb/loaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "fmc/navdb/data_files.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using ::testing::HasSubstr;
using testing::build_data;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Many expected values below rest on this text. KBOS has three runways out of ident order, one of
// them with "-" for no approach aid; KXXX has none; and the single VOR makes fmcvor.fmc exactly
// one record long. Changing a line here shifts positions, counts and index strings in several
// tests.
constexpr std::string_view kSmallDatabase = R"(
DATABASE TESTDB 04 JAN 01 JAN 28
AIRPORT KBOS 42.3643 -71.0052 20
RUNWAY  KBOS 22  42.3700 -70.9990 220 215.0 7000 110.70 ILS
RUNWAY  KBOS 04R 42.3500 -71.0100  40  35.0 10005 -
RUNWAY  KBOS 04L 42.3550 -71.0120  40  35.0 7861 109.90 ILS/DME
AIRPORT KXXX 10 10 0
VOR BOS 42.3574 -70.9895 112.70 BOSTON
NDB LWM 42.7172 -71.1233 237 LAWRENCE
FIX ABCDE 1 2
FIX XY 3 4
AIRWAY J75 1 BOS 42.3574 -70.9895
AIRWAY J75 1 ABCDE 1 2
)";

// Gives each key values derived from its number, so a record read back can be told from its
// neighbours: key 1 has left 11, name K1, pressed_y 8 and scan code 101.
std::vector<CduKeyRecord> keys(int n) {
  std::vector<CduKeyRecord> list;
  for (int i = 0; i < n; ++i) {
    CduKeyRecord k;
    k.left = static_cast<std::int16_t>(10 * i + 1);
    k.top = 2;
    k.width = 30;
    k.height = 20;
    k.key_name = "K" + std::to_string(i);
    k.pressed_image = "Null";
    k.pressed_y = static_cast<std::int16_t>(7 + i);
    k.scan_code = static_cast<std::int16_t>(100 + i);
    list.push_back(k);
  }
  return list;
}

// The last index is length / record size - 1, rounded to the nearest whole number, and the table
// holds one record more than that. With 29-byte key records, 3 records and 20 extra bytes give 107
// / 29 - 1 = 2.69, so 3; with 10 extra bytes it is 2.34, so 2, and the fragment is dropped.
TEST(WholeTableLoaders, LastIndexRoundsTheRecordCountHalvesToEven) {
  struct Case {
    int records;
    int extra_bytes;
    int want_last;
  };
  const Case cases[] = {{3, 0, 2}, {3, 20, 3}, {3, 10, 2}, {2, 15, 2} /* 2.517 -> 3 */, {1, 14, 0} /* 1.48 -> 1 */};
  for (const auto& c : cases) {
    TempFolder dir;
    write_cdu_key_file(keys(c.records), dir.path() / "mouse_list.fmc");
    std::string bytes = read_file(dir.path() / "mouse_list.fmc");
    // The extra bytes are the start of the file's own first record, so a fragment that rounds up
    // to a record holds plausible data.
    const std::string fragment = read_file(dir.path() / "mouse_list.fmc").substr(0, static_cast<std::size_t>(c.extra_bytes));
    write_file(dir.path() / "mouse_list.fmc", bytes + fragment);
    NavDatabase nav;
    load_mouse_list(nav, dir.path());
    EXPECT_EQ(nav.cdu_key_last, c.want_last) << c.records << " records + " << c.extra_bytes;
    EXPECT_EQ(nav.cdu_keys.size(), static_cast<std::size_t>(c.want_last + 1));
  }
}

// Halves go to the even neighbour, so it matters that 1 is subtracted before rounding. For 115
// bytes, 115 / 46 is 2.5: rounding 1.5 gives last index 2, while rounding the count 2.5 would give
// 2 records and last index 1. For 23 bytes the count would round to 0 and the file would be
// refused.
TEST(WholeTableLoaders, AFileEndingInHalfARecordRoundsTheLastIndexNotTheCount) {
  // 46-byte VOR records: L / 46 - 1 lands on a half exactly where the file ends in half a record.
  const std::pair<std::size_t, int> cases[] = {{115, 2} /* 1.5 -> 2 */, {69, 0} /* 0.5 -> 0 */, {23, 0} /* -0.5 -> 0 */};
  TempFolder dir;
  build_data(dir.path(), kSmallDatabase);
  const std::string one = read_file(dir.path() / "fmcvor.fmc");
  ASSERT_EQ(one.size(), 46u);
  // Even the 23-byte file yields one record, whose ident is still whole because it lies in the
  // first half of the record.
  for (auto [length, want_last] : cases) {
    write_file(dir.path() / "fmcvor.fmc", (one + one + one).substr(0, length));
    NavDatabase nav;
    load_vors(nav, dir.path());
    EXPECT_EQ(nav.vor_last, want_last) << length;
    EXPECT_EQ(nav.vors.size(), static_cast<std::size_t>(want_last + 1)) << length;
    EXPECT_EQ(nav.vors[0].ident.trimmed(), "BOS") << length;
  }
}

// Two whole records and 20 bytes are 78 bytes, and 78 / 29 - 1 = 1.69 rounds to 2, so the fragment
// becomes a third record. Fields within its 20 bytes keep their values, and the rest must read as
// zero rather than as leftovers of the record before.
TEST(WholeTableLoaders, TrailingFragmentReadsItsMissingBytesAsZero) {
  TempFolder dir;
  write_cdu_key_file(keys(2), dir.path() / "mouse_list.fmc");
  const std::string whole = read_file(dir.path() / "mouse_list.fmc");
  write_file(dir.path() / "mouse_list.fmc", whole + whole.substr(29, 20));  // 20 bytes of key 1 again
  NavDatabase nav;
  load_mouse_list(nav, dir.path());
  ASSERT_EQ(nav.cdu_key_last, 2);
  EXPECT_EQ(nav.cdu_keys[2].left, 11);
  EXPECT_EQ(nav.cdu_keys[2].key_name.trimmed(), "K1");
  EXPECT_EQ(nav.cdu_keys[2].pressed_y, 8);
  EXPECT_EQ(nav.cdu_keys[2].pressed_image.str(), std::string(7, '\0'));  // bytes 20.. missing
  EXPECT_EQ(nav.cdu_keys[2].scan_code, 0);
  EXPECT_EQ(nav.cdu_keys[1].scan_code, 101);
}

TEST(WholeTableLoaders, MissingEmptyOrRecordlessFilesAreRefusedByNameAndChangeNothing) {
  TempFolder dir;
  build_data(dir.path(), kSmallDatabase);
  NavDatabase nav;
  load_vors(nav, dir.path());
  ASSERT_EQ(nav.vor_last, 0);

  struct Case {
    const char* bytes;
    std::size_t size;
    const char* fault;
    bool folder = false;  // a folder stands in the file's place
  };
  // Ten bytes are well under half of a 46-byte record: 10 / 46 - 1 = -0.78 rounds to -1, which
  // means no record at all. The folder case finds the name but cannot read it as a file, so it
  // needs a message different from "missing".
  const Case cases[] = {{nullptr, 0, "missing"},
                        {"", 0, "empty"},
                        {"0123456789", 10, "no whole record"},
                        {nullptr, 0, "cannot be read", true}};
  for (const auto& c : cases) {
    // Clears what the previous case left, so the nullptr case really has no file and the folder
    // can be created under the same name.
    std::filesystem::remove_all(dir.path() / "fmcvor.fmc");
    if (c.bytes) write_file(dir.path() / "fmcvor.fmc", std::string_view(c.bytes, c.size));
    if (c.folder) std::filesystem::create_directory(dir.path() / "fmcvor.fmc");
    try {
      load_vors(nav, dir.path());
      ADD_FAILURE() << "accepted a file that is " << c.fault;
    } catch (const NavDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("fmcvor.fmc"));
      EXPECT_THAT(e.what(), HasSubstr(c.fault));
    }
    // The record loaded before the loop must survive each refusal, which requires the loader to
    // finish its checks before it touches the table.
    EXPECT_EQ(nav.vor_last, 0);
    EXPECT_EQ(nav.vors[0].ident.trimmed(), "BOS");
  }
}

// A place off the globe or not a number marks a damaged file: refused whole, by record,
// whichever of the four place tables it is, and the table loaded before stays.
TEST(WholeTableLoaders, APlaceOffTheGlobeRefusesTheFile) {
  TempFolder dir;
  build_data(dir.path(), kSmallDatabase);
  NavDatabase nav;
  load_navigation_tables(nav, dir.path());
  const struct {
    const char* file;
    std::size_t lat_at;  // the first record's latitude
    void (*load)(NavDatabase&, const std::filesystem::path&);
  } tables[] = {{"fmcapt1.fmc", 4, load_airports}, {"fmcvor.fmc", 32, load_vors}, {"fmcndb.fmc", 32, load_ndbs},
                {"fmcisc.fmc", 12, load_intersections}};
  // NaN compares false with everything, so a check written as "below the minimum or above the
  // maximum" would let it through. Infinity and NaN are bad for either field, the two finite
  // values just for a latitude.
  const float bad[] = {90.5f, -91.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (const auto& t : tables) {
    const std::string good = read_file(dir.path() / t.file);
    for (const float value : bad) {
      for (std::size_t field : {t.lat_at, t.lat_at + 4}) {  // latitude, then longitude
        // Skips 90.5 and -91 for the longitude. NaN is not skipped, since the comparison with 180
        // is false for it.
        if (field == t.lat_at + 4 && std::fabs(value) < 180) continue;  // a longitude of 91 is fine
        std::string bytes = good;
        std::memcpy(bytes.data() + field, &value, 4);
        write_file(dir.path() / t.file, bytes);
        // Taken afresh before each load, so the sizes compared below are those from just before
        // the refusal.
        const NavDatabase before = nav;
        try {
          t.load(nav, dir.path());
          ADD_FAILURE() << t.file << " taken with " << value << " at " << field;
        } catch (const NavDataError& e) {
          EXPECT_THAT(e.what(), HasSubstr(t.file));
          EXPECT_THAT(e.what(), HasSubstr("record 1 lies off the globe"));
        }
        EXPECT_EQ(nav.airports.size(), before.airports.size());
        EXPECT_EQ(nav.vors.size(), before.vors.size());
        EXPECT_EQ(nav.intersections.size(), before.intersections.size());
      }
    }
    // Puts the good bytes back before going on to the next table, and the load that follows shows
    // that the damaged value alone caused the refusals.
    write_file(dir.path() / t.file, good);
    EXPECT_NO_THROW(t.load(nav, dir.path())) << t.file;
  }
}

// The file is renamed to capitals while the loader asks for its usual name; on a file system that
// tells cases apart, this works only if the folder is searched without regard to case.
TEST(WholeTableLoaders, FileNamesAreFoundInAnyLetterCase) {
  TempFolder dir;
  build_data(dir.path(), kSmallDatabase);
  std::filesystem::rename(dir.path() / "fmcndb.fmc", dir.path() / "FMCNDB.FMC");
  NavDatabase nav;
  load_ndbs(nav, dir.path());
  ASSERT_EQ(nav.ndb_last, 0);
  EXPECT_EQ(nav.ndbs[0].name.trimmed(), "LAWRENCE");
  EXPECT_EQ(nav.ndbs[0].frequency.str(), "237   ");
}

TEST(NavigationTables, LoadFromTheWriterWithEveryField) {
  TempFolder dir;
  build_data(dir.path(), kSmallDatabase);
  NavDatabase nav;
  load_navigation_tables(nav, dir.path());
  ASSERT_EQ(nav.airport_last, 1);
  EXPECT_EQ(nav.airports[0].ident.str(), "KBOS");
  EXPECT_FLOAT_EQ(nav.airports[0].lat, 42.3643f);
  EXPECT_EQ(nav.airports[0].runway_position, 1);
  EXPECT_EQ(nav.airports[0].runway_count, 3);
  EXPECT_EQ(nav.airports[0].elevation, 20);
  // Runway positions are 1-based byte positions. KBOS takes three 40-byte records from position 1,
  // so the next airport starts at 1 + 3 * 40 = 121, even though it has no runways.
  EXPECT_EQ(nav.airports[1].runway_position, 121);
  EXPECT_EQ(nav.airports[1].runway_count, 0);
  EXPECT_EQ(nav.isc_last, 1);
  EXPECT_EQ(nav.intersections[1].ident.str(), "XY   ");
  EXPECT_EQ(nav.nav_db_name.trimmed(), "TESTDB");
  EXPECT_EQ(nav.nav_db_month1.str() + nav.nav_db_day1.str() + nav.nav_db_month2.str() + nav.nav_db_day2.str() + "/" +
                nav.nav_db_year.str(),
            "JAN01JAN28/04");
  // Each index is one string of fixed-width slots in table order, so a slot's place gives the
  // record number. Airport slots are 5 characters ending in a blank; the others end in "*", with
  // short idents padded first, as in "XY   *".
  EXPECT_EQ(nav.airport_index, "KBOS KXXX ");
  EXPECT_EQ(nav.vor_index, "BOS*");
  EXPECT_EQ(nav.ndb_index, "LWM*");
  EXPECT_EQ(nav.isc_index, "ABCDE*XY   *");
  EXPECT_EQ(nav.airway_index, "J75     *");
  EXPECT_EQ(nav.airway_index_length, 9);
  // The directory follows the 12-byte header and the 9-byte index, and its position is 1-based,
  // hence the + 1: byte 22 of the file.
  EXPECT_EQ(nav.airway_directory_position, 12 + 9 + 1);
  EXPECT_EQ(nav.data_folder, dir.path());
  // The writer's take-off files read back: every region A, 150/155/160 knots everywhere.
  EXPECT_EQ(nav.takeoff_regions[9][13], 0);
  EXPECT_EQ(nav.takeoff_speeds[5][6].v1_speed, 150);
  EXPECT_EQ(nav.takeoff_speeds[5][6].v2_speed, 160);
}

// fmcids.fmc with its header text length h and the four counts as the file states them.
std::string nav_index_bytes(std::int16_t h, std::int32_t airports_minus_one, std::string_view airport_slots) {
  std::string out(reinterpret_cast<const char*>(&h), 2);
  // A negative h adds no text; converted straight to size_t it would ask for an enormous string.
  out += std::string(static_cast<std::size_t>(std::max<int>(h, 0)), 'x');
  out += "NAMEOFDB  04JAN01FEB28";
  out.append(reinterpret_cast<const char*>(&airports_minus_one), 4);
  out += airport_slots;
  // -1 stands for zero entries, so the three indexes after the airports are present but empty.
  const std::int32_t none = -1;
  for (int i = 0; i < 3; ++i) out.append(reinterpret_cast<const char*>(&none), 4);
  return out;
}

// With h = 0 the name starts right after the length, with h = 7 seven bytes later; the dates and
// slots must move along with it.
TEST(NavIndex, TheNameFollowsTheHeaderTextOfLengthH) {
  for (std::int16_t h : {0, 7}) {
    TempFolder dir;
    build_data(dir.path(), kSmallDatabase);
    write_file(dir.path() / "fmcids.fmc", nav_index_bytes(h, 1, "KBOS KXXX "));
    NavDatabase nav;
    load_navigation_tables(nav, dir.path());
    EXPECT_EQ(nav.nav_db_name.str(), "NAMEOFDB  ") << h;
    EXPECT_EQ(nav.nav_db_month2.str(), "FEB");
    EXPECT_EQ(nav.airport_index, "KBOS KXXX ");
    EXPECT_EQ(nav.vor_index, "");
  }
}

TEST(NavIndex, CountsThatDoNotFitAreRefused) {
  struct Case {
    std::string bytes;
    const char* fault;
  };
  // Six airports would need 30 bytes of slots, but 10 bytes of slots and 12 bytes of counts
  // remain. Cutting the file at 30 bytes ends it 2 bytes into the slots, as these start after 2 +
  // 22 + 4 = 28 bytes. A stored 2 means three entries, which all fit in the file, yet the third
  // names a record beyond the two airports loaded.
  const Case cases[] = {
      {nav_index_bytes(1, 5, "KBOS KXXX "), "ends inside"},             // six airports claimed, two there
      {nav_index_bytes(-3, 1, "KBOS KXXX "), "negative header length"},
      {std::string("\xf4\x01", 2) + nav_index_bytes(0, 1, "KBOS KXXX ").substr(2), "ends inside"},  // h = 500
      {nav_index_bytes(0, -7, ""), "negative count"},
      {nav_index_bytes(0, 2, "KBOS KXXX KYYY "), "3 entries but the table holds 2"},
      {nav_index_bytes(0, 1, "KBOS KXXX ").substr(0, 30), "ends inside"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    build_data(dir.path(), kSmallDatabase);
    NavDatabase nav;
    // Needed before the bad index is loaded: it fills the airport table that the slot count is
    // compared with, and the values that must still be there afterwards.
    load_navigation_tables(nav, dir.path());
    write_file(dir.path() / "fmcids.fmc", c.bytes);
    try {
      load_nav_index(nav, dir.path());
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const NavDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("fmcids.fmc"));
      EXPECT_THAT(e.what(), HasSubstr(c.fault));
    }
    EXPECT_EQ(nav.airport_index, "KBOS KXXX ");
    EXPECT_EQ(nav.nav_db_name.trimmed(), "TESTDB");
  }
}

// The header's first field is the index length, the second the 1-based position of the directory,
// whose entry takes 14 bytes here. With a 9-byte index the file has 12 + 9 + 14 = 35 bytes, so a
// directory at 22 ends at byte 35 exactly. Position 0 is accepted when the index is empty and
// refused when there are airways.
TEST(AirwayData, IndexOrDirectoryOutsideTheFileIsRefused) {
  auto header = [](std::int32_t index_length, std::int32_t directory_position, std::string_view rest) {
    std::string out;
    const std::int32_t fields[3] = {index_length, directory_position, 0};
    out.append(reinterpret_cast<const char*>(fields), 12);
    out += rest;
    return out;
  };
  const std::string index = "J75     *";
  const std::string directory(14, 'd');
  struct Case {
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {header(9, 22, index + directory), true},
      {header(0, 0, ""), true},  // no airways at all
      {header(90, 22, index + directory), false},
      {header(-1, 22, index + directory), false},
      {header(9, 23, index + directory), false},  // directory would end one byte past the file
      {header(9, 0, index + directory), false},
      {std::string("\x09\0\0", 3), false},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    write_file(dir.path() / "fmcrte.fmc", c.bytes);
    NavDatabase nav;
    if (c.accepted) {
      EXPECT_NO_THROW(load_airway_data(nav, dir.path()));
    } else {
      EXPECT_THROW(load_airway_data(nav, dir.path()), NavDataError);
      EXPECT_EQ(nav.airway_index, "");
    }
  }
}

class RunwayLoaders : public ::testing::Test {
 protected:
  // The full load also sets nav.data_folder, which the runway loaders need, as they take no folder
  // argument.
  void SetUp() override {
    build_data(dir.path(), kSmallDatabase);
    load_navigation_tables(nav, dir.path());
  }
  TempFolder dir;
  NavDatabase nav;
};

// The file order is 22, 04R, 04L, so the expected order can come only from sorting.
TEST_F(RunwayLoaders, SortByIdentInCharacterOrderAndMarkMissingAids) {
  ASSERT_TRUE(load_departure_runways(nav, nav.airports[0].runway_position, nav.airports[0].runway_count));
  ASSERT_EQ(nav.departure_runways.size(), 3u);
  EXPECT_EQ(nav.departure_runways[0].ident.str(), "04L  ");
  EXPECT_EQ(nav.departure_runways[1].ident.str(), "04R  ");
  EXPECT_EQ(nav.departure_runways[2].ident.str(), "22   ");
  EXPECT_EQ(nav.departure_runways[1].ils_text.str(), "NO ILS ");
  EXPECT_EQ(nav.departure_runways[0].ils_text.str(), "ILS/DME");
  EXPECT_FLOAT_EQ(nav.departure_runways[0].ils_frequency, 109.9f);
  EXPECT_EQ(nav.departure_runways[1].length, 10005);
  float heading;
  // The heading is kept as its four raw bytes, so it is copied into a float to be compared.
  std::memcpy(&heading, nav.departure_runways[2].heading.data(), 4);
  EXPECT_FLOAT_EQ(heading, 220);
  EXPECT_FLOAT_EQ(nav.departure_runways[2].front_course, 215);
  EXPECT_TRUE(nav.arrival_runways.empty());
}

// Idents compare as text, not as numbers: '9' is greater than '3', so 9 comes last. The two 36s
// differ in length, 200 then 400, which shows that the sort is stable.
TEST_F(RunwayLoaders, NineSortsAfterThirtySixAndEqualIdentsKeepFileOrder) {
  TempFolder other;
  build_data(other.path(), R"(
AIRPORT ZZZZ 0 0 0
RUNWAY ZZZZ 9  1 0 0 0 100 -
RUNWAY ZZZZ 36 2 0 0 0 200 -
RUNWAY ZZZZ 18 3 0 0 0 300 -
RUNWAY ZZZZ 36 4 0 0 0 400 -
)");
  // Redirects just the on-demand reads; the airport table in nav still belongs to the first
  // folder, so position and count are given by hand.
  nav.data_folder = other.path();
  ASSERT_TRUE(load_arrival_runways(nav, 1, 4));
  std::vector<std::pair<std::string, int>> got;
  for (const auto& r : nav.arrival_runways) got.emplace_back(r.ident.trimmed(), r.length);
  const std::vector<std::pair<std::string, int>> want = {{"18", 300}, {"36", 200}, {"36", 400}, {"9", 100}};
  EXPECT_EQ(got, want);
}

TEST_F(RunwayLoaders, OnlySevenBlanksBecomeNoIls) {
  // Rewrite the approach-aid text of the first runway record in place.
  std::string bytes = read_file(dir.path() / "fmcapt3.fmc");
  for (const char* text : {"       ", "      .", " ILS   "}) {
    // The approach-aid text takes 7 bytes from offset 29 of a record. Text that is partly blank
    // must come back unchanged, leading blanks included.
    std::memcpy(bytes.data() + 29, text, 7);
    write_file(dir.path() / "fmcapt3.fmc", bytes);
    ASSERT_TRUE(load_departure_runways(nav, 1, 1));
    const std::string want = std::string(text) == "       " ? "NO ILS " : text;
    EXPECT_EQ(nav.departure_runways[0].ils_text.str(), want);
  }
}

TEST_F(RunwayLoaders, NoRunwaysGiveAnEmptyListAndRangesOutsideTheFileChangeNothing) {
  ASSERT_TRUE(load_departure_runways(nav, 1, 3));
  // KXXX's position 121 is one past the end of the 120-byte file, which is fine for a count of 0
  // but refused below for a count of 1.
  ASSERT_TRUE(load_arrival_runways(nav, nav.airports[1].runway_position, nav.airports[1].runway_count));
  EXPECT_TRUE(nav.arrival_runways.empty());
  // The last position that holds a whole record is 81, as 81 + 39 = 120, so 82 fails by one byte.
  // The largest 32-bit position with a count of 2 overflows if the end is worked out in 32 bits,
  // and could then seem to lie inside the file.
  const std::pair<int, int> bad[] = {{1, 4}, {0, 1}, {-40, 1}, {82, 1}, {121, 1}, {1, -1}, {2147483647, 2}};
  for (auto [position, count] : bad) {
    EXPECT_FALSE(load_departure_runways(nav, position, count)) << position << "," << count;
    EXPECT_EQ(nav.departure_runways.size(), 3u);
  }
  std::filesystem::remove(dir.path() / "fmcapt3.fmc");
  EXPECT_FALSE(load_departure_runways(nav, 1, 1));
  EXPECT_EQ(nav.departure_runways.size(), 3u);
}

// A runway record off the globe marks the records damaged: none is taken and the list stays.
TEST_F(RunwayLoaders, ARunwayOffTheGlobeTakesNone) {
  ASSERT_TRUE(load_departure_runways(nav, 1, 3));
  const std::string good = read_file(dir.path() / "fmcapt3.fmc");
  for (const float value : {std::numeric_limits<float>::quiet_NaN(), 90.5f, -std::numeric_limits<float>::infinity()}) {
    std::string bytes = good;
    // The latitude is at offset 9 of a 40-byte record. Damaging the second record shows that the
    // good first one is not taken on its own.
    std::memcpy(bytes.data() + 40 + 9, &value, 4);  // the second runway's latitude
    write_file(dir.path() / "fmcapt3.fmc", bytes);
    EXPECT_FALSE(load_departure_runways(nav, 1, 3)) << value;
    EXPECT_EQ(nav.departure_runways.size(), 3u);
  }
  write_file(dir.path() / "fmcapt3.fmc", good);
  EXPECT_TRUE(load_departure_runways(nav, 1, 3));
}

// A runway table of the right length full of zeros or of 0xFF loaded without a word, and the
// airports showed no runways: each record is checked (an ident, a place on the globe), the load
// says once which airports show none and why, and no such record is ever taken.
TEST_F(RunwayLoaders, ARunwayTableOfTheRightLengthButNoRunwaysIsNamedAtTheLoad) {
  const std::string good = read_file(dir.path() / "fmcapt3.fmc");
  EXPECT_TRUE(nav.load_problems.empty());
  // The two fills fail for different reasons. Zero bytes decode to latitude and longitude 0, a
  // valid place, so the missing ident must give them away; four 0xFF bytes decode to a NaN, which
  // is no place on the globe.
  for (const char fill : {'\0', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(fill)));
    write_file(dir.path() / "fmcapt3.fmc", std::string(good.size(), fill));
    NavDatabase damaged;
    load_navigation_tables(damaged, dir.path());
    ASSERT_EQ(damaged.load_problems.size(), 1u);
    const std::string& said = damaged.load_problems[0];
    // KXXX lists no runways, so it counts neither as damaged nor in the total. The load itself
    // succeeds, and the damage is reported through load_problems instead of an exception.
    EXPECT_NE(said.find("fmcapt3.fmc: the runway records of 1 of 1 airports (KBOS) are no runways"), std::string::npos)
        << said;
    EXPECT_FALSE(load_departure_runways(damaged, damaged.airports[0].runway_position, damaged.airports[0].runway_count));
  }
  // A record without an ident among good ones is no runway either.
  std::string bytes = good;
  std::memset(bytes.data() + 40 + 4, ' ', 5);  // the second runway's ident
  write_file(dir.path() / "fmcapt3.fmc", bytes);
  EXPECT_FALSE(load_departure_runways(nav, 1, 3));
}

// The 140 letters fill a grid of 10 rows by 14 columns, row by row, with A to F stored as 0 to 5.
// Commas and line ends both separate items, quotes are ignored, and anything else counts as region
// A. Item 14 starts the second row, so it holds 14 % 6 = 2.
TEST(TakeoffTables, LettersFillTheGridAndSpeedsTheTable) {
  TempFolder dir;
  std::string letters;
  for (int k = 0; k < 140; ++k) {
    std::string item(1, "ABCDEF"[k % 6]);
    if (k == 5) item = "a";      // lower case is no region
    if (k == 6) item = "G";      // nor is another letter
    if (k % 3 == 0) item = "\"" + item + "\"";
    letters += item + (k % 14 == 13 ? "\r\n" : ",");
  }
  write_file(dir.path() / "letters.txt", letters);
  std::string speeds;
  // Each 16-bit value equals its own place in the file, so a value read back shows where it came
  // from. Record (2, 3) is number 17, so its V1 is 17 * 4 = 68 and its V2, two values on, is 70.
  for (std::int16_t i = 0; i < 42 * 4; ++i) speeds.append(reinterpret_cast<const char*>(&i), 2);
  write_file(dir.path() / "fmcvspd.fmc", speeds);
  NavDatabase nav;
  load_takeoff_speed_tables(nav, dir.path());
  EXPECT_EQ(nav.takeoff_regions[0][0], 0);
  EXPECT_EQ(nav.takeoff_regions[0][3], 3);  // quoted "D"
  EXPECT_EQ(nav.takeoff_regions[0][5], 0);
  EXPECT_EQ(nav.takeoff_regions[0][6], 0);
  EXPECT_EQ(nav.takeoff_regions[1][0], 14 % 6);
  EXPECT_EQ(nav.takeoff_regions[9][13], 139 % 6);
  // Record (r, c) at offset (r * 7 + c) * 8.
  EXPECT_EQ(nav.takeoff_speeds[2][3].v1_speed, (2 * 7 + 3) * 4);
  EXPECT_EQ(nav.takeoff_speeds[2][3].v2_speed, (2 * 7 + 3) * 4 + 2);
  EXPECT_EQ(nav.takeoff_speeds[5][6].spare, 167);
}

TEST(TakeoffTables, ShortFilesAreRefused) {
  TempFolder dir;
  std::string letters;
  for (int k = 0; k < 139; ++k) letters += "A,";
  write_file(dir.path() / "letters.txt", letters);
  write_file(dir.path() / "fmcvspd.fmc", std::string(336, '\0'));
  NavDatabase nav;
  try {
    load_takeoff_speed_tables(nav, dir.path());
    ADD_FAILURE();
  } catch (const NavDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("letters.txt"));
    EXPECT_THAT(e.what(), HasSubstr("139 of the 140"));
  }
  // Completes the 140 letters, so that the speed file, one byte short of 42 * 8 = 336, is what
  // causes the refusal.
  write_file(dir.path() / "letters.txt", letters + "B");
  write_file(dir.path() / "fmcvspd.fmc", std::string(335, '\0'));
  EXPECT_THROW(load_takeoff_speed_tables(nav, dir.path()), NavDataError);
  EXPECT_EQ(nav.takeoff_regions[0][0], 0);
}

// A grid whose cell (x, y) holds x * 181 + y - kCellOffset, so each value names its own cell
// (and every value lies within 180 degrees, as a grid's must).
constexpr long kCellOffset = 32580;
class MagneticVariation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string grid(files::kMagVarHeaderSize, 'h');
    // The grid is stored by columns: 360 degrees of longitude, each with 181 latitudes from -90 to
    // 90.
    for (int x = 0; x < 360; ++x)
      for (int y = 0; y < 181; ++y) {
        const auto v = static_cast<std::int16_t>(x * 181 + y - kCellOffset);
        grid.append(reinterpret_cast<const char*>(&v), 2);
      }
    write_file(dir.path() / "magdec.fmc", grid);
    nav.data_folder = dir.path();
  }
  // Turns a look-up result back into its cell; lround removes the float error of the scaling. A
  // failed look-up returns 0, which comes out as column 180, row 0, since 180 * 181 = 32580, so a
  // case expecting that cell could not tell success from failure.
  std::pair<int, int> cell_of(float lat, float lon) const {
    const long v = std::lround(get_magnetic_variation(nav, lat, lon) / files::kMagVarUnit) + kCellOffset;
    return {static_cast<int>(v / 181), static_cast<int>(v % 181)};
  }
  TempFolder dir;
  NavDatabase nav;
};

// The row is the truncated latitude + 90, and the column is the truncated longitude, plus 360 when
// negative. So -179.5 becomes -179 and then column 181, while -0.9 becomes 0 and shares a cell
// with 0.9.
TEST_F(MagneticVariation, CellsAreFoundByTruncationTowardZero) {
  struct Case {
    float lat, lon;
    int column, row;
  };
  const Case cases[] = {
      {0.5f, 10.2f, 10, 90},   {-0.5f, 10.2f, 10, 90},  {-0.9f, -0.9f, 0, 90}, {0.9f, 0.9f, 0, 90},
      {1.0f, 0.0f, 0, 91},     {-1.0f, 0.0f, 0, 89},    {45.7f, -179.5f, 181, 135},
      {-89.9f, 180.0f, 180, 1}, {90.0f, -180.0f, 180, 180}, {-90.0f, 359.5f, 359, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cell_of(c.lat, c.lon), std::make_pair(c.column, c.row)) << c.lat << "," << c.lon;
  }
}

TEST_F(MagneticVariation, ScaleIsFiveAndAHalfThousandthsOfADegree) {
  std::string grid = read_file(dir.path() / "magdec.fmc");
  // Both cells are in column 5, at rows 100 and 101, which are latitudes 10 and 11. The stored
  // -400 gives -400 * 0.0055 = -2.2 degrees.
  const std::pair<int, std::int16_t> cells[] = {{5 * 181 + 100, -400}, {5 * 181 + 101, 1000}};
  for (auto [cell, value] : cells) std::memcpy(grid.data() + files::kMagVarHeaderSize + 2 * cell, &value, 2);
  write_file(dir.path() / "magdec.fmc", grid);
  EXPECT_FLOAT_EQ(get_magnetic_variation(nav, 10.5f, 5.5f), -2.2f);
  EXPECT_FLOAT_EQ(get_magnetic_variation(nav, 11.5f, 5.5f), 5.5f);
}

TEST_F(MagneticVariation, AnyFailureGivesZero) {
  EXPECT_EQ(get_magnetic_variation(nav, 91.0f, 0.0f), 0.0f);
  EXPECT_EQ(get_magnetic_variation(nav, 0.0f, 400.0f), 0.0f);
  EXPECT_EQ(get_magnetic_variation(nav, std::nanf(""), 0.0f), 0.0f);
  // The cell for longitude 100 is number 100 * 181 + 90 = 18190, far beyond the 1000 bytes kept.
  // In the full grid it holds a value other than 0, so the 0 does show the failed read.
  write_file(dir.path() / "magdec.fmc", read_file(dir.path() / "magdec.fmc").substr(0, 1000));
  EXPECT_EQ(get_magnetic_variation(nav, 0.0f, 100.0f), 0.0f);
  std::filesystem::remove(dir.path() / "magdec.fmc");
  EXPECT_EQ(get_magnetic_variation(nav, 0.0f, 0.0f), 0.0f);
}

TEST_F(MagneticVariation, ALoadedGridAnswersWithoutTheFile) {
  load_magnetic_variation(nav, dir.path());
  ASSERT_FALSE(nav.magnetic_variation.empty());
  const std::pair<float, float> places[] = {{0.5f, 10.2f}, {-89.9f, 180.0f}, {45.7f, -179.5f}, {90.0f, -180.0f}};
  std::vector<std::pair<int, int>> from_file;
  for (auto [lat, lon] : places) from_file.push_back(cell_of(lat, lon));
  // From here only the grid in memory can answer, so equal cells show that the look-up does not
  // open the file.
  std::filesystem::remove(dir.path() / "magdec.fmc");
  for (std::size_t i = 0; i < from_file.size(); ++i)
    EXPECT_EQ(cell_of(places[i].first, places[i].second), from_file[i]) << i;
  // The range check must hold for the grid in memory too: row 181 would otherwise land on the
  // first cell of the next column.
  EXPECT_EQ(get_magnetic_variation(nav, 91.0f, 0.0f), 0.0f);

  // A grid of the wrong size is not kept: the look-up reads the file (here: gives 0).
  write_file(dir.path() / "magdec.fmc", std::string(1000, 'x'));
  // Loading a bad grid also drops the one held before, so old values do not outlive the file they
  // came from.
  load_magnetic_variation(nav, dir.path());
  EXPECT_TRUE(nav.magnetic_variation.empty());
  EXPECT_EQ(get_magnetic_variation(nav, 0.5f, 10.2f), 0.0f);
}

// The source is found although its folder and name are written in another letter case. When it is
// missing the error names it, and no empty magdec.fmc may be left behind, since an existing file
// would stop later copies.
TEST(InstallMagdecFile, CopiesOnceAndNeverReplaces) {
  TempFolder sim;
  const auto data = sim.path() / "Corvane Software" / "737 Flight Management Computer" / "Data";
  std::filesystem::create_directories(data);
  write_file(sim.path() / "Scenery" / "MAGDEC.BGL", "grid-bytes");
  install_magdec_file(data, sim.path());
  EXPECT_EQ(read_file(data / "magdec.fmc"), "grid-bytes");

  write_file(data / "magdec.fmc", "");  // an existing file, even empty, stays
  write_file(sim.path() / "Scenery" / "MAGDEC.BGL", "new-bytes");
  install_magdec_file(data, sim.path());
  EXPECT_EQ(read_file(data / "magdec.fmc"), "");

  std::filesystem::remove(data / "magdec.fmc");
  std::filesystem::remove(sim.path() / "Scenery" / "MAGDEC.BGL");
  try {
    install_magdec_file(data, sim.path());
    ADD_FAILURE();
  } catch (const NavDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("magdec.bgl"));
  }
  EXPECT_FALSE(std::filesystem::exists(data / "magdec.fmc"));
}

}  // namespace
}  // namespace lunavex
