// cdutool as users and scripts run it: the screen after a few keys, as text, JSON and a
// picture; the shared blocks of the session; and the runs it refuses, which leave the
// program folder as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fmc/core/kit/page_text.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/navdb/test_support.h"
#include "link/protocol.h"
#include "platform/draw/draw.h"
#include "platform/ipc/ipc_test_support.h"
#include "runtime/cp1252.h"
#include "link/gauge_blocks.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using lunavex::testing::built_program_folder;
using lunavex::testing::ProgramFolder;
using lunavex::testing::read_file;
using lunavex::testing::shell_quoted;
using lunavex::testing::ToolRun;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The region database the build makes (assets/navdata/region.txt): its name, its period as
// the IDENT page shows it, and EGLL's reference point.
constexpr const char* kDatabaseName = "FLIGHTGEAR";
constexpr const char* kDatabasePeriod = "SEP19OCT16/13";
constexpr float kEgllLat = 51.47122f, kEgllLon = -0.46097776f;


// Every file under a folder with its bytes (links to the built artwork are not followed).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_symlink()) files[fs::relative(entry.path(), root).string()] = "-> " + fs::read_symlink(entry).string();
    else if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = read_file(entry.path());
  }
  return files;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Every test runs the tool in a cockpit session of its own: one FMC per session.
class CduTool : public platform::ipc::testing::OwnSession {
 protected:
  ToolRun cdutool(const std::string& arguments) const {
    return lunavex::testing::run_tool(in_session(CDUTOOL_PATH), arguments);
  }
  ToolRun cdutool_in(const fs::path& folder, const std::string& arguments) const {
    return cdutool("--folder " + shell_quoted(folder) + " " + arguments);
  }
};

TEST_F(CduTool, WithoutStepsItPrintsTheIdentPageOfTheBuiltSimulatorRoot) {
  const ToolRun run = cdutool("");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 15u) << run.out;
  EXPECT_THAT(lines[0], HasSubstr("IDENT"));
  EXPECT_THAT(lines[0], HasSubstr("1 / 1"));
  EXPECT_THAT(lines[1], StartsWith("MODEL"));
  EXPECT_THAT(lines[2], StartsWith("A319"));  // IdentName of the shipped settings
  EXPECT_THAT(lines[3], StartsWith("NAV DATA"));
  EXPECT_THAT(lines[3], HasSubstr("ACTIVE"));
  EXPECT_EQ(lines[4].substr(0, std::string(kDatabaseName).size()), kDatabaseName);
  EXPECT_THAT(lines[4], ::testing::EndsWith(kDatabasePeriod));
  EXPECT_EQ(lines[14], "EXEC off  MSG off  page 10");
}

TEST_F(CduTool, PosInitTakesAWholeAirportAndRefusesAFragment) {
  // IDENT's 6L opens INIT/REF INDEX, whose 2L opens POS INIT.
  const std::string pos_init = "6L 2L type:";
  const ToolRun whole = cdutool(pos_init + "egll 2L");
  ASSERT_EQ(whole.status, 0) << whole.out;
  auto lines = lines_of(whole.out);
  ASSERT_EQ(lines.size(), 15u) << whole.out;
  EXPECT_THAT(lines[0], HasSubstr("POS INIT"));
  EXPECT_THAT(lines[3], StartsWith("REF AIRPORT"));
  const std::string position = runtime::cp1252_to_utf8(lunavex::position_text(kEgllLat, kEgllLon));
  EXPECT_THAT(lines[4], StartsWith("EGLL "));
  EXPECT_THAT(lines[4], ::testing::EndsWith(" " + position));
  EXPECT_EQ(lines[13], "");  // the scratchpad is empty again
  EXPECT_EQ(lines[14], "EXEC off  MSG off  page 20");

  const ToolRun fragment = cdutool(pos_init + "EGL 2L");
  ASSERT_EQ(fragment.status, 0) << fragment.out;
  lines = lines_of(fragment.out);
  ASSERT_EQ(lines.size(), 15u) << fragment.out;
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[13], "DATA NOT FOUND");
  EXPECT_THAT(lines[14], StartsWith("EXEC off  MSG lit"));
}

