/*
 * Tests the navigation text reader and the file writer from end to end. Small text fixtures are
 * read into a NavDataSource or built into a temporary folder, and the results are checked through
 * the loaders, through the files' byte layout or through the text of the error thrown. The
 * expected offsets and sizes here pin the file format, so a change of layout shows up as a
 * failure.
 */
#include "fmc/navdb/navdata_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fmc/navdb/data_files.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"

namespace lunavex {
namespace {

using ::testing::HasSubstr;
using testing::build_data;
using testing::read_file;
using testing::TempFolder;

TEST(NavDataText, BadLinesAreRefusedWithSourceAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"AIRPORT KBOS 42 -71 20\nRUNWAY KJFK 04L 1 2 3 4 5 -\n", "fixture:2: runway of airport KJFK"},
      {"AIRPORT KBOSX 42 -71 20\n", "fixture:1: airport ident \"KBOSX\" is longer than 4"},
      {"\n# comment\nVOR ABCD 1 2 113.10 NAME\n", "fixture:3: ident \"ABCD\""},
      {"FIX ABCDE 91 0\n", "latitude 91 is outside"},
      {"FIX ABCDE 0 east\n", "longitude \"east\" is not a number"},
      {"FIX ABCDE 0\n", "expected <ident> <lat> <lon>"},
      {"WAYPOINT X 0 0\n", "unknown record kind \"WAYPOINT\""},
      {"AIRWAY UPPERLIMIT 1 ABC 0 0\n", "airway name \"UPPERLIMIT\" is longer than 8"},
      {"LEG ABC 0 0 0 0 A\n", "LEG line before any SID or STAR"},
      {"SID KBOS BOS1 X 04L\nLEG ABC 0 0 0 0 Q\n", "fixture:2: constraint must be"},
      {"SID ../x BOS1 X 04L\n", "cannot name a file"},
      {"AIRPORT KBOS 42 -71 20.5\n", "elevation \"20.5\" is not a whole number"},
      {"REGIONS 3 ABCDEFABCDEFAG\n", "14 region letters"},
      {"VOR ABC 1 2 113.10 " "A NAME OF MORE THAN TWENTY-NINE CHARACTERS\n", "name \"A NAME OF"},
  };
  for (const auto& c : cases) {
    // A fresh source for each case, so that an airport or procedure from an earlier one cannot
    // make a bad line acceptable.
    NavDataSource s;
    try {
      read_navdata_text(s, c.text, "fixture");
      // Reached only when nothing was thrown, so a line wrongly accepted fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const NavSourceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

TEST(NavDataText, NamesKeepTheirBlanksAndCommentsAreDropped) {
  TempFolder dir;
  // The VOR line ends in a comment and CR LF, the NDB line in a bare newline, so both ways of
  // ending a line are covered.
  build_data(dir.path(), "VOR BPK 51.7497 -0.1067 117.50 BROOKMANS  PARK   # a comment\r\nNDB EPM 51.3 -0.37 316 EPSOM\n");
  NavDatabase nav;
  load_vors(nav, dir.path());
  load_ndbs(nav, dir.path());
  EXPECT_EQ(nav.vors[0].name.trimmed(), "BROOKMANS  PARK");
  EXPECT_EQ(nav.vors[0].frequency.str(), "117.50");
  EXPECT_EQ(nav.ndbs[0].ident.str(), "EPM");
}

TEST(NavDataWriter, AirwayPartsBecomeDirectoryEntriesOfOneName) {
  TempFolder dir;
  build_data(dir.path(), R"(
AIRWAY A1 east AAA 1 1
AIRWAY B2 1    BBB 2 2
AIRWAY A1 east CCC 3 3
AIRWAY A1 west DDD 4 4
)");
  const std::string bytes = read_file(dir.path() / "fmcrte.fmc");
  const auto h = files::read_image<files::AirwayFileHeaderImage>(bytes.data());
  // Three entries of 8 + 1 bytes. The unary plus hands the macro a plain value instead of a
  // reference to the member.
  EXPECT_EQ(+h.airway_index_length, 27);
  EXPECT_EQ(bytes.substr(12, 27), "A1      *B2      *A1      *");
  // The 12 header bytes and 27 index bytes put the directory at offset 39, which is position 40
  // counted from 1.
  EXPECT_EQ(+h.airway_directory_position, 40);
  const auto first = files::read_image<files::AirwayDirectoryEntryImage>(bytes.data() + h.airway_directory_position - 1);
  EXPECT_EQ(first.name.str(), "A1      ");
  EXPECT_EQ(+first.last_point, 1);
  // The - 1 turns the stored position into an offset, and 13 bytes skip the first point. Finding
  // CCC there shows that both "A1 east" lines share an entry although B2 stands between them.
  const auto p = files::read_image<files::AirwayPointImage>(bytes.data() + first.points_position - 1 + 13);
  EXPECT_EQ(p.ident.str(), "CCC  ");
  EXPECT_FLOAT_EQ(+p.lat, 3);
}

TEST(NavDataWriter, IncompleteTakeoffTablesAreRefused) {
  TempFolder dir;
  NavDataSource s;
  // One row is enough to set takeoff_given, so the writer demands the full tables and stops at the
  // first row not given, row 1.
  read_navdata_text(s, "REGIONS 0 AAAAAAAAAAAAAA\n", "fixture");
  try {
    write_data_folder(s, dir.path());
    ADD_FAILURE();
  } catch (const NavSourceError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no REGIONS line for 1000 ft"));
  }
}

TEST(NavDataWriter, ProceduresGoToOneFilePerAirportAndSide) {
  TempFolder dir;
  build_data(dir.path(), R"(
SID KBOS BOS1 LOGAN 04R
LEG ABC 1 2 3000 0 A
LEG DEFGHIJ 3 4 5000 6000 -
STAR KBOS ROBUC1 ROBUC ALL
SID EGLL DVR1 DVR 27R
)");
  const std::string sid = read_file(dir.path() / "SID" / "KBOS.fmc");
  // A 2-byte count, one 19-byte header and two 32-byte legs, 85 bytes in all; the EGLL record must
  // not be in this file.
  ASSERT_EQ(sid.size(), 2u + 19 + 2 * 32);
  EXPECT_EQ(sid.substr(0, 2), std::string("\x01\x00", 2));
  const auto h = files::read_image<files::ProcedureFileHeaderImage>(sid.data() + 2);
  EXPECT_EQ(h.name.str(), "BOS1   ");
  EXPECT_EQ(h.runway.str(), "04R");
  EXPECT_EQ(+h.leg_count, 2);
  const auto leg = files::read_image<files::ProcedureLegImage>(sid.data() + 2 + 19 + 32);
  EXPECT_EQ(leg.ident.str(), "DEFGHIJ");
  EXPECT_EQ(+leg.alt2, 6000);
  // The "-" of the text is stored as a blank.
  EXPECT_EQ(leg.constraint.str(), " ");
  EXPECT_EQ(read_file(dir.path() / "STAR" / "KBOS.fmc").size(), 2u + 19);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "SID" / "EGLL.fmc"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "STAR" / "EGLL.fmc"));
}

}  // namespace
}  // namespace lunavex
