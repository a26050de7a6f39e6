// The program from start-up to shutdown on the headless window system, with the gauge
// module's blocks made in this process as the gauge module makes them.
#include "fmc/core/shell/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/navdb/loaders.h"
#include "link/protocol.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/profile/profile.h"
#include "platform/win/headless.h"
#include "link/gauge_blocks.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

namespace fs = std::filesystem;
using fmlink::BlockId;
using namespace std::chrono_literals;

using lunavex::testing::built_program_folder;
using lunavex::testing::ProgramFolder;

// Fixture that runs the real start-up against a simulated window system, whose clock moves when a
// test advances it, so timers fire at known moments. A test picks the scenario by order of calls:
// gauge_module_loads before start gives a linked start, after start it gives a stand-alone program
// that finds the blocks later, and leaving it out keeps the program alone.
class Program : public platform::ipc::testing::OwnSession {
 protected:
  // The program goes first, while the blocks and the session it works with still exist. The base
  // class comes last because remove_blocks still needs session().
  void TearDown() override {
    fmc.reset();
    blocks.reset();
    fmlink::remove_blocks(session());
    OwnSession::TearDown();
  }

  // May be called again within one test. The assignment destroys the former Fmc, and with it that
  // copy's claim on the session, before Main makes a new claim; otherwise the result would be
  // AnotherCopy.
  void start(const fs::path& folder = built_program_folder(), std::string_view command_line = "") {
    fmc = std::make_unique<Fmc>(os, folder);
    install_cdu_shell(*fmc);
    result = Main(*fmc, command_line);
  }

  // The gauge module loads: its six blocks appear with their initial contents.
  void gauge_module_loads() {
    blocks = std::make_unique<fmlink::GaugeBlocks>();
    // A failed ASSERT leaves just this helper, not the calling test, which would then run on
    // without usable blocks.
    ASSERT_TRUE(fmlink::create_blocks(session(), *blocks));
  }

  // Gives a reference into the live block, so a write here is what the program finds at its next
  // read, and a read here shows what the program has sent. gauge_module_loads must have run first,
  // since blocks is null until then.
  template <class T>
  T& gauge() {
    return blocks->as<T>();
  }
  fmlink::FM_Change& gauge_change() { return gauge<fmlink::FM_Change>(); }
  fmlink::FM_Panel& gauge_panel() { return gauge<fmlink::FM_Panel>(); }
  fmlink::FM_FS2K& gauge_fs2k() { return gauge<fmlink::FM_FS2K>(); }

  // The simulator's clock runs: its seconds change on every tick.
  void tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      // The seconds wrap as a clock's do: 59 gives (59 + 1) % 60 = 0. Without blocks there is no
      // clock to move and just the time passes.
      if (blocks) gauge_fs2k().second = (gauge_fs2k().second + 1) % 60;
      win.advance(500ms);
    }
  }

  platform::win::HeadlessSystem win;
  platform::HeadlessProcess fmc_process{session()};
  // Holds plain pointers to the two members above, so they are declared before it and outlive it.
  // The Fmc is declared after all three and is destroyed before them.
  platform::Os os{.win = &win, .sys = &fmc_process};
  std::unique_ptr<Fmc> fmc;
  std::unique_ptr<fmlink::GaugeBlocks> blocks;
  StartupResult result = StartupResult::Failed;
};

