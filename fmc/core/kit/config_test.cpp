/*
 * Checks the reading, clamping and saving of Lunavex.cfg, and the zero-fuel weight taken from
 * Aircraft.cfg, against real files in a temporary folder tree. A typical test writes a file or
 * seeds the settings in memory, calls a function under test on the fixture's Fmc, then compares
 * the settings, the file's text or the queued link change. The settings object is shared by the
 * calls within a test, so tests that loop over cases depend on each call overwriting what the last
 * one left. The last test uses no fixture and reads the settings and aircraft the build has
 * placed.
 */
#include "fmc/core/kit/config.h"
#include "fmc/core/shell/window_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "fmc/core/shell/install_shell.h"
#include "fmc/fmc.h"
#include "platform/profile/profile.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

namespace fs = std::filesystem;

// A program folder two levels below a simulator root, with the FMC state object over it.
class ConfigTest : public ::testing::Test {
 protected:
  // The folder depth matters: with no sim_root in the settings, the aircraft path is resolved from
  // two levels above the program folder, which is root here. The locale has to be set before any
  // weight is read, as read_weight asks for the separator at each call.
  void SetUp() override {
    ::setenv("LC_ALL", "C", 1);  // '.' is the decimal separator of the weights
    root = folder.path();
    program = root / "Corvane Software" / "737 Flight Management Computer";
    fs::create_directories(program);
    fmc = std::make_unique<Fmc>(os, program);
    install_cdu_shell(*fmc);
  }

  void write_config(const std::string& text) { testkit::write_file(program / "Lunavex.cfg", text); }
  std::string config_text() {
    return testkit::read_file(program / "Lunavex.cfg");
  }
  ConfigState& config() { return fmc->core.config; }

  testkit::TempFolder folder{"config_test"};
  fs::path root, program;
  platform::Os os;
  std::unique_ptr<Fmc> fmc;
};

TEST_F(ConfigTest, IniReadersFollowTheProfileFunctions) {
  const fs::path file = program / "x.cfg";
  // Binary mode writes the bytes as given, and the explicit length of 8 keeps the NUL inside the
  // value, where a plain literal would end at "zero=A".
  std::ofstream(file, std::ios::binary) << "[S]\nnum=170.5,12\nneg=-42\ntext=  A319 Neo  \nempty=\n"
                                        << std::string("zero=A\0B", 8) << "\n";
  EXPECT_EQ(read_ini_int("S", "num", file), 170);
  EXPECT_EQ(read_ini_int("s", "NEG", file), -42);
  EXPECT_EQ(read_ini_int("S", "missing", file), 0);
  EXPECT_EQ(read_ini_int("S", "num", program / "absent.cfg"), 0);
  EXPECT_EQ(read_ini_string("S", "text", file), "A319 Neo");
  EXPECT_EQ(read_ini_string("S", "empty", file), "");
  EXPECT_EQ(read_ini_string("S", "missing", file), "");
  EXPECT_EQ(read_ini_string("S", "zero", file), "A B");
  EXPECT_EQ(read_ini_string("S", "text", program / "absent.cfg"), "");

  ASSERT_TRUE(write_ini_string("NEW", "Key", "5", program / "created.cfg"));
  EXPECT_EQ(read_ini_int("NEW", "Key", program / "created.cfg"), 5);
  // A value that would add lines to the file is refused and changes nothing.
  EXPECT_FALSE(write_ini_string("NEW", "Key", "6\n[FMC_MAIN]\nUnits=1", program / "created.cfg"));
  EXPECT_EQ(read_ini_int("NEW", "Key", program / "created.cfg"), 5);
}

// The start's thirty-odd keys come from one read of the file, not one read per key.
TEST_F(ConfigTest, TheSettingsAreReadWithOneOpenOfTheFile) {
  write_config("[FMC_MAIN]\nUnits=1\nIdentName=G-TEST\n[FMC_SIZE]\nScale=1500\n[FMC_WEIGHTS]\nMax_GW_lbs=170.5\n");
  // The watch starts after the file is written, so the one open counted below is that of the
  // snapshot read_settings builds. A read_ini_int call added there would raise the count.
  testkit::OpenedFiles opened(program);
  if (!opened.watching()) GTEST_SKIP() << opened.why_not();
  read_settings(*fmc);
  EXPECT_EQ(opened.take()["Lunavex.cfg"], 1);
  EXPECT_EQ(config().units, 1);
  EXPECT_EQ(config().ident_name, "G-TEST");
  EXPECT_FLOAT_EQ(config().screen_scale, 1.5f);
  EXPECT_FLOAT_EQ(config().max_gw_lbs, 170.5f);
}

