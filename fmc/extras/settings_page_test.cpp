// The FMC SETTINGS page on the test cockpit: what it shows, what its keys change, what EXEC
// saves and what the altitude-acquire key tells the gauge module.
#include "fmc/extras/settings_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/page_ids.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/core/testing/program_folder.h"
#include "link/protocol.h"
#include "platform/profile/profile.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using testing::Column;
using testing::Cockpit;

// From IDENT through the menu's Settings item.
void open_from_ident(Cockpit& c) {
  // The page shown when the settings open is the one EXEC goes back to, so IDENT has to be up
  // before the open call. The ASSERT ends only this helper: a failure is recorded, but the calling
  // test runs on.
  c.show_page(page::kIdent);
  open_settings_page(c.fmc());
  ASSERT_EQ(c.page(), page::kSettings);
}

TEST(SettingsPage, ShowsEveryTextInItsSlot) {
  Cockpit c;
  auto& config = c.fmc().core.config;
  // The blanks round the name check that the heading trims it before adding " FMC SETTINGS".
  config.ident_name = " A319 ";
  config.startup_lighting_mode = 1;
  config.in_flt_sim = 1;
  config.pause_at_tod = 0;
  // This one reads the other way round from its neighbours: 1 draws "< NO", while 1 in the flight
  // simulator or top of descent setting draws "< YES".
  config.prompt_on_exit = 1;
  config.lighting_mode = 2;
  config.lighting_override = false;
  config.altitude_capture_preset = 0;
  c.fmc().extras.lock_fmc_position = 1;
  open_from_ident(c);
  auto s = c.screen();
  EXPECT_EQ(s.title(), "A319 FMC SETTINGS");
  EXPECT_EQ(s.page_number(), "1 / 1");
  const struct {
    int row;
    Column column;
    const char* label;
    const char* data;
  } rows[] = {
      {1, Column::Left, "STARTUP LIGHTING MODE", "< NIGHT"},
      {2, Column::Left, "STARTUP IN FLIGHT SIMULATOR", "< YES"},
      {3, Column::Left, "PAUSE AT TOP OF DESCENT", "< NO"},
      {4, Column::Left, "PROMPT ON EXIT", "< NO"},
      {5, Column::Left, "<nothing>", "<nothing>"},
      {6, Column::Left, "<nothing>", "< DECREASE"},
      {6, Column::Centre, "CDU START INTENSITY (ALSO MAY USE KNOB)", "<nothing>"},
      {1, Column::Right, "CURRENT LIGHTING MODE", "NIGHT LIGHT >"},
      {2, Column::Right, "<nothing>", "<nothing>"},
      {3, Column::Right, "LOCK FMC POSITION", "YES >"},
      {4, Column::Right, "ALT ACQ MODE", "HARD >"},
      {5, Column::Right, "<nothing>", "<nothing>"},
      {6, Column::Right, "<nothing>", "INCREASE >"},
  };
  // Label and data are compared slot by slot, the empty ones included, so a text drawn in a wrong
  // row or column fails twice: where it is missing and where it turns up.
  for (const auto& r : rows) {
    EXPECT_EQ(s.label(r.row, r.column), r.label) << r.row;
    EXPECT_EQ(s.data(r.row, r.column), r.data) << r.row;
  }
  EXPECT_FALSE(s.data_text(1, Column::Right)->opaque) << "no override: the current mode is drawn transparent";
  // Opening the page sets no change flag, and drawing raises the Settings bit only when that flag
  // is set.
  EXPECT_FALSE(c.exec_lit());
}