TEST_F(Program, WithoutTheGaugeModuleItRunsAloneAndLinksWhenTheBlocksAppear) {
  start();
  // When start-up fails, the text of its message box is printed with the failure, since the result
  // alone does not tell which step went wrong.
  ASSERT_EQ(result, StartupResult::Running) << (win.message_boxes().empty() ? "" : win.message_boxes()[0].text);
  const auto& fd = fmc->perf.flight_data;
  EXPECT_EQ(fd.status_text.trimmed(), "Corvane 737-400 Panel Not Active");
  EXPECT_FALSE(runtime::from_bool16(fd.panel_active));
  EXPECT_EQ(win.title(fmc->core.startup.fmc_form), "A319 FMC");
  EXPECT_TRUE(win.window_visible(fmc->core.startup.fmc_form));
  EXPECT_EQ(fmc->core.startup.splash_form, 0u);  // the splash is gone
  // run_main raises the thread to the highest priority for the time of start-up; this shows that
  // it was lowered again.
  EXPECT_EQ(win.thread_priority(), platform::win::ThreadPriority::Normal);
  EXPECT_GT(fmc->navdb.airports.size(), 0u);
  EXPECT_TRUE(cdu_powered(*fmc));  // lit before the first tick

  // Stand-alone ticks: nothing linked, the CDU lit and drawn.
  tick(3);
  EXPECT_FALSE(all_blocks_linked(*fmc));
  EXPECT_TRUE(cdu_powered(*fmc));
  EXPECT_GT(win.presents(), 0);
  // The counter rests at -1 while nothing is linked. The first linked tick below brings it to 0,
  // the value at which the blocks are read.
  EXPECT_EQ(fmc->core.cycle.update_tick_counter, -1);

  // The gauge module comes: the next tick links, re-reads and sends the program's state.
  gauge_module_loads();
  // A mark that differs from the program's own start value of -1. Finding -1 after the tick shows
  // that the program has written its state over the block.
  gauge_change().route_status = 5;
  tick();
  EXPECT_TRUE(all_blocks_linked(*fmc));
  EXPECT_EQ(fmc->core.cycle.update_tick_counter, 0);
  EXPECT_EQ(gauge_change().route_status, -1);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);
  EXPECT_EQ(fmc->core.link.incoming.change.current_point, 1);
}

TEST_F(Program, TheLinkedCycleReReadsTheFlightPlanBlockEvery21stTick) {
  gauge_module_loads();
  start();
  ASSERT_EQ(result, StartupResult::Running);
  EXPECT_TRUE(runtime::from_bool16(fmc->perf.flight_data.panel_active));
  tick();  // tick counter 0: read
  auto& gauge_plan = gauge<fmlink::FM_Flight_Plan>();
  // Written after the read at counter 0, so the program's copy cannot hold it until the block's
  // next turn comes.
  gauge_plan.vpt[7] = 4321.0f;
  int read_on = 0;
  // Counts ticks from that first read and stops at the first one that shows the mark. The limit of
  // 25 leaves room to catch a late read, and read_on stays 0 if none comes.
  for (int i = 1; i <= 25 && read_on == 0; ++i) {
    tick();
    if (fmc->core.link.incoming.fltplan.vpt[7] == 4321.0f) read_on = i;
  }
  EXPECT_EQ(read_on, 21);
}

TEST_F(Program, TheGaugeModulesExitRequestEndsTheProgramWithinOneCycle) {
  gauge_module_loads();
  start();
  ASSERT_EQ(result, StartupResult::Running);
  tick(2);
  gauge_change().fltplan_change = fmlink::kExitRequest;
  // Advances the time directly instead of through tick(), so the simulator's seconds stand still:
  // the exit request must be obeyed even then.
  win.advance(500ms);
  EXPECT_TRUE(fmc->core.startup.ending);
  EXPECT_TRUE(win.quit_requested());
  // The CDU is gone: the gauge module is told to destroy the pop-up window.
  EXPECT_EQ(gauge_panel().fmc_visible, fmlink::popup_close_request);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);
}

TEST_F(Program, ShutdownTellsALinkedGaugeModuleAndWritesNothingUnlinked) {
  start();
  ASSERT_EQ(result, StartupResult::Running);
  tick();
  // The blocks are there but the program has not linked them yet when it ends: it writes
  // nothing into them, then or later.
  gauge_module_loads();
  // Copies taken before the shutdown; the comparisons below would show a change to any field of
  // the two blocks.
  const fmlink::FM_Panel panel_before = gauge_panel();
  const fmlink::FM_Change change_before = gauge_change();
  ASSERT_FALSE(all_blocks_linked(*fmc));
  shutdown_program(*fmc);
  EXPECT_TRUE(win.quit_requested());
  // Four steps of 500 ms, time enough for a timer left running to link the blocks and write into
  // them.
  win.advance(2s);
  EXPECT_EQ(std::memcmp(&gauge_panel(), &panel_before, sizeof panel_before), 0);
  EXPECT_EQ(std::memcmp(&gauge_change(), &change_before, sizeof change_before), 0);

  fmc.reset();
  fmlink::remove_blocks(session());
  blocks.reset();
  // The first window system has already been asked to quit, so the linked half gets a fresh one,
  // put into os before start builds the new Fmc.
  platform::win::HeadlessSystem second_win;
  os.win = &second_win;
  gauge_module_loads();
  // Both fields begin at values other than those expected at the end, so the final values must
  // come from the program.
  gauge_panel().fmc_visible = fmlink::popup_shown;
  gauge_change().panel_change = fmlink::kChangeAcknowledged;
  start();
  ASSERT_EQ(result, StartupResult::Running);
  second_win.advance(500ms);
  shutdown_program(*fmc);
  EXPECT_EQ(gauge_panel().fmc_visible, fmlink::popup_close_request);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);
  os.win = &win;
}