TEST_F(ConfigTest, AMissingFileGivesTheDefaults) {
  config().cdu_intensity = 40;
  config().ident_name = "stale";
  config().min_gw_lbs = 99;
  read_settings(*fmc);
  // The whole object is compared, so a default changed in read_settings must change in
  // ConfigState's initialisers too. The fields read_settings does not assign, such as the window
  // position, pass because they still hold their initial values.
  EXPECT_EQ(config(), ConfigState{});
  EXPECT_EQ(config().cdu_width, 7620);
  EXPECT_EQ(config().cdu_height, 11520);
  EXPECT_EQ(config().cdu_intensity, 255);
  EXPECT_EQ(config().altitude_capture_preset, 2);  // SOFT
  EXPECT_FALSE(fs::exists(program / "Lunavex.cfg"));  // reading never creates the file
}

TEST_F(ConfigTest, DefaultsAndClampsAtTheirBoundaries) {
  using Get = std::function<double(const ConfigState&)>;
  const Get width = [](auto& c) { return c.cdu_width; };
  const Get height = [](auto& c) { return c.cdu_height; };
  const Get scale = [](auto& c) { return c.screen_scale; };
  const Get intensity = [](auto& c) { return c.cdu_intensity; };
  const Get mouse = [](auto& c) { return c.required_mouse_move; };
  const Get focus = [](auto& c) { return c.focus_time; };
  const Get preset = [](auto& c) { return c.altitude_capture_preset; };
  const Get transition = [](auto& c) { return c.transition_altitude; };
  const Get lighting = [](auto& c) { return c.lighting_mode; };
  struct Case {
    const char* file;
    Get get;
    double want;
  };
  const Case cases[] = {
      {"[FMC_SIZE]\nWidth=0", width, 7620},
      {"[FMC_SIZE]\nWidth=5000", width, 5000},
      {"[FMC_SIZE]\nHeight=0", height, 11520},
      {"[FMC_SIZE]\nScale=0", scale, 1.0},
      {"[FMC_SIZE]\nScale=500", scale, 0.5},
      {"[FMC_SIZE]\nScale=833.3", scale, 0.833},  // the integer reader takes the whole part
      {"[FMC_STARTUP]\nCDU_Intensity=0", intensity, 255},
      {"[FMC_STARTUP]\nCDU_Intensity=12", intensity, 13},
      {"[FMC_STARTUP]\nCDU_Intensity=13", intensity, 13},
      {"[FMC_STARTUP]\nCDU_Intensity=200", intensity, 200},
      {"[FMC_STARTUP]\nCDU_Intensity=256", intensity, 255},
      {"[FMC_STARTUP]\nLighting_Mode=3", lighting, 3},
      {"[FMC_STARTUP]\nLighting_Mode=4", lighting, 0},
      {"[FMC_MAIN]\nRequiredMouseMove=0", mouse, 10},
      {"[FMC_MAIN]\nRequiredMouseMove=1", mouse, 1},
      {"[FMC_MAIN]\nFocusTime=1", focus, 2},
      {"[FMC_MAIN]\nFocusTime=2", focus, 2},
      {"[FMC_MAIN]\nFocusTime=30", focus, 30},
      {"[FMC_MAIN]\nFocusTime=45", focus, 30},
      {"[FMC_MAIN]\nTransitionAltitude=499", transition, 499},  // start-up replaces it, not the reader
      {"[FMC_AUTOPILOT]\nMaxApproachClimb=3000", preset, 0},
      {"[FMC_AUTOPILOT]\nMaxApproachClimb=2999", preset, 1},
      {"[FMC_AUTOPILOT]\nMaxApproachClimb=2000", preset, 1},
      {"[FMC_AUTOPILOT]\nMaxApproachClimb=1999", preset, 2},
      {"[FMC_AUTOPILOT]\nMaxApproachDescent=3000", preset, 2},  // MaxApproachClimb missing
  };
  // The same state object serves every case. read_settings assigns each of these fields on every
  // call, so a case whose key is absent gets the default, not the value of the case before.
  for (const auto& c : cases) {
    write_config(std::string(c.file) + "\n");
    read_settings(*fmc);
    // The tolerance absorbs the float field: 833 / 1000 as a 32-bit float is not exactly the
    // double 0.833.
    EXPECT_NEAR(c.get(config()), c.want, 1e-6) << c.file;
  }
}

