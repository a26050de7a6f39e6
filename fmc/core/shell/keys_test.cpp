// The CDU keys as a pilot presses them: typing, DEL, CLR, +/-, the page keys and BRT/DIM.
#include "fmc/core/shell/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/testing/cockpit.h"
#include "runtime/locale.h"

using namespace std::chrono_literals;

namespace lunavex {
namespace {

using testing::Cockpit;

// In the CLR case the pad goes "ABC ", then "ABC" with space_pending still set, and D joins it as
// "ABCD" and clears the flag. With two spaces the second is appended untrimmed, which keeps both
// blanks.
TEST(Typing, SpaceKeyLeavesOneBlankPerPress) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"A", "B", "C", "SP", "D"}, "ABC D"},
      {{"A", "B", "C", "SP", "SP", "D"}, "ABC  D"},
      {{"A", "B", "C", "SP", "CLR", "D"}, "ABCD"},  // CLR takes the blank, the space rule stays armed
      {{"SP", "A"}, "A"},
      {{"K", "/", "2", "5", "0"}, "K/250"},
      {{"A", "SP", "B", "SP", "C"}, "A B C"},
  };
  for (const auto& [keys, want] : cases) {
    Cockpit c;
    for (const char* key : keys) c.press(key);
    EXPECT_EQ(c.scratchpad(), want);
  }
}

TEST(Typing, DecimalPointTypesTheLocalesSeparator) {
  Cockpit c;
  c.type("1.5");
  // The expected text is built from the locale's own separator, so the test holds wherever it is
  // run.
  EXPECT_EQ(c.scratchpad(), "1" + runtime::decimal_separator() + "5");
}

TEST(Typing, ThirtyCharactersIsTheLimit) {
  Cockpit c;
  const std::string full(30, 'X');
  c.set_scratchpad(full);
  // The sign key is refused here too, since the pad ends in X and a new minus would be character
  // 31. Below, a final + can still turn into -, because the length stays 30.
  for (const char* key : {"A", "7", "SP", "/", "+/-"}) {
    c.press(key);
    EXPECT_EQ(c.scratchpad(), full) << key;
  }
  c.set_scratchpad(std::string(29, 'X') + "+");
  c.press("+/-");
  EXPECT_EQ(c.scratchpad(), std::string(29, 'X') + "-");
  c.set_scratchpad(std::string(29, 'X'));
  // Q takes the last free place, so W finds the pad full and is dropped.
  c.press("Q");
  c.press("W");
  EXPECT_EQ(c.scratchpad(), std::string(29, 'X') + "Q");
}

// With no sign at the end the first press adds a minus; from then on the last character is swapped
// and the length stays the same.
TEST(Typing, PlusMinusAppendsAMinusThenToggles) {
  Cockpit c;
  c.type("FL350");
  for (const char* want : {"FL350-", "FL350+", "FL350-"}) {
    c.press("+/-");
    EXPECT_EQ(c.scratchpad(), want);
  }
}

TEST(Typing, TheFirstCharacterOverAMessageStartsANewEntry) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"E", "G", "K", "K"}, "EGKK"},
      {{"+/-"}, "-"},
      {{"SP", "A"}, "A"},
      {{"/", "2", "5"}, "/25"},
  };
  for (const char* message : {"DATA NOT FOUND", "NOT IN DATABASE", "SAVE COMPLETED"}) {
    for (const auto& [keys, want] : cases) {
      Cockpit c;
      // A saved entry is present to show that typing over a message does not bring it back, as CLR
      // would.
      c.fmc().core.pages.saved_scratchpad = "EGLL";
      c.set_scratchpad(message);
      for (const char* key : keys) c.press(key);
      EXPECT_EQ(c.scratchpad(), want) << message;
    }
  }
}

TEST(Typing, InvalidEntryRefusesCharactersUntilCleared) {
  Cockpit c;
  c.type("EGLL");
  // The rejection has to save "EGLL" before it shows its message: CLR restores it below, and A
  // then extends it to "EGLLA".
  reject(c.fmc(), FmcMessage::InvalidEntry);
  c.press("A");
  c.press("+/-");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  c.press("CLR");
  c.press("A");
  EXPECT_EQ(c.scratchpad(), "EGLLA");
}