TEST_F(Program, ASecondCopyInTheSameSessionEndsSilently) {
  start();
  ASSERT_EQ(result, StartupResult::Running);
  // Shares os, and so the session, with the first copy. Main finds the session claimed and returns
  // before run_main, so no window or message is made.
  Fmc second(os, built_program_folder());
  install_cdu_shell(second);
  EXPECT_EQ(Main(second, ""), StartupResult::AnotherCopy);
  EXPECT_TRUE(win.message_boxes().empty());
  // Once the first copy has ended, a new one runs.
  shutdown_program(*fmc);
  // The first Fmc object still exists here, so it is shutdown_program that has given up the claim,
  // not the destructor.
  Fmc third(os, built_program_folder());
  install_cdu_shell(third);
  EXPECT_EQ(Main(third, ""), StartupResult::Running);
}

TEST_F(Program, AMissingStartupFileIsNamedAndStartupFails) {
  struct Case {
    const char* name;
    // In spite of its name this just returns the path to take away; the deletion is done in the
    // loop below.
    fs::path (*remove)(const ProgramFolder&);
  };
  const Case cases[] = {
      {"airports", [](const ProgramFolder& p) { return p.program() / "Data" / "fmcapt1.fmc"; }},
      {"intersections", [](const ProgramFolder& p) { return p.program() / "Data" / "fmcisc.fmc"; }},
      {"face", [](const ProgramFolder& p) { return p.program() / "Images.Default"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.name);
    const fs::path missing = c.remove(folder);
    // exists() follows a link and is_symlink() looks at the link itself, so a link whose target is
    // absent passes too. fs::remove then deletes the link and leaves its target alone.
    ASSERT_TRUE(fs::exists(missing) || fs::is_symlink(missing)) << missing;
    fs::remove(missing);
    // The window system is shared by the cases and keeps its list of boxes, so it is emptied for
    // the count of one to hold.
    win.clear_message_boxes();
    start(folder.program());
    EXPECT_EQ(result, StartupResult::Failed);
    ASSERT_EQ(win.message_boxes().size(), 1u);
    const std::string text = win.message_boxes()[0].text;
    // Here a whole folder is gone, and the message names the picture file wanted from it instead
    // of the folder. Making a std::string compares the text, not the pointers.
    if (c.name == std::string("face"))
      EXPECT_NE(text.find("fmc_bg.BMP"), std::string::npos) << text;
    else
      EXPECT_NE(text.find(missing.filename().string()), std::string::npos) << text;
    // Nothing ticks on after a failed start.
    win.advance(2s);
    // Main stops both timers when a step fails, so two more seconds bring no second box.
    EXPECT_EQ(win.message_boxes().size(), 1u);
    fmc.reset();
  }
}

// A magnetic variation grid that is none (empty, cut short, noise): the program starts, the
// variation is 0, and one notice names the file.
TEST_F(Program, AnUnusableVariationGridStartsWithANoticeNamingIt) {
  // Three sizes, 0, 1000 and 200000 bytes, each overwriting the grid in a program folder of its
  // own.
  for (const std::string& bytes : {std::string(), std::string(1000, 'x'), std::string(200000, '\x7f')}) {
    SCOPED_TRACE(bytes.size());
    ProgramFolder folder("magdec_" + std::to_string(bytes.size()));
    testkit::write_file(folder.program() / "Data" / "magdec.fmc", bytes);
    win.clear_message_boxes();
    start(folder.program());
    ASSERT_EQ(result, StartupResult::Running);
    // The notice from load_data lands in the same list as error boxes, though the start itself
    // succeeds.
    ASSERT_EQ(win.message_boxes().size(), 1u);
    const std::string text = win.message_boxes()[0].text;
    EXPECT_NE(text.find("magdec.fmc"), std::string::npos) << text;
    EXPECT_NE(text.find("taken as 0"), std::string::npos) << text;
    EXPECT_EQ(get_magnetic_variation(fmc->navdb, 51.5f, -0.5f), 0.0f);
    shutdown_program(*fmc);
    fmc.reset();
  }
}

// Tables the program can start without but not use whole: an emptied runway table, an airway
// table cut in half, a SID file of noise and a file where the STAR folder should be. It starts,
// and one notice names each file and what is lost (it used to start without a word).
TEST_F(Program, CutTablesAndDamagedProceduresStartWithOneNoticeNamingEach) {
  ProgramFolder folder("cut_tables");
  const fs::path data = folder.program() / "Data";
  testkit::write_file(data / "fmcapt3.fmc", "");
  const std::string airways = testkit::read_file(data / "fmcrte.fmc");
  testkit::write_file(data / "fmcrte.fmc", airways.substr(0, airways.size() / 2));
  // The explicit length is needed because the second byte is zero, where a plain C string would
  // end. It counts 2 bytes, 23 characters of text and the closing zero: 26.
  testkit::write_file(data / "SID" / "EGLL.fmc", std::string("\x40\x00garbage of no procedure", 26));
  fs::remove_all(data / "STAR");
  testkit::write_file(data / "STAR", "not a folder");
  win.clear_message_boxes();
  start(folder.program());
  ASSERT_EQ(result, StartupResult::Running);
  // Four kinds of damage but one box: load_data joins the problems with line breaks before it
  // shows them.
  ASSERT_EQ(win.message_boxes().size(), 1u);
  const std::string text = win.message_boxes()[0].text;
  for (const char* named : {"fmcapt3.fmc", "show no runways", "fmcrte.fmc", "airways run past the end",
                            "EGLL.fmc", "procedure files are damaged", "STAR is not a folder"})
    EXPECT_NE(text.find(named), std::string::npos) << named << " in:\n" << text;
  shutdown_program(*fmc);
  fmc.reset();
}

// The settings file deleted, emptied or overwritten with noise: the program starts with every
// default, the shipped picture set among them.
TEST_F(Program, StartUpRunsOnDefaultsWithoutAUsableSettingsFile) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path&);
  };
  const Case cases[] = {
      {"deleted", [](const fs::path& file) { fs::remove(file); }},
      {"empty", [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc); }},
      {"noise",
       [](const fs::path& file) {
         // The fixed seed gives the same noise on each run, so a failure can be repeated.
         std::mt19937 random(4096);
         std::string bytes(4096, '\0');
         for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(std::string("settings_") + c.name);
    const fs::path settings = folder.program() / "Lunavex.cfg";
    ASSERT_TRUE(fs::exists(settings));
    c.spoil(settings);
    // A window system of the case's own: each start has its own timers.
    platform::win::HeadlessSystem own_win;
    platform::Os own_os{.win = &own_win, .sys = &fmc_process};
    // Declared after own_win and own_os, so it is destroyed before them at the end of each pass.
    auto program = std::make_unique<Fmc>(own_os, folder.program());
    install_cdu_shell(*program);
    ASSERT_EQ(Main(*program, ""), StartupResult::Running)
        << (own_win.message_boxes().empty() ? "" : own_win.message_boxes()[0].text);
    // An unusable settings file is not reported; the defaults are taken silently.
    EXPECT_TRUE(own_win.message_boxes().empty());
    const auto& config = program->core.config;
    EXPECT_EQ(config.image_folder, "Default");
    // In twips: at 15 to the pixel, 7620 / 15 = 508 and 11520 / 15 = 768, the size load_main_form
    // gives its windows. Form_Load then gets a screen_scale of 768 / 768 = 1.
    EXPECT_EQ(config.cdu_width, 7620);
    EXPECT_EQ(config.cdu_height, 11520);
    EXPECT_EQ(config.cdu_intensity, 255);
    EXPECT_EQ(config.required_mouse_move, 10);
    EXPECT_EQ(config.lighting_mode, 0);
    EXPECT_TRUE(own_win.window_visible(program->core.startup.fmc_form));  // undocked: In_FltSim reads 0
    own_win.advance(1s);
    EXPECT_GT(own_win.presents(), 0);
    shutdown_program(*program);
  }
}