// FIX INFO draws its ETA and DTG labels between the row's columns: they are printed too.
TEST_F(CduTool, TextsBetweenTheColumnsArePrinted) {
  const ToolRun run = cdutool("RTE type:EGLL 1L type:EHAM 1R type:BPK 4R 6R EXEC FIX type:BPK 1L");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 15u) << run.out;
  EXPECT_THAT(lines[0], HasSubstr("FIX INFO"));
  EXPECT_THAT(lines[3], ::testing::MatchesRegex("RAD/DIS +ETA +DTG +ALT"));
}

// The road of a new user: EGLL-EHAM from the simulator's plan, POS INIT and PERF INIT, the route
// activated; then SUGOL1, its transition and 18C on ARRIVALS light EXEC, the runway's points
// follow the route without a discontinuity, and EXEC makes the legs active.
TEST_F(CduTool, ArrivalChoicesOnTheActiveRouteAreExecuted) {
  const std::string active_route =
      "RTE type:EGLLEHAM 2L 6R type:EGLL 2L RTE 6R type:110 3L type:5 4L type:80 5L type:24000 1R type:130 1L EXEC "
      "RTE 6R EXEC ";
  const ToolRun run = cdutool(active_route + "DEP_ARR 2R 1L 2L 4R screen LEGS NEXT_PAGE screen EXEC screen");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 47u) << run.out;  // three screens of 15 lines, a blank line between
  EXPECT_THAT(lines[0], HasSubstr("EHAM ARRIVALS"));
  EXPECT_THAT(lines[2], ::testing::EndsWith("<SEL> 18C"));
  EXPECT_THAT(lines[14], StartsWith("EXEC lit"));

  const auto legs = lines.begin() + 16, legs_end = lines.begin() + 31;
  EXPECT_THAT(*legs, HasSubstr("MOD RTE LEGS"));
  EXPECT_THAT(*(legs_end - 1), StartsWith("EXEC lit"));
  const auto rw = std::find_if(legs, legs_end, [](const std::string& l) { return l.starts_with("RW18C"); });
  ASSERT_NE(rw, legs_end) << run.out;
  EXPECT_TRUE(std::none_of(legs, rw, [](const std::string& l) { return l.find("DISCONTINUITY") != std::string::npos; }))
      << run.out;

  EXPECT_THAT(lines[32], HasSubstr("ACT RTE LEGS"));
  EXPECT_THAT(lines[46], StartsWith("EXEC off"));
}

TEST_F(CduTool, JsonHoldsTheSameTextsOneObjectPerScreenStep) {
  const ToolRun run = cdutool("--json screen 6L 2L screen type:EGLL 2L screen type:EGL 2L screen");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  std::vector<nlohmann::json> screens;
  for (const auto& line : lines) screens.push_back(nlohmann::json::parse(line));

  EXPECT_EQ(screens[0]["title"]["text"], "IDENT");
  EXPECT_EQ(screens[0]["page_id"], 10);
  EXPECT_EQ(screens[0]["rows"][1]["data"]["left"]["text"], kDatabaseName);
  EXPECT_EQ(screens[0]["rows"][1]["data"]["right"]["text"], kDatabasePeriod);
  EXPECT_EQ(screens[0]["rows"][0]["label"]["left"]["font"], "small");
  EXPECT_EQ(screens[0]["rows"][0]["data"]["left"]["font"], "large");

  EXPECT_EQ(screens[1]["title"]["text"], "POS INIT");
  EXPECT_EQ(screens[1]["rows"][1]["data"]["left"]["text"], "");  // no airport yet
  const auto& pos = screens[2];
  EXPECT_EQ(pos["title"]["text"], "POS INIT");
  EXPECT_EQ(pos["page"]["text"], "1 / 2");
  EXPECT_EQ(pos["rows"][1]["label"]["left"]["text"], "REF AIRPORT");
  EXPECT_EQ(pos["rows"][1]["data"]["left"]["text"], "EGLL");
  EXPECT_EQ(pos["rows"][1]["data"]["left"]["colour"], "green");
  EXPECT_EQ(pos["rows"][1]["data"]["right"]["text"],
            runtime::cp1252_to_utf8(lunavex::position_text(kEgllLat, kEgllLon)));
  EXPECT_EQ(pos["scratchpad"]["text"], "");
  EXPECT_EQ(pos["msg"], false);
  EXPECT_EQ(pos["exec"], false);

  EXPECT_EQ(screens[3]["scratchpad"]["text"], "DATA NOT FOUND");
  EXPECT_EQ(screens[3]["msg"], true);
  EXPECT_EQ(screens[3]["rows"][1]["data"]["left"]["text"], "EGLL");  // the airport stays
}

