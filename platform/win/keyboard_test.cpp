// The keyboard hook, the key-state snapshot and Scroll Lock; the SDL key table.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <set>
#include <vector>

#include "platform/win/headless.h"
#include "platform/win/scan_codes.h"

using namespace platform::win;

// The hook's verdict decides whether the window's handlers run, while the key-state snapshot
// follows the key either way.
TEST(KeyboardHook, SeesKeysFirstAndMayWithholdThemFromTheWindow) {
  HeadlessSystem s{1000};
  std::vector<int> window_keys;
  WindowHandlers h;
  h.key_down = [&](const KeyEvent& k) { window_keys.push_back(k.scan_code); };
  // Releases are stored negated, so one list shows both order and direction.
  h.key_up = [&](const KeyEvent& k) { window_keys.push_back(-k.scan_code); };
  const auto w = s.create_window({"Form", "FMC", {0, 0, 10, 10}, true}, h);
  // Focus decides which window and process the hook event names, as the checks on seen[0] rely on.
  s.set_focus(w);
  std::vector<KeyHookEvent> seen;
  s.set_key_hook([&](KeyHookEvent& e) {
    seen.push_back(e);
    // This runs for releases too, so A's release is withheld along with its press and the window
    // never gets half a keystroke.
    e.consumed = e.scan_code == scan::a;  // the hook takes A only
  });
  s.key_down(scan::a, shift_bit::shift);
  // A withheld press still counts as held until its release.
  EXPECT_EQ(s.key_state()[scan::a], 0x80);
  s.key_up(scan::a);
  s.key_down(scan::tab);
  s.key_up(scan::tab);
  EXPECT_EQ(window_keys, (std::vector<int>{scan::tab, -scan::tab}));
  // Two keys, each pressed and released, reach the hook as four events, whether or not it consumes
  // them.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].down);
  EXPECT_EQ(seen[0].shift, shift_bit::shift);
  EXPECT_EQ(seen[0].process, 1000);
  EXPECT_EQ(seen[0].window, w);
  EXPECT_FALSE(seen[1].down);
  EXPECT_EQ(s.key_state()[scan::a], 0);
}

TEST(KeyboardHook, KeysOfAnotherProcessCarryItsIdentifier) {
  HeadlessSystem s{1000};
  const auto sim = s.add_foreign_window(2000, "FS98MAIN", "", {0, 0, 800, 600});
  s.set_focus(sim);
  // Neither process has this number, so a hook that never ran would fail the check.
  ProcessId got = -1;
  s.set_key_hook([&](KeyHookEvent& e) { got = e.process; });
  s.key_down(scan::f1);
  EXPECT_EQ(got, 2000);
  // A key forwarded by the simulator stand-in goes the same way.
  KeyHookEvent forwarded{true, scan::z, 0, 2000, sim, false};
  // This replaces the first hook. Its answer comes back through the caller's own event, which
  // started as not consumed.
  s.set_key_hook([](KeyHookEvent& e) { e.consumed = true; });
  s.deliver_key(forwarded);
  EXPECT_TRUE(forwarded.consumed);
}

TEST(Keyboard, ScrollLockKeyToggles) {
  HeadlessSystem s;
  EXPECT_FALSE(s.scroll_lock_on());
  // Only the press flips the toggle; if the release did too, the pair would leave it off.
  s.key_down(scan::scroll_lock);
  s.key_up(scan::scroll_lock);
  EXPECT_TRUE(s.scroll_lock_on());
  s.key_down(scan::scroll_lock);
  EXPECT_FALSE(s.scroll_lock_on());
  s.set_scroll_lock(true);
  EXPECT_TRUE(s.scroll_lock_on());
  // 0 and 256 lie just outside the usable codes 1 to 255.
  s.key_down(0);  // out of range: ignored
  s.key_down(256);
  EXPECT_TRUE(s.scroll_lock_on());
}

TEST(ScanCodes, TheSdlTableGivesThePcKeyboardNumbers) {
  // Some keys differ from a counterpart by 128: left Alt is 56 and right Alt 184, keypad period 83
  // and Delete 211. A key without a code gives 0.
  const std::pair<int, int> cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},        {SDL_SCANCODE_0, 11},      {SDL_SCANCODE_TAB, 15},
      {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_P, 25},       {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_L, 38},
      {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_M, 50},       {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
      {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F1, 59},      {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_KP_7, 71},    {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F13, 0},
  };
  for (auto [sdl, want] : cases) EXPECT_EQ(scan_code_from_sdl(sdl), want) << "SDL scancode " << sdl;
  // No two SDL keys share a PC code: the state snapshot must not merge keys.
  std::set<int> seen;
  for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
    const int code = scan_code_from_sdl(sdl);
    if (code == 0) continue;
    // Forwarding between processes packs the code into eight bits, so 256 would arrive as 0.
    EXPECT_TRUE(code > 0 && code < 256) << sdl;
    // With a shared code, releasing one key would clear the other while it is still down.
    EXPECT_TRUE(seen.insert(code).second) << "two keys give " << code;
  }
  // Every letter has a code.
  for (int sdl = SDL_SCANCODE_A; sdl <= SDL_SCANCODE_Z; ++sdl) EXPECT_NE(scan_code_from_sdl(sdl), 0);
}