TEST_F(ConfigTest, LightingModeSetsTheStartModeAndTheNightMark) {
  write_config("[FMC_STARTUP]\nLighting_Mode=2\n");
  read_settings(*fmc);
  EXPECT_EQ(config().startup_lighting_mode, 2);
  EXPECT_EQ(config().lighting_mode, 2);
  EXPECT_TRUE(config().night_applied);
  EXPECT_FALSE(config().day_applied);

  // Reading again into the same state has to turn both flags back, since they are recomputed from
  // the mode each time.
  write_config("[FMC_STARTUP]\nLighting_Mode=0\n");
  read_settings(*fmc);
  EXPECT_TRUE(config().day_applied);
  EXPECT_FALSE(config().night_applied);
}

TEST_F(ConfigTest, AValueThatDoesNotConvertTakesItsDefaultAndSparesTheOthers) {
  // Out-of-range 16-bit values become 0 before the defaults and clamps run, which decides the
  // result: -40000 gives intensity 255 by way of 0, where a small negative number would be clamped
  // to 13, and 70000 gives a focus time of 2, where 45 gives 30.
  write_config(
      "[FMC_SIZE]\nWidth=99999\nHeight=6000\n"
      "[FMC_STARTUP]\nIn_FltSim=1\nCDU_Intensity=-40000\nLighting_Mode=1\nPause_At_TOD=1\n"
      "[FMC_MAIN]\nFocusTime=70000\nUnits=1\nIdentName= A319 \nImageFolder=Default\nAircraftFolder=Corvane A319\n"
      "TransitionAltitude=6000\n"
      "[FMC_AUTOPILOT]\nMaxApproachClimb=2500\n"
      "[FMC_WEIGHTS]\nMin_GW_lbs=abc\nMax_GW_lbs=166.5\nMin_GW_kgs=\nMax_GW_kgs=75.5\n"
      "Min_ZFW_lbs=88\nMax_ZFW_lbs=134\nMin_ZFW_kgs=40\nMax_ZFW_kgs=61\n"
      "Min_FUEL_lbs=0\nMax_FUEL_lbs=41.5\nMin_FUEL_kgs=0\nMax_FUEL_kgs=12,5\n");
  read_settings(*fmc);
  const auto& c = config();
  EXPECT_EQ(c.cdu_width, 7620);     // out of 16 bits: read as missing, then defaulted
  EXPECT_EQ(c.cdu_height, 6000);
  EXPECT_EQ(c.in_flt_sim, 1);
  EXPECT_EQ(c.cdu_intensity, 255);  // likewise
  EXPECT_EQ(c.lighting_mode, 1);
  EXPECT_EQ(c.pause_at_tod, 1);
  EXPECT_EQ(c.focus_time, 2);       // missing, then clamped
  EXPECT_EQ(c.units, 1);
  EXPECT_EQ(c.ident_name, "A319");
  EXPECT_EQ(c.image_folder, "Default");
  EXPECT_EQ(c.aircraft_folder, "Corvane A319");
  EXPECT_EQ(c.transition_altitude, 6000);
  EXPECT_EQ(c.altitude_capture_preset, 1);
  EXPECT_EQ(c.min_gw_lbs, 0);       // no number
  EXPECT_FLOAT_EQ(c.max_gw_lbs, 166.5f);
  EXPECT_EQ(c.min_gw_kgs, 0);       // empty
  EXPECT_FLOAT_EQ(c.max_gw_kgs, 75.5f);
  EXPECT_EQ(c.min_zfw_lbs, 88);
  EXPECT_EQ(c.max_zfw_lbs, 134);
  EXPECT_EQ(c.min_zfw_kgs, 40);
  EXPECT_EQ(c.max_zfw_kgs, 61);
  EXPECT_EQ(c.min_fuel_lbs, 0);
  EXPECT_FLOAT_EQ(c.max_fuel_lbs, 41.5f);
  // A weight must convert as a whole text, so "12,5" gives 0 here; the integer reader would have
  // taken its leading 12.
  EXPECT_EQ(c.max_fuel_kgs, 0);     // ',' is not the decimal separator of this locale
}