// An empty required entry's box prompt is printed as the box it is (U+25A1), never as the
// CDU's character 0: PERF INIT's empty gross weight.
TEST_F(CduTool, BoxPromptsArePrintedAsBoxes) {
  const std::string box = "\u25A1";
  const std::string empty_weight = box + box + box + "." + box;
  const ToolRun text = cdutool("6L 3L");
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_EQ(text.out.find('\0'), std::string::npos);
  const auto lines = lines_of(text.out);
  ASSERT_EQ(lines.size(), 15u) << text.out;
  EXPECT_THAT(lines[0], HasSubstr("PERF INIT"));
  EXPECT_THAT(lines[2], StartsWith(empty_weight));

  const ToolRun json = cdutool("--json 6L 3L");
  ASSERT_EQ(json.status, 0) << json.out;
  EXPECT_EQ(json.out.find('\0'), std::string::npos);
  const std::string weight = nlohmann::json::parse(json.out)["rows"][0]["data"]["left"]["text"];
  EXPECT_THAT(weight, StartsWith(empty_weight));
  EXPECT_THAT(cdutool("--help").out, HasSubstr(box + " (U+25A1)"));
}

TEST_F(CduTool, HeldKeysRunOnTheFmcsClock) {
  // CLR held past its hold time clears the whole scratchpad; a press takes one character.
  const std::pair<const char*, const char*> cases[] = {
      {"type:EGLL CLR", "EGL"}, {"type:EGLL hold:CLR:100", "EGL"}, {"type:EGLL hold:CLR:2000", ""}};
  for (auto [steps, scratchpad] : cases) {
    const ToolRun run = cdutool(std::string("--json ") + steps);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["scratchpad"]["text"], scratchpad) << steps;
  }
}

TEST_F(CduTool, ThePictureIsTheOneTheTestCockpitDraws) {
  const ProgramFolder shots("cdutool_png");
  const fs::path png = shots.root() / "index.png";
  // INIT/REF INDEX: a page of fixed texts, the same without the navigation database.
  const ToolRun run = cdutool("6L --png " + shell_quoted(png));
  ASSERT_EQ(run.status, 0) << run.out;
  const auto tool = platform::draw::Surface::load_bitmap(png);
  ASSERT_EQ(tool.width(), 508);
  ASSERT_EQ(tool.height(), 768);

  lunavex::testing::Cockpit cockpit;
  cockpit.press("6L");
  cockpit.screen().title();  // draws the page
  const auto& drawn = cockpit.picture().pixels();
  // Over the screen's glass and the keys below it, every pixel of the tool's picture is the
  // cockpit's, and the page's text is there: many pixels in the text's bright green. (The
  // frame just above the glass keeps what the erasing of the IDENT page's title left.)
  int text_pixels = 0, differing = 0;
  const auto compare = [&](int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const auto p = tool.pixel(x, y);
        if (p != drawn.pixel(x, y)) ++differing;
        if (p.g > 200 && p.r < 50) ++text_pixels;
      }
  };
  compare(51, 31, 461, 341);  // the glass
  compare(0, 350, 508, 768);  // the keys
  EXPECT_EQ(differing, 0);
  EXPECT_GT(text_pixels, 200);
}

