// The CDU worked with the mouse on the headless window system, with the key rectangles of the
// mouse_list.fmc the build generates.
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/shell/context_menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "fmc/core/testing/cockpit.h"
#include "fmc/navdb/loaders.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/render.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/scan_codes.h"
#include "runtime/locale.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using platform::win::PointerShape;
using testing::Cockpit;

const testing::CockpitOptions kMouseAndKeyboard{.mouse_and_keyboard = true};

// What a click on a key does, starting from the given page and scratchpad.
struct Expected {
  PageId start_page = 0;
  std::string start_pad = "AB";
  PageId page = 0;
  std::string pad = "AB";
};

// Every key of the face by its pressed image, with what it does on the ground, with no route
// and no reference airport, from INIT/REF INDEX.
std::map<std::string, Expected> face_actions() {
  std::map<std::string, Expected> m;
  for (char c = 'a'; c <= 'z'; ++c)
    m[std::string("key_") + c] = {page::kInitRef, "AB", page::kInitRef, std::string("AB") + char(c - 'a' + 'A')};
  for (char d = '0'; d <= '9'; ++d) m[std::string("num_") + d] = {page::kInitRef, "AB", page::kInitRef, std::string("AB") + d};
  m["num_dot"] = {page::kInitRef, "AB", page::kInitRef, "AB" + runtime::decimal_separator()};
  m["num_pm"] = {page::kInitRef, "AB", page::kInitRef, "AB-"};
  m["key_sl"] = {page::kInitRef, "AB", page::kInitRef, "AB/"};
  m["key_sp"] = {page::kInitRef, "AB", page::kInitRef, "AB "};
  m["key_del"] = {page::kInitRef, "AB", page::kInitRef, "DELETE"};
  m["clr"] = {page::kInitRef, "AB", page::kInitRef, "A"};
  m["exec"] = {page::kInitRef, "NIGHT", page::kInitRef, ""};  // a CDU word: the night lighting
  const std::pair<const char*, PageId> pages[] = {
      {"InitRef", page::kPosInit}, {"rte", page::kRteFirst},  {"clb", page::kClbFirst},  {"crz", page::kCrzFirst},     {"des", page::kDesFirst}, {"dirintc", page::kRteFirst},
      {"legs", page::kRteFirst},   {"deparr", page::kDepArrIndex}, {"hold", page::kRteFirst}, {"prog", page::kProgress}, {"n1limit", page::kN1Limit}, {"fix", page::kFixInfo},
      // INIT/REF INDEX: the left keys lead to their pages, 6L and the right keys to none.
      // 5L leads to APPROACH REF, which without a destination falls back to the index.
      {"lsk_1l", page::kIdent}, {"lsk_2l", page::kPosInit}, {"lsk_3l", page::kPerfInit}, {"lsk_4l", page::kTakeoffRef}, {"lsk_5l", page::kInitRef}, {"lsk_6l", page::kInitRef},
      {"lsk_1r", page::kInitRef},  {"lsk_2r", page::kInitRef},  {"lsk_3r", page::kInitRef},  {"lsk_4r", page::kInitRef},  {"lsk_5r", page::kInitRef},  {"lsk_6r", page::kInitRef}};
  for (auto [image, to] : pages) m[image] = {page::kInitRef, "AB", to, "AB"};
  // DEP/ARR INDEX without the plan's airports says so and shows RTE page 1.
  m["deparr"] = {page::kInitRef, "AB", page::kRteFirst, "AIRPORTS NOT SET"};
  m["prev"] = {page::kPosRef, "AB", page::kPosInit, "AB"};  // POS REF back to POS INIT
  m["next"] = {page::kPosInit, "AB", page::kPosRef, "AB"};
  return m;
}

