// The navdata tool as users and scripts run it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/test_support.h"
#include "gauges/displays/nd/map_tiles.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;
using testing::write_file;

using testing::ToolRun;

// Runs the built navdata tool as a separate process and judges it by exit status, printed text and
// the files it leaves. A test typically writes small text sources into its own temporary folder,
// builds a Data folder from them, then queries that folder with other subcommands or damages it to
// provoke an error. Results are checked against literal expectations and, for map tiles and
// magnetic variation, against the program's own reading code. Status 2 marks an unknown command or
// a refused option value, 1 the other failures.
ToolRun navdata(const std::string& arguments) { return testing::run_tool(NAVDATA_TOOL, arguments); }

using testing::shell_quoted;

// The quoted text source `name` of the folder and, after it, the take-off tables that every
// Data folder the program can start from needs.
std::string sources(const TempFolder& dir, const char* name) {
  // Written on each call, so a test supplies its own source alone. The returned paths both belong
  // to one --text option, so the caller must put the next option straight after them.
  write_file(dir.path() / "takeoff.txt", testing::takeoff_text());
  return shell_quoted(dir.path() / name) + " " + shell_quoted(dir.path() / "takeoff.txt");
}

// Root under which the tests find assets/wmm. Without COCKPIT_SOURCE_DIR it is the working
// directory, so the magnetic model tests must then run from the source root.
std::string source_dir() {
  const char* s = std::getenv("COCKPIT_SOURCE_DIR");
  return s ? s : ".";
}

// BOS names two VORs and an NDB, so one lookup must return several records from two tables. KBOS
// has one runway end with an ILS and one without, 22 listed before 04R. Adding a place here
// changes the counts expected below.
constexpr const char* kText = R"(DATABASE TOOLTEST 26 FEB 19 MAR 18
AIRPORT KBOS 42.3643 -71.0052 20
RUNWAY KBOS 22 42.37 -70.999 220 215 7000 110.70 ILS
RUNWAY KBOS 04R 42.35 -71.01 40 35 10005 -
AIRPORT KJFK 40.6413 -73.7781 13
VOR BOS 42.3574 -70.9895 112.70 BOSTON
NDB BOS 42.1 -71.2 382 BOSTON NDB
VOR BOS 55.1 12.3 114.20 FAR AWAY
FIX ABCDE 1 2
AIRWAY J75 1 BOS 42.3574 -70.9895
AIRWAY J75 1 ABCDE 1 2
)";

TEST(NavdataTool, BuildThenDumpReadsEveryRecordOfAnIdent) {
  TempFolder dir;
  write_file(dir.path() / "src.txt", kText);
  write_file(dir.path() / "takeoff.txt", testing::takeoff_text());
  const auto data = dir.path() / "Data";
  const ToolRun build = navdata("build --text " + shell_quoted(dir.path() / "src.txt") + " " + shell_quoted(dir.path() / "takeoff.txt") +
                            " --out " + shell_quoted(data));
  ASSERT_EQ(build.status, 0) << build.out;
  EXPECT_TRUE(std::filesystem::exists(data / "fmcvspd.fmc"));

  const ToolRun dump = navdata("dump " + shell_quoted(data) + " --json --ident BOS --ident KBOS --ident NONE");
  ASSERT_EQ(dump.status, 0) << dump.out;
  const auto j = nlohmann::json::parse(dump.out);
  // Counts cover the whole database whatever idents were asked for. The two BOS VORs count
  // separately, and J75 counts once although it has two lines.
  EXPECT_EQ(j["counts"], nlohmann::json::parse(
                             R"({"airports":2,"runways":2,"vors":2,"ndbs":1,"intersections":1,"airways":1})"));
  EXPECT_EQ(j["database"]["name"], "TOOLTEST");
  EXPECT_EQ(j["database"]["period"], "FEB19MAR18/26");
  const auto& r = j["records"];
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0]["kind"], "vor");
  EXPECT_EQ(r[0]["frequency"], "112.70");
  EXPECT_EQ(r[1]["kind"], "vor");
  EXPECT_EQ(r[1]["name"], "FAR AWAY");
  EXPECT_EQ(r[1]["lat"], 55.1);
  EXPECT_EQ(r[2]["kind"], "ndb");
  EXPECT_EQ(r[2]["name"], "BOSTON NDB");
  EXPECT_EQ(r[3]["kind"], "airport");
  EXPECT_EQ(r[3]["elevation"], 20);
  ASSERT_EQ(r[3]["runways"].size(), 2u);
  // The runway ends come back as 04R, 22, the reverse of the source, so index 1 is the end with
  // the ILS and the 7000 ft length. An end whose source says - reads NO ILS with a trailing space.
  EXPECT_EQ(r[3]["runways"][0]["ident"], "04R");
  EXPECT_EQ(r[3]["runways"][0]["ils"], "NO ILS ");
  EXPECT_EQ(r[3]["runways"][1]["ils_frequency"], 110.7);
  EXPECT_EQ(r[3]["runways"][1]["length"], 7000);
}