// The picture never replaces what is not a regular file. Run as root, --png /dev/full exited 0
// and put a regular file holding the picture in the device's place; a link given as the path
// became a file. Here in the test's own folder: a FIFO nobody reads is refused and stays, a link
// is followed and stays a link, a link to the full device fails with the reason, a folder is
// refused; each failure exits non-zero naming the file.
TEST_F(CduTool, APictureNeverReplacesWhatIsNotARegularFile) {
  const ProgramFolder shots("cdutool_png_targets");
  const fs::path fifo = shots.root() / "fifo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ToolRun to_fifo = cdutool("6L --png " + shell_quoted(fifo));
  EXPECT_EQ(to_fifo.status, 1) << to_fifo.out;
  EXPECT_THAT(to_fifo.out, HasSubstr("fifo.png: is a FIFO that no program reads (No such device or address)"));
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path target = shots.root() / "picture.png", link = shots.root() / "link.png";
  lunavex::testing::write_file(target, "old");
  fs::create_symlink(target, link);
  const ToolRun through_link = cdutool("6L --png " + shell_quoted(link));
  ASSERT_EQ(through_link.status, 0) << through_link.out;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_THAT(read_file(target), StartsWith("\x89PNG"));

  fs::create_directory(shots.root() / "folder.png");
  const ToolRun to_folder = cdutool("6L --png " + shell_quoted(shots.root() / "folder.png"));
  EXPECT_EQ(to_folder.status, 2) << to_folder.out;
  EXPECT_THAT(to_folder.out, HasSubstr("is a folder"));

  if (const std::string fault = testkit::character_device_fault("/dev/full"); !fault.empty())
    GTEST_SKIP() << fault << ": the full device's case is left out";
  const fs::path full = shots.root() / "full.png";
  fs::create_symlink("/dev/full", full);
  const ToolRun to_full = cdutool("6L --png " + shell_quoted(full));
  EXPECT_EQ(to_full.status, 1) << to_full.out;
  EXPECT_THAT(to_full.out, HasSubstr("cannot be written (No space left on device)"));
  EXPECT_TRUE(fs::is_symlink(full));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(CduTool, ItLinksTheSessionsBlocksWhenThereAndTouchesNothingElse) {
  // Without blocks: none are made.
  ASSERT_EQ(cdutool("wait:1000").status, 0);
  EXPECT_TRUE(platform::ipc::list_session_objects(session()).empty());

  fmlink::GaugeBlocks blocks;
  ASSERT_TRUE(fmlink::create_blocks(session(), blocks));
  const auto& change = blocks.as<fmlink::FM_Change>();
  const auto& perf = blocks.as<fmlink::FM_Performance>();
  const float initial_crzspd = perf.crzspd;
  // The blocks are written by the update cycle only: without clock time they stay as made.
  ASSERT_EQ(cdutool("INIT_REF").status, 0);
  EXPECT_EQ(change.panel_change, 1);
  EXPECT_EQ(perf.crzspd, initial_crzspd);
  // With it, the FMC sends its state as on linking, and says so in the change words.
  ASSERT_EQ(cdutool("wait:1000").status, 0);
  EXPECT_EQ(change.panel_change, fmlink::kChangedByFmc);
  EXPECT_EQ(change.perf_change, fmlink::kChangedByFmc);
  EXPECT_NE(perf.crzspd, initial_crzspd);
  fmlink::remove_blocks(session());
}

// CLEAR ROUTE with blocks that nobody answers: the cleared-route mark stays in the change block,
// and a new route is still entered and listed on RTE and LEGS.
TEST_F(CduTool, ANewRouteIsEnteredAfterClearRouteWhileNobodyAnswers) {
  fmlink::GaugeBlocks blocks;
  ASSERT_TRUE(fmlink::create_blocks(session(), blocks));
  const ToolRun run = cdutool("RTE 2L CLR 6R wait:2000 type:EGLL 1L type:EHAM 1R wait:1000 type:SPY 4R 1L wait:1000 "
                              "screen LEGS screen");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(blocks.as<fmlink::FM_Change>().current_point, fmlink::kRouteCleared);
  const auto lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 31u) << run.out;
  EXPECT_THAT(lines[0], HasSubstr("RTE"));
  EXPECT_THAT(lines[8], ::testing::MatchesRegex("DIRECT +SPY")) << run.out;
  EXPECT_THAT(lines[16], HasSubstr("RTE LEGS"));
  EXPECT_THAT(lines[18], StartsWith("SPY")) << run.out;
  fmlink::remove_blocks(session());
}