TEST(MouseInput, EveryKeyActsWhenClickedAtTheCentreOfItsRectangle) {
  for (const float scale : {1.0f, 0.75f, 1.5f}) {
    Cockpit cdu{kMouseAndKeyboard};
    auto& f = cdu.fmc();
    f.core.config.screen_scale = scale;
    const auto expected = face_actions();
    std::set<std::string> clicked;
    std::set<std::pair<int, int>> done;
    int knobs = 0;
    for (const CduKeyRecord& k : f.navdb.cdu_keys) {
      if (k.key_name.trimmed().empty() || !done.insert({k.left, k.top}).second) continue;
      const std::string image = k.pressed_image.trimmed();
      const std::string name = k.key_name.trimmed();
      f.core.keys.space_pending = false;
      f.core.config.lighting_mode = 0;
      if (image == "Null") {
        // The knob's halves: one step at once, none after the release.
        f.core.config.cdu_intensity = 100;
        f.core.screen.knob_position = 3;
        cdu.click_at(cdu.centre_x(k), cdu.centre_y(k));
        EXPECT_EQ(f.core.config.cdu_intensity, name == "BRT" ? 101 : 99) << name << " at scale " << scale;
        EXPECT_EQ(f.core.screen.knob_position, name == "BRT" ? 4 : 2) << name;
        ++knobs;
        continue;
      }
      const auto it = expected.find(image);
      ASSERT_NE(it, expected.end()) << "a key nobody expects: " << image;
      clicked.insert(image);
      cdu.show_page(it->second.start_page);
      cdu.set_scratchpad(it->second.start_pad);
      cdu.click_at(cdu.centre_x(k), cdu.centre_y(k));
      EXPECT_EQ(cdu.page(), it->second.page) << image << " at scale " << scale;
      EXPECT_EQ(cdu.scratchpad(), it->second.pad) << image << " at scale " << scale;
      EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0) << image;  // gone with the release
    }
    EXPECT_EQ(knobs, 2);
    EXPECT_EQ(clicked.size(), expected.size());  // every key of the table was on the face
    EXPECT_EQ(f.core.config.lighting_mode, 0);
  }
}

TEST(MouseInput, ExecOnTheFaceCarriesOutTheCduWord) {
  Cockpit cdu{kMouseAndKeyboard};
  cdu.set_scratchpad("NIGHT");
  cdu.click("exec");
  EXPECT_EQ(cdu.fmc().core.config.lighting_mode, 1);
  cdu.show_page(page::kIdent);
  cdu.click("lsk_6r");  // IDENT 6R: POS INIT
  EXPECT_EQ(cdu.page(), page::kPosInit);
}

TEST(MouseInput, EdgesOfARectangleHitAndTheLowerRecordWins) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  const auto& keys = f.navdb.cdu_keys;
  const auto& brt = cdu.key_record("BRT");
  const auto& dim = cdu.key_record("DIM");
  const auto index_of = [&](const CduKeyRecord& k) { return int(&k - keys.data()); };
  // DIM's right edge is BRT's left edge: the lower record takes the shared column.
  const int lower = std::min(index_of(brt), index_of(dim));
  EXPECT_EQ(cdu_key_at(f, float(brt.left), float(brt.top + 5)), lower);
  const auto& a = cdu.key_record("key_a");
  EXPECT_EQ(cdu_key_at(f, float(a.left + a.width), float(a.top + a.height)), index_of(a));  // bottom right
  EXPECT_EQ(cdu_key_at(f, float(a.left + a.width) + 0.5f, float(a.top)), -1);
  f.core.config.screen_scale = 0.5f;
  EXPECT_EQ(cdu_key_at(f, (a.left + a.width) * 0.5f, (a.top + a.height) * 0.5f), index_of(a));
  EXPECT_EQ(cdu_key_at(f, float(a.left + 2), float(a.top + 2)), -1);  // the unscaled place is elsewhere
}

TEST(MouseInput, AKeyWithoutAnImageOtherThanTheKnobIsPassedOver) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& keys = cdu.fmc().navdb.cdu_keys;
  CduKeyRecord blank = cdu.key_record("key_a");  // the same place, listed first, without an image
  blank.key_name.assign("LIGHT");
  blank.pressed_image.assign("Null");
  keys.insert(keys.begin(), blank);
  cdu.set_scratchpad("");
  cdu.window_system().mouse_move(cdu.picture_window(), cdu.centre_x(blank), cdu.centre_y(blank));
  EXPECT_EQ(cdu.window_system().cursor(cdu.picture_window()), PointerShape::Hand);
  cdu.click("key_a");  // the search goes on to the key below it
  EXPECT_EQ(cdu.scratchpad(), "A");
  keys.front().left = 0, keys.front().top = 0;  // alone now: a click on it does nothing
  cdu.click_at(5, 5);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
}