TEST_F(ConfigTest, SaveSettingsKeepsTheSizeWithinHalfAndFullSize) {
  struct Case {
    std::int16_t width, height;
    float scale;
    std::int16_t want_width, want_height;
    const char* want_scale;
  };
  // Both limits are inclusive, and a size outside them is replaced as a pair. 3809 x 11520 is one
  // twip too narrow, so the height drops to 5760 as well; 7620 x 11521 is one too tall and returns
  // to full size. The scale written is 500 or 1000 for a replaced size, and the scale in memory
  // times 1000 for a size that is kept.
  const Case cases[] = {
      {3000, 5000, 0.4f, 3810, 5760, "500"},
      {8000, 11520, 1.1f, 7620, 11520, "1000"},
      {7620, 11521, 1.0f, 7620, 11520, "1000"},
      {7620, 11520, 1.0f, 7620, 11520, "1000"},
      {3810, 5760, 0.5f, 3810, 5760, "500"},
      {3809, 11520, 1.0f, 3810, 5760, "500"},
      {5080, 7680, 0.6666667f, 5080, 7680, "666.6667"},  // the fraction is written; the reader drops it
  };
  for (const auto& c : cases) {
    config().cdu_width = c.width;
    config().cdu_height = c.height;
    config().screen_scale = c.scale;
    ASSERT_TRUE(save_settings(*fmc));
    EXPECT_EQ(config().cdu_width, c.want_width) << c.width << "x" << c.height;
    EXPECT_EQ(config().cdu_height, c.want_height) << c.width << "x" << c.height;
    // Only the file gets the scale that fits the replaced size: the first case writes 500 and
    // leaves 0.4 in memory.
    EXPECT_EQ(config().screen_scale, c.scale);  // the scale in memory is left alone
    const auto file = config_file_path(*fmc);
    EXPECT_EQ(read_ini_int("FMC_SIZE", "Width", file), c.want_width);
    EXPECT_EQ(read_ini_int("FMC_SIZE", "Height", file), c.want_height);
    EXPECT_EQ(read_ini_string("FMC_SIZE", "Scale", file), c.want_scale) << c.width << "x" << c.height;
  }
}

TEST_F(ConfigTest, SaveSettingsWritesTheRunTimeSettingsInOrderAndKeepsHandEdits) {
  // FocusTime is beyond its clamp of 30 and is not among the keys save_settings writes, so it must
  // come through as 45, along with the comment line and IdentName.
  write_config("; my cockpit\n[FMC_MAIN]\nFocusTime=45\nIdentName=A319\n");
  auto& c = config();
  c.in_flt_sim = 1;
  c.cdu_intensity = 120;
  c.startup_lighting_mode = 2;
  c.lighting_mode = 0;  // changed since start-up: the start-up value is what is saved
  c.pause_at_tod = 1;
  c.prompt_on_exit = 1;
  c.hide_tutorials = 1;
  c.required_mouse_move = 12;
  c.units = 1;
  c.start_pos = 5;
  c.fs_left = -20;
  c.fs_top = 30;
  // Without this mark save_settings would first load the position from the file, which has none,
  // and write zeros in place of the three values set above.
  c.position_read = true;  // as after a placement of the pop-up window
  ASSERT_TRUE(save_settings(*fmc));
  // New keys go to the end of a section that exists and new sections to the end of the file. That
  // is why FMC_MAIN stays on top although save_settings writes the FMC_SIZE keys first.
  EXPECT_EQ(config_text(),
            "; my cockpit\n[FMC_MAIN]\nFocusTime=45\nIdentName=A319\nRequiredMouseMove=12\nUnits=1\n"
            "[FMC_SIZE]\nWidth=7620\nHeight=11520\nScale=1000\n"
            "[FMC_STARTUP]\nIn_FltSim=1\nCDU_Intensity=120\nLighting_Mode=2\nPause_At_TOD=1\nPrompt_on_Exit=1\n"
            "Hide_Tutorials=1\n"
            "[FMC_POSITION]\nStartPos=5\nFSLeft=-20\nFSTop=30\n");
}

// Saving the settings in a run that has not yet placed the pop-up window (the units key on
// the IDENT page) keeps the placement and offsets the file holds; after a placement, the
// ones in memory are written.
TEST_F(ConfigTest, SaveSettingsBeforeAnyPlacementKeepsTheStoredPosition) {
  write_config("[FMC_MAIN]\nUnits=0\n[FMC_POSITION]\nStartPos=5\nFSLeft=258\nFSTop=-20\n");
  // The fixture's position_read is still false, so save_settings loads 5, 258 and -20 into memory
  // before it writes. Writing the initial zeros instead would lose the stored placement.
  config().units = 1;
  ASSERT_TRUE(save_settings(*fmc));
  const auto file = config_file_path(*fmc);
  EXPECT_EQ(read_ini_int("FMC_MAIN", "Units", file), 1);
  EXPECT_EQ(read_ini_int("FMC_POSITION", "StartPos", file), 5);
  EXPECT_EQ(read_ini_int("FMC_POSITION", "FSLeft", file), 258);
  EXPECT_EQ(read_ini_int("FMC_POSITION", "FSTop", file), -20);

  // A hand edit after that is written over by the values now in memory, as after a placement.
  write_config("[FMC_POSITION]\nStartPos=1\nFSLeft=7\nFSTop=8\n");
  // The first save left position_read set, so this one does not read the position again and writes
  // the values in memory.
  ASSERT_TRUE(save_settings(*fmc));
  EXPECT_EQ(read_ini_int("FMC_POSITION", "StartPos", file), 5);
  EXPECT_EQ(read_ini_int("FMC_POSITION", "FSLeft", file), 258);
  EXPECT_EQ(read_ini_int("FMC_POSITION", "FSTop", file), -20);
}

