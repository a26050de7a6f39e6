// The CDU worked from the PC keyboard through the window system's keyboard hook (headless):
// Scroll Lock, the consumed flag, keys of our windows and of the simulator's, held keys, the
// function keys with and without Shift, Tab and the scratchpad rules of the keyboard.
#include "fmc/core/shell/keyboard_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fmc/core/testing/cockpit.h"
#include "fmc/extras/map_form.h"
#include "fmc/navdb/loaders.h"
#include "fmc/core/overlays/overlay_state.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/shell/update_cycle.h"
#include "platform/win/scan_codes.h"
#include "runtime/locale.h"

namespace lunavex {
namespace {

namespace scan = platform::win::scan;
using platform::win::shift_bit::shift;
using testing::Cockpit;

const testing::CockpitOptions kMouseAndKeyboard{.mouse_and_keyboard = true};

// F1 to F10 lie side by side; the letter B's code.
constexpr int f_key(int n) { return scan::f1 + n - 1; }
constexpr int kB = 48;

// A CDU with Scroll Lock on and the simulator's window focused, the usual way of typing.
struct KeyboardCdu : Cockpit {
  KeyboardCdu() : Cockpit(kMouseAndKeyboard) {
    window_system().set_scroll_lock(true);
    focus_simulator();
  }
};

TEST(KeyboardInput, WithScrollLockOnTypedKeysReachTheScratchpadAndAreWithheld) {
  KeyboardCdu cdu;
  for (int code : {scan::a, scan::digit_1, scan::keypad_7, scan::slash, scan::space, scan::z}) cdu.keystroke(code);
  EXPECT_EQ(cdu.scratchpad(), "A17/ Z");
  EXPECT_TRUE(cdu.window_system().keys_passed().empty());  // the simulator saw none of them

  // Keys typed into the CDU's own picture are withheld from it as well.
  cdu.window_system().set_focus(cdu.picture_window());
  cdu.keystroke(kB);
  EXPECT_EQ(cdu.scratchpad(), "A17/ ZB");
  EXPECT_TRUE(cdu.picture_keys().empty());

  // A key without a function is still withheld.
  cdu.focus_simulator();
  cdu.keystroke(scan::left_ctrl);
  EXPECT_TRUE(cdu.window_system().keys_passed().empty());
  EXPECT_EQ(cdu.scratchpad(), "A17/ ZB");
}

TEST(KeyboardInput, TheKeyboardLightFollowsScrollLockAtTheWatchdogsNextLook) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  update_screen(f, true);
  const auto& screen = f.core.screen;
  const auto& shown = cdu.picture().pixels();
  // The middle of the light on the picture, and the same point of the light's images.
  const auto light = [&](bool on) {
    const auto& image = on ? *screen.key_on_surface : *screen.key_off_surface;
    return std::pair{shown.pixel(40 + image.width() / 2, 5 + image.height() / 2),
                     image.pixel(image.width() / 2, image.height() / 2)};
  };
  ASSERT_NE(screen.key_on_surface->pixel(screen.key_on_surface->width() / 2, screen.key_on_surface->height() / 2),
            screen.key_off_surface->pixel(screen.key_off_surface->width() / 2, screen.key_off_surface->height() / 2));
  for (bool on : {true, false}) {
    cdu.window_system().set_scroll_lock(on);
    fmc_form::Check_FS_Hndl_Timer(f);  // the 100 ms watchdog, not the 500 ms cycle
    const auto [picture, image] = light(on);
    EXPECT_EQ(picture, image) << on;
  }
}

TEST(KeyboardInput, WithScrollLockOffKeysGoToTheirWindow) {
  Cockpit cdu{kMouseAndKeyboard};
  cdu.focus_simulator();
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "");
  ASSERT_EQ(cdu.window_system().keys_passed().size(), 2u);  // down and up reached the simulator
  EXPECT_EQ(cdu.window_system().keys_passed()[0].window, cdu.simulator_window());

  // The Scroll Lock key turns the keyboard mode on; the mode follows the key.
  cdu.keystroke(scan::scroll_lock);
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_TRUE(cdu.fmc().core.startup.scroll_lock_mode);
  cdu.keystroke(scan::scroll_lock);
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_FALSE(cdu.fmc().core.startup.scroll_lock_mode);
}

TEST(KeyboardInput, AfterShutdownKeysGoToTheirWindow) {
  KeyboardCdu cdu;
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "A");
  shutdown_program(cdu.fmc());
  cdu.keystroke(kB);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_EQ(cdu.window_system().keys_passed().size(), 2u);  // down and up reached the simulator
}