// A damaged key file: a record whose rectangle or names cannot be used is inert, so the press
// goes on to the real key below it, and the pointer ignores it.
TEST(MouseInput, ARecordThatCannotBeUsedIsInert) {
  struct Damage {
    const char* what;
    void (*apply)(CduKeyRecord&);
  };
  const Damage damages[] = {
      {"a rectangle over the whole face and beyond", [](CduKeyRecord& k) { k.left = 0, k.top = 0, k.width = 30000, k.height = 30000; }},
      {"a negative width", [](CduKeyRecord& k) { k.width = -5; }},
      {"a rectangle left of the face", [](CduKeyRecord& k) { k.left = -20, k.width = 600; }},
      {"a pressed image placed off the face", [](CduKeyRecord& k) { k.pressed_y = -32000; }},
      {"an image name that leaves the folder", [](CduKeyRecord& k) { k.pressed_image.assign("..\\x"); }},
      {"an image name of control bytes", [](CduKeyRecord& k) { k.pressed_image.assign("\x01\x7f\xe9" "ab"); }},
      {"no image name at all", [](CduKeyRecord& k) { k.pressed_image.assign(std::string(7, '\0')); }},
      {"a key name of control bytes", [](CduKeyRecord& k) { k.key_name.assign("\x02\x03"); }},
      {"an empty key name", [](CduKeyRecord& k) { k.key_name.assign(""); }},
  };
  for (const auto& d : damages) {
    Cockpit cdu{kMouseAndKeyboard};
    auto& keys = cdu.fmc().navdb.cdu_keys;
    CduKeyRecord damaged = cdu.key_record("key_b");  // a working key, damaged, listed first over A
    const auto& a = cdu.key_record("key_a");
    damaged.left = a.left, damaged.top = a.top;
    d.apply(damaged);
    EXPECT_FALSE(usable_cdu_key(damaged)) << d.what;
    keys.insert(keys.begin(), damaged);
    cdu.set_scratchpad("");
    cdu.click("key_a");
    EXPECT_EQ(cdu.scratchpad(), "A") << d.what;
    EXPECT_EQ(cdu_key_at(cdu.fmc(), 3, 3), -1) << d.what;  // the top-left corner holds no key
  }
}

TEST(MouseInput, EveryRecordOfTheBuiltKeyFileOnTheFaceIsUsable) {
  Cockpit cdu{kMouseAndKeyboard};
  int on_face = 0;
  for (const auto& k : cdu.fmc().navdb.cdu_keys) {
    if (k.width <= 0) continue;  // the unused slots between the keys
    ++on_face;
    EXPECT_TRUE(usable_cdu_key(k)) << k.key_name.trimmed() << " " << k.pressed_image.trimmed();
  }
  EXPECT_GT(on_face, 60);
}

// Random bytes in place of the key file: clicks and moves all over the face end nothing.
TEST(MouseInput, AKeyFileOfRandomBytesLeavesEveryPressHarmless) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  const auto file = f.app_folder / "Data" / "mouse_list.fmc";
  const auto size = std::filesystem::file_size(file);
  testing::TempFolder folder;
  std::mt19937 random(17);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  std::ofstream(folder.path() / "mouse_list.fmc", std::ios::binary) << bytes;
  load_mouse_list(f.navdb, folder.path());
  ASSERT_GT(f.navdb.cdu_keys.size(), 100u);
  int usable = 0;
  for (const auto& k : f.navdb.cdu_keys) usable += usable_cdu_key(k) ? 1 : 0;
  EXPECT_EQ(usable, 0);
  cdu.set_scratchpad("AB");
  for (int y = 5; y < 768; y += 23)
    for (int x = 5; x < 508; x += 31) {
      cdu.window_system().mouse_move(cdu.picture_window(), x, y);
      cdu.click_at(x, y);
    }
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
}