// Values as the file may hold them, beyond the ones the keys cycle through.
TEST(SettingsPage, ValuesShowByTheirRulesWhateverTheCurrentMode) {
  // One number goes into all the settings, and each column holds what that setting's own rule
  // makes of it. Take 2: it is the third lighting name, "not zero" and so YES for the two yes/no
  // rows, "not 1" and so YES for the exit prompt, and the last known preset, SOFT.
  struct Case {
    std::int16_t value;
    const char* startup;
    const char* current;
    const char* yes_no;     // start docked and pause at top of descent
    const char* prompt;
    const char* alt_acq;
  };
  const Case cases[] = {
      {0, "< DAY", "DAY >", "< NO", "< YES", "HARD >"},
      {2, "< NIGHT LIGHT", "NIGHT LIGHT >", "< YES", "< YES", "SOFT >"},
      {3, "< NIGHT OFF", "NIGHT OFF >", "< YES", "< YES", "<nothing>"},
      {-1, "< NIGHT OFF", "NIGHT OFF >", "< YES", "< YES", "<nothing>"},
  };
  for (const auto& k : cases) {
    // A new cockpit for each case, so that no value or drawn text carries over from the one
    // before.
    Cockpit c;
    auto& config = c.fmc().core.config;
    config.startup_lighting_mode = k.value;
    config.in_flt_sim = config.pause_at_tod = config.prompt_on_exit = k.value;
    config.altitude_capture_preset = k.value;
    open_from_ident(c);
    config.lighting_mode = k.value;  // drawn as it stands, the face aside
    auto s = c.screen();
    EXPECT_EQ(s.data(1, Column::Left), k.startup) << k.value;
    // Both 3 and -1 give NIGHT OFF: the lookup takes 0 to 2 by index and sends everything else to
    // the last name.
    EXPECT_EQ(s.data(1, Column::Right), k.current) << k.value;
    EXPECT_EQ(s.data(2, Column::Left), k.yes_no) << k.value;
    EXPECT_EQ(s.data(3, Column::Left), k.yes_no) << k.value;
    EXPECT_EQ(s.data(4, Column::Left), k.prompt) << k.value;
    // Presets have no such fallback: outside 0 to 2 the row keeps its label but gets no data.
    EXPECT_EQ(s.data(4, Column::Right), k.alt_acq) << k.value;
  }
  // The startup mode is drawn from its own value, not from the face's.
  Cockpit c;
  // The two modes are set apart on purpose; a page that drew the startup row from the current mode
  // would show "< DAY" here.
  c.fmc().core.config.startup_lighting_mode = 3;
  c.fmc().core.config.lighting_mode = 0;
  open_from_ident(c);
  EXPECT_EQ(c.screen().data(1, Column::Left), "< NIGHT OFF");
}

TEST(SettingsPage, StartupLightingCyclesRoundAndLightsExec) {
  Cockpit c;
  open_from_ident(c);
  EXPECT_FALSE(c.exec_lit());
  // The texts after each press, beginning from mode 0: the presses give 1, 2, 3 and then (3 + 1) %
  // 4 = 0, which is DAY again.
  const char* shown[] = {"< NIGHT", "< NIGHT LIGHT", "< NIGHT OFF", "< DAY"};
  for (int i = 0; i < 4; ++i) {
    c.press("1L");
    EXPECT_EQ(c.fmc().core.config.startup_lighting_mode, (i + 1) % 4);
    EXPECT_EQ(c.screen().data(1, Column::Left), shown[i]);
    // EXEC stays lit after the fourth press although the value is back where it began, because the
    // key marks a change without comparing old and new.
    EXPECT_TRUE(c.exec_lit()) << "after press " << i + 1;
  }
  EXPECT_EQ(c.fmc().core.config.lighting_mode, 0) << "the face now is another value";
}

// The two-valued keys toggle 0 and 1 and leave any other value of the file alone; the
// saved ones light EXEC, LOCK FMC POSITION does not.
TEST(SettingsPage, TogglesLeaveUnknownValuesAlone) {
  // The accessor returns a reference, so the same entry serves to set the starting value and to
  // read the result. The lambdas spell out their return type because they would otherwise return a
  // copy.
  struct Key {
    const char* key;
    std::int16_t& (*value)(Fmc&);
    bool saved;
  };
  const Key keys[] = {
      {"2L", [](Fmc& f) -> std::int16_t& { return f.core.config.in_flt_sim; }, true},
      {"3L", [](Fmc& f) -> std::int16_t& { return f.core.config.pause_at_tod; }, true},
      {"4L", [](Fmc& f) -> std::int16_t& { return f.core.config.prompt_on_exit; }, true},
      {"3R", [](Fmc& f) -> std::int16_t& { return f.extras.lock_fmc_position; }, false},
  };
  for (const auto& k : keys) {
    for (const std::int16_t from : {0, 1, 2}) {
      Cockpit c;
      open_from_ident(c);
      k.value(c.fmc()) = from;
      c.press(k.key);
      // 0 and 1 swap through 1 - from, while 2 lies outside the cycle's range and must come back
      // unchanged.
      EXPECT_EQ(k.value(c.fmc()), from == 2 ? 2 : 1 - from) << k.key << " from " << from;
      // This holds for 2 as well: a saved key lights EXEC even when the cycle left the value
      // alone.
      EXPECT_EQ(c.exec_lit(), k.saved) << k.key << " from " << from;
    }
  }
}

TEST(SettingsPage, IntensityStepsByTenWithinItsRange) {
  struct Case {
    const char* key;
    std::int16_t from, to;
  };
  // The limits are 13 and 255. From 20 a step down would be 10 and stops at 13, from 24 it is a
  // plain 14; from 250 a step up would be 260 and stops at 255. The cases that start on a limit
  // stay there.
  const Case cases[] = {{"6L", 20, 13}, {"6L", 24, 14}, {"6L", 255, 245}, {"6L", 13, 13},
                        {"6R", 250, 255}, {"6R", 245, 255}, {"6R", 13, 23}, {"6R", 255, 255}};
  for (const auto& k : cases) {
    Cockpit c;
    open_from_ident(c);
    c.fmc().core.config.cdu_intensity = k.from;
    c.press(k.key);
    EXPECT_EQ(c.fmc().core.config.cdu_intensity, k.to) << k.key << " at " << k.from;
    EXPECT_TRUE(c.exec_lit()) << k.key << " at " << k.from;
    // The screen's text takes the new brightness at once.
    EXPECT_EQ(c.screen().title_text()->colour, text_colour(c.fmc())) << k.key << " at " << k.from;
  }
}

