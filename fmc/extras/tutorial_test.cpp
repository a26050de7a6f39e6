// Spoken tutorials on the test cockpit: the steps of a file, the keys that complete them, the
// highlight, the start values, the inactivity question, the picker and the shipped tutorials.
#include "fmc/extras/tutorial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/overlays/panels.h"
#include "fmc/core/shell/context_menu.h"
#include "fmc/core/shell/keyboard_input.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_session.h"
#include "fmc/core/testing/program_folder.h"
#include "fmc/navdb/loaders.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/sound/wave.h"
#include "platform/win/scan_codes.h"
#include "runtime/strings.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::sound::SoundEventKind;
using testing::Cockpit;

// One step as a tutorial file holds it.
std::string step_record(std::string_view key, std::int16_t page, std::string_view text = "",
                        std::string_view wav = "") {
  TutorialStep step;
  step.key = key;
  step.page = page;
  step.text = text;
  step.wav = wav;
  const auto image = TutorialStepImage::write(step);
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// A short voice file.
std::string voice_image() {
  platform::sound::Wave w;
  w.format = platform::sound::pcm_format(1, 8000, 8);
  w.samples.assign(800, 0x90);
  const auto image = platform::sound::wave_image(w);
  return std::string(image.begin(), image.end());
}

class Tutorials : public ::testing::Test {
 protected:
  // The CDU's key table is loaded as start-up loads it.
  explicit Tutorials(const testing::CockpitOptions& options = {}) : cockpit(std::make_unique<Cockpit>(options)) {
    load_mouse_list(fmc().navdb, c().folder() / "Data");
  }

  Cockpit& c() { return *cockpit; }
  Fmc& fmc() { return cockpit->fmc(); }
  ExtrasState& extras() { return fmc().extras; }
  OverlayState& overlays() { return fmc().core.overlays; }
  fs::path folder() { return c().folder() / "Tutorials"; }

  void write_tutorial(const std::string& name, const std::string& bytes) {
    testkit::write_file(folder() / (name + ".fmc"), bytes);
  }
  void write_voices(std::initializer_list<const char*> names) {
    for (const char* name : names) testkit::write_file(folder() / "wavs" / (std::string(name) + ".wav"), voice_image());
  }
  bool start(std::string name) { return start_tutorial(fmc(), name); }

  // The voices loaded since the last clear, by file name without extension, and the plays.
  std::vector<std::string> voices() {
    std::vector<std::string> names;
    for (const auto& e : c().sound().events_of(SoundEventKind::Load)) names.push_back(fs::path(e.name).stem().string());
    return names;
  }
  std::size_t plays() { return c().sound().events_of(SoundEventKind::Play).size(); }
  std::size_t stops() { return c().sound().events_of(SoundEventKind::Stop).size(); }

  // A click in the middle of a panel's label.
  void click(const OverlayPanel& panel, const OverlayLabel& label) {
    const auto r = label_rect(fmc(), panel, label);
    ASSERT_TRUE(panel_mouse_down(fmc(), (r.left + r.right()) / 2, (r.top + r.bottom()) / 2));
  }

  std::unique_ptr<Cockpit> cockpit;
};

TEST_F(Tutorials, WholeRecordsAreTheStepsAndTheLastKeyBringsThePickerBack) {
  write_voices({"one", "two"});
  const std::string two_steps = step_record("lsk_1l", -1, "", "one") + step_record("rte", -1, "", "two");
  for (const std::string& bytes : {two_steps, two_steps + std::string(18, 'x')}) {
    SCOPED_TRACE(bytes.size());
    write_tutorial("Two", bytes);
    c().sound().clear_events();
    ASSERT_TRUE(start("Two"));
    EXPECT_EQ(extras().tutorial_step_count, 2);
    EXPECT_EQ(voices(), std::vector<std::string>{"one"});
    EXPECT_EQ(plays(), 1u);

    c().press("1L");
    EXPECT_EQ(extras().tutorial_step, 1);
    EXPECT_EQ(voices(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(plays(), 2u);
    EXPECT_FALSE(overlays().tutorial_picker.shown);

    c().press("RTE");
    EXPECT_FALSE(extras().tutorial_running);
    EXPECT_EQ(extras().tutorial_step, 0);
    EXPECT_TRUE(overlays().tutorial_picker.shown);
    EXPECT_EQ(overlays().tutorial_names, std::vector<std::string>{"Two"});
    EXPECT_EQ(plays(), 2u);
    tutorial_exit(fmc());
    EXPECT_FALSE(overlays().tutorial_picker.shown);
  }
}

TEST_F(Tutorials, AStepCountsForItsKeyOnItsPageOnly) {
  write_tutorial("Keys", step_record("exec", -1) + step_record("InitRef", page::kPerfInit) +
                             step_record(" LSK_1L ", -1) + step_record("key_a", -1) + step_record("rte", -1));
  ASSERT_TRUE(start("Keys"));
  c().press("RTE");  // not the step's key
  EXPECT_EQ(extras().tutorial_step, 0);
  c().press("EXEC");
  EXPECT_EQ(extras().tutorial_step, 1);

  c().show_page(page::kIdent);
  c().press("INITREF");  // the right key on another page
  EXPECT_EQ(extras().tutorial_step, 1);
  c().show_page(page::kPerfInit);
  c().press("INITREF");
  EXPECT_EQ(extras().tutorial_step, 2);

  c().show_page(page::kFixInfo);  // a step of any page, its key written in other case and blanks
  c().press("1L");
  EXPECT_EQ(extras().tutorial_step, 3);

  // A key of the PC keyboard is carried out, but only a click completes the step.
  c().set_scratchpad("");
  init_scan_code_table(fmc());
  handle_keyboard_key(fmc(), platform::win::scan::a, 0);
  EXPECT_EQ(c().scratchpad(), "A");
  EXPECT_EQ(extras().tutorial_step, 3);
  c().press("A");
  EXPECT_EQ(extras().tutorial_step, 4);
}

// The tutorial follows the page it drives: a key clicked while the CDU is dark does nothing on
// the page and moves no step on.
TEST_F(Tutorials, AKeyClickedWhileTheCduIsDarkDoesNotCount) {
  write_tutorial("Dark", step_record("rte", -1) + step_record("lsk_1l", -1));
  ASSERT_TRUE(start("Dark"));
  auto& panel = fmc().core.link.incoming.panel;
  panel.cdu_power_1 = panel.cdu_power_2 = 0;
  c().press("RTE");
  EXPECT_EQ(c().page(), page::kIdent);
  EXPECT_EQ(extras().tutorial_step, 0);

  panel.cdu_power_2 = 1;
  c().press("RTE");
  EXPECT_EQ(c().page(), page::kRteFirst);
  EXPECT_EQ(extras().tutorial_step, 1);
}

TEST_F(Tutorials, AStepTextReachesTheScratchpadWithTheUsersDecimalSeparator) {
  fmc().core.startup.decimal_separator = ",";
  write_tutorial("Texts", step_record("lsk_1l", -1, " 0.78 ") + step_record("lsk_2l", -1, "EGLL") +
                              step_record("lsk_3l", -1));
  ASSERT_TRUE(start("Texts"));
  EXPECT_EQ(c().scratchpad(), "0,78");
  c().press("1L");  // the next step's text follows the key's own work
  EXPECT_EQ(extras().tutorial_step, 1);
  EXPECT_EQ(c().scratchpad(), "EGLL");
  c().press("2L");
  EXPECT_EQ(extras().tutorial_step, 2);
  EXPECT_FALSE(extras().tutorial_text_request);  // a step without text leaves the scratchpad to the key
}

TEST_F(Tutorials, StartingPutsTheProgramIntoItsTutorialValues) {
  write_tutorial("Start", step_record("lsk_6r", page::kIdent));
  fmc().core.config.transition_altitude = 5000;
  fmc().perf.flight_data.cost_index = 12;
  fmc().perf.flight_data.co_route = "OLD";
  fmc().lateral.hold_count = 2;
  c().show_page(page::kPerfInit);
  c().set_scratchpad("XYZ");
  enter_help(fmc(), false);
  ASSERT_TRUE(fmc().core.help.help_shown);

  ASSERT_TRUE(start("Start"));
  EXPECT_EQ(c().page(), page::kIdent);
  EXPECT_EQ(c().scratchpad(), "");
  EXPECT_FALSE(fmc().core.help.help_shown);
  const auto& data = fmc().perf.flight_data;
  EXPECT_EQ(data.trans_alt, 18000);
  EXPECT_EQ(data.cost_index, 80);
  EXPECT_EQ(data.co_route.trimmed(), "");
  EXPECT_EQ(fmc().lateral.hold_count, 0);
  EXPECT_NE(fmc().perf.entry_flags.cost_index_entered, 0);
  // The ECON descent of cost index 80: L = ln 5.
  const double l = std::log(5.0);
  EXPECT_EQ(data.desspd, static_cast<int>(40.918 * l + 233.17));
  EXPECT_EQ(data.desspd, 299);
  EXPECT_NEAR(data.desmach, 0.7609, 1e-4);
  // The face is the normal one again, with the step key framed.
  const auto texts = c().screen().texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "IDENT"), texts.end());
  EXPECT_TRUE(extras().tutorial_running);
}

TEST_F(Tutorials, FilesThatCannotRunAndVoicesThatCannotBeFound) {
  // More than 199 records: the first 199 steps.
  std::string long_file;
  for (int i = 0; i < 250; ++i) long_file += step_record("rte", -1);
  write_tutorial("Long", long_file);
  ASSERT_TRUE(start("Long"));
  EXPECT_EQ(extras().tutorial_step_count, kMostTutorialSteps);
  for (int i = 0; i < 198; ++i) c().press("RTE");
  EXPECT_EQ(extras().tutorial_step, 198);
  EXPECT_TRUE(extras().tutorial_running);
  c().press("RTE");
  EXPECT_FALSE(extras().tutorial_running);
  tutorial_exit(fmc());

  // A file without a whole record, a missing file and a name with folder parts start nothing.
  write_tutorial("Empty", "");
  write_tutorial("Short", std::string(65, 'x'));
  fmc().perf.flight_data.cost_index = 12;
  c().show_page(page::kPerfInit);
  for (const char* name : {"Empty", "Short", "Missing", "..\\Tutorials\\Long", "wavs/../Long"}) {
    EXPECT_FALSE(start(name)) << name;
    EXPECT_FALSE(extras().tutorial_running) << name;
  }
  EXPECT_EQ(fmc().perf.flight_data.cost_index, 12);
  EXPECT_EQ(c().page(), page::kPerfInit);

  // A voice name with a folder part is never looked up: that step is silent.
  write_voices({"fine"});
  testkit::write_file(c().folder() / "x.wav", voice_image());
  write_tutorial("Voices", step_record("rte", -1, "", "..\\x") + step_record("rte", -1, "", "fine") +
                               step_record("rte", -1, "", "../x"));
  c().sound().clear_events();
  ASSERT_TRUE(start("Voices"));
  c().press("RTE");
  c().press("RTE");
  EXPECT_EQ(voices(), std::vector<std::string>{"fine"});
  EXPECT_EQ(plays(), 1u);
}

TEST_F(Tutorials, ThePickerStartsTheChosenTutorialAndAnEmptyOneKeepsIt) {
  write_tutorial("A Empty", "");
  write_tutorial("B Route", step_record("rte", -1) + step_record("legs", -1));
  ASSERT_TRUE(fill_tutorial_list(fmc()));
  place_tutorial_picker(fmc());
  update_screen(fmc(), true);
  auto& o = overlays();
  ASSERT_TRUE(o.tutorial_picker.shown);
  EXPECT_EQ(o.tutorial_names, (std::vector<std::string>{"A Empty", "B Route"}));
  EXPECT_FALSE(o.tutorial_hide.checked);

  click(o.tutorial_picker, o.tutorial_start);  // the first, empty, tutorial: nothing starts
  EXPECT_TRUE(o.tutorial_picker.shown);
  EXPECT_FALSE(extras().tutorial_running);

  click(o.tutorial_picker, o.tutorial_list);  // the drop-down list opens under the box
  const auto rows = tutorial_list_rows(fmc());
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(panel_mouse_down(fmc(), rows[1].left + 5, rows[1].top + 2));
  EXPECT_FALSE(o.tutorial_list_open);
  EXPECT_EQ(o.tutorial_selected, 1);
  EXPECT_EQ(o.tutorial_list.caption, "B Route");

  click(o.tutorial_picker, o.tutorial_start);
  EXPECT_FALSE(o.tutorial_picker.shown);
  EXPECT_TRUE(extras().tutorial_running);
  EXPECT_EQ(extras().tutorial_step_count, 2);
}

// A started program runs in a session of its own, so that no other test's program counts as a
// copy already running.
class TutorialProgram : public platform::ipc::testing::OwnSession {};

TEST_F(TutorialProgram, TheCheckBoxHidesTheStartUpOfferAtOnce) {
  testing::ProgramFolder folder("tutorial-hide");
  testkit::write_file(folder.program() / "Tutorials" / "One.fmc", step_record("rte", -1));
  const fs::path cfg = folder.program() / "Lunavex.cfg";
  ASSERT_TRUE(write_ini_string("FMC_STARTUP", "Hide_Tutorials", "0", cfg));
  {
    Cockpit c(folder.program());
    auto& o = c.fmc().core.overlays;
    ASSERT_TRUE(o.tutorial_picker.shown);  // offered at start-up
    EXPECT_FALSE(o.tutorial_hide.checked);
    const auto r = label_rect(c.fmc(), o.tutorial_picker, o.tutorial_hide);
    ASSERT_TRUE(panel_mouse_down(c.fmc(), (r.left + r.right()) / 2, (r.top + r.bottom()) / 2));
    EXPECT_TRUE(o.tutorial_hide.checked);
    EXPECT_EQ(read_ini_string("FMC_STARTUP", "Hide_Tutorials", cfg), "1");  // at once
  }
  // The next start offers nothing; the menu and TUTORIAL with EXEC still open the picker.
  Cockpit c(folder.program());
  auto& o = c.fmc().core.overlays;
  EXPECT_FALSE(o.tutorial_picker.shown);
  menu_tutorial(c.fmc());
  EXPECT_TRUE(o.tutorial_picker.shown);
  EXPECT_FALSE(o.tutorial_hide.checked);
  tutorial_exit(c.fmc());
  EXPECT_FALSE(o.tutorial_picker.shown);
  c.type("TUTORIAL");
  c.press("EXEC");
  EXPECT_TRUE(o.tutorial_picker.shown);
}

TEST_F(Tutorials, NoActivityAsksWhetherToEndAndTheAnswersDoSo) {
  write_voices({"one", "two"});
  write_tutorial("Slow", step_record("rte", -1, "", "one") + step_record("legs", -1, "", "two") +
                             step_record("rte", -1));
  auto& o = overlays();
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "YES" : "NO");
    ASSERT_TRUE(start("Slow"));
    o.tut_timer_mark = false;
    c().advance(44s);
    EXPECT_FALSE(o.tutorial_end_question.shown);
    c().advance(2s);  // the first expiry only marks
    EXPECT_FALSE(o.tutorial_end_question.shown);
    c().advance(45s);
    ASSERT_TRUE(o.tutorial_end_question.shown);
    EXPECT_FALSE(extras().tutorial_running);  // the highlight is gone, keys are not reported
    c().press("RTE");
    EXPECT_EQ(extras().tutorial_step, 0);

    const std::size_t stops_before = stops();
    click(o.tutorial_end_question, yes ? o.tutorial_end_yes : o.tutorial_end_no);
    EXPECT_FALSE(o.tutorial_end_question.shown);
    if (yes) {
      EXPECT_FALSE(extras().tutorial_running);
      EXPECT_GT(stops(), stops_before);
      continue;
    }
    // NO: the same step again, and no question until a step has been taken.
    EXPECT_TRUE(extras().tutorial_running);
    EXPECT_EQ(extras().tutorial_step, 0);
    c().advance(200s);
    EXPECT_FALSE(o.tutorial_end_question.shown);
    c().press("RTE");
    EXPECT_EQ(extras().tutorial_step, 1);
    c().advance(91s);
    EXPECT_TRUE(o.tutorial_end_question.shown);
  }
}