TEST_F(ConfigTest, SavedSettingsReadBackAsTheyWere) {
  auto& c = config();
  c.cdu_width = 5080;
  c.cdu_height = 7680;
  // A scale that is a whole number of thousandths survives the trip: 0.5 is written as 500. A
  // scale of 0.6666667 would come back as 0.666, because the reader takes the whole part.
  c.screen_scale = 0.5f;
  c.in_flt_sim = 1;
  c.cdu_intensity = 77;
  c.startup_lighting_mode = c.lighting_mode = 3;
  c.night_applied = true;
  c.day_applied = false;
  c.prompt_on_exit = 1;
  c.required_mouse_move = 4;
  c.units = 1;
  // Copied before the save, since save_settings sets position_read through read_window_position
  // while read_settings leaves it alone; a later copy would not equal the state read back.
  const ConfigState saved = c;
  ASSERT_TRUE(save_settings(*fmc));
  c = ConfigState{};
  read_settings(*fmc);
  EXPECT_EQ(c, saved);
}

TEST_F(ConfigTest, AutopilotPresetsWriteTheirSixValues) {
  using Row = std::array<int, 6>;
  const std::pair<std::int16_t, Row> cases[] = {
      {0, {3000, -3000, 25, 40, 10, 25}},
      {1, {2000, -2000, 50, 30, 20, 20}},
      {2, {1500, -1500, 100, 25, 40, 17}},
      {3, {0, 0, 0, 0, 0, 0}},
      {-1, {0, 0, 0, 0, 0, 0}},
  };
  const char* keys[] = {"MaxApproachClimb", "MaxApproachDescent", "Rate1AltDiff",
                        "Rate1Multiplier",  "Rate2AltDiff",       "Rate2Multiplier"};
  for (const auto& [preset, row] : cases) {
    config().altitude_capture_preset = preset;
    ASSERT_TRUE(write_autopilot_settings(*fmc));
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(read_ini_int("FMC_AUTOPILOT", keys[k], config_file_path(*fmc)), row[k]) << preset << " " << keys[k];
    // read_settings works the preset out from MaxApproachClimb alone: 3000 gives 0, 2000 gives 1
    // and 1500 gives 2. The zeros of an unknown preset would read back as 2, so those cases are
    // left out. The 9 is a value the reader does not produce, which proves the field was assigned.
    if (preset >= 0 && preset <= 2) {  // the preset survives the next start
      config().altitude_capture_preset = 9;
      read_settings(*fmc);
      EXPECT_EQ(config().altitude_capture_preset, preset);
    }
  }
}

TEST_F(ConfigTest, WindowPositionIsReadAtEachPlacement) {
  write_config("[FMC_POSITION]\nStartPos=5\nFSLeft=-12\nFSTop=40000\n");
  read_settings(*fmc);
  EXPECT_EQ(config().start_pos, 0);  // start-up does not read the position
  // The three keys convert separately: 40000 exceeds 32767 and gives 0, while the other two keep
  // their values.
  read_window_position(*fmc);
  EXPECT_EQ(config().start_pos, 5);
  EXPECT_EQ(config().fs_left, -12);
  EXPECT_EQ(config().fs_top, 0);     // out of 16 bits: read as missing
}

TEST_F(ConfigTest, WindowOffsetsAreTakenFromTheSimulatorsPanelWindow) {
  platform::win::HeadlessSystem win;
  os.win = &win;
  config().start_pos = 3;
  // Both are passed by reference: in, the pop-up's screen position; out, its offset from the panel
  // once one is found.
  std::int16_t left = 300, top = 80;
  save_window_position(*fmc, left, top);  // no simulator: nothing is saved
  EXPECT_EQ(left, 300);
  EXPECT_EQ(top, 80);
  EXPECT_FALSE(fs::exists(program / "Lunavex.cfg"));

  const auto sim = win.add_foreign_window(77, "FS98MAIN", "Flight Simulator", {40, 20, 1200, 900});
  win.add_foreign_window(77, "FS98CHILD", "Other Panel", {0, 0, 10, 10}, sim);
  save_window_position(*fmc, left, top);  // the main window alone is not enough
  EXPECT_FALSE(fs::exists(program / "Lunavex.cfg"));

  win.add_foreign_window(77, "FS98CHILD", "Main Panel", {60, 30, 800, 600}, sim);  // at (100, 50) on the screen
  save_window_position(*fmc, left, top);
  // The child's place is relative to its parent: 40 + 60 = 100 across and 20 + 30 = 50 down, so
  // (300, 80) becomes (200, 30).
  EXPECT_EQ(left, 200);
  EXPECT_EQ(top, 30);
  EXPECT_EQ(config().fs_left, 200);
  EXPECT_EQ(config().fs_top, 30);
  EXPECT_EQ(config_text(), "[FMC_POSITION]\nStartPos=3\nFSLeft=200\nFSTop=30\n");

  // An offset that no longer fits 16 bits changes nothing, in memory or in the file.
  left = -32700;
  top = 80;
  // -32700 - 100 = -32800 is below the 16-bit minimum of -32768. The top would fit, but the two
  // are dropped together.
  save_window_position(*fmc, left, top);
  EXPECT_EQ(left, -32700);
  EXPECT_EQ(top, 80);
  EXPECT_EQ(config().fs_left, 200);
  EXPECT_EQ(config_text(), "[FMC_POSITION]\nStartPos=3\nFSLeft=200\nFSTop=30\n");
}