TEST(KeyboardInput, KeysOfOtherProgramsAndOfAHiddenCduPassBy) {
  KeyboardCdu cdu;
  const auto editor = cdu.window_system().add_foreign_window(4000, "Editor", "notes", {0, 0, 300, 300});
  cdu.window_system().set_focus(editor);
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "");
  EXPECT_EQ(cdu.window_system().keys_passed().size(), 2u);

  cdu.fmc().core.placement.cdu_hidden = true;
  cdu.focus_simulator();
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "");
  EXPECT_EQ(cdu.window_system().keys_passed().size(), 4u);
}

TEST(KeyboardInput, AHeldKeyActsOnceTheBrightnessKeysRepeat) {
  KeyboardCdu cdu;
  auto& f = cdu.fmc();
  cdu.window_system().key_down(scan::a);
  cdu.window_system().key_down(scan::a);  // the keyboard's own repeat
  cdu.window_system().key_down(scan::a);
  EXPECT_EQ(f.core.input.key_state_table[scan::a], -1);
  cdu.window_system().key_up(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_EQ(f.core.input.key_state_table[scan::a], 0);

  f.core.config.cdu_intensity = 200;
  f.core.screen.knob_position = 6;
  for (int i = 0; i < 10; ++i) cdu.window_system().key_down(scan::up);
  cdu.window_system().key_up(scan::up);
  EXPECT_EQ(f.core.config.cdu_intensity, 250);  // five steps of 10, then no room for another
  EXPECT_EQ(f.core.screen.knob_position, 4);     // 6 -> 0, 1, 2, 3, 4
  EXPECT_EQ(f.core.input.key_state_table[scan::up], 0);
  f.core.config.cdu_intensity = 30;
  f.core.screen.knob_position = 1;
  for (int i = 0; i < 3; ++i) cdu.window_system().key_down(scan::down);
  cdu.window_system().key_up(scan::down);
  EXPECT_EQ(f.core.config.cdu_intensity, 20);  // 23 is the least that steps down
  EXPECT_EQ(f.core.screen.knob_position, 7);
}

TEST(KeyboardInput, TheKeyStateReadsTheHighestKeyDownLeavingOutShiftAndAlt) {
  KeyboardCdu cdu;
  // Shift held with A enters A: Shift is not a key of its own here.
  cdu.window_system().key_down(scan::left_shift, shift);
  cdu.window_system().key_down(scan::a, shift);
  cdu.window_system().key_up(scan::a, shift);
  cdu.window_system().key_up(scan::left_shift);
  EXPECT_EQ(cdu.scratchpad(), "A");
  // With K still down, L pressed reads L (the higher code); K does not act again.
  cdu.window_system().key_down(scan::a + 7);  // K
  cdu.window_system().key_down(scan::l);
  cdu.window_system().key_up(scan::l);
  cdu.window_system().key_up(scan::a + 7);
  EXPECT_EQ(cdu.scratchpad(), "AKL");
}

TEST(KeyboardInput, ThePressedImageShowsFromKeyDownToKeyUp) {
  KeyboardCdu cdu;
  const auto& s = cdu.screen_state();
  cdu.window_system().key_down(scan::a);
  EXPECT_EQ(s.pressed_key_shown, 1);
  EXPECT_EQ(s.pressed_key_image, "key_a");
  EXPECT_EQ(cdu.scratchpad(), "A");
  cdu.window_system().key_up(scan::a);
  EXPECT_EQ(s.pressed_key_shown, 0);

  // A code whose record has no image, or no record at all, shows nothing.
  show_pressed_key(cdu.fmc(), scan::up);  // the BRT half of the knob
  EXPECT_EQ(s.pressed_key_shown, 0);
  show_pressed_key(cdu.fmc(), 300);
  show_pressed_key(cdu.fmc(), -1);
  EXPECT_EQ(s.pressed_key_shown, 0);
}

TEST(KeyboardInput, FunctionKeysAreLineSelectKeysAndWithShiftPageKeys) {
  struct Case {
    int code;
    int shift;
    PageId from, to;
    const char* image;  // "" for none
  };
  const Case cases[] = {
      {scan::f1, 0, page::kInitRef, page::kIdent, "lsk_1l"},            // 1L on INIT/REF INDEX: IDENT
      {f_key(3), 0, page::kInitRef, page::kPerfInit, "lsk_3l"},
      {f_key(7), 0, page::kInitRef, page::kInitRef, "lsk_1r"},             // 1R there does nothing
      {scan::f12, 0, page::kIdent, page::kPosInit, "lsk_6r"},          // IDENT 6R: POS INIT
      {scan::f1, shift, page::kIdent, page::kPosInit, "InitRef"},      // on the ground without a reference airport
      {f_key(2), shift, page::kRteFirst, page::kImportExport, "rte"},
      {f_key(2), shift, page::kIdent, page::kRteFirst, "rte"},
      {f_key(6), shift, page::kIdent, page::kLegsFirst, "dirintc"},     // opens the edit on LEGS, route or not
      {f_key(7), shift, page::kIdent, page::kRteFirst, "legs"},        // no route: RTE
      {f_key(8), shift, page::kIdent, page::kDepArrIndex, "deparr"},
      {f_key(9), shift, page::kRteFirst, page::kRteFirst, "hold"},       // no hold, nothing pending: nothing
      {scan::f10, shift, page::kIdent, page::kProgress, "prog"},
      {scan::f11, shift, page::kIdent, page::kN1Limit, "n1limit"},
      {scan::f12, shift, page::kIdent, page::kFixInfo, "fix"},
      {scan::f1, platform::win::shift_bit::ctrl, page::kInitRef, page::kInitRef, ""},  // other shift states: nothing
      {scan::f1, shift | platform::win::shift_bit::ctrl, page::kInitRef, page::kInitRef, ""},
  };
  for (const Case& c : cases) {
    KeyboardCdu cdu;
    cdu.show_page(c.from);
    cdu.window_system().key_down(c.code, c.shift);
    EXPECT_EQ(cdu.page(), c.to) << c.code << " shift " << c.shift;
    EXPECT_EQ(cdu.screen_state().pressed_key_shown, c.image[0] ? 1 : 0) << c.code << " shift " << c.shift;
    if (c.image[0]) {
      EXPECT_EQ(cdu.screen_state().pressed_key_image, c.image) << c.code;
    }
    cdu.window_system().key_up(c.code, c.shift);
  }
}

TEST(KeyboardInput, ShiftF9OnLegsArmsAHoldAndShowsAnExistingOne) {
  KeyboardCdu cdu;
  auto& flags = cdu.fmc().perf.entry_flags;
  flags.gw_entered = runtime::kTrue16;
  flags.crz_altitude_entered = runtime::kTrue16;
  cdu.show_page(page::kLegsFirst + 1);
  cdu.keystroke(f_key(9), shift);
  EXPECT_NE(flags.hold_at_pending, 0);
  cdu.keystroke(f_key(9), shift);  // again: cancelled
  EXPECT_EQ(flags.hold_at_pending, 0);
  flags.hold_exists = runtime::kTrue16;
  cdu.fmc().lateral.hold_count = 3;
  cdu.fmc().lateral.current_hold_index = 2;
  cdu.keystroke(f_key(9), shift);
  EXPECT_EQ(cdu.page(), page::kHoldFirst + 2);
}

TEST(KeyboardInput, ScratchpadKeysOfTheKeyboard) {
  struct Case {
    int code;
    int shift;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {scan::backspace, 0, "KSEA", "KSE"},
      {scan::backspace, 0, "ab ", "AB"},               // one character goes, the rest upper-cased
      {scan::backspace, shift, "KSEA", ""},            // Shift: the whole line
      {scan::backspace, 0, "NOT IN DATABASE", "SAVED"},  // a message: the entry comes back
      {scan::backspace, shift, "INVALID ENTRY", "SAVED"},
      {scan::backspace, 0, "", ""},
      {scan::minus, 0, "FL350", "FL350-"},
      {scan::minus, 0, "15+", "15-"},
      {scan::minus, 0, "15-", "15-"},                   // a minus again changes nothing
      {scan::equals, 0, "15-", "15+"},
      {scan::keypad_plus, 0, "15", "15+"},
      {scan::keypad_minus, 0, "INVALID ENTRY", "INVALID ENTRY"},
      {scan::del, 0, "KSEA", "DELETE"},
      {scan::del, 0, "delete", ""},
      {scan::a, 0, "INVALID ENTRY", "INVALID ENTRY"},  // CLR first
      {scan::a, 0, "NOT IN DATABASE", "NOT IN DATABASEA"},
      {scan::space, 0, "AB", "AB "},
      {scan::space, 0, "AB ", "AB  "},                  // the keyboard's blanks go in as typed
  };
  for (const Case& c : cases) {
    KeyboardCdu cdu;
    cdu.fmc().core.pages.saved_scratchpad = "SAVED";
    cdu.set_scratchpad(c.before);
    cdu.keystroke(c.code, c.shift);
    EXPECT_EQ(cdu.scratchpad(), c.after) << c.code << " on \"" << c.before << '"';
  }
}

TEST(KeyboardInput, TheScratchpadTakesThirtyCharactersFromTheKeyboard) {
  KeyboardCdu cdu;
  for (int i = 0; i < 35; ++i) cdu.keystroke(scan::q);
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'Q'));
  cdu.keystroke(scan::minus);
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'Q'));
  cdu.set_scratchpad(std::string(29, 'Q') + "+");
  cdu.keystroke(scan::minus);  // a trailing sign is still exchanged
  EXPECT_EQ(cdu.scratchpad(), std::string(29, 'Q') + "-");
}