TEST(Typing, DeleteKeyOffersAndWithdrawsTheDeleteRequest) {
  Cockpit c;
  c.type("ABC");
  c.press("DEL");
  EXPECT_EQ(c.scratchpad(), "DELETE");
  // The second press empties the pad; the "ABC" typed first is gone for good.
  c.press("DEL");
  EXPECT_EQ(c.scratchpad(), "");
}

TEST(Clr, RemovesOneCharacterAndClearsAllWhenHeld) {
  Cockpit c;
  c.set_scratchpad("abc d ");
  // One millisecond short of kClrHoldMs, so only the press itself acts: it removes the final blank
  // and puts the rest in capitals.
  c.hold("CLR", 499ms);
  EXPECT_EQ(c.scratchpad(), "ABC D");
  // The press first shortens "ABC D" to "ABC", and the tick at 500 ms clears that and stops the
  // timer, which is why the running flag is down afterwards.
  c.hold("CLR", 500ms);  // still held as the timer fires: all gone
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_FALSE(c.fmc().core.keys.clr_timer_running);
  c.advance(2000ms);
  EXPECT_EQ(c.scratchpad(), "");
}

TEST(Clr, ReleasedBeforeTheTimerKeepsTheRest) {
  Cockpit c;
  c.type("ABC");
  c.press("CLR");
  // Twice the hold time passes with the key up, and only the C removed by the press is missing.
  c.advance(1000ms);
  EXPECT_EQ(c.scratchpad(), "AB");
}

TEST(Clr, EmptyScratchpadStartsNoHold) {
  Cockpit c;
  // The action is called directly with key_held raised by hand, so a timer started by mistake
  // would count as a real hold. An empty pad must skip both the removal and the timer. The padded
  // name also checks that stored blanks are trimmed.
  c.fmc().core.keys.key_held = true;
  cdu_key_action(c.fmc(), "CLR    ", "CLR", 14);
  EXPECT_FALSE(c.fmc().core.keys.clr_timer_running);
  EXPECT_EQ(c.scratchpad(), "");
}

TEST(Clr, OnAMessageBringsTheEntryBackWithoutTheHold) {
  Cockpit c;
  c.fmc().core.pages.saved_scratchpad = "KXYZ";
  c.set_scratchpad("NOT IN DATABASE");
  // The key counts as held, so the flag checked below stays down only because restoring an entry
  // returns before the timer is started.
  c.fmc().core.keys.key_held = true;
  cdu_key_action(c.fmc(), "CLR", "CLR", 14);
  EXPECT_EQ(c.scratchpad(), "KXYZ");
  EXPECT_FALSE(c.fmc().core.keys.clr_timer_running);
}

TEST(PageKeyActions, SelectTheirPages) {
  struct Case {
    const char* key;
    PageId from;
    PageId to;
  };
  // No route is entered here, which is why LEGS, HOLD and DIRINIT all end on page 100; the tests
  // below set route_entered and reach 200 instead. RTE swaps between its two pages: 100 and 199
  // lead to 800, and 800 leads back to 100.
  const Case cases[] = {
      {"DEPARR", 10, 300}, {"PROG", 10, 600}, {"N1", 10, 1400}, {"FIX", 10, 1200}, {"CLB", 10, 900},
      {"CRZ", 10, 1000},   {"DES", 10, 1100}, {"RTE", 10, 100}, {"RTE", 100, 800}, {"RTE", 199, 800},
      {"RTE", 800, 100},   {"LEGS", 10, 100}, {"HOLD", 600, 100}, {"DIRINIT", 10, 100},
  };
  for (const auto& k : cases) {
    Cockpit c;
    // DEP/ARR INDEX shows only with both airports of the plan (else RTE page 1).
    c.fmc().route.flight_plan.origin.ident = "EGLL";
    c.fmc().route.flight_plan.dest.ident = "EHAM";
    c.show_page(k.from);
    c.press(k.key);
    EXPECT_EQ(c.page(), k.to) << k.key << " from " << k.from;
  }
}