TEST_F(Program, WithTutorialFilesStartUpOffersTheTutorialPicker) {
  struct Case {
    bool tutorials;
    const char* hide;
    bool offered;
  };
  // The picker needs both a tutorial file and Hide_Tutorials at 0; the first two cases each lack
  // one of these.
  const Case cases[] = {{false, "0", false}, {true, "1", false}, {true, "0", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.hide) + (k.tutorials ? " with tutorials" : " without"));
    // The name carries both settings, giving tutorials_0, tutorials_1_t and tutorials_0_t, so no
    // case meets another's files.
    ProgramFolder folder(std::string("tutorials_") + k.hide + (k.tutorials ? "_t" : ""));
    if (k.tutorials) {
      fs::create_directories(folder.program() / "Tutorials");
      std::ofstream(folder.program() / "Tutorials" / "Approach.fmc") << "tutorial";
    }
    ASSERT_TRUE(platform::write_private_profile_string("FMC_STARTUP", "Hide_Tutorials", k.hide, folder.program() / "Lunavex.cfg"));
    start(folder.program());
    ASSERT_EQ(result, StartupResult::Running);
    const auto& overlays = fmc->core.overlays;
    EXPECT_EQ(overlays.tutorial_picker.shown, k.offered);
    if (k.offered) {
      EXPECT_EQ(overlays.tutorial_names, std::vector<std::string>{"Approach"});
      EXPECT_EQ(overlays.tutorial_start.tag, "1");
      const auto* picture = fmc->core.screen.picture;
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(overlays.tutorial_picker.left, picture->inner_width() / 2 - overlays.tutorial_picker.width / 2);
    }
    fmc.reset();
  }
}