// The route map window has no opener: Ctrl+M is the letter M, as with any modifier.
TEST(KeyboardInput, CtrlMIsTheLetterMAndOpensNoWindow) {
  KeyboardCdu cdu;
  const int ctrl = platform::win::shift_bit::ctrl;
  cdu.window_system().key_down(scan::left_ctrl, ctrl);
  cdu.window_system().key_down(scan::m, ctrl);
  cdu.window_system().key_up(scan::m, ctrl);
  cdu.window_system().key_up(scan::left_ctrl);
  EXPECT_FALSE(map_form_open(cdu.fmc()));
  EXPECT_EQ(cdu.scratchpad(), "M");
}

TEST(KeyboardInput, PagingEnterAndEscape) {
  KeyboardCdu cdu;
  auto& f = cdu.fmc();
  cdu.show_page(page::kPosInit);
  cdu.keystroke(scan::page_down);
  EXPECT_EQ(cdu.page(), page::kPosRef);
  cdu.keystroke(scan::page_up);
  EXPECT_EQ(cdu.page(), page::kPosInit);
  cdu.set_scratchpad("NIGHT");
  cdu.keystroke(scan::keypad_enter);
  EXPECT_EQ(f.core.config.lighting_mode, 1);
  EXPECT_EQ(cdu.scratchpad(), "");
  cdu.keystroke(scan::escape);
  EXPECT_EQ(f.core.overlays.exit_yes.colour, kLabelHighlighted);
}