TEST(MouseInput, PressedImageShowsWhileTheButtonIsDownAndGoesWithTheRelease) {
  Cockpit cdu{kMouseAndKeyboard};
  const auto& a = cdu.key_record("key_a");
  const auto& pixels = cdu.picture().pixels();
  const int x = cdu.centre_x(a), y = cdu.centre_y(a);
  cdu.click("key_z");  // something drawn first
  const auto before = pixels.pixel(x, y);
  cdu.mouse_down("key_a");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 1);
  EXPECT_EQ(cdu.screen_state().pressed_key_image, "key_a");
  EXPECT_EQ(cdu.screen_state().pressed_key_x, a.pressed_x);
  EXPECT_EQ(cdu.screen_state().pressed_key_y, a.pressed_y);
  EXPECT_NE(pixels.pixel(x, y), before);  // the key is drawn pressed
  EXPECT_EQ(cdu.scratchpad(), "ZA");
  cdu.mouse_up("key_a");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  EXPECT_EQ(pixels.pixel(x, y), before);

  // A move of one pixel while pressed takes the image away too.
  cdu.mouse_down("key_b");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 1);
  cdu.window_system().mouse_move(cdu.picture_window(), cdu.centre_x(cdu.key_record("key_b")) + 1, cdu.centre_y(cdu.key_record("key_b")));
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  EXPECT_FALSE(cdu.fmc().core.keys.key_held);
}

// Gives the CDU an image set of its own in which the named pressed-key images are missing;
// every other image is the build's.
void lose_key_images(Cockpit& cdu, std::initializer_list<std::string_view> gone) {
  namespace fs = std::filesystem;
  auto& f = cdu.fmc();
  const fs::path built = image_set_folder(f);
  const fs::path own = f.app_folder / "Images.Lost";
  fs::create_directories(own);
  for (const auto& entry : fs::recursive_directory_iterator(built)) {
    const fs::path to = own / fs::relative(entry.path(), built);
    if (entry.is_directory()) {
      fs::create_directories(to);
      continue;
    }
    bool lost = false;
    for (auto name : gone) lost = lost || entry.path().stem() == name;
    if (!lost) fs::create_symlink(entry.path(), to);
  }
  f.core.config.image_folder = "Lost";
}

TEST(MouseInput, AKeyWhoseImageCannotBeLoadedActsWithoutIt) {
  Cockpit cdu{kMouseAndKeyboard};
  cdu.window_system().set_scroll_lock(true);
  lose_key_images(cdu, {"key_a", "key_b", "help_next"});
  const auto& pixels = cdu.picture().pixels();
  const int x = cdu.centre_x(cdu.key_record("key_a")), y = cdu.centre_y(cdu.key_record("key_a"));
  cdu.click("key_z");  // an image that loads
  const auto before = pixels.pixel(x, y);

  cdu.mouse_down("key_a");  // clicked
  EXPECT_EQ(cdu.scratchpad(), "ZA");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  EXPECT_EQ(pixels.pixel(x, y), before);  // nothing pressed is drawn, not Z's image either
  cdu.mouse_up("key_a");
  cdu.focus_simulator();
  cdu.keystroke(48);  // B, typed
  EXPECT_EQ(cdu.scratchpad(), "ZAB");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  cdu.click("key_c");
  EXPECT_EQ(cdu.scratchpad(), "ZABC");
  EXPECT_EQ(cdu.screen_state().pressed_key_image, "key_c");

  // The help face's NEXT button without its image still pages; the close button closes.
  auto& f = cdu.fmc();
  f.core.help.help_shown = true;
  f.core.help.help_text.set_visible(true);
  cdu.click_at(int(290 * cdu.config().screen_scale), int(725 * cdu.config().screen_scale));
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  EXPECT_TRUE(f.core.help.help_shown);
  cdu.click_at(int(470 * cdu.config().screen_scale), int(740 * cdu.config().screen_scale));
  EXPECT_FALSE(f.core.help.help_shown);
}

TEST(MouseInput, ButtonDownRaisesTheThreadPriorityUntilTheRelease) {
  Cockpit cdu{kMouseAndKeyboard};
  cdu.mouse_down("key_a");
  EXPECT_EQ(cdu.window_system().thread_priority(), platform::win::ThreadPriority::Highest);
  cdu.mouse_up("key_a");
  EXPECT_EQ(cdu.window_system().thread_priority(), platform::win::ThreadPriority::Normal);
}