// aircraft_zero_fuel_weight returns the sum even when a problem was noted, so the limits, still 0
// here, do not affect the results.
TEST_F(ConfigTest, ZeroFuelWeightFromTheAircraftStations) {
  config().aircraft_folder = " corvane a319 ";  // trimmed, and found in any letter case
  fs::create_directories(root / "Aircraft" / "Corvane A319");
  const auto write_aircraft = [&](const std::string& text) {
    std::ofstream(root / "Aircraft" / "Corvane A319" / "aircraft.cfg", std::ios::binary) << text;
  };
  // The first case adds 89000 + 170 + 170 + 20000 = 109340 lb; station 3 is left out because a
  // count of 3 covers stations 0 to 2. A refused count, -2, adds no stations and leaves the empty
  // weight alone, and a station that is counted but absent adds 0.
  const std::pair<const char*, float> cases[] = {
      // A station's load counts its whole pounds only: "170.5, ..." is 170.
      {"[WEIGHT_AND_BALANCE]\nempty_weight=89000.9\nmax_number_of_stations=3\n"
       "station_load.0=170.5, 12.0, -1.5, 0\nstation_load.1=170, 12.0, 1.5, 0\nstation_load.2=20000, 0, 0, 0\n"
       "station_load.3=5000, 0, 0, 0\n",
       109.340f},
      {"[WEIGHT_AND_BALANCE]\nempty_weight=89000\nmax_number_of_stations=0\nstation_load.0=170\n", 89.0f},
      {"[WEIGHT_AND_BALANCE]\nempty_weight=89000\nmax_number_of_stations=-2\nstation_load.0=170\n", 89.0f},
      {"[WEIGHT_AND_BALANCE]\nempty_weight=89000\nmax_number_of_stations=2\nstation_load.0=170\n", 89.17f},
      {"[WEIGHT_AND_BALANCE]\nmax_number_of_stations=70000\nstation_load.0=170\n", 0.0f},
      {"[GENERAL]\nempty_weight=89000\n", 0.0f},
  };
  for (auto [text, want] : cases) {
    write_aircraft(text);
    EXPECT_FLOAT_EQ(aircraft_zero_fuel_weight(*fmc), want) << text;
  }
  fs::remove_all(root / "Aircraft");
  EXPECT_EQ(aircraft_zero_fuel_weight(*fmc), 0.0f);
}

TEST_F(ConfigTest, AircraftWeightsFillZeroFuelAndGrossWeightAndGoToTheGauge) {
  config().aircraft_folder = "Corvane A319";
  // With the initial limits of 0 to 0 any weight above zero is refused, so a usable range comes
  // first.
  config().min_zfw_lbs = 88;
  config().max_zfw_lbs = 134;
  fs::create_directories(root / "Aircraft" / "Corvane A319");
  std::ofstream(root / "Aircraft" / "Corvane A319" / "Aircraft.cfg")
      << "[WEIGHT_AND_BALANCE]\nempty_weight=89000\nmax_number_of_stations=0\n";
  // 0.0625 and 89.0625 are exact in a 32-bit float, so the gross weight is a true tie at 89062.5
  // lb and shows how to_int32 rounds.
  fmc->core.link.sim_state.fuel_weight = 0.0625f;  // thousands of pounds on board
  read_aircraft_weights(*fmc);
  const auto& fd = fmc->perf.flight_data;
  EXPECT_FLOAT_EQ(float(fd.zfw), 89.0f);  // packed fields are read by value
  EXPECT_FLOAT_EQ(float(fd.gw), 89.0625f);
  EXPECT_EQ(fmc->perf.entry_flags.zfw_entered, runtime::kTrue16);
  EXPECT_EQ(fmc->perf.entry_flags.gw_entered, runtime::kTrue16);
  EXPECT_EQ(fmc->core.link.staging.perf.gw, 89062);  // 89062.5 lb: the half goes to even
  const auto& link = fmc->core.link;
  // One entry: the gross weight is sent, the zero-fuel weight is not.
  ASSERT_EQ(link.queue_count, 1);
  EXPECT_EQ(link.change_queue[0].block.view(), "PERF");
  EXPECT_EQ(link.change_queue[0].field, "gw");
  EXPECT_TRUE(link.dirty.perf);

}