TEST(SettingsPage, CurrentLightingChangesTheFaceAtOnceWithoutExec) {
  Cockpit c;
  auto& config = c.fmc().core.config;
  open_from_ident(c);
  // The face's top border, where no text or key light lies.
  std::vector<platform::draw::Colour> before;
  // Every fourth pixel of row 10 is kept before the key is pressed, 127 samples in all, to compare
  // with the same places afterwards.
  for (int x = 0; x < 508; x += 4) before.push_back(c.picture().pixels().pixel(x, 10));
  c.press("1R");
  EXPECT_EQ(config.lighting_mode, 1);
  EXPECT_TRUE(config.lighting_override);
  int changed = 0;
  // The index i runs beside x, so before[i] is the sample taken at x = 4 * i.
  for (int x = 0, i = 0; x < 508; x += 4, ++i) {
    const auto now = c.picture().pixels().pixel(x, 10);
    EXPECT_EQ(now, c.fmc().core.screen.face_surface->pixel(x, 10)) << x;
    if (now != before[static_cast<std::size_t>(i)]) ++changed;
  }
  // Matching the loaded face is not enough, since an unchanged face would match too; at least one
  // sample must differ from the old picture.
  EXPECT_GT(changed, 0) << "the night face is on the picture";
  auto s = c.screen();
  EXPECT_EQ(s.data(1, Column::Right), "NIGHT >");
  EXPECT_TRUE(s.data_text(1, Column::Right)->opaque);
  EXPECT_EQ(s.label(2, Column::Right), "LIGHTING OVERRIDE");
  EXPECT_EQ(s.data(2, Column::Right), "CLEAR >");
  EXPECT_FALSE(c.exec_lit());
  // The key acts at once and goes round the change flag, so there is nothing for EXEC to save.
  EXPECT_FALSE(c.fmc().extras.settings_changed);

  c.press("2R");
  EXPECT_FALSE(config.lighting_override);
  EXPECT_EQ(config.lighting_mode, 1) << "clearing the override keeps the face";
  auto cleared = c.screen();
  EXPECT_EQ(cleared.label(2, Column::Right), "<nothing>");
  EXPECT_EQ(cleared.data(2, Column::Right), "<nothing>");
  EXPECT_FALSE(cleared.data_text(1, Column::Right)->opaque);
  EXPECT_FALSE(c.exec_lit());
}

// A fault in a handler (here the face of the new mode cannot be loaded) rejects like an entry.
TEST(SettingsPage, FaultInAKeyShowsInvalidEntry) {
  Cockpit c;
  open_from_ident(c);
  c.set_scratchpad("ABC");
  // The folder is changed only after the page is open, so the first load to fail is the one the
  // key itself asks for.
  c.fmc().core.config.image_folder = "Missing";
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  // The message takes the scratchpad's place, and the typed text is kept aside.
  EXPECT_EQ(c.fmc().core.pages.saved_scratchpad, "ABC");
}

TEST(SettingsPage, ExecSavesAndGoesBackOnlyWithChanges) {
  Cockpit c;
  // Starting from 0 makes the result certain: one press of 2L gives 1, the value looked for in the
  // file at the end.
  c.fmc().core.config.in_flt_sim = 0;
  open_from_ident(c);
  c.press("EXEC");
  EXPECT_EQ(c.page(), page::kSettings) << "nothing changed: EXEC does nothing here";

  // The press sets the change flag, and drawing the page turns that into the pending bit that
  // lights EXEC.
  c.press("2L");
  ASSERT_TRUE(c.exec_lit());
  c.press("EXEC");
  EXPECT_EQ(c.page(), page::kIdent);
  EXPECT_FALSE(c.exec_lit());
  // If the flag stayed set, the next visit to the page would light EXEC with nothing changed.
  EXPECT_FALSE(c.fmc().extras.settings_changed);
  EXPECT_EQ(c.fmc().core.pages.pending_modifications, 0);
  // Read from the file and not from memory, to show that the save reached the disk.
  EXPECT_EQ(read_ini_int("FMC_STARTUP", "In_FltSim", config_file_path(c.fmc())), 1);
}