TEST_F(Program, ADockedRequestWithoutThePopupAsksTheGaugeModuleForOne) {
  const auto simulator = win.add_foreign_window(2000, "FS98MAIN", "Flight Simulator", {0, 0, 1024, 768});
  ASSERT_NE(simulator, 0u);
  gauge_module_loads();
  // The simulator's window is found but the pop-up is not, so show_cdu sends the request and shows
  // the CDU in its own window meanwhile.
  start(built_program_folder(), "/fs");
  ASSERT_EQ(result, StartupResult::Running);
  EXPECT_FALSE(fmc->core.startup.docked);
  EXPECT_TRUE(win.window_visible(fmc->core.startup.fmc_form));
  tick();
  EXPECT_EQ(gauge_panel().fmc_visible, fmlink::popup_dock_request);
  EXPECT_EQ(gauge_change().panel_change, fmlink::kChangedByFmc);
}

TEST_F(Program, DockedTheProgramEndsWhenTheSimulatorWindowGoes) {
  const auto simulator = win.add_foreign_window(2000, "FS98MAIN", "Flight Simulator", {0, 0, 1024, 768});
  const auto popup = win.add_foreign_window(2000, "RZ518FMC", "Corvane 737 FMC Pop", {100, 100, 300, 400});
  ASSERT_NE(simulator, 0u);
  ASSERT_NE(popup, 0u);
  // No gauge blocks are made here: docking at start-up depends on the two windows being found, not
  // on the link.
  start(built_program_folder(), "/fs");
  ASSERT_EQ(result, StartupResult::Running);
  EXPECT_TRUE(fmc->core.startup.docked);
  EXPECT_FALSE(win.window_visible(fmc->core.startup.fmc_form));
  EXPECT_EQ(win.parent_of(fmc->core.startup.bg_picture), popup);
  win.advance(1s);
  // Checked first, so that the ending seen below can be put down to the simulator's window going
  // away.
  EXPECT_FALSE(fmc->core.startup.ending);
  win.end_process(2000);
  // The loss must be noticed within 100 ms, a fifth of the step that tick() uses.
  win.advance(100ms);
  EXPECT_TRUE(fmc->core.startup.ending);
}