// A file that gives no usable weight changes nothing: the weights stay as they were, and one
// notice names the file and the value. The limits are a typed ZFW's.
TEST_F(ConfigTest, AircraftWeightsThatCannotBeUsedChangeNothingAndSayWhy) {
  config().aircraft_folder = "Corvane A319";
  config().min_zfw_lbs = 88;
  config().max_zfw_lbs = 134;
  const fs::path folder = root / "Aircraft" / "Corvane A319";
  const fs::path file = folder / "Aircraft.cfg";
  const std::string head = "[WEIGHT_AND_BALANCE]\n";
  // Each pair is the file's text and a part of the notice it must bring. The first problem found
  // is the one reported: -44700 is named as a negative weight although -44.7 is also outside the
  // limits. The -12400 station needs its own check, since the sum of 93740 lb lies within 88 to
  // 134 and the limits would let it pass.
  const std::pair<std::string, const char*> cases[] = {
      {"", "cannot be read (it is missing)"},  // no file at all
      // What the system said of a file that is there but cannot be read.
      {"folder", "is not a regular file (a folder)"},
      {head, "empty_weight is missing"},
      {"\x01\x02garbage\xff", "empty_weight is missing"},
      {head + "empty_weight=heavy\n", "empty_weight \"heavy\" is not a weight"},
      {head + "empty_weight=89000\nmax_number_of_stations=2\nstation_load.0=170\n", "station_load.1 is missing"},
      {head + "empty_weight=89000\nmax_number_of_stations=1\nstation_load.0=lots\n", "station_load.0 \"lots\""},
      {head + "empty_weight=2147483647\n", "outside 88 to 134"},
      {head + "empty_weight=-44700\n", "empty_weight \"-44700\" is a negative weight"},
      // A negative station load took its pounds off the others: ZFW 093.7 for 118.5.
      {head + "empty_weight=89000\nmax_number_of_stations=5\nstation_load.0=170\nstation_load.1=170\n"
              "station_load.2=12400\nstation_load.3=-12400, -18.0, 0.0, 0.5\nstation_load.4=4400\n",
       "station_load.3 \"-12400, -18.0, 0.0, 0.5\" is a negative weight"},
      // A count that would drop every station silently (ZFW 89.0 for 118.5).
      {head + "empty_weight=89000\nmax_number_of_stations=-1\nstation_load.0=29500\n",
       "max_number_of_stations -1 is not a station count"},
      {head + "empty_weight=89000\nmax_number_of_stations=70000\n", "max_number_of_stations 70000"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    fs::remove_all(root / "Aircraft");
    fs::create_directories(folder);
    // Two texts are markers: "folder" puts a directory where the file should be, and empty text
    // leaves the place vacant.
    if (text == "folder") fs::create_directory(file);
    else if (!text.empty()) testkit::write_file(file, text);
    auto& fd = fmc->perf.flight_data;
    // No case here would compute these two values, so any assignment shows. The flag and the queue
    // count are cleared for the same reason.
    fd.zfw = 95.5f;
    fd.gw = 110.0f;
    fmc->perf.entry_flags.zfw_entered = 0;
    fmc->core.link.queue_count = 0;
    // A new desktop for each case keeps the count of notices to this one. The pointer is cleared
    // right after the call because os outlives the desktop, which ends with the loop body.
    platform::win::HeadlessSystem desktop;
    os.win = &desktop;
    read_aircraft_weights(*fmc);
    os.win = nullptr;
    EXPECT_EQ(float(fd.zfw), 95.5f);
    EXPECT_EQ(float(fd.gw), 110.0f);
    EXPECT_EQ(fmc->perf.entry_flags.zfw_entered, 0);
    EXPECT_EQ(fmc->core.link.queue_count, 0);
    ASSERT_EQ(desktop.message_boxes().size(), 1u);
    const std::string notice = desktop.message_boxes()[0].text;
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(why), std::string::npos) << notice;
  }
  // Settings without the limits check a read ZFW as they check a typed one: an empty weight of
  // 99,999,999 lb is refused, not taken as a ZFW of 100,000 (thousand lb).
  config().min_zfw_lbs = config().max_zfw_lbs = 0;
  // 99999.999 becomes 100000 as a 32-bit float; with both limits at 0 only a weight of exactly 0
  // would pass.
  testkit::write_file(file, head + "empty_weight=99999999\n");
  EXPECT_NE(read_aircraft_zero_fuel_weight(*fmc).problem.find("outside 0 to 0"), std::string::npos);
}