TEST(MouseInput, BrtAndDimStepWhileHeldAndTurnTheKnobImage) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  f.core.config.cdu_intensity = 200;
  f.core.screen.knob_position = 5;
  cdu.mouse_down("BRT");
  cdu.window_system().advance(100ms);
  const int risen = f.core.config.cdu_intensity;
  EXPECT_GT(risen, 202);  // the first step and the held repeats
  cdu.mouse_up("BRT");
  cdu.window_system().advance(100ms);
  EXPECT_EQ(f.core.config.cdu_intensity, risen);  // the release ends the hold
  EXPECT_EQ(f.core.screen.knob_position, (5 + (risen - 200)) % 7);  // 0 to 6 round, one per step
  EXPECT_EQ(f.core.screen.knob_drawn_position, f.core.screen.knob_position);  // its image is on the face

  // A move ends a DIM hold as the release does.
  cdu.mouse_down("DIM");
  cdu.window_system().mouse_move(cdu.picture_window(), cdu.centre_x(cdu.key_record("DIM")) + 1, cdu.centre_y(cdu.key_record("DIM")));
  const int dimmed = f.core.config.cdu_intensity;
  EXPECT_EQ(dimmed, risen - 1);
  cdu.window_system().advance(100ms);
  EXPECT_EQ(f.core.config.cdu_intensity, dimmed);
  cdu.window_system().mouse_up(cdu.picture_window(), 1, cdu.centre_x(cdu.key_record("DIM")) + 1, cdu.centre_y(cdu.key_record("DIM")));

  // At the limits nothing moves, the knob neither.
  const std::pair<const char*, int> limits[] = {{"BRT", 255}, {"DIM", 13}};
  for (auto [knob, limit] : limits) {
    f.core.config.cdu_intensity = static_cast<std::int16_t>(limit);
    f.core.screen.knob_position = 2;
    cdu.mouse_down(knob);
    cdu.window_system().advance(200ms);
    cdu.mouse_up(knob);
    EXPECT_EQ(f.core.config.cdu_intensity, limit) << knob;
    EXPECT_EQ(f.core.screen.knob_position, 2) << knob;
  }
}

TEST(MouseInput, TheScratchpadStopsAtThirtyCharactersForClicksAndDoubleClicks) {
  Cockpit cdu{kMouseAndKeyboard};
  for (int i = 0; i < 31; ++i) cdu.click("key_x");
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.double_click_on("key_y");
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.click("num_pm");  // no room for a sign
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.set_scratchpad(std::string(29, 'X') + "+");
  cdu.click("num_pm");  // a trailing sign still turns
  EXPECT_EQ(cdu.scratchpad(), std::string(29, 'X') + "-");
}

TEST(MouseInput, ClrGivesBackTheEntryRemovesACharacterAndClearsWhenHeld) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& pages = cdu.fmc().core.pages;
  pages.saved_scratchpad = "KSEA";
  cdu.set_scratchpad("NOT IN DATABASE");
  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "KSEA");

  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "KSE");

  cdu.mouse_down("clr");  // held: the rest goes after half a second
  cdu.window_system().advance(499ms);
  EXPECT_EQ(cdu.scratchpad(), "KS");
  cdu.window_system().advance(2ms);
  EXPECT_EQ(cdu.scratchpad(), "");
  cdu.mouse_up("clr");

  cdu.set_scratchpad("KSEA");
  cdu.mouse_down("clr");  // held, but moved: no clearing
  cdu.window_system().mouse_move(cdu.picture_window(), cdu.centre_x(cdu.key_record("clr")) + 1, cdu.centre_y(cdu.key_record("clr")));
  cdu.window_system().advance(600ms);
  EXPECT_EQ(cdu.scratchpad(), "KSE");
  cdu.window_system().mouse_up(cdu.picture_window(), 1, cdu.centre_x(cdu.key_record("clr")) + 1, cdu.centre_y(cdu.key_record("clr")));

  cdu.set_scratchpad("");
  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "");
  EXPECT_FALSE(cdu.window_system().timer_enabled(static_cast<platform::win::TimerId>(cdu.fmc().core.keys.clr_timer_id)));
}