// The exit question as the file holds it: a value the key does not know stays.
TEST(SettingsPage, ExitQuestionFromTheFile) {
  testing::ProgramFolder folder("settings-exit");
  // The value must be in the file before the cockpit is built on that folder, since the
  // configuration is read from there; the ASSERT below confirms that it was.
  ASSERT_TRUE(platform::write_private_profile_string("FMC_STARTUP", "Prompt_on_Exit", "2",
                                                      folder.program() / "Lunavex.cfg"));
  Cockpit c(folder.program());
  ASSERT_EQ(c.fmc().core.config.prompt_on_exit, 2);
  open_from_ident(c);
  EXPECT_EQ(c.screen().data(4, Column::Left), "< YES");
  c.press("4L");
  EXPECT_EQ(c.fmc().core.config.prompt_on_exit, 2);
  EXPECT_EQ(c.screen().data(4, Column::Left), "< YES");
}

// Joins a cockpit to the gauge session, whose shared blocks let a test see what was sent. The
// cockpit is held by pointer because the test builds it itself, on its own program folder, and
// close_fmc destroys it.
class SettingsWithGauge : public testing::GaugeSessionTest {
 protected:
  void close_fmc() override { cockpit.reset(); }
  std::unique_ptr<Cockpit> cockpit;
};

TEST_F(SettingsWithGauge, AltAcqWritesThePresetAtOnceAndTellsTheGaugeModule) {
  testing::ProgramFolder folder("settings-altacq");
  const auto cfg = folder.program() / "Lunavex.cfg";
  { std::ofstream(cfg, std::ios::app) << "; kept by hand\n"; }
  cockpit = std::make_unique<Cockpit>(folder.program());
  Cockpit& c = *cockpit;
  c.advance(1s);
  // From 0 a press of 4R moves to 1, the MODERATE preset, whose six values are listed below.
  c.fmc().core.config.altitude_capture_preset = 0;
  open_from_ident(c);
  c.press("4R");

  const struct {
    const char* key;
    int value;
  } moderate[] = {{"MaxApproachClimb", 2000}, {"MaxApproachDescent", -2000}, {"Rate1AltDiff", 50},
                  {"Rate1Multiplier", 30},    {"Rate2AltDiff", 20},           {"Rate2Multiplier", 20}};
  // No EXEC comes before this check: the key writes the file by itself.
  for (const auto& k : moderate) EXPECT_EQ(read_ini_int("FMC_AUTOPILOT", k.key, cfg), k.value) << k.key;
  std::ifstream in(cfg);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The hand-written line and the startup section must outlast the write, which may replace only
  // its own keys.
  EXPECT_NE(text.find("; kept by hand"), std::string::npos);
  EXPECT_NE(text.find("[FMC_STARTUP]"), std::string::npos);
  EXPECT_EQ(c.screen().data(4, Column::Right), "MODERATE >");
  EXPECT_FALSE(c.exec_lit());

  auto& gauge_change = blocks->as<fmlink::FM_Change>();
  auto& fs2k = blocks->as<fmlink::FM_FS2K>();
  // Moves the gauge's second on by one and keeps it within 0 to 59, so 59 goes to 0. The cast
  // brings the sum back to the field's own type.
  fs2k.second = static_cast<decltype(fs2k.second)>((fs2k.second + 1) % 60);
  c.advance(500ms);
  // The key's message has reached the shared block by now, telling the gauge module to read the
  // settings again.
  EXPECT_EQ(gauge_change.perf_change, fmlink::kReloadSettings);

  // From SOFT the cycle comes round to HARD; a preset it does not know writes and sends nothing.
  c.press("4R");
  // The climb value tells the presets apart: 2000 was MODERATE, 1500 is SOFT, and 3000 after the
  // next press is HARD.
  EXPECT_EQ(read_ini_int("FMC_AUTOPILOT", "MaxApproachClimb", cfg), 1500);
  c.press("4R");
  EXPECT_EQ(read_ini_int("FMC_AUTOPILOT", "MaxApproachClimb", cfg), 3000);
  EXPECT_EQ(c.fmc().core.config.altitude_capture_preset, 0);
  EXPECT_EQ(c.screen().data(4, Column::Right), "HARD >");
  c.fmc().core.config.altitude_capture_preset = 7;
  // 1234 belongs to none of the three presets, so a write of any of them would show.
  ASSERT_TRUE(platform::write_private_profile_string("FMC_AUTOPILOT", "MaxApproachClimb", "1234", cfg));
  // Empties the queue, so that whatever is found in it afterwards can only come from this press.
  c.fmc().core.link.queue_count = 0;
  c.press("4R");
  EXPECT_EQ(c.fmc().core.config.altitude_capture_preset, 7);
  EXPECT_EQ(read_ini_int("FMC_AUTOPILOT", "MaxApproachClimb", cfg), 1234);
  EXPECT_TRUE(c.queued().empty());
}

}  // namespace
}  // namespace lunavex