TEST(PageKeyActions, InitRefDependsOnHeightAndReferenceAirport) {
  struct Case {
    float height;
    bool ref_airport;
    PageId to;
  };
  // The height decides first: 60 gives page 80, while 50 still counts as low. Only then does the
  // reference airport choose between 40 and 20.
  const Case cases[] = {{60, false, 80}, {50, true, 40}, {50, false, 20}, {0, true, 40}};
  for (const auto& k : cases) {
    Cockpit c;
    // Without a destination the case at height 60 would end on the index, as the next test shows.
    c.fmc().route.flight_plan.dest.ident = "EHAM";
    c.fmc().core.link.sim_state.height_agl = k.height;
    c.fmc().perf.entry_flags.ref_airport_entered = k.ref_airport ? runtime::kTrue16 : runtime::kFalse16;
    c.press("INITREF");
    EXPECT_EQ(c.page(), k.to) << k.height;
  }
}

TEST(PageKeyActions, InitRefInTheAirWithoutDestinationEndsOnTheIndex) {
  Cockpit c;
  c.fmc().core.link.sim_state.height_agl = 3000.0f;
  c.press("INITREF");  // APPROACH REF, which without a destination gives way to the index
  EXPECT_EQ(c.page(), 0);
}

TEST(PageKeyActions, LegsShowsTheLegsOnceARouteIsEntered) {
  Cockpit c;
  c.fmc().perf.flight_data.route_entered = runtime::kTrue16;
  // Starts at 1 so that the 0 expected below can only come from the key press.
  c.fmc().perf.flight_data.legs_data_mode = 1;
  c.press("LEGS");
  EXPECT_EQ(c.page(), 200);
  EXPECT_EQ(c.fmc().perf.flight_data.legs_data_mode, 0);
}

TEST(PageKeyActions, HoldArmsHoldAtThenCancelsIt) {
  Cockpit c;
  auto& flags = c.fmc().perf.entry_flags;
  c.fmc().perf.flight_data.route_entered = runtime::kTrue16;
  // Gross weight and cruise altitude are both entered before the hold is armed; the table in
  // HoldChoosesByTheHoldsThere has a row without the weight that arms nothing.
  flags.gw_entered = runtime::kTrue16;
  flags.crz_altitude_entered = runtime::kTrue16;
  c.show_page(600);
  c.press("HOLD");
  EXPECT_EQ(c.page(), 200);
  EXPECT_NE(flags.hold_at_pending, 0);
  // The second press withdraws the pending hold but stays on page 200, so the same key works as a
  // toggle.
  c.press("HOLD");
  EXPECT_EQ(flags.hold_at_pending, 0);
  EXPECT_EQ(c.page(), 200);
}

// Each row sets the starting page, the number of holds, whether one is executed and whether the
// weight is entered, then checks the page reached and whether a hold was armed. With a count of 3
// the page decides: 230 stays and arms, 1502 stays and does not, 1505 goes to 200 and arms. From
// 230 a count of 4 opens page 1500 and a count of 5 changes nothing.
TEST(PageKeyActions, HoldChoosesByTheHoldsThere) {
  struct Case {
    PageId from;
    std::int16_t hold_count;
    bool exists;
    bool weights;
    PageId to;
    bool armed;
  };
  const Case cases[] = {
      {230, 1, true, true, 1500, false},   // an executed hold: the HOLD page
      {230, 3, false, true, 230, true},    {230, 4, false, true, 1500, false},
      {230, 5, false, true, 230, false},   {230, 0, false, false, 230, false},
      {1502, 3, false, true, 1502, false}, // a HOLD page stays and arms nothing
      {1502, 1, true, true, 1500, false},  {1505, 3, false, true, 200, true},
  };
  for (const auto& k : cases) {
    Cockpit c;
    auto& flags = c.fmc().perf.entry_flags;
    c.fmc().perf.flight_data.route_entered = runtime::kTrue16;
    c.fmc().lateral.hold_count = k.hold_count;
    flags.hold_exists = k.exists ? runtime::kTrue16 : runtime::kFalse16;
    flags.gw_entered = k.weights ? runtime::kTrue16 : runtime::kFalse16;
    flags.crz_altitude_entered = runtime::kTrue16;
    c.show_page(k.from);
    c.press("HOLD");
    EXPECT_EQ(c.page(), k.to) << k.from << " " << k.hold_count;
    EXPECT_EQ(flags.hold_at_pending != 0, k.armed) << k.from << " " << k.hold_count;
  }
}