TEST(KeyboardInput, KeyboardKeysActWhileTheCduIsUnpowered) {
  KeyboardCdu cdu;
  auto& panel = cdu.fmc().core.link.incoming.panel;
  panel.cdu_power_1 = 0;
  panel.cdu_power_2 = 0;
  cdu.keystroke(scan::a);
  EXPECT_EQ(cdu.scratchpad(), "A");
}

TEST(KeyboardInput, TabHidesAndShowsTheDockedCduInEitherMode) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  auto& w = cdu.window_system();
  const auto popup = w.add_foreign_window(Cockpit::kSimulatorProcess, "RZ518FMC", "Corvane 737 FMC Pop",
                                          {100, 50, 254, 384});
  f.core.startup.fmc_form = w.create_window({"LunavexFMC", "", {0, 0, 508, 768}, false}, {});
  f.core.startup.docked = true;
  cdu.focus_simulator();

  cdu.keystroke(scan::tab);  // Scroll Lock off
  EXPECT_TRUE(f.core.placement.cdu_hidden);
  EXPECT_EQ(w.window_rect(popup)->width, 1);
  EXPECT_EQ(w.keys_passed().size(), 2u);  // the simulator still gets Tab

  w.set_scroll_lock(true);
  cdu.keystroke(scan::tab);
  EXPECT_FALSE(f.core.placement.cdu_hidden);
  EXPECT_EQ(w.window_rect(popup)->left, 100);
  EXPECT_EQ(w.keys_passed().size(), 4u);

  // Held, Tab acts once.
  w.key_down(scan::tab);
  w.key_down(scan::tab);
  w.key_up(scan::tab);
  EXPECT_TRUE(f.core.placement.cdu_hidden);

  // In its own window the CDU ignores Tab.
  Cockpit own{kMouseAndKeyboard};
  own.focus_simulator();
  own.keystroke(scan::tab);
  EXPECT_FALSE(own.fmc().core.placement.cdu_hidden);
}

TEST(KeyboardInput, TheScanCodeTableHoldsTheCharactersOfThePcKeys) {
  Cockpit cdu{kMouseAndKeyboard};
  const auto& table = cdu.fmc().core.input.scan_code_table;
  const std::pair<int, const char*> cases[] = {
      {scan::digit_1, "1"}, {scan::digit_0, "0"}, {scan::q, "Q"},       {scan::p, "P"},
      {scan::a, "A"},       {scan::l, "L"},       {scan::z, "Z"},       {scan::m, "M"},
      {scan::slash, "/"},   {scan::keypad_divide, "/"}, {scan::space, " "}, {scan::keypad_7, "7"},
      {scan::keypad_0, "0"}, {81, "3"},           {scan::minus, " "},   {scan::del, " "},
      {0, " "},             {255, " "}};
  for (auto [code, ch] : cases) EXPECT_EQ(table[static_cast<std::size_t>(code)], ch) << code;
  EXPECT_EQ(table[scan::full_stop], runtime::decimal_separator());
  EXPECT_EQ(table[scan::keypad_decimal], runtime::decimal_separator());
}

}  // namespace
}  // namespace lunavex