// The ND's map tiles from a Data folder: every place the dump counts, each in the tile of its
// position, with its values.
TEST(NavdataTool, TilesHoldEveryPlaceInTheTileOfItsPosition) {
  namespace d = pellwick::displays;
  TempFolder dir;
  write_file(dir.path() / "src.txt", kText);
  write_file(dir.path() / "takeoff.txt", testing::takeoff_text());
  const auto data = dir.path() / "Data", tiles = dir.path() / "MapData";
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data)).status, 0);
  const ToolRun run = navdata("tiles " + shell_quoted(data) + " --out " + shell_quoted(tiles));
  ASSERT_EQ(run.status, 0) << run.out;
  // Four kinds by six bands by twelve sectors make 288 files, so tiles without a place are written
  // too. The places are 2 airports, 2 VORs, 1 NDB and 1 intersection; runways and airways are not
  // counted.
  EXPECT_THAT(run.out, HasSubstr("288 tile files, 6 places"));
  const auto dump = nlohmann::json::parse(navdata("dump " + shell_quoted(data) + " --json").out);

  auto file_of = [&](d::MapKind kind, int tile) { return tiles / d::map_tile_file_name(kind, tile); };
  std::map<std::string, std::vector<d::MapTileRecord>> found;
  std::size_t files = 0;
  // The order must follow the numeric values of MapKind, as the loop index is both cast to the
  // enum and used to pick the name. The names are also the keys of the dump's counts.
  const char* names[] = {"airports", "vors", "ndbs", "intersections"};
  for (std::size_t kind = 0; kind < d::kMapKinds; ++kind) {
    for (int band = 1; band <= 6; ++band) {
      for (int sector = 1; sector <= 12; ++sector) {
        const int tile = 100 * band + sector;
        const auto file = file_of(static_cast<d::MapKind>(kind), tile);
        files += std::filesystem::exists(file) ? 1 : 0;
        const auto records = d::map_tile_read_file(static_cast<d::MapKind>(kind), file);
        for (const auto& r : records) {
          // Recomputes the tile from the stored position, so a record filed under a wrong tile
          // fails even when the totals agree.
          EXPECT_EQ(d::map_tile_of(r.latitude, r.longitude), tile) << r.ident;
          found[names[kind]].push_back(r);
        }
      }
    }
    EXPECT_EQ(found[names[kind]].size(), dump["counts"][names[kind]].get<std::size_t>()) << names[kind];
  }
  EXPECT_EQ(files, 288u);
  ASSERT_EQ(found["vors"].size(), 2u);
  // Both VORs have the ident BOS, so the frequency tells them apart: 112.70 MHz is stored as
  // 112700. The first is the one whose tile comes earlier in the loops above.
  EXPECT_STREQ(found["vors"][0].ident, "BOS");
  EXPECT_EQ(found["vors"][0].value_1, 112700) << "kHz";
  EXPECT_EQ(found["ndbs"][0].value_1, 382);
  EXPECT_STREQ(found["airports"][0].ident, "KBOS");
  EXPECT_EQ(found["airports"][0].value_1, 20) << "elevation";
  EXPECT_EQ(found["airports"][0].value_2, 2) << "runways";
}