// The highlight at two picture sizes.
class TutorialHighlight : public Tutorials, public ::testing::WithParamInterface<int> {
 protected:
  TutorialHighlight() : Tutorials(testing::CockpitOptions{.picture_width = 508 * GetParam() / 2,
                                                          .picture_height = 768 * GetParam() / 2}) {}
};

TEST_P(TutorialHighlight, FramesTheStepKeyInYellowAtTheScale) {
  const double scale = GetParam() / 2.0;
  write_tutorial("Frame", step_record("lsk_1l", -1) + step_record("nosuchkey", -1) + step_record("rte", -1));
  ASSERT_TRUE(start("Frame"));
  const CduKeyRecord* key = nullptr;
  for (const auto& k : fmc().navdb.cdu_keys)
    if (k.pressed_image.trimmed() == "lsk_1l") key = &k;
  ASSERT_NE(key, nullptr);
  const std::array<std::int32_t, 4> want{key->left, key->top, key->left + key->width, key->top + key->height};
  EXPECT_EQ(extras().tutorial_key_rect, want);

  update_screen(fmc(), true);
  const auto yellow = platform::draw::rgb(255, 255, 0);
  const int mid_x = static_cast<int>((key->left + key->width / 2) * scale);
  const int top = static_cast<int>(std::lround(key->top * scale));
  const int half_pen = static_cast<int>(5 * scale / 2);
  EXPECT_EQ(c().picture_pixel(mid_x, top), yellow);
  EXPECT_EQ(c().picture_pixel(mid_x, top - half_pen), yellow);  // the pen is 5 x scale wide
  EXPECT_NE(c().picture_pixel(mid_x, top - half_pen - 3), yellow);

  c().press("1L");  // the next step's key is in no table entry: the frame stays
  EXPECT_EQ(extras().tutorial_step, 1);
  EXPECT_EQ(extras().tutorial_key_rect, want);
}