// The settings file and aircraft configuration the build places in the simulator root.
TEST(ShippedSettings, EveryKeyIsThereAndTheAircraftFitsItsLimits) {
  const char* binary_dir = std::getenv("COCKPIT_BINARY_DIR");
  // Stops here when the variable is unset, since a path cannot be built from a null pointer.
  ASSERT_NE(binary_dir, nullptr);
  const fs::path program = fs::path(binary_dir) / "simroot" / "Corvane Software" / "737 Flight Management Computer";
  const fs::path file = program / "Lunavex.cfg";
  ASSERT_TRUE(fs::exists(file));
  // Presence is checked key by key, because read_settings gives an absent key its default without
  // a word. MinHdgChange and MaxTrimAmount are listed though read_settings does not read them.
  const std::pair<const char*, std::vector<const char*>> sections[] = {
      {"FMC_SIZE", {"Width", "Height", "Scale"}},
      {"FMC_STARTUP", {"In_FltSim", "CDU_Intensity", "Lighting_Mode", "Pause_At_TOD", "Prompt_on_Exit", "Hide_Tutorials"}},
      {"FMC_MAIN", {"RequiredMouseMove", "FocusTime", "Units", "IdentName", "ImageFolder", "AircraftFolder",
                    "TransitionAltitude"}},
      {"FMC_AUTOPILOT", {"MaxApproachClimb", "MaxApproachDescent", "Rate1AltDiff", "Rate1Multiplier", "Rate2AltDiff",
                         "Rate2Multiplier", "MinHdgChange", "MaxTrimAmount"}},
      {"FMC_WEIGHTS", {"Min_GW_lbs", "Max_GW_lbs", "Min_GW_kgs", "Max_GW_kgs", "Min_ZFW_lbs", "Max_ZFW_lbs",
                       "Min_ZFW_kgs", "Max_ZFW_kgs", "Min_FUEL_lbs", "Max_FUEL_lbs", "Min_FUEL_kgs", "Max_FUEL_kgs"}},
      {"FMC_POSITION", {"StartPos", "FSLeft", "FSTop"}},
  };
  for (const auto& [section, keys] : sections)
    for (const char* key : keys) EXPECT_TRUE(platform::read_profile_value(section, key, file)) << section << " " << key;

  ::setenv("LC_ALL", "C", 1);
  platform::Os os;
  // With no fixture, the test sets the locale itself and builds its own state over the shipped
  // folder. The locale must come before read_settings, or a limit with a decimal point might not
  // convert.
  Fmc fmc(os, program);
  install_cdu_shell(fmc);
  read_settings(fmc);
  const auto& c = fmc.core.config;
  EXPECT_EQ(c.ident_name, "A319");
  EXPECT_EQ(c.image_folder, "Default");
  const std::pair<float, float> limits[] = {{c.min_gw_lbs, c.max_gw_lbs},     {c.min_gw_kgs, c.max_gw_kgs},
                                            {c.min_zfw_lbs, c.max_zfw_lbs},   {c.min_zfw_kgs, c.max_zfw_kgs},
                                            {c.min_fuel_lbs, c.max_fuel_lbs}, {c.min_fuel_kgs, c.max_fuel_kgs}};
  // A limit that does not convert reads as 0, so a pair lost that way fails the strict comparison.
  for (auto [lo, hi] : limits) EXPECT_LT(lo, hi);
  // The pounds and kilogram limits describe the same aircraft (within a thousand kilograms).
  EXPECT_NEAR(c.max_gw_lbs / 2.204622622f, c.max_gw_kgs, 1.0f);
  EXPECT_NEAR(c.max_zfw_lbs / 2.204622622f, c.max_zfw_kgs, 1.0f);
  EXPECT_NEAR(c.max_fuel_lbs / 2.204622622f, c.max_fuel_kgs, 1.0f);

  // This call drops the reason for a refusal, but a file that cannot be read gives 0, which fails
  // against a lower limit above zero.
  const float zfw = aircraft_zero_fuel_weight(fmc);  // found through the simulator root
  EXPECT_GT(zfw, c.min_zfw_lbs);
  EXPECT_LT(zfw, c.max_zfw_lbs);
}

}  // namespace
}  // namespace lunavex