TEST(NavdataTool, FindAirwayAndProceduresGoThroughTheProgramsRoutines) {
  TempFolder dir;
  // Gives J75 a second entry that meets the first again at BOS, and adds a SID with two legs and a
  // STAR with none. The LEG lines belong to the SID line above them.
  write_file(dir.path() / "src.txt", std::string(kText) + R"(
AIRWAY J75 2 XXX 5 6
AIRWAY J75 2 BOS 42.3574 -70.9895
SID KBOS BLZZR4 BLZZR ALL
LEG ABCDE 1 2 3000 0 A
LEG BOS 42.3574 -70.9895 5000 4000 T
STAR KBOS ROBUC1 ROBUC 04R
)");
  const auto data = dir.path() / "Data";
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data)).status, 0);

  const ToolRun find = navdata("find " + shell_quoted(data) + " BOS --json");
  ASSERT_EQ(find.status, 0) << find.out;
  // The index counts within each table, so the NDB starts again at 0.
  EXPECT_EQ(nlohmann::json::parse(find.out), nlohmann::json::parse(R"([
    {"kind":"vor","index":0,"ident":"BOS","name":"BOSTON","lat":42.3574,"lon":-70.9895},
    {"kind":"vor","index":1,"ident":"BOS","name":"FAR AWAY","lat":55.1,"lon":12.3},
    {"kind":"ndb","index":0,"ident":"BOS","name":"BOSTON NDB","lat":42.1,"lon":-71.2}])"));
  EXPECT_EQ(navdata("find " + shell_quoted(data) + " ABCDE").out, "intersection 0 ABCDE 1 2\n");
  // An ident must match in full: BO is a prefix of BOS and prints nothing. TOOLONG is an error
  // instead of an empty answer.
  EXPECT_EQ(navdata("find " + shell_quoted(data) + " BO").out, "");
  EXPECT_EQ(navdata("find " + shell_quoted(data) + " TOOLONG").status, 1);

  const ToolRun airway = navdata("airway " + shell_quoted(data) + " J75 --json");
  ASSERT_EQ(airway.status, 0) << airway.out;
  std::vector<std::pair<int, std::string>> points;
  for (const auto& p : nlohmann::json::parse(airway.out)) points.emplace_back(p["entry"], p["ident"]);
  EXPECT_EQ(points, (std::vector<std::pair<int, std::string>>{{1, "BOS"}, {1, "ABCDE"}, {2, "XXX"}, {2, "BOS"}}));
  EXPECT_EQ(navdata("airway " + shell_quoted(data) + " J75").out,
            "# J75 entry 1 of 2\nBOS 42.3574 -70.9895\nABCDE 1 2\n\n# J75 entry 2 of 2\nXXX 5 6\nBOS 42.3574 -70.9895\n");

  const ToolRun procedures = navdata("procedures " + shell_quoted(data) + " KBOS");
  ASSERT_EQ(procedures.status, 0) << procedures.out;
  // The leg ABCDE 1 2 3000 0 A prints as ABCDE/A3000, its zero second altitude left out, while
  // 5000 4000 T prints as T5000-4000. The STAR without legs still gets its line, ending at the
  // colon.
  EXPECT_EQ(procedures.out, "SID BLZZR4\n  BLZZR.ALL: ABCDE/A3000 BOS/T5000-4000\nSTAR ROBUC1\n  ROBUC.04R:\n");
  // The arrivals file is cut to one byte after the good listing above, which needs it whole. The
  // departures stay intact, so the error must name get_stars.
  testing::write_file(data / "STAR" / "KBOS.fmc", "\x05");
  const ToolRun broken = navdata("procedures " + shell_quoted(data) + " KBOS");
  EXPECT_EQ(broken.status, 1);
  EXPECT_THAT(broken.out, HasSubstr("Error Number 62 in Sub get_stars"));
}

TEST(NavdataTool, AnAirwayLongerThanTheProgramHoldsPrintsWhatTheProgramKeeps) {
  TempFolder dir;
  std::string text(kText);
  // P100 to P304 make 205 points. The ident stays four characters long, and the remainder keeps
  // the longitude at 0 to 89.
  for (int i = 0; i < 205; ++i) text += "AIRWAY J80 1 P" + std::to_string(100 + i) + " 10 " + std::to_string(i % 90) + "\n";
  write_file(dir.path() / "src.txt", text);
  const auto data = dir.path() / "Data";
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data)).status, 0);
  const ToolRun airway = navdata("airway " + shell_quoted(data) + " J80 --json");
  ASSERT_EQ(airway.status, 0) << airway.out;
  const auto points = nlohmann::json::parse(airway.out);
  // The first 201 points stay and the last 4 are dropped without an error: index 200 is 100 + 200,
  // hence P300.
  ASSERT_EQ(points.size(), 201u);
  EXPECT_EQ(points.back()["ident"], "P300");
}