TEST_F(CduTool, AKeyThatChangesASettingWritesItAndNothingElseDoes) {
  const ProgramFolder folder("cdutool_settings");
  const auto before = snapshot(folder.root());
  const ToolRun run = cdutool_in(folder.program(), "INIT_REF 2L type:EGLL 2L wait:1500 BRT");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(snapshot(folder.root()), before);

  // The IDENT page's units key saves the settings at once, as on the CDU.
  const ToolRun units = cdutool_in(folder.program(), "5R");
  ASSERT_EQ(units.status, 0) << units.out;
  EXPECT_THAT(units.out, HasSubstr("KGS >"));
  auto after = snapshot(folder.root());
  auto want = before;
  auto& settings = want["Corvane Software/737 Flight Management Computer/Lunavex.cfg"];
  const auto at = settings.find("\nUnits=0");
  ASSERT_NE(at, std::string::npos);
  settings.replace(at, 8, "\nUnits=1");
  EXPECT_EQ(after, want);
}

TEST_F(CduTool, BadStepsOptionsAndFoldersAreNamedAndChangeNothing) {
  struct Case {
    const char* name;
    std::string arguments;
    std::string named;  // what the one line on stderr names
    void (*spoil)(const ProgramFolder&);
  };
  const auto nothing = [](const ProgramFolder&) {};
  const Case cases[] = {
      {"unknown key", "INIT_REF NOPE", "step 'NOPE'", nothing},
      {"malformed step", "wait:soon", "step 'wait:soon'", nothing},
      {"malformed hold", "hold:CLR", "step 'hold:CLR'", nothing},
      {"unknown option", "--colour INIT_REF", "unknown option --colour", nothing},
      {"picture nowhere", "--png /nonexistent/x.png", "/nonexistent/x.png", nothing},
      {"missing data file", "INIT_REF", "fmcapt1.fmc",
       [](const ProgramFolder& p) {
         // Start-up would copy the magnetic variation grid first: it must not stay either.
         fs::remove(p.program() / "Data" / "magdec.fmc");
         fs::create_directories(p.root() / "SCENERY");
         lunavex::testing::write_file(p.root() / "SCENERY" / "magdec.bgl", "grid");
         fs::remove(p.program() / "Data" / "fmcapt1.fmc");
       }},
      {"unreadable data file", "", "fmcvor.fmc",
       [](const ProgramFolder& p) {
         fs::remove(p.program() / "Data" / "fmcvor.fmc");
         fs::create_directory(p.program() / "Data" / "fmcvor.fmc");
       }},
      {"missing artwork", "", "fmc_bg.BMP", [](const ProgramFolder& p) { fs::remove(p.program() / "Images.Default"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramFolder folder("cdutool_bad");
    c.spoil(folder);
    const auto before = snapshot(folder.root());
    const ToolRun run = cdutool_in(folder.program(), c.arguments);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_THAT(run.out, StartsWith("cdutool: "));
    EXPECT_THAT(run.out, HasSubstr(c.named));
    EXPECT_EQ(lines_of(run.out).size(), 1u) << run.out;
    EXPECT_EQ(snapshot(folder.root()), before);
  }

  const ToolRun missing = cdutool("--folder /nonexistent/folder");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "cdutool: no program folder /nonexistent/folder\n");
}

TEST_F(CduTool, OneFmcPerSession) {
  const ProgramFolder folder("cdutool_busy");
  lunavex::testing::Cockpit running(folder.program());
  const ToolRun run = cdutool_in(folder.program(), "");
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.out, HasSubstr("already runs"));
}

TEST_F(CduTool, HelpNamesEveryStepAndKey) {
  const ToolRun run = cdutool("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"type:TEXT", "hold:KEY:MS", "wait:MS", "screen", "INIT_REF", "PREV_PAGE", "1L", "--json",
                           "--png"})
    EXPECT_THAT(run.out, HasSubstr(word));
}

}  // namespace