TEST(MouseInput, DoubleClickRepeatsTheLastCharacterKey) {
  struct Case {
    const char* key;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"key_q", "", "QQ"},         // the letter twice
      {"clr", "ABCD", "AB"},       // two characters removed
      {"num_pm", "", "+"},         // "-", then "+"
      {"key_del", "", "DELETE"},   // the repeat only trims
      {"num_7", "FL", "FL77"},
  };
  for (const Case& c : cases) {
    Cockpit cdu{kMouseAndKeyboard};
    cdu.set_scratchpad(c.before);
    cdu.double_click_on(c.key);
    EXPECT_EQ(cdu.scratchpad(), c.after) << c.key;
  }
  // After a key outside the character family the double click does nothing.
  Cockpit cdu{kMouseAndKeyboard};
  cdu.set_scratchpad("AB");
  cdu.double_click_on("prog");
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.page(), page::kProgress);
}

TEST(MouseInput, DragMovesTheWindowOnlyPastTheThreshold) {
  struct Case {
    int dx, dy;
    std::int16_t lock;
    bool drags;
  };
  const Case cases[] = {{10, 0, 0, false}, {0, -10, 0, false}, {11, 0, 0, true},
                        {0, 11, 0, true},  {-11, 0, 0, true},  {30, 30, 1, false}};
  for (const Case& c : cases) {
    Cockpit cdu{kMouseAndKeyboard};
    auto& f = cdu.fmc();
    f.core.startup.fmc_form = cdu.window_system().create_window({"LunavexFMC", "", {0, 0, 508, 768}, true}, {});
    f.extras.lock_fmc_position = c.lock;
    const int x = 250, y = 480;  // below the screen, on no key
    ASSERT_EQ(cdu_key_at(f, float(x), float(y)), -1);
    cdu.window_system().mouse_down(cdu.picture_window(), 1, x, y);
    cdu.window_system().mouse_move(cdu.picture_window(), x + c.dx, y + c.dy);
    const auto& moves = cdu.window_system().interactions();
    EXPECT_EQ(moves.size(), c.drags ? 1u : 0u) << c.dx << "," << c.dy << " lock " << c.lock;
    if (c.drags && !moves.empty()) {
      EXPECT_EQ(moves[0].window, f.core.startup.fmc_form);
      EXPECT_FALSE(moves[0].resize);
      EXPECT_TRUE(f.core.input.drag_started);
    }
    cdu.window_system().mouse_up(cdu.picture_window(), 1, x + c.dx, y + c.dy);
    EXPECT_FALSE(f.core.input.drag_started);
    EXPECT_EQ(cdu.window_system().thread_priority(), platform::win::ThreadPriority::Normal);
  }
}

TEST(MouseInput, PointerShowsSizingAtTheEdgesAndHandsOverKeys) {
  Cockpit cdu{kMouseAndKeyboard};
  const auto& brt = cdu.key_record("BRT");
  const auto& dim = cdu.key_record("DIM");
  const auto& a = cdu.key_record("key_a");
  struct Case {
    int x, y;
    PointerShape shape;
  };
  const Case cases[] = {
      {2, 400, PointerShape::SizeWE},   {505, 400, PointerShape::SizeWE}, {250, 2, PointerShape::SizeNS},
      {250, 766, PointerShape::SizeNS}, {250, 480, PointerShape::Arrow},
      {cdu.centre_x(brt), cdu.centre_y(brt), PointerShape::HandPlus},
      {cdu.centre_x(dim), cdu.centre_y(dim), PointerShape::HandMinus},
      {cdu.centre_x(a), cdu.centre_y(a), PointerShape::Hand},
  };
  for (const Case& c : cases) {
    cdu.window_system().mouse_move(cdu.picture_window(), c.x, c.y);
    EXPECT_EQ(cdu.window_system().cursor(cdu.picture_window()), c.shape) << c.x << "," << c.y;
  }
}

TEST(MouseInput, APressOnASizingEdgeStartsAResize) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  f.core.startup.fmc_form = cdu.window_system().create_window({"LunavexFMC", "", {0, 0, 508, 768}, true}, {});
  // Without the sizing pointer the edge is just the face.
  cdu.window_system().mouse_down(cdu.picture_window(), 1, 6, 400);
  cdu.window_system().mouse_up(cdu.picture_window(), 1, 6, 400);
  EXPECT_TRUE(cdu.window_system().interactions().empty());
  cdu.window_system().advance(1s);

  cdu.window_system().mouse_move(cdu.picture_window(), 2, 400);  // the sizing pointer
  cdu.window_system().mouse_down(cdu.picture_window(), 1, 6, 400);
  ASSERT_EQ(cdu.window_system().interactions().size(), 1u);
  EXPECT_TRUE(cdu.window_system().interactions()[0].resize);
  EXPECT_EQ(cdu.window_system().interactions()[0].edge, platform::win::ResizeEdge::Left);
  EXPECT_TRUE(f.core.placement.resize_pending);
  EXPECT_EQ(f.core.placement.resize_side, 0);
}