TEST(PageKeyActions, DirInitOpensAndClosesTheDirectToEdit) {
  Cockpit c;
  c.fmc().perf.flight_data.route_entered = runtime::kTrue16;
  c.show_page(600);
  c.press("DIRINIT");
  EXPECT_EQ(c.page(), 200);
  EXPECT_EQ(c.fmc().perf.entry_flags.legs_edit_state, 1);
  // Moving to another page before the second press shows that closing the edit leaves the page
  // where it is and does not return to 200.
  c.show_page(203);
  c.press("DIRINIT");
  EXPECT_EQ(c.page(), 203);
  EXPECT_EQ(c.fmc().perf.entry_flags.legs_edit_state, 0);
}

TEST(PageKeyActions, ClimbKeyLightsExecWhileTheClimbWaits) {
  Cockpit c;
  c.fmc().perf.flight_data.climb_status = 0;
  c.fmc().perf.flight_data.clbspd = 250;
  c.press("CLB");
  EXPECT_EQ(c.fmc().perf.clb_mod_copy.speed, 250);
  EXPECT_TRUE(c.exec_lit());
  // The same cockpit is used again, so the light lit by the first press must also go out once the
  // status is no longer 0.
  c.fmc().perf.flight_data.climb_status = 3;
  c.press("CLB");
  EXPECT_FALSE(c.exec_lit());
}

TEST(Brightness, StepsByOneAndTurnsTheKnob) {
  Cockpit c;
  auto& intensity = c.fmc().core.config.cdu_intensity;
  auto& knob = c.fmc().core.screen.knob_position;
  intensity = 100;
  knob = 5;
  // From 5 the knob goes to 6, then 7 wraps to 0, then 1. In the other direction 2 goes to 1, then
  // 0 becomes 7, then 6. Three steps each way bring the intensity from 100 to 103 and back.
  for (std::int16_t want : {6, 0, 1}) {
    c.press("BRT");
    EXPECT_EQ(knob, want);
  }
  EXPECT_EQ(intensity, 103);
  knob = 2;
  for (std::int16_t want : {1, 7, 6}) {
    c.press("DIM");
    EXPECT_EQ(knob, want);
  }
  EXPECT_EQ(intensity, 100);
}

TEST(Brightness, LimitsStopBothIntensityAndKnob) {
  Cockpit c;
  auto& intensity = c.fmc().core.config.cdu_intensity;
  auto& knob = c.fmc().core.screen.knob_position;
  // 255 and 13 lie just outside the ranges in which BRT and DIM act, so neither the press nor a
  // repeat may move the knob.
  intensity = 255;
  knob = 3;
  c.hold("BRT", 500ms);
  EXPECT_EQ(intensity, 255);
  EXPECT_EQ(knob, 3);
  intensity = 13;
  c.hold("DIM", 500ms);
  EXPECT_EQ(intensity, 13);
  EXPECT_EQ(knob, 3);
}

TEST(Brightness, HoldRepeatsFromTheTimerUntilTheKeyIsLetGo) {
  Cockpit c;
  auto& intensity = c.fmc().core.config.cdu_intensity;
  intensity = 200;
  // One step from the press and nine from the ticks: 200 - 10 = 190.
  c.hold("DIM", std::chrono::milliseconds(9 * kBrightnessRepeatMs));  // the press and nine repeats
  EXPECT_EQ(intensity, 190);
  // The first tick after the release takes no step and stops the timer, so the value holds and the
  // running flag is down.
  c.advance(1000ms);
  EXPECT_EQ(intensity, 190);
  EXPECT_FALSE(c.fmc().core.keys.brightness_timer_running);

  // From 190 to 255 is 65 steps, the press and 64 ticks, which fit in 5000 ms only while
  // kBrightnessRepeatMs is 78 or less. A slower repeat needs a longer hold here.
  c.hold("BRT", 5000ms);  // held long enough to reach the top, where it stays
  EXPECT_EQ(intensity, 255);
}

