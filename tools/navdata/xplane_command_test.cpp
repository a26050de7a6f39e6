// navdata build --xplane and navdata extract as users run them, read back through `navdata dump`.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <tuple>
#include <sys/wait.h>

#include "fmc/navdb/test_support.h"
#include "runtime/cp1252.h"
#include "runtime/strings.h"

namespace navdata::xplane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using lunavex::testing::TempFolder;
using lunavex::testing::write_file;

using lunavex::testing::ToolRun;

ToolRun navdata(const std::string& arguments) { return lunavex::testing::run_tool(NAVDATA_TOOL, arguments); }

std::string q(const fs::path& p) { return lunavex::testing::shell_quoted(p); }

// `idents` goes into the command line unquoted, because it holds whole options such as "--ident
// BCN --ident GL". A failed run is recorded with the tool's output and gives a null value instead
// of a parse exception.
json dump(const fs::path& dir, const std::string& idents) {
  const ToolRun r = navdata("dump " + q(dir) + " --json " + idents);
  EXPECT_EQ(r.status, 0) << r.out;
  return r.status == 0 ? json::parse(r.out) : json();
}

void write_gz(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  gzFile f = gzopen(file.c_str(), "wb");
  // A failed ASSERT returns from this helper only; the calling test carries on and fails later on
  // the absent file.
  ASSERT_NE(f, nullptr);
  gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
  gzclose(f);
}

// A small source in FlightGear's layout: one airport with two runways and two localizers, a
// VOR-DME, an NDB, a VOR whose ident is too long, and an airway listed out of order.
void write_source(const fs::path& src) {
  // Only this file is compressed; the other three are plain, so one source exercises both forms.
  // The 300 after 27R is a displaced threshold, which moves that end's position but must not
  // shorten the runway.
  write_gz(src / "Airports" / "apt.dat.gz",
           "I\n1000 Version - data cycle 2013.10, build 1. Copyright test.\n\n"
           "1 120 1 0 ZZTA Test Field\n"
           "100 45 1 0 0.25 1 3 0 09L 0.0 0.0 0 0 3 0 0 0 27R 0.0 0.03 300 0 3 0 0 0\n"
           "100 45 1 0 0.25 1 3 0 09R -0.01 0.0 0 0 3 0 0 0 27L -0.01 0.03 0 0 3 0 0 0\n"
           "99\n");
  // Starts with an empty line and uses CRLF endings, which the reader has to accept. Row 12 is the
  // DME half of BCN and must count neither as a second VOR nor as a skipped line. Frequencies of
  // VORs and localizers are in hundredths of a MHz (11670 is 116.70), those of NDBs in kHz.
  write_file(src / "Navaids" / "nav.dat",
             "\r\n810 Version - data cycle 2013.10\r\n"
             "3 0.5 0.5 23 11670 130 0.0 BCN  BARCELONA VOR-DME\r\n"
             "12 0.5 0.5 23 11670 130 0.0 BCN  BARCELONA VOR-DME\r\n"
             "2 0.6 0.6 0 398 25 0.0 GL   AALBORG NDB\r\n"
             "3 0.7 0.7 0 11500 130 0.0 ABCD FOUR LETTERS VOR\r\n"
             "4 0.0 0.035 100 11030 18 89.691 IAA  ZZTA 09L ILS-cat-I\r\n"
             "5 0.0 -0.005 100 10950 18 269.67 IRR  ZZTA 27R LOC\r\n"
             "99\r\n");
  write_file(src / "Navaids" / "fix.dat",
             "I\n600 Version\n0.1 0.1 AAAAA\n0.2 0.1 BBBBB\n0.3 0.1 CCCCC\n0.4 0.1 DDDDD\n99\n");
  // Besides being out of order, the last segment runs backwards (CCCCC to BBBBB), so chaining
  // works only if segments can be joined from either end.
  write_file(src / "Navaids" / "awy.dat",
             "I\n640 Version\n"
             "CCCCC 0.3 0.1 DDDDD 0.4 0.1 1 50 450 UL9\n"
             "AAAAA 0.1 0.1 BBBBB 0.2 0.1 1 50 450 UL9\n"
             "CCCCC 0.3 0.1 BBBBB 0.2 0.1 1 50 450 UL9\n"
             "99\n");
}

