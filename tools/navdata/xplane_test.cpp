/*
 * Tests the reading of X-Plane data from folder to model, along with the helpers for chaining
 * airways, dating cycles and parsing boxes. The fixture writes small source files into a temporary
 * folder, plain or gzipped, and the tests pass that folder to read_source and inspect the result.
 * Besides the records kept, most of these tests check the tally of skipped lines by reason, so a
 * row that is dropped silently or counted twice shows up. The helpers are called directly with
 * tables of cases.
 */
#include "tools/navdata/xplane.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <unistd.h>

namespace navdata::xplane {
namespace {

namespace fs = std::filesystem;

// Source folders written by the tests, in FlightGear's layout or flat.
class XplaneTest : public ::testing::Test {
 protected:

  // Binary mode keeps the CR LF line ends that one test writes. The stream is a temporary, so the
  // file is closed, and its text flushed, before the function returns.
  void write(const fs::path& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  void write_gz(const fs::path& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    gzFile f = gzopen((root / rel).c_str(), "wb");
    // An ASSERT leaves only this helper, so the calling test carries on after a failure here.
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    gzclose(f);
  }
  // A flat source with the given bodies; headers and the closing "99" are added.
  void write_flat(const std::string& apt, const std::string& nav, const std::string& fix, const std::string& awy) {
    // The bodies are placed directly before the closing "99", so a body that isn't empty must end
    // in a newline. The version line also carries the data cycle that read_source reports.
    write("apt.dat", "I\n1000 Version - data cycle 2013.10, build 20131335, metadata AptXP1000.\n\n" + apt + "99\n");
    write("nav.dat", "I\n810 Version - test\n" + nav + "99\n");
    write("fix.dat", "I\n600 Version - test\n" + fix + "99\n");
    write("awy.dat", "I\n640 Version - test\n" + awy + "99\n");
  }

  // Declared before the path taken from it, since members are initialised in the order of their
  // declaration.
  testkit::TempFolder temp{"xplane_test"};
  const fs::path root = temp.path();
};

// Two runways on the equator, 0.03 degrees (1.8 NM) long; 27R has its threshold displaced by
// 300 m. 09L has an ILS; 27R has a localizer alone listed before its ILS.
const char* const kTwoRunwayAirport =
    "1     120 1 0 ZZTA Test Field\n"
    "100 45.00 1 0 0.25 1 3 0 09L 0.00000000 0.00000000 0.00 0.00 3 0 0 0 27R 0.00000000 0.03000000 300.00 0.00 3 0 0 0\n"
    "100 45.00 1 0 0.25 1 3 0 09R -0.01000000 0.00000000 0.00 0.00 3 0 0 0 27L -0.01000000 0.03000000 0.00 0.00 3 0 0 0\n"
    "21 0.001 0.001 2 90.0 3.00 09L PAPI-4L\n"
    "110 1 0.25 0.00 Taxiway\n"
    "111 0.002 0.002\n";

// Frequencies here are in hundredths of a MHz: 11030 stands for 110.30. The two rows for 27R have
// different idents, frequencies and courses, so a mix of both would be noticed.
const char* const kTwoRunwayNav =
    "4 -0.00010000 0.03500000 100 11030 18 89.691 IAA  ZZTA 09L ILS-cat-I\n"
    "6 0.00010000 0.00300000 100 11030 10 300089.666 IAA ZZTA 09L GS\n"
    "12 -0.00010000 0.03500000 100 11030 18 0.000 IAA  ZZTA 09L DME-ILS\n"
    "5 0.00010000 -0.00500000 100 10990 18 269.700 ILOC ZZTA 27R LOC\n"
    "4 0.00010000 -0.00500000 100 10950 18 269.670 IRR  ZZTA 27R ILS-cat-II\n";

TEST_F(XplaneTest, RunwayEndsCarryThresholdHeadingLengthAndTheirIls) {
  write_flat(kTwoRunwayAirport, kTwoRunwayNav, "", "");
  const Data d = read_source(root);
  ASSERT_EQ(d.airports.size(), 1u);
  const Airport& a = d.airports[0];
  EXPECT_EQ(a.ident, "ZZTA");
  EXPECT_EQ(a.name, "Test Field");
  EXPECT_EQ(a.elevation_ft, 120);
  EXPECT_EQ(d.data_cycle, "2013.10");
  // The ends count as laid out, without the displacement: longitudes 0, 0.03, 0 and 0.03 average
  // 0.015. With the displaced threshold of 27R the mean would be about 0.0143, far outside the
  // tolerance.
  EXPECT_NEAR(a.lat, -0.005, 1e-9);  // mean of the four ends
  EXPECT_NEAR(a.lon, 0.015, 1e-9);
  ASSERT_EQ(a.runways.size(), 4u);

  // 0.03 degrees of arc is 1.8 NM of 6076.12 ft.
  const double length = 1.8 * 6076.12;
  struct Want {
    const char* ident;
    double lat, lon, heading;
    const char* ils;
    double frequency, course;
  };
  // Ends are expected in file order, both ends of one runway row before the next row. For 27R the
  // 300 m displacement is divided by 111195 m per degree, which moves the threshold to about
  // longitude 0.0273, towards the other end.
  const Want want[] = {
      {"09L", 0.0, 0.0, 90.0, "IAA", 110.30, 89.691},
      {"27R", 0.0, 0.03 - 300.0 / 111195.0, 270.0, "IRR", 109.50, 269.67},  // the ILS wins over the localizer
      {"09R", -0.01, 0.0, 90.0, "", 0, 0},
      {"27L", -0.01, 0.03, 270.0, "", 0, 0},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const RunwayEnd& r = a.runways[i];
    const Want& w = want[i];
    SCOPED_TRACE(w.ident);
    EXPECT_EQ(r.ident, w.ident);
    EXPECT_NEAR(r.lat, w.lat, 1e-6);
    EXPECT_NEAR(r.lon, w.lon, 1e-6);
    EXPECT_NEAR(r.heading, w.heading, 0.01);
    EXPECT_NEAR(r.length_ft, length, length * 0.002);
    EXPECT_EQ(r.ils_ident, w.ils);
    EXPECT_NEAR(r.ils_frequency, w.frequency, 1e-9);
    EXPECT_NEAR(r.ils_course, w.course, 1e-9);
  }
  // Glideslope, DME and localizer rows make no stations.
  EXPECT_TRUE(d.vors.empty());
  // The idents IAA, ILOC and IRR must appear only on runway ends or not at all.
  EXPECT_TRUE(d.ndbs.empty());
  EXPECT_EQ(d.skipped.total(), 0);
}

TEST_F(XplaneTest, AirportsWithoutAFourCharacterIdentOrLandRunwayAreSkippedAndCounted) {
  // Each added airport has its own defect: a three-letter ident, a heliport, a seaplane base, and
  // one with a runway ident of six characters plus a runway row that breaks off early. The runway
  // rows beneath a refused airport are not counted on top of it.
  write_flat(std::string(kTwoRunwayAirport) +
                 "1 50 0 0 1T1 Three Letters\n"
                 "100 30 1 0 0.25 0 0 0 18 10.0 10.0 0 0 1 0 0 0 36 10.01 10.0 0 0 1 0 0 0\n"
                 "17 10 0 0 ZZHP Heliport\n"
                 "102 H1 10.0 10.0 0.0 20 20 1 0 0 0.0 0\n"
                 "16 0 0 0 ZZSB Seaplane Base\n"
                 "101 30 0 18 11.0 11.0 36 11.01 11.0\n"
                 "1 40 0 0 ZZLR Long Runway Idents\n"
                 "100 30 1 0 0.25 0 0 0 123456 12.0 12.0 0 0 1 0 0 0 36 12.01 12.0 0 0 1 0 0 0\n"
                 "100 30 1 0 0.25 0 0 0 18 12.0 12.0\n",
             "", "", "");
  const Data d = read_source(root);
  // The first is the intact airport with two runways, which shows that the bad entries after it do
  // no harm to it.
  ASSERT_EQ(d.airports.size(), 2u);
  EXPECT_EQ(d.airports[1].ident, "ZZLR");
  ASSERT_EQ(d.airports[1].runways.size(), 1u);  // the end whose ident fits is kept
  EXPECT_EQ(d.airports[1].runways[0].ident, "36");
  // Five in all: one ident, two airports without a land runway, one broken row and one runway
  // ident. The map sorts by reason, so the summary below lists them alphabetically and not in the
  // order they occur.
  const std::map<std::string, std::int64_t> want = {{"airport ident not 4 characters", 1},
                                                    {"airport without a land runway", 2},
                                                    {"malformed apt.dat line", 1},
                                                    {"runway ident longer than 5", 1}};
  EXPECT_EQ(d.skipped.by_reason, want);
  EXPECT_EQ(skipped_summary(d.skipped),
            "skipped 5 lines: 1 airport ident not 4 characters, 2 airport without a land runway, "
            "1 malformed apt.dat line, 1 runway ident longer than 5");
}

TEST_F(XplaneTest, VorDmeAndNdbBecomeStations) {
  // nav.dat as FlightGear ships it: an empty first line and CR LF line ends.
  write("apt.dat", "I\n1000 Version\n99\n");
  write("fix.dat", "I\n600 Version\n99\n");
  write("awy.dat", "I\n640 Version\n99\n");
  write("nav.dat",
        "\r\n810 Version - data cycle\r\n\r\n"
        "3  41.30712200  002.10780800     23 11670 130    0.0 BCN  BARCELONA VOR-DME\r\n"
        "12 41.30712200  002.10780800     23 11670 130    0.0 BCN  BARCELONA VOR-DME\r\n"
        "2  57.08382000  009.68009300      0   398  25    0.0 GL   AALBORG NDB\r\n"
        "2  55.15277778  038.28861111    514   732  80    0.0 \xc3\x80\xc3\x8e AKSINYINO NDB\r\n"
        "3  50.00000000  010.00000000      0 11500 130    0.0 ABCD FOUR LETTER VOR\r\n"
        "2  50.00000000  010.00000000      0   400  25    0.0 ESC  ESCUELA DE AVIACION MILITAR DE LARGO NOMBRE NDB\r\n"
        "13 50.00000000  010.00000000      0 11500 130    0.0 XYZ  DME ALONE\r\n"
        "3  95.00000000  010.00000000      0 11500 130    0.0 BAD  OUT OF RANGE\r\n"
        "99\r\n");
  const Data d = read_source(root);
  // Only the type 3 row for BCN makes a VOR. Its type 12 DME twin and the lone type 13 DME add no
  // station and are not counted as skipped either.
  ASSERT_EQ(d.vors.size(), 1u);
  EXPECT_EQ(d.vors[0].ident, "BCN");
  EXPECT_EQ(d.vors[0].name, "BARCELONA VOR-DME");
  EXPECT_NEAR(d.vors[0].lat, 41.307122, 1e-9);
  EXPECT_NEAR(d.vors[0].lon, 2.107808, 1e-9);
  // The units depend on the kind: 11670 in a VOR row is 116.70 MHz, while 398 in an NDB row is
  // already in kHz.
  EXPECT_NEAR(d.vors[0].frequency, 116.70, 1e-9);
  EXPECT_EQ(d.vors[0].elevation_ft, 23);
  ASSERT_EQ(d.ndbs.size(), 3u);
  EXPECT_EQ(d.ndbs[0].ident, "GL");
  EXPECT_EQ(d.ndbs[0].name, "AALBORG NDB");
  EXPECT_NEAR(d.ndbs[0].frequency, 398, 1e-9);
  // The ident is four bytes in UTF-8, so measuring its length in bytes would wrongly refuse it.
  EXPECT_EQ(d.ndbs[1].ident, "\xc3\x80\xc3\x8e");  // two Windows-1252 characters fit three
  // A name is cut to the record's 29 characters.
  EXPECT_EQ(d.ndbs[2].ident, "ESC");
  EXPECT_EQ(d.ndbs[2].name, "ESCUELA DE AVIACION MILITAR D");
  // The cut name is missing from the reasons because its station is kept; the summary reports it
  // separately, after the semicolon. The malformed row is the one with latitude 95.
  const std::map<std::string, std::int64_t> want = {{"VOR ident longer than 3", 1}, {"malformed nav.dat line", 1}};
  EXPECT_EQ(d.skipped.by_reason, want);
  EXPECT_EQ(skipped_summary(d.skipped),
            "skipped 2 lines: 1 VOR ident longer than 3, 1 malformed nav.dat line; 1 station names cut to 29 characters");
}

TEST_F(XplaneTest, FixesKeepTheirIdentsAndLongOnesAreCounted) {
  // The first fix, at 0/0 with a mostly numeric ident, is valid and must be kept. TOOLONG has
  // seven characters, and latitude 99 is out of range.
  write_flat("", "", " 00.000000  000.000000 0000E\n 47.5 -122.25 ALPHA\n 47.5 -122.25 TOOLONG\n 99.0 1.0 BADLT\n", "");
  const Data d = read_source(root);
  ASSERT_EQ(d.fixes.size(), 2u);
  EXPECT_EQ(d.fixes[1].ident, "ALPHA");
  // Exact comparison works because 47.5 and 122.25 have exact binary forms.
  EXPECT_EQ(d.fixes[1].lat, 47.5);
  EXPECT_EQ(d.fixes[1].lon, -122.25);
  const std::map<std::string, std::int64_t> want = {{"fix ident longer than 5", 1}, {"malformed fix.dat line", 1}};
  EXPECT_EQ(d.skipped.by_reason, want);
}

// Points named by their ident at a latitude of their number and longitude 0, so a chain reads
// as a list of idents.
AirwaySegment seg(const std::string& name, const std::string& a, const std::string& b, double lon = 0) {
  // Only the last letter counts, so "A" lies at latitude 0 and "C" at 2. Both ends of a segment
  // share one longitude, which lets a case place the same idents in another region.
  auto fix = [&](const std::string& id) { return Fix{id, static_cast<double>(id.back() - 'A'), lon}; };
  return AirwaySegment{name, fix(a), fix(b)};
}

TEST(ChainAirways, SegmentsInAnyOrderAndDirectionBecomeChainsInOrder) {
  struct Case {
    const char* what;
    std::vector<AirwaySegment> segments;
    std::vector<std::string> chains;  // "name:idents"
  };
  // In the first case two of the four segments run against the chain, yet A to E comes out as one.
  // Points match by ident and position, so the R1 segment at longitude 100 stays apart from the
  // chain at longitude 0. At the branch, B-C continues the chain from A and the unused B-D begins
  // another, repeating B. The ring repeats its first point at the end so that all three segments
  // are covered.
  const Case cases[] = {
      {"mixed order and directions",
       {seg("UL9", "C", "D"), seg("UL9", "A", "B"), seg("UL9", "E", "D"), seg("UL9", "C", "B")},
       {"UL9:ABCDE"}},
      {"a repeated segment counts once", {seg("A1", "B", "A"), seg("A1", "A", "B"), seg("A1", "B", "C")}, {"A1:ABC"}},
      {"the same name in two regions", {seg("R1", "A", "B", 100), seg("R1", "A", "B", 0), seg("R1", "C", "B", 0)},
       {"R1:ABC", "R1:AB"}},
      {"a branch starts a second chain", {seg("B2", "A", "B"), seg("B2", "B", "C"), seg("B2", "B", "D")},
       {"B2:ABC", "B2:BD"}},
      {"a ring closes on its start", {seg("O3", "B", "C"), seg("O3", "A", "B"), seg("O3", "C", "A")}, {"O3:ABCA"}},
      {"names apart", {seg("Y2", "A", "B"), seg("X1", "B", "C")}, {"X1:BC", "Y2:AB"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Chains are compared as a list, so the order in which they come out is tested too: sorted by
    // name, as X1 before Y2 shows.
    for (const Airway& a : chain_airways(c.segments)) {
      std::string s = a.name + ":";
      for (const Fix& f : a.points) s += f.ident;
      got.push_back(s);
    }
    EXPECT_EQ(got, c.chains) << c.what;
  }
}

TEST_F(XplaneTest, AwyDatSegmentsAreChainedAndUnfitNamesCounted) {
  // A hyphen separates airways sharing a segment, so CCC-DDD goes to both UL9 and J12. UL9 needs
  // it to join AAA-BBB-CCC with DDD-FFF. The rows with a six-character point and a nine-character
  // name are dropped, one count each.
  write_flat("", "", "",
             "CCC 2.0 0.0 DDD 3.0 0.0 1 50 450 UL9-J12\n"
             "AAA 0.0 0.0 BBB 1.0 0.0 1 50 450 UL9\n"
             "CCC 2.0 0.0 BBB 1.0 0.0 2 180 450 UL9\n"
             "DDD 3.0 0.0 EEEEEE 4.0 0.0 1 50 450 UL9\n"
             "DDD 3.0 0.0 FFF 4.0 0.0 1 50 450 VERYLONG9\n"
             "DDD 3.0 0.0 FFF 4.0 0.0 1 50 450 UL9\n");
  const Data d = read_source(root);
  ASSERT_EQ(d.airways.size(), 2u);
  EXPECT_EQ(d.airways[0].name, "J12");
  EXPECT_EQ(d.airways[1].name, "UL9");
  std::vector<std::string> idents;
  for (const Fix& f : d.airways[1].points) idents.push_back(f.ident);
  EXPECT_EQ(idents, (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD", "FFF"}));
  // CCC lies at latitude 2, so the position has travelled with its ident through the chaining.
  EXPECT_EQ(d.airways[1].points[2].lat, 2.0);
  const std::map<std::string, std::int64_t> want = {{"airway name longer than 8", 1},
                                                    {"airway point ident longer than 5", 1}};
  EXPECT_EQ(d.skipped.by_reason, want);
}

TEST(AiracPeriod, CyclesRunTwentyEightDaysFromTheFirstOfTheYear) {
  // Cycle n starts 28 * (n - 1) days after the first of its year and ends 27 days after its start.
  // Cycle 14 exists only if that start is still in the same year: from 2 January 2020, 364 days
  // lead to 31 December, but from 10 January 2013 they lead to 9 January 2014, so 2013.14 has no
  // period.
  const std::pair<const char*, std::optional<Period>> cases[] = {
      {"2013.01", Period{"13", "JAN", "10", "FEB", "06"}},
      {"2013.10", Period{"13", "SEP", "19", "OCT", "16"}},
      {"2015.01", Period{"15", "JAN", "08", "FEB", "04"}},
      {"2020.14", Period{"20", "DEC", "31", "JAN", "27"}},  // a year with fourteen cycles
      {"2024.13", Period{"24", "DEC", "26", "JAN", "22"}},
      {"2013.14", std::nullopt},
      {"2013.00", std::nullopt},
      {"13.10", std::nullopt},
      {"2013-10", std::nullopt},
  };
  for (const auto& [cycle, want] : cases) EXPECT_EQ(airac_period(cycle), want) << cycle;
}

TEST(Box, ParsesFourNumbersAndHandlesTheDateLine) {
  // The order is south, west, north, east. West may exceed east, which means the box crosses the
  // date line, but south above north is refused, as are latitudes beyond 90 and any count other
  // than four.
  const std::pair<const char*, bool> texts[] = {
      {"35,-10,45,5", true}, {" 35 , -10 , 45 , 5 ", true}, {"35,170,45,-170", true}, {"35,-10,45", false},
      {"35,-10,45,5,1", false}, {"45,-10,35,5", false}, {"35,-10,95,5", false}, {"a,b,c,d", false}, {"", false}};
  for (auto [text, ok] : texts) EXPECT_EQ(parse_box(text).has_value(), ok) << text;

  const Box b = *parse_box("35,170,45,-170");
  // From 170 eastward to -170 the box spans 20 degrees around the date line, so both 175 and -175
  // are inside and 0 is not.
  EXPECT_TRUE(b.contains(40, 175));
  EXPECT_TRUE(b.contains(40, -175));
  EXPECT_FALSE(b.contains(40, 0));
  EXPECT_FALSE(b.contains(46, 175));
  const Box e = *parse_box("35,-10,45,5");
  // The edges belong to the box: this point is its south-west corner.
  EXPECT_TRUE(e.contains(35, -10));
  EXPECT_FALSE(e.contains(40, 6));
}

TEST_F(XplaneTest, BoxKeepsOneRegionInFlightGearsLayout) {
  // Airports/apt.dat.gz and Navaids/*.dat(.gz), as Debian installs them.
  write_gz("Airports/apt.dat.gz", std::string("I\n1000 Version\n") + kTwoRunwayAirport +
                                      "17 10 0 0 ZZHP Far Heliport\n"
                                      "102 H1 40.0 40.0 0.0 20 20 1 0 0 0.0 0\n"
                                      "16 0 0 0 ZZSB Far Seaplane Base\n"
                                      "101 30 0 18 41.0 41.0 36 41.01 41.0\n"
                                      "1 10 0 0 ZZFA Far Away\n"
                                      "100 30 1 0 0.25 0 0 0 18 40.0 40.0 0 0 1 0 0 0 36 40.01 40.0 0 0 1 0 0 0\n99\n");
  // The localizer rows lie inside the box and must still reach their runways, while one of the two
  // stations lies outside.
  write_gz("Navaids/nav.dat.gz", std::string("I\n810 Version\n") + kTwoRunwayNav +
                                     "3 0.5 0.5 0 11670 130 0.0 INS  INSIDE VOR\n"
                                     "2 40.0 40.0 0 300 25 0.0 OUT  OUTSIDE NDB\n99\n");
  // Left uncompressed among gzipped neighbours, as each file may come in either form.
  write("Navaids/fix.dat", "I\n600 Version\n0.5 0.5 INFIX\n-5.0 0.5 OUTFX\n99\n");
  write_gz("Navaids/awy.dat.gz",
           "I\n640 Version\nINFIX 0.5 0.5 INS 0.5 0.6 1 0 100 A1\nINFIX 0.5 0.5 OUTFX -5.0 0.5 1 0 100 A1\n99\n");
  const Data d = read_source(root, *parse_box("-1,-1,1,1"));
  ASSERT_EQ(d.airports.size(), 1u);
  EXPECT_EQ(d.airports[0].ident, "ZZTA");
  // Filtering by the box must not break the link between a runway end and its ILS.
  EXPECT_EQ(d.airports[0].runways[0].ils_ident, "IAA");
  ASSERT_EQ(d.vors.size(), 1u);
  EXPECT_EQ(d.vors[0].ident, "INS");
  EXPECT_TRUE(d.ndbs.empty());
  ASSERT_EQ(d.fixes.size(), 1u);
  ASSERT_EQ(d.airways.size(), 1u);
  EXPECT_EQ(d.airways[0].points.size(), 2u);  // the segment leaving the box is left out
  // What lies outside is not counted as skipped, heliports and seaplane bases included.
  EXPECT_EQ(d.skipped.total(), 0);
}

TEST_F(XplaneTest, UnusableSourcesAreRefusedWithTheirName) {
  EXPECT_THROW(read_source(root / "missing"), XplaneError);
  // With only apt.dat present, the error has to name a file that is missing.
  write("apt.dat", "I\n1000 Version\n99\n");
  try {
    read_source(root);
    FAIL() << "a source without nav.dat was accepted";
  } catch (const XplaneError& e) {
    EXPECT_NE(std::string(e.what()).find("nav.dat"), std::string::npos) << e.what();
  }
  // Each text is paired with a part of the message it must cause. The first has a well-formed
  // header whose version, 1100, is not supported for nav.dat.
  const std::pair<const char*, const char*> bad_navs[] = {
      {"I\n1100 Version - newer layout\n99\n", "not an X-Plane nav.dat file of a supported version"},
      {"", "empty"},
      {"I\nnot a version\n", "not an X-Plane nav.dat file"},
  };
  // The other files are made valid so that nav.dat is the only possible cause of the errors below.
  write("fix.dat", "I\n600 Version\n99\n");
  write("awy.dat", "I\n640 Version\n99\n");
  for (auto [text, message] : bad_navs) {
    write("nav.dat", text);
    try {
      read_source(root);
      // ADD_FAILURE records the failure without leaving the test, so the remaining texts are still
      // tried.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const XplaneError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("nav.dat"), std::string::npos) << e.what();
    }
  }
  // A damaged gzip file is an error, not a short file.
  write("nav.dat.gz", std::string("\x1f\x8b\x08\x00garbage", 11));
  // The plain nav.dat left by the loop is removed so that the damaged nav.dat.gz is the only one
  // to read.
  fs::remove(root / "nav.dat");
  EXPECT_THROW(read_source(root), XplaneError);
}

}  // namespace
}  // namespace navdata::xplane