INSTANTIATE_TEST_SUITE_P(Scales, TutorialHighlight, ::testing::Values(2, 3));

// With the gauge module's blocks: the start clears the route for it too.
class TutorialWithGauge : public testing::GaugeSessionTest {
 protected:
  void SetUp() override {
    GaugeSessionTest::SetUp();
    if (HasFatalFailure()) return;
    cockpit = std::make_unique<Cockpit>();
    load_mouse_list(cockpit->fmc().navdb, cockpit->folder() / "Data");
    link_panel_blocks(cockpit->fmc());
  }
  void close_fmc() override { cockpit.reset(); }
  std::unique_ptr<Cockpit> cockpit;
};

TEST_F(TutorialWithGauge, TheGaugeModuleHearsOfTheClearedRoute) {
  Fmc& fmc = cockpit->fmc();
  testkit::write_file(cockpit->folder() / "Tutorials" / "Go.fmc", step_record("rte", -1));
  blocks->as<fmlink::FM_Change>().current_point = 3;
  std::string name = "Go";
  ASSERT_TRUE(start_tutorial(fmc, name));
  cockpit->advance(2s);  // the update cycle runs
  EXPECT_EQ(blocks->as<fmlink::FM_Change>().current_point, fmlink::kRouteCleared);
  EXPECT_EQ(fmlink::kRouteCleared, 7777);
}