TEST(NavdataTool, MagneticVariationFromTheModelAtAFixedDate) {
  TempFolder dir;
  write_file(dir.path() / "src.txt", kText);
  const auto data = dir.path() / "Data";
  const auto bgl = dir.path() / "SCENERY" / "magdec.bgl";
  const std::string wmm = shell_quoted(source_dir() + "/assets/wmm/WMM2025.COF");
  const ToolRun build = navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data) + " --wmm " +
                            wmm + " --date 2026-01-01 --bgl " + shell_quoted(bgl));
  ASSERT_EQ(build.status, 0) << build.out;
  EXPECT_EQ(testing::read_file(bgl), testing::read_file(data / "magdec.fmc"));

  NavDatabase nav;
  nav.data_folder = data;
  const ToolRun london = navdata("dump " + shell_quoted(data) + " --magvar 51.5,-0.1");
  ASSERT_EQ(london.status, 0) << london.out;
  // Compared within a few float steps, so the tool must print enough digits for the value to
  // survive the trip through text.
  EXPECT_FLOAT_EQ(std::stof(london.out), get_magnetic_variation(nav, 51.5f, -0.1f));
  // The comparison above would pass if tool and program shared a wrong grid, so the values near
  // London and Sydney are also held to within a degree of fixed numbers.
  EXPECT_NEAR(std::stof(london.out), 1.1, 1.0);
  EXPECT_NEAR(std::stof(navdata("dump " + shell_quoted(data) + " --magvar -33.9,151.2").out), 12.8, 1.0);

  // The same date gives the same bytes; another date another grid.
  const auto again = dir.path() / "Again";
  // No --date is passed here, so equal bytes also show that the default gives the grid of
  // 2026-01-01.
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(again) + " --wmm " + wmm).status, 0);
  EXPECT_EQ(testing::read_file(again / "magdec.fmc"), testing::read_file(data / "magdec.fmc"));
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(again) + " --wmm " + wmm +
                    " --date 2029-06-30").status, 0);
  EXPECT_NE(testing::read_file(again / "magdec.fmc"), testing::read_file(data / "magdec.fmc"));
}

TEST(NavdataTool, ASourceThatGivesAnUnloadableDataFolderIsRefusedByTable) {
  TempFolder dir;
  write_file(dir.path() / "takeoff.txt", testing::takeoff_text());
  const std::string all = "AIRPORT KBOS 1 2 3\nVOR BOS 1 2 3 B\nNDB BO 1 2 3 B\nFIX ABCDE 1 2\n";
  // The source without one kind of line, and what the refusal names.
  const std::pair<const char*, const char*> cases[] = {
      {"AIRPORT", "no airports (fmcapt1.fmc)"}, {"VOR", "no VORs (fmcvor.fmc)"}, {"NDB", "no NDBs (fmcndb.fmc)"},
      {"FIX", "no intersections (fmcisc.fmc)"}, {"", "no take-off tables"}};
  for (const auto& [left_out, named] : cases) {
    std::string text;
    std::istringstream lines(all);
    // Drops the lines that begin with left_out. The empty entry is tested first, because an empty
    // prefix matches at the start of each line and would drop them all.
    for (std::string line; std::getline(lines, line);)
      if (*left_out == '\0' || line.rfind(left_out, 0) != 0) text += line + "\n";
    write_file(dir.path() / "src.txt", text);
    const std::string takeoff = *left_out ? " " + shell_quoted(dir.path() / "takeoff.txt") : "";
    // The same folder name serves each round, so a folder left behind by one case would fail the
    // later ones as well.
    const auto out = dir.path() / "Data";
    const ToolRun r = navdata("build --text " + shell_quoted(dir.path() / "src.txt") + takeoff + " --out " + shell_quoted(out));
    EXPECT_EQ(r.status, 1) << named;
    EXPECT_THAT(r.out, HasSubstr(named));
    EXPECT_FALSE(std::filesystem::exists(out)) << named;
  }
}