TEST(MouseInput, TheRightButtonPressesNoKey) {
  Cockpit cdu{kMouseAndKeyboard};
  cdu.set_scratchpad("AB");
  const auto& a = cdu.key_record("key_a");
  cdu.window_system().click(cdu.picture_window(), platform::win::button::right, cdu.centre_x(a), cdu.centre_y(a));
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.screen_state().pressed_key_shown, 0);
  EXPECT_EQ(cdu.window_system().thread_priority(), platform::win::ThreadPriority::Normal);
}

TEST(MouseInput, TheContextMenuLiesWhollyInsideThePicture) {
  struct Case {
    int x, y;
    PanelPlace at;
  };
  // A 200 x 180 menu in a 508 x 768 picture.
  const Case cases[] = {{10, 20, {10, 20}}, {308, 588, {308, 588}}, {309, 589, {308, 588}}, {500, 760, {308, 588}},
                        {500, 30, {308, 30}}};
  for (const Case& c : cases) EXPECT_EQ(context_menu_place(c.x, c.y, 200, 180, 508, 768), c.at) << c.x << "," << c.y;
}

TEST(MouseInput, OverTheChartOnlyItsButtonsWork) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  auto& chart = f.core.chart;
  chart.chart_shown = true;
  chart.chart_count = 3;
  chart.chart_index = 0;
  f.core.pages.saved_scratchpad = "KSEA";
  cdu.set_scratchpad("");
  const auto button = [&](int x1, int y1) { return std::pair{int(x1 + 20 * cdu.config().screen_scale), int(y1 + 20 * cdu.config().screen_scale)}; };
  const auto [next_x, next_y] = button(265, 705);
  const auto [close_x, close_y] = button(450, 715);

  cdu.click("key_a");  // a key under the chart does nothing
  EXPECT_EQ(cdu.scratchpad(), "");

  // NEXT held keeps paging every 150 ms up to the last record.
  cdu.window_system().mouse_down(cdu.picture_window(), 1, next_x, next_y);
  EXPECT_EQ(chart.chart_index, 1);
  EXPECT_EQ(cdu.screen_state().pressed_key_image, "help_next");
  cdu.window_system().advance(150ms);
  EXPECT_EQ(chart.chart_index, 2);
  cdu.window_system().advance(1s);
  EXPECT_EQ(chart.chart_index, 2);
  cdu.window_system().mouse_up(cdu.picture_window(), 1, next_x, next_y);
  cdu.window_system().advance(1s);

  cdu.window_system().mouse_move(cdu.picture_window(), close_x, close_y);
  EXPECT_EQ(cdu.window_system().cursor(cdu.picture_window()), PointerShape::Hand);
  cdu.click_at(close_x, close_y);
  EXPECT_FALSE(chart.chart_shown);
  EXPECT_EQ(cdu.scratchpad(), "KSEA");  // the saved text comes back
  EXPECT_EQ(cdu.window_system().cursor(cdu.picture_window()), PointerShape::Arrow);
}

TEST(MouseInput, TheHelpCloseButtonClosesTheHelp) {
  Cockpit cdu{kMouseAndKeyboard};
  auto& f = cdu.fmc();
  f.core.help.help_shown = true;
  f.core.help.help_text.set_visible(true);
  cdu.set_scratchpad("");
  cdu.click("key_a");
  EXPECT_EQ(cdu.scratchpad(), "");
  cdu.click_at(470, 740);
  EXPECT_FALSE(f.core.help.help_shown);
  EXPECT_FALSE(f.core.help.help_text.visible());
  cdu.click("key_a");
  EXPECT_EQ(cdu.scratchpad(), "A");
}

}  // namespace
}  // namespace lunavex