// The tutorials the build makes run to their end in a started program, each step's key pressed
// on its page, every entry they teach taken.
TEST_F(TutorialProgram, TheShippedTutorialsRunToTheirEnd) {
  testing::ProgramFolder folder("tutorial-shipped");
  fs::create_directory_symlink(testing::built_program_folder() / "Tutorials", folder.program() / "Tutorials");
  Cockpit c(folder.program());
  ASSERT_TRUE(fill_tutorial_list(c.fmc()));
  const auto names = c.fmc().core.overlays.tutorial_names;
  EXPECT_EQ(names, (std::vector<std::string>{"Perf Init", "Route Entry"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string n = name;
    c.sound().clear_events();
    ASSERT_TRUE(start_tutorial(c.fmc(), n));
    const int count = c.fmc().extras.tutorial_step_count;
    for (int i = 0; i < count; ++i) {
      const TutorialStep& step = c.fmc().extras.tutorial_steps[static_cast<std::size_t>(i)];
      ASSERT_EQ(c.fmc().extras.tutorial_step, i) << "scratchpad " << c.scratchpad();
      if (step.page != -1) {
        ASSERT_EQ(c.page(), step.page) << "step " << i << ": " << c.scratchpad();
      }
      const CduKeyRecord* key = nullptr;
      for (const auto& k : c.fmc().navdb.cdu_keys)
        if (runtime::iequals(k.pressed_image.trimmed(), step.key.trimmed())) {
          key = &k;
          break;
        }
      ASSERT_NE(key, nullptr) << step.key.trimmed();
      c.press(key->key_name.trimmed());
      c.advance(1s);  // the pilot listens to the next step while the update cycle runs
      for (const char* refusal : {"INVALID", "NOT IN DATA", "NOT FOUND", "UNABLE"})
        ASSERT_EQ(c.scratchpad().find(refusal), std::string::npos)
            << "step " << i << ": " << c.scratchpad() << " (TRIP " << c.fmc().perf.flight_data.trip_altitude << ")";
    }
    EXPECT_FALSE(c.fmc().extras.tutorial_running);
    EXPECT_TRUE(c.fmc().core.overlays.tutorial_picker.shown);
    // Every step spoke.
    EXPECT_EQ(c.sound().events_of(SoundEventKind::Play).size(), static_cast<std::size_t>(count));
    tutorial_exit(c.fmc());
  }
  EXPECT_EQ(c.fmc().perf.flight_data.route_status, 1);  // the route is active
}

}  // namespace
}  // namespace lunavex