TEST_F(Program, TheLightingFollowsTheSimulatorClockAcrossSunsetAndSunrise) {
  gauge_module_loads();
  start();
  ASSERT_EQ(result, StartupResult::Running);
  auto& sim = gauge_fs2k();
  sim.lat = 51.5f;  // London at midsummer: sunset about 20:20 UT, sunrise about 03:45 UT
  sim.lon = 0.0f;
  // Day 172 of an ordinary year is 21 June: 151 days to the end of May and 21 more.
  sim.day = 172;
  // Held at 0 through all the steps, so the changes of mode come from the clock alone.
  gauge_panel().lts = 0;
  struct Step {
    int hour, minute;
    std::int16_t mode;
  };
  // The steps run in order on one program, and the day stays 172 past midnight. With sunrise at
  // about 03:45, 3:50 is 5 minutes after it and keeps mode 3, while 4:30 is 45 minutes after it
  // and gives 0.
  const Step steps[] = {
      {12, 0, 0},  // day
      {20, 0, 0},  // before sunset
      {21, 0, 3},  // after sunset: NIGHT OFF
      {23, 59, 3},
      {3, 50, 3},  // the sun is up, but not yet 20 minutes
      {4, 30, 0},  // day again
  };
  for (const auto& s : steps) {
    sim.hour = s.hour;
    sim.minute = s.minute;
    tick();
    EXPECT_EQ(fmc->core.config.lighting_mode, s.mode) << s.hour << ":" << s.minute;
  }
}

TEST_F(Program, UndockedThePanelLinkFlagFollowsTheSimulatorWindowWithinFiveSeconds) {
  start();
  ASSERT_EQ(result, StartupResult::Running);
  EXPECT_FALSE(runtime::from_bool16(fmc->perf.flight_data.panel_active));
  win.add_foreign_window(2000, "FS98MAIN", "Flight Simulator", {0, 0, 1024, 768});
  // The blocks are never made in this test, so the flag can turn true just through the simulator's
  // window.
  win.advance(5s);
  EXPECT_TRUE(runtime::from_bool16(fmc->perf.flight_data.panel_active));
}

TEST_F(Program, OnlyTheExactCommandLineAsksForTheDockedStart) {
  // Both windows stay open through all the cases, so docking is possible each time and the command
  // line decides.
  win.add_foreign_window(2000, "FS98MAIN", "Flight Simulator", {0, 0, 1024, 768});
  win.add_foreign_window(2000, "RZ518FMC", "Corvane 737 FMC Pop", {100, 100, 300, 400});
  const std::pair<const char*, bool> cases[] = {{"/fs", true}, {"/FS", false}, {"/fs x", false}, {"", false}};
  for (auto [line, docked] : cases) {
    start(built_program_folder(), line);
    ASSERT_EQ(result, StartupResult::Running) << line;
    EXPECT_EQ(fmc->core.startup.docked, docked) << line;
    EXPECT_EQ(win.window_visible(fmc->core.startup.fmc_form), !docked) << line;
    fmc.reset();  // ends this copy's claim
  }
}

TEST_F(Program, StartUpLeavesTheIdentPageAndACycleWaitingForItsFirstLinkedTick) {
  start();
  ASSERT_EQ(result, StartupResult::Running);
  const auto& screen = fmc->core.screen;
  EXPECT_EQ(fmc->core.pages.page_id, 10);
  EXPECT_TRUE(fmc->core.pages.scratchpad.empty());
  EXPECT_EQ(screen.knob_position, 0);
  EXPECT_EQ(screen.knob_drawn_position, 1);
  EXPECT_EQ(fmc->lateral.procedure_side, "Dept");
  // An ident that is not set reads as five blanks, not as an empty string.
  EXPECT_EQ(fmc->lateral.fix_info.ref_ident.str(), "     ");
  EXPECT_EQ(fmc->route.latlon_waypoint_names[9].str(), "     ");
  EXPECT_EQ(fmc->core.cycle.update_tick_counter, -1);
  for (const auto& block : fmc->core.link.blocks) EXPECT_TRUE(block.remap_on_next_read);
  const auto& fd = fmc->perf.flight_data;
  EXPECT_EQ(fd.route_status, -1);
  EXPECT_EQ(fd.cost_index, 80);
  // A lower bound instead of an exact figure: it shows that the speed was worked out, without
  // fixing its value.
  EXPECT_GT(float(fd.crzmach), 0.7f);  // the ECON speeds are computed
  EXPECT_EQ(fmc->core.startup.splash_version_label, "Version - 1.0.0000");
  // find_simulator sets 1 when all three simulator files are in the folder two levels above the
  // program; one missing is enough for 0.
  EXPECT_EQ(fmc->core.startup.fs2002_flag, 0);
}

}  // namespace
}  // namespace lunavex