TEST(NavdataTool, FailuresSayWhatAndExitNonZero) {
  TempFolder dir;
  write_file(dir.path() / "bad.txt", "FIX ABCDE 1 2\nFIX TOOLONG 1 2\n");
  const ToolRun bad = navdata("build --text " + shell_quoted(dir.path() / "bad.txt") + " --out " + shell_quoted(dir.path() / "D"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.out, HasSubstr("bad.txt:2: fix ident \"TOOLONG\""));

  write_file(dir.path() / "ok.txt", "AIRPORT KBOS 1 2 3\nVOR BOS 1 2 3 B\nNDB BO 1 2 3 B\nFIX ABCDE 1 2\n");
  ASSERT_EQ(navdata("build --text " + sources(dir, "ok.txt") + " --out " + shell_quoted(dir.path() / "D")).status, 0);
  // Takes one table out of a complete folder, so the refusal can be put down to this file alone.
  std::filesystem::remove(dir.path() / "D" / "fmcisc.fmc");
  const ToolRun missing = navdata("dump " + shell_quoted(dir.path() / "D") + " --json");
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.out, HasSubstr("fmcisc.fmc"));

  EXPECT_EQ(navdata("frobnicate").status, 2);
  // The folder still lacks fmcisc.fmc here; status 2 instead of 1 shows that the bad value is
  // reported ahead of the missing table.
  EXPECT_EQ(navdata("dump " + shell_quoted(dir.path() / "D") + " --magvar north").status, 2);
  const ToolRun help = navdata("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("RUNWAY   <icao> <ident>"));
}

// Impossible values are refused by name before anything is written: a latitude past 90 gave a
// variation of 0, any year was taken for the model (one of 2147483647 overflowed), and a text
// that is a FIFO or a device waited for a writer or was read as one endless line.
TEST(NavdataTool, ImpossibleValuesAndInputsAreRefusedByName) {
  TempFolder dir;
  write_file(dir.path() / "src.txt", kText);
  const auto data = dir.path() / "Data";
  ASSERT_EQ(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data)).status, 0);
  // Both latitude limits and the eastern longitude limit are passed. With nan both < and > are
  // false, so a plain out-of-range comparison would let it through.
  for (const char* place : {"91,0", "-90.5,0", "0,181", "nan,0"}) {
    const ToolRun r = navdata("dump " + shell_quoted(data) + " --magvar " + place);
    EXPECT_EQ(r.status, 2) << place << ": " << r.out;
    EXPECT_THAT(r.out, HasSubstr("latitude -90 to 90, longitude -180 to 180")) << place;
  }
  const std::string wmm = shell_quoted(source_dir() + "/assets/wmm/WMM2025.COF");
  const auto out = dir.path() / "Out";
  // 2024-12-31 is the day before the model's first year, 2026-02-30 lies inside its years but is
  // not a calendar day, and 2147483647 is the largest 32-bit signed integer, so adding one to that
  // year overflows.
  for (const char* date : {"2040-01-01", "2024-12-31", "2147483647-01-01", "2026-02-30", "9999-12-31"}) {
    const ToolRun r = navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(out) + " --wmm " + wmm +
                              " --date " + date);
    EXPECT_EQ(r.status, 2) << date << ": " << r.out;
    EXPECT_THAT(r.out, HasSubstr(std::string("date \"") + date + "\"")) << date;
    EXPECT_FALSE(std::filesystem::exists(out)) << date << ": written all the same";
  }
  EXPECT_THAT(navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(out) + " --wmm " + wmm +
                      " --date 2040-01-01").out,
              HasSubstr("outside the years of the magnetic model WMM-2025 (2025 to 2030)"));

  const auto fifo = dir.path() / "fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing opens the other end, so a tool that simply opened the file for reading would hang here
  // and the test with it.
  const ToolRun from_fifo = navdata("build --text " + shell_quoted(fifo) + " --out " + shell_quoted(out));
  EXPECT_EQ(from_fifo.status, 1);
  EXPECT_THAT(from_fifo.out, HasSubstr("fifo.txt: is not a regular file (a FIFO)"));
  // Skipped where testkit reports a fault with the device. /dev/zero yields zero bytes without end
  // and no newline, so reading a line from it would not finish.
  if (testkit::character_device_fault("/dev/zero").empty()) {
    const ToolRun from_zero = navdata("build --text /dev/zero --out " + shell_quoted(out));
    EXPECT_EQ(from_zero.status, 1);
    EXPECT_THAT(from_zero.out, HasSubstr("/dev/zero: is not a regular file (a character device)"));
  }
}