TEST(Power, UnpoweredKeysOnlyBrightness) {
  Cockpit c;
  c.fmc().core.link.incoming.panel.cdu_power_1 = 0;
  c.fmc().core.link.incoming.panel.cdu_power_2 = 0;
  c.fmc().core.config.cdu_intensity = 100;
  for (const char* key : {"A", "CLR", "DEL", "LEGS", "1L", "EXEC", "NEXT"}) c.press(key);
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(c.page(), 10);
  // Character keys were among those pressed, so the flag shows that a dark CDU also skips the
  // repeat marks.
  EXPECT_FALSE(c.fmc().core.keys.repeat_armed);
  c.press("BRT");
  EXPECT_EQ(c.fmc().core.config.cdu_intensity, 101);
  c.fmc().core.link.incoming.panel.cdu_power_2 = 1;  // either word powers the CDU
  c.press("A");
  EXPECT_EQ(c.scratchpad(), "A");
}

TEST(DoubleClick, RepeatsTheLastCharacterKeyOnce) {
  struct Case {
    const char* start;
    const char* key;
    const char* want;
  };
  // CLR removes one character on the press and one on the repeat: "ABCD", "ABC", "AB". The sign
  // key first adds a minus, which the repeat turns into +. DEL has no character of its own, so its
  // repeat leaves "DELETE" standing instead of withdrawing it.
  const Case cases[] = {
      {"", "A", "AA"},          {"ABCD", "CLR", "AB"},   {"", "+/-", "+"},
      {"XY", "DEL", "DELETE"},  {"FL35", "7", "FL3577"}, {"AB  DE", "CLR", "AB  "},  // the repeat does not trim
  };
  for (const auto& k : cases) {
    Cockpit c;
    c.set_scratchpad(k.start);
    c.press(k.key);
    c.double_click();
    EXPECT_EQ(c.scratchpad(), k.want) << k.start << " " << k.key;
    EXPECT_FALSE(c.fmc().core.keys.repeat_armed);
  }
}

TEST(DoubleClick, NeverGrowsThePadPastThirty) {
  Cockpit c;
  c.set_scratchpad(std::string(30, 'X'));
  // The press is refused but still arms the repeat, so the double click meets the length check of
  // repeat_last_key itself.
  c.press("A");
  c.double_click();
  EXPECT_EQ(c.scratchpad(), std::string(30, 'X'));
  c.set_scratchpad(std::string(29, 'X'));
  // This A fills the last place; the repeat would make 31 characters and is dropped whole.
  c.press("A");
  c.double_click();
  EXPECT_EQ(c.scratchpad(), std::string(29, 'X') + "A");
}

TEST(DoubleClick, OnlyAfterACharacterKey) {
  Cockpit c;
  c.type("AB");
  c.press("EXEC");
  c.double_click();
  EXPECT_EQ(c.scratchpad(), "AB");
  c.press("A");
  // The message is put up after A armed the repeat, so it is the message, and not a missing
  // repeat, that stops the double click.
  c.set_scratchpad("INVALID ENTRY");
  c.double_click();
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
}

TEST(Tutorial, StepTextTakesTheScratchpadAfterTheKey) {
  Cockpit c;
  auto& extras = c.fmc().extras;
  extras.tutorial_steps[0].text = "kjfk";
  extras.tutorial_steps[1].text = " 12.5 ";
  // Step 1 selects the second entry; the text in the first is there to show up a wrong index. The
  // text must arrive trimmed and with the locale's separator.
  extras.tutorial_step = 1;
  extras.tutorial_text_request = true;
  // LEGS types nothing, so the scratchpad content can only come from the tutorial step.
  c.press("LEGS");
  EXPECT_EQ(c.scratchpad(), "12" + runtime::decimal_separator() + "5");
  EXPECT_FALSE(extras.tutorial_text_request);
  // The request was used up by the previous key, so this character is added to the text and not
  // overwritten by it.
  c.press("A");
  EXPECT_EQ(c.scratchpad(), "12" + runtime::decimal_separator() + "5A");
}

}  // namespace
}  // namespace lunavex