TEST(XplaneCommands, BuildGivesRunwayEndsIlsAndStationsAndExtractGivesTheSameDatabase) {
  TempFolder tmp;
  const fs::path src = tmp.path() / "fg";
  write_source(src);
  // Given to both builds below, so that it cannot be the cause of a difference between the two
  // databases.
  write_file(tmp.path() / "takeoff.txt", lunavex::testing::takeoff_text());

  const ToolRun built = navdata("build --xplane " + q(src) + " --out " + q(tmp.path() / "xp") + " --text " +
                                q(tmp.path() / "takeoff.txt"));
  ASSERT_EQ(built.status, 0) << built.out;
  // Two runway rows with two ends each make the 4 runways. ABCD is the one skipped line, which
  // leaves BCN as the only VOR.
  EXPECT_NE(built.out.find("1 airports, 4 runways, 1 VORs, 1 NDBs, 4 intersections, 1 airways; "
                           "skipped 1 lines: 1 VOR ident longer than 3"),
            std::string::npos)
      << built.out;

  const json d = dump(tmp.path() / "xp", "--ident ZZTA --ident BCN --ident GL");
  // These counts are read back from the written files, unlike the summary above, which is printed
  // from the data in memory.
  EXPECT_EQ(d["counts"], json::parse(R"({"airports":1,"runways":4,"vors":1,"ndbs":1,"intersections":4,"airways":1})"));
  EXPECT_EQ(d["database"]["name"], "FLIGHTGEAR");
  // Cycle 2013.10 runs from 19 September to 16 October 2013.
  EXPECT_EQ(d["database"]["period"], "SEP19OCT16/13");
  // The indices below depend on this order: the airport first, then the VOR, then the NDB.
  ASSERT_EQ(d["records"].size(), 3u);
  const json& apt = d["records"][0];
  EXPECT_EQ(apt["elevation"], 120);
  // The loader sorts the ends by ident; a localizer alone serves 27R too.
  const std::tuple<const char*, const char*, double> want[] = {
      {"09L", "IAA    ", 110.3}, {"09R", "NO ILS ", 0}, {"27L", "NO ILS ", 0}, {"27R", "IRR    ", 109.5}};
  ASSERT_EQ(apt["runways"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& [ident, ils, frequency] = want[i];
    const json& r = apt["runways"][i];
    EXPECT_EQ(r["ident"], ident);
    // The record pads the ident with blanks to 7 characters, so "IAA" comes back with four blanks
    // after it. An end without a localizer holds "NO ILS " and frequency 0.
    EXPECT_EQ(r["ils"], ils) << ident;
    EXPECT_NEAR(r["ils_frequency"].get<double>(), frequency, 1e-4) << ident;
    // On the equator 0.03 degrees of longitude is 1.8 nautical miles, at 6076.12 ft each about
    // 10937 ft. The 25 ft of tolerance leave room for the earth model used; an ellipsoid gives
    // about 10957 ft. Taking the 300 m displacement off 27R would miss by far more.
    EXPECT_NEAR(r["length"].get<double>(), 1.8 * 6076.12, 25) << ident;
  }
  // Both ends of this runway lie on the equator, so its geometric course is 90; 89.691 can only
  // come from the localizer row.
  EXPECT_NEAR(apt["runways"][0]["course"].get<double>(), 89.691, 1e-3);  // the localizer's, true without --wmm
  EXPECT_EQ(d["records"][1]["kind"], "vor");
  EXPECT_EQ(d["records"][1]["frequency"], "116.70");
  EXPECT_EQ(d["records"][1]["name"], "BARCELONA VOR-DME");
  EXPECT_EQ(d["records"][2]["kind"], "ndb");
  EXPECT_EQ(d["records"][2]["frequency"], "398");

  const fs::path text = tmp.path() / "region.txt";
  // The box holds every point of the small source. It has to, because a station or segment left
  // out here would make the rebuilt database differ from the first one.
  const ToolRun extracted = navdata("extract --xplane " + q(src) + " --box -1,-1,1,1 --out " + q(text));
  ASSERT_EQ(extracted.status, 0) << extracted.out;
  const std::string body = lunavex::testing::read_file(text);
  EXPECT_NE(body.find("NOT FOR REAL-WORLD NAVIGATION"), std::string::npos);
  EXPECT_NE(body.find("GPL-2.0-or-later"), std::string::npos);
  EXPECT_NE(body.find("Copyright test."), std::string::npos);  // the source's own notice
  // The airway's segments, listed out of order, come out as one chain in order.
  EXPECT_NE(body.find("AIRWAY UL9 1 AAAAA 0.1 0.1\nAIRWAY UL9 1 BBBBB 0.2 0.1\n"
                      "AIRWAY UL9 1 CCCCC 0.3 0.1\nAIRWAY UL9 1 DDDDD 0.4 0.1\n"),
            std::string::npos)
      << body;

  // This build has no --xplane and reads the extracted text instead. Both files follow a single
  // --text, which ends at --out.
  const ToolRun rebuilt =
      navdata("build --text " + q(text) + " " + q(tmp.path() / "takeoff.txt") + " --out " + q(tmp.path() / "text"));
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.out;
  // Compares the whole dump, with its counts and database name and period, so the text must carry
  // those as well as the records. UL9 and CCCCC are asked for here to bring the airway and a fix
  // into the comparison.
  EXPECT_EQ(dump(tmp.path() / "text", "--ident ZZTA --ident BCN --ident GL --ident UL9 --ident CCCCC"),
            dump(tmp.path() / "xp", "--ident ZZTA --ident BCN --ident GL --ident UL9 --ident CCCCC"));
  // Comparing bytes is stricter than comparing dumps: it also catches differences that the dump
  // does not print, such as record order or lost digits in a coordinate.
  for (const char* name : {"fmcapt1.fmc", "fmcapt3.fmc", "fmcvor.fmc", "fmcndb.fmc", "fmcisc.fmc", "fmcids.fmc", "fmcrte.fmc"}) {
    EXPECT_EQ(lunavex::testing::read_file(tmp.path() / "text" / name), lunavex::testing::read_file(tmp.path() / "xp" / name))
        << name;
  }
}

// The search and airway commands answer from a database built from X-Plane data as the source
// says: one identifier on several stations gives every one of them, an airway's points come in
// their chained order.
TEST(XplaneCommands, FindAndAirwayAgreeWithTheSource) {
  TempFolder tmp;
  const fs::path src = tmp.path() / "fg";
  // Supplies the airport, fixes and airway; its nav.dat is replaced just below, so this database
  // has no localizers.
  write_source(src);
  // A second VOR called BCN far away and an NDB of the same ident.
  write_file(src / "Navaids" / "nav.dat",
             "I\n810 Version\n"
             "3 0.5 0.5 23 11670 130 0.0 BCN  BARCELONA VOR-DME\n"
             "3 41.3 2.1 23 11420 130 0.0 BCN  FAR AWAY VOR\n"
             "2 0.6 0.6 0 398 25 0.0 BCN  SAME IDENT NDB\n"
             "99\n");
  write_file(tmp.path() / "takeoff.txt", lunavex::testing::takeoff_text());
  const ToolRun built = navdata("build --xplane " + q(src) + " --out " + q(tmp.path() / "xp") + " --text " +
                                q(tmp.path() / "takeoff.txt"));
  ASSERT_EQ(built.status, 0) << built.out;

  const ToolRun found = navdata("find " + q(tmp.path() / "xp") + " BCN --json");
  ASSERT_EQ(found.status, 0) << found.out;
  // A multiset keeps repeats, so a station reported twice fails the comparison just as a missing
  // one does. The order of the answers does not matter.
  std::multiset<std::tuple<std::string, double, double>> got;
  for (const json& c : json::parse(found.out)) {
    EXPECT_EQ(c["ident"], "BCN");
    got.insert({c["kind"].get<std::string>(), c["lat"].get<double>(), c["lon"].get<double>()});
  }
  // Compared without tolerance: positions such as 41.3 and 2.1 must survive the trip through the
  // data files as exactly these doubles.
  const std::multiset<std::tuple<std::string, double, double>> want = {
      {"vor", 0.5, 0.5}, {"vor", 41.3, 2.1}, {"ndb", 0.6, 0.6}};
  EXPECT_EQ(got, want) << found.out;
  // A fragment of the ident finds nothing.
  const ToolRun fragment = navdata("find " + q(tmp.path() / "xp") + " BC --json");
  // Finding nothing is a normal answer: status 0 and an empty list.
  ASSERT_EQ(fragment.status, 0) << fragment.out;
  EXPECT_TRUE(json::parse(fragment.out).empty()) << fragment.out;

  const ToolRun airway = navdata("airway " + q(tmp.path() / "xp") + " UL9 --json");
  ASSERT_EQ(airway.status, 0) << airway.out;
  std::vector<std::string> idents;
  // The order is kept as printed, since order is what is being tested; awy.dat lists the segments
  // as C-D, A-B and C-B.
  for (const json& p : json::parse(airway.out)) idents.push_back(p["ident"]);
  EXPECT_EQ(idents, (std::vector<std::string>{"AAAAA", "BBBBB", "CCCCC", "DDDDD"})) << airway.out;
}

// Status 2 stands for a command line that is wrong in itself, status 1 for a source that cannot be
// used.
TEST(XplaneCommands, BadUsageAndBadSourcesAreRefusedAndWriteNothing) {
  TempFolder tmp;
  const fs::path src = tmp.path() / "fg";
  write_source(src);
  const std::string s = q(src), out = q(tmp.path() / "out");
  // "1,2,3" lacks a number, and "3,0,1,1" has its south (3) above its north (1). The --bgl case is
  // refused while the options are parsed, so x.bgl need not exist. In the last case the folder
  // exists, but the source files sit one level deeper, in fg, where they are not looked for.
  const std::tuple<std::string, int, const char*> cases[] = {
      {"extract --xplane " + s + " --out " + out, 2, "extract needs --box"},
      {"extract --xplane " + s + " --box 1,2,3 --out " + out, 2, "--box needs S,W,N,E"},
      {"extract --xplane " + s + " --box 3,0,1,1 --out " + out, 2, "--box needs S,W,N,E"},
      {"build --xplane " + s, 2, "--out is needed"},
      {"build --xplane " + s + " --out " + out + " --frob", 2, "unknown option --frob"},
      {"build --xplane " + s + " --out " + out + " --bgl x.bgl", 2, "--bgl needs --wmm"},
      {"build --xplane " + q(tmp.path() / "nowhere") + " --out " + out, 1, "nowhere: not a folder"},
      {"build --xplane " + q(tmp.path()) + " --out " + out, 1, "no apt.dat or apt.dat.gz"},
  };
  for (const auto& [args, status, message] : cases) {
    const ToolRun r = navdata(args);
    EXPECT_EQ(r.status, status) << args << "\n" << r.out;
    // Usage messages go to the error stream, so r.out has to hold that stream as well as the
    // normal output.
    EXPECT_NE(r.out.find(message), std::string::npos) << args << "\n" << r.out;
    // All cases share one output path, so a folder created by an earlier case would show up in
    // each later one too.
    EXPECT_FALSE(fs::exists(tmp.path() / "out")) << args;
  }
  // A source of an unsupported version names the file.
  write_file(src / "Navaids" / "fix.dat", "I\n1101 Version\n99\n");
  // The arguments are correct and the other three files are still good, so the refusal can come
  // only from the version line of fix.dat.
  const ToolRun r = navdata("build --xplane " + s + " --out " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("fix.dat: line 2: not an X-Plane fix.dat file of a supported version"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(tmp.path() / "out"));
}

// ---- the world, when Debian's flightgear-data-base is installed --------------------------------

fs::path world_source() {
  const char* env = std::getenv("COCKPIT_XPLANE_SOURCE");
  return env && *env ? fs::path(env) : fs::path("/usr/share/games/flightgear");
}

// Lines of a gzip file split at blanks, read independently of the importer.
std::vector<std::vector<std::string>> rows_of(const fs::path& file) {
  std::vector<std::vector<std::string>> rows;
  gzFile f = gzopen(file.c_str(), "rb");
  if (!f) return rows;
  std::string text;
  char buf[1 << 16];
  // gzread returns 0 at the end of the file and -1 on an error; both end the loop.
  for (int n; (n = gzread(f, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  gzclose(f);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Field widths count Windows-1252 characters, not UTF-8 bytes: an accented letter is two bytes in
// the source but takes one place in the record.
std::size_t width(const std::string& utf8) { return runtime::utf8_to_cp1252(utf8).size(); }

TEST(XplaneWorld, DumpAgreesWithTheSourceOnCountsStationsAndAirports) {
  const fs::path fg = world_source();
  // The skip returns from the test here, so a machine without the data reports it as skipped, not
  // failed.
  if (!fs::exists(fg / "Airports" / "apt.dat.gz") || !fs::exists(fg / "Navaids" / "nav.dat.gz")) {
    GTEST_SKIP() << "FlightGear's navigation data is not installed (apt-get install flightgear-data-base, "
                    "or COCKPIT_XPLANE_SOURCE=<folder>)";
  }
  TempFolder tmp;
  write_file(tmp.path() / "takeoff.txt", lunavex::testing::takeoff_text());
  const ToolRun built = navdata("build --xplane " + q(fg) + " --out " + q(tmp.path() / "Data") + " --text " +
                                q(tmp.path() / "takeoff.txt"));
  ASSERT_EQ(built.status, 0) << built.out;

  // Counts straight from the source lines.
  const auto apt = rows_of(fg / "Airports" / "apt.dat.gz");
  std::int64_t airports = 0, runways = 0;
  std::map<std::string, std::vector<std::vector<std::string>>> egll;  // row code -> rows of EGLL
  std::string current;
  std::int64_t current_runways = 0;
  // An airport's runways follow its header row, so it can be judged only when the next header or
  // the end of the file is reached. It counts with a four-character ident and at least one land
  // runway, and each runway adds two ends. Before the first header `current` is empty and nothing
  // is counted.
  auto close_airport = [&] {
    if (width(current) == 4 && current_runways > 0) {
      ++airports;
      runways += 2 * current_runways;
    }
  };
  for (const auto& row : apt) {
    if (row.empty()) continue;
    // Seaplane bases (16) and heliports (17) must end the previous airport too, or their rows
    // would be credited to it. With no land runway of their own they add nothing.
    if (row[0] == "1" || row[0] == "16" || row[0] == "17") {
      close_airport();
      current = row.size() > 4 ? row[4] : "";
      current_runways = 0;
      if (current == "EGLL") egll["1"].push_back(row);
    } else if (row[0] == "100") {
      ++current_runways;
      if (current == "EGLL") egll["100"].push_back(row);
    }
  }
  // No header follows the last airport, so it is closed by hand.
  close_airport();
  std::int64_t vors = 0, ndbs = 0;
  std::vector<std::vector<std::string>> bcn, egll_ils;
  for (const auto& row : rows_of(fg / "Navaids" / "nav.dat.gz")) {
    // Drops the version line's short neighbours and the closing 99, and makes row[7] and row[8]
    // valid to index below.
    if (row.size() < 9) continue;
    if (row[0] == "3" && width(row[7]) <= 3) ++vors;
    if (row[0] == "2" && width(row[7]) <= 3) ++ndbs;
    if (row[0] == "3" && row[7] == "BCN") bcn.push_back(row);
    // Takes only localizers that belong to an ILS (row code 4); a localizer alone has code 5.
    if (row[0] == "4" && row[8] == "EGLL") egll_ils.push_back(row);
  }
  std::int64_t fixes = 0;
  // A fix row has exactly three fields: latitude, longitude and ident. The comparison adds 1 or 0
  // for each row.
  for (const auto& row : rows_of(fg / "Navaids" / "fix.dat.gz")) fixes += row.size() == 3 && width(row[2]) <= 5;
  std::set<std::string> airway_names;
  for (const auto& row : rows_of(fg / "Navaids" / "awy.dat.gz")) {
    if (row.size() < 10) continue;
    // One segment can serve several airways, with their names joined by hyphens: "UL9-UN57" gives
    // two names.
    std::stringstream names(row[9]);
    for (std::string n; std::getline(names, n, '-');) airway_names.insert(n);
  }

  const json d = dump(tmp.path() / "Data", "--ident EGLL --ident BCN");
  EXPECT_EQ(d["counts"]["airports"], airports);
  EXPECT_EQ(d["counts"]["runways"], runways);
  EXPECT_EQ(d["counts"]["vors"], vors);
  EXPECT_EQ(d["counts"]["ndbs"], ndbs);
  EXPECT_EQ(d["counts"]["intersections"], fixes);
  // Each name is at least one chain; a name in several regions is more.
  EXPECT_GE(d["counts"]["airways"].get<std::size_t>(), airway_names.size());

  // EGLL: its elevation, every runway end, and each ILS on its end.
  const json* airport = nullptr;
  std::vector<json> vor_records;
  for (const json& r : d["records"]) {
    if (r["kind"] == "airport") airport = &r;
    if (r["kind"] == "vor") vor_records.push_back(r);
  }
  ASSERT_NE(airport, nullptr);
  ASSERT_EQ(egll["1"].size(), 1u);
  EXPECT_EQ((*airport)["elevation"], std::stoi(egll["1"][0][1]));
  std::set<std::string> source_ends, dumped_ends;
  for (const auto& row : egll["100"]) {
    // Each end takes nine fields of a runway row, which puts the idents at 8 and 8 + 9 = 17.
    source_ends.insert(row[8]);
    source_ends.insert(row[17]);
  }
  for (const json& r : (*airport)["runways"]) dumped_ends.insert(r["ident"].get<std::string>());
  EXPECT_EQ(dumped_ends, source_ends);
  ASSERT_FALSE(egll_ils.empty());
  for (const auto& ils : egll_ils) {
    // Without this flag an ILS whose runway is absent from the dump would pass with nothing
    // compared.
    bool found = false;
    for (const json& r : (*airport)["runways"]) {
      if (r["ident"] != ils[9]) continue;
      found = true;
      // The dumped ident is padded with blanks to its field width, the source's is not.
      EXPECT_EQ(runtime::trim(r["ils"].get<std::string>()), ils[7]);
      EXPECT_NEAR(r["ils_frequency"].get<double>(), std::stod(ils[4]) / 100, 1e-4);
    }
    EXPECT_TRUE(found) << ils[9];
  }
  // Every VOR called BCN, with its place, frequency and name.
  ASSERT_EQ(vor_records.size(), bcn.size());
  for (const auto& row : bcn) {
    bool found = false;
    for (const json& r : vor_records) {
      // Records are paired by latitude, to about 11 m, which works as long as no two VORs called
      // BCN share one.
      if (std::abs(r["lat"].get<double>() - std::stod(row[1])) > 1e-4) continue;
      found = true;
      EXPECT_NEAR(r["lon"].get<double>(), std::stod(row[2]), 1e-4);
      char frequency[16];
      // Two fixed decimals, as the dump prints them: 11670 becomes "116.70", not "116.7".
      std::snprintf(frequency, sizeof frequency, "%.2f", std::stod(row[4]) / 100);
      EXPECT_EQ(r["frequency"], frequency);
      std::string name;
      // The name is everything from field 8 on, joined again with single blanks. The record holds
      // 29 characters, so the comparison expects names that fit uncut.
      for (std::size_t i = 8; i < row.size(); ++i) name += (i > 8 ? " " : "") + row[i];
      EXPECT_EQ(r["name"], name);
    }
    EXPECT_TRUE(found) << row[1];
  }
}

// On the world data: every VOR of a duplicated identifier is a candidate, and each airway's
// points follow one another as segments of that airway in the source.
TEST(XplaneWorld, FindAndAirwayAgreeWithTheSource) {
  const fs::path fg = world_source();
  if (!fs::exists(fg / "Navaids" / "nav.dat.gz") || !fs::exists(fg / "Navaids" / "awy.dat.gz")) {
    GTEST_SKIP() << "FlightGear's navigation data is not installed (apt-get install flightgear-data-base, "
                    "or COCKPIT_XPLANE_SOURCE=<folder>)";
  }
  TempFolder tmp;
  write_file(tmp.path() / "takeoff.txt", lunavex::testing::takeoff_text());
  const ToolRun built = navdata("build --xplane " + q(fg) + " --out " + q(tmp.path() / "Data") + " --text " +
                                q(tmp.path() / "takeoff.txt"));
  ASSERT_EQ(built.status, 0) << built.out;

  // Whole numbers make positions comparable in a set despite rounding in the files: 41.3 degrees
  // becomes 413000.
  std::set<std::pair<long, long>> bcn_source;  // VOR positions in 1e-4 degrees
  for (const auto& row : rows_of(fg / "Navaids" / "nav.dat.gz"))
    if (row.size() >= 9 && row[0] == "3" && row[7] == "BCN")
      bcn_source.insert({std::lround(std::stod(row[1]) * 1e4), std::lround(std::stod(row[2]) * 1e4)});
  // With a single BCN the test would say nothing about duplicated identifiers.
  ASSERT_GE(bcn_source.size(), 2u);
  const ToolRun found = navdata("find " + q(tmp.path() / "Data") + " BCN --json");
  ASSERT_EQ(found.status, 0) << found.out;
  // NDBs of the same ident are valid answers too, but the source set holds only VORs, so they are
  // left out below.
  std::set<std::pair<long, long>> bcn_found;
  for (const json& c : json::parse(found.out))
    if (c["kind"] == "vor")
      bcn_found.insert({std::lround(c["lat"].get<double>() * 1e4), std::lround(c["lon"].get<double>() * 1e4)});
  EXPECT_EQ(bcn_found, bcn_source);

  // Segments of UL9 in the source, either way round.
  std::set<std::pair<std::string, std::string>> segments;
  for (const auto& row : rows_of(fg / "Navaids" / "awy.dat.gz")) {
    if (row.size() < 10) continue;
    std::stringstream names(row[9]);
    for (std::string n; std::getline(names, n, '-');)
      if (n == "UL9") {
        // Stored both ways round because a chain may pass a segment against the direction in which
        // the source lists it.
        segments.insert({row[0], row[3]});
        segments.insert({row[3], row[0]});
      }
  }
  ASSERT_FALSE(segments.empty());
  const ToolRun airway = navdata("airway " + q(tmp.path() / "Data") + " UL9 --json");
  ASSERT_EQ(airway.status, 0) << airway.out;
  const json points = json::parse(airway.out);
  ASSERT_GE(points.size(), 2u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // A change of entry marks the start of another chain of the same name; the step from one chain
    // to the next is not a segment and must not be looked up.
    if (points[i]["entry"] != points[i - 1]["entry"]) continue;
    EXPECT_TRUE(segments.count({points[i - 1]["ident"].get<std::string>(), points[i]["ident"].get<std::string>()}))
        << points[i - 1]["ident"] << " -> " << points[i]["ident"];
  }
}

}  // namespace
}  // namespace navdata::xplane