// The tool's outputs never replace what is not a regular file: a FIFO nobody reads and a folder
// are refused with the reason and stay; a symbolic link is followed and stays a link; a full
// device says so. Each write went to a temporary file renamed over the target, whatever it was.
TEST(NavdataTool, WritesNeverReplaceWhatIsNotARegularFile) {
  TempFolder dir;
  write_file(dir.path() / "src.txt", kText);
  const std::string wmm = shell_quoted(source_dir() + "/assets/wmm/WMM2025.COF");
  const auto data = dir.path() / "Data";
  const auto build_with_bgl = [&](const std::filesystem::path& bgl) {
    return navdata("build --text " + sources(dir, "src.txt") + " --out " + shell_quoted(data) + " --wmm " + wmm +
                   " --bgl " + shell_quoted(bgl));
  };
  const auto fifo = dir.path() / "magdec.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing without blocking fails with ENXIO when nobody has it open for
  // reading, which is the text in brackets.
  const ToolRun to_fifo = build_with_bgl(fifo);
  EXPECT_EQ(to_fifo.status, 1);
  EXPECT_THAT(to_fifo.out, HasSubstr("magdec.fifo: is a FIFO that no program reads (No such device or address)"));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  write_file(dir.path() / "grid.bgl", "old");
  std::filesystem::create_symlink(dir.path() / "grid.bgl", dir.path() / "link.bgl");
  ASSERT_EQ(build_with_bgl(dir.path() / "link.bgl").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.bgl"));
  EXPECT_EQ(testing::read_file(dir.path() / "grid.bgl"), testing::read_file(data / "magdec.fmc"));

  std::filesystem::create_directory(dir.path() / "folder.bgl");
  const ToolRun to_folder = build_with_bgl(dir.path() / "folder.bgl");
  EXPECT_EQ(to_folder.status, 1);
  EXPECT_THAT(to_folder.out, HasSubstr("folder.bgl: is a folder"));

  if (testkit::character_device_fault("/dev/full").empty()) {
    // /dev/full fails each write for lack of space. It is reached through a link in the temporary
    // folder, so a rename over the target would show as a lost link.
    std::filesystem::create_symlink("/dev/full", dir.path() / "full.bgl");
    const ToolRun to_full = build_with_bgl(dir.path() / "full.bgl");
    EXPECT_EQ(to_full.status, 1);
    EXPECT_THAT(to_full.out, HasSubstr("No space left on device"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "full.bgl"));
  }

  // The station file and the map tiles.
  const ToolRun stations =
      navdata("stations --text " + shell_quoted(dir.path() / "src.txt") + " --out " + shell_quoted(fifo));
  EXPECT_EQ(stations.status, 1);
  EXPECT_THAT(stations.out, HasSubstr("is a FIFO that no program reads"));
  const auto tiles = dir.path() / "MapData";
  std::filesystem::create_directories(tiles);
  // Stands in the way of one tile file. The build through link.bgl has already left a complete
  // Data folder for the tiles command to read.
  ASSERT_EQ(::mkfifo((tiles / "AP101.MMP").c_str(), 0600), 0);
  const ToolRun to_tiles = navdata("tiles " + shell_quoted(data) + " --out " + shell_quoted(tiles));
  EXPECT_EQ(to_tiles.status, 1);
  EXPECT_THAT(to_tiles.out, HasSubstr("AP101.MMP: is not a regular file (a FIFO)"));
  EXPECT_TRUE(std::filesystem::is_fifo(tiles / "AP101.MMP"));
}

}  // namespace
}  // namespace lunavex
