// The CDU worked with the mouse on the headless window system, with the key rectangles of the
// mouse_list.fmc the build generates.
#include "fmc/core/shell/mouse_input.h"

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

#include "fmc/core/input_test_fixture.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/render.h"
#include "fmc/navdb/test_support.h"
#include "platform/win/scan_codes.h"
#include "runtime/locale.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using platform::win::PointerShape;
using testing::InputCdu;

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
    m[std::string("key_") + c] = {0, "AB", 0, std::string("AB") + char(c - 'a' + 'A')};
  for (char d = '0'; d <= '9'; ++d) m[std::string("num_") + d] = {0, "AB", 0, std::string("AB") + d};
  m["num_dot"] = {0, "AB", 0, "AB" + runtime::decimal_separator()};
  m["num_pm"] = {0, "AB", 0, "AB-"};
  m["key_sl"] = {0, "AB", 0, "AB/"};
  m["key_sp"] = {0, "AB", 0, "AB "};
  m["key_del"] = {0, "AB", 0, "DELETE"};
  m["clr"] = {0, "AB", 0, "A"};
  m["exec"] = {0, "NIGHT", 0, ""};  // a CDU word: the night lighting
  const std::pair<const char*, PageId> pages[] = {
      {"InitRef", 20}, {"rte", 100},  {"clb", 900},  {"crz", 1000},     {"des", 1100}, {"dirintc", 100},
      {"legs", 100},   {"deparr", 300}, {"hold", 100}, {"prog", 600}, {"n1limit", 1400}, {"fix", 1200},
      // INIT/REF INDEX: the left keys lead to their pages, 6L and the right keys to none.
      // 5L leads to APPROACH REF, which without a destination falls back to the index.
      {"lsk_1l", 10}, {"lsk_2l", 20}, {"lsk_3l", 40}, {"lsk_4l", 60}, {"lsk_5l", 0}, {"lsk_6l", 0},
      {"lsk_1r", 0},  {"lsk_2r", 0},  {"lsk_3r", 0},  {"lsk_4r", 0},  {"lsk_5r", 0},  {"lsk_6r", 0}};
  for (auto [image, page] : pages) m[image] = {0, "AB", page, "AB"};
  m["prev"] = {30, "AB", 20, "AB"};  // POS REF back to POS INIT
  m["next"] = {20, "AB", 30, "AB"};
  return m;
}

TEST(MouseInput, EveryKeyActsWhenClickedAtTheCentreOfItsRectangle) {
  for (const float scale : {1.0f, 0.75f, 1.5f}) {
    InputCdu cdu;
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
      cdu.page() = it->second.start_page;
      cdu.scratchpad() = it->second.start_pad;
      cdu.click_at(cdu.centre_x(k), cdu.centre_y(k));
      EXPECT_EQ(cdu.page(), it->second.page) << image << " at scale " << scale;
      EXPECT_EQ(cdu.scratchpad(), it->second.pad) << image << " at scale " << scale;
      EXPECT_EQ(cdu.screen().pressed_key_shown, 0) << image;  // gone with the release
    }
    EXPECT_EQ(knobs, 2);
    EXPECT_EQ(clicked.size(), expected.size());  // every key of the table was on the face
    EXPECT_EQ(f.core.config.lighting_mode, 0);
  }
}

TEST(MouseInput, ExecOnTheFaceCarriesOutTheCduWord) {
  InputCdu cdu;
  cdu.scratchpad() = "NIGHT";
  cdu.click("exec");
  EXPECT_EQ(cdu.fmc().core.config.lighting_mode, 1);
  cdu.page() = 10;
  cdu.click("lsk_6r");  // IDENT 6R: POS INIT
  EXPECT_EQ(cdu.page(), 20);
}

TEST(MouseInput, EdgesOfARectangleHitAndTheLowerRecordWins) {
  InputCdu cdu;
  auto& f = cdu.fmc();
  const auto& keys = f.navdb.cdu_keys;
  const auto& brt = cdu.key("BRT");
  const auto& dim = cdu.key("DIM");
  const auto index_of = [&](const CduKeyRecord& k) { return int(&k - keys.data()); };
  // DIM's right edge is BRT's left edge: the lower record takes the shared column.
  const int lower = std::min(index_of(brt), index_of(dim));
  EXPECT_EQ(cdu_key_at(f, float(brt.left), float(brt.top + 5)), lower);
  const auto& a = cdu.key("key_a");
  EXPECT_EQ(cdu_key_at(f, float(a.left + a.width), float(a.top + a.height)), index_of(a));  // bottom right
  EXPECT_EQ(cdu_key_at(f, float(a.left + a.width) + 0.5f, float(a.top)), -1);
  f.core.config.screen_scale = 0.5f;
  EXPECT_EQ(cdu_key_at(f, (a.left + a.width) * 0.5f, (a.top + a.height) * 0.5f), index_of(a));
  EXPECT_EQ(cdu_key_at(f, float(a.left + 2), float(a.top + 2)), -1);  // the unscaled place is elsewhere
}

TEST(MouseInput, AKeyWithoutAnImageOtherThanTheKnobIsPassedOver) {
  InputCdu cdu;
  auto& keys = cdu.fmc().navdb.cdu_keys;
  CduKeyRecord blank = cdu.key("key_a");  // the same place, listed first, without an image
  blank.key_name.assign("LIGHT");
  blank.pressed_image.assign("Null");
  keys.insert(keys.begin(), blank);
  cdu.scratchpad() = "";
  cdu.win().mouse_move(cdu.picture(), cdu.centre_x(blank), cdu.centre_y(blank));
  EXPECT_EQ(cdu.win().cursor(cdu.picture()), PointerShape::Hand);
  cdu.click("key_a");  // the search goes on to the key below it
  EXPECT_EQ(cdu.scratchpad(), "A");
  keys.front().left = 0, keys.front().top = 0;  // alone now: a click on it does nothing
  cdu.click_at(5, 5);
  EXPECT_EQ(cdu.scratchpad(), "A");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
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
    InputCdu cdu;
    auto& keys = cdu.fmc().navdb.cdu_keys;
    CduKeyRecord damaged = cdu.key("key_b");  // a working key, damaged, listed first over A
    const auto& a = cdu.key("key_a");
    damaged.left = a.left, damaged.top = a.top;
    d.apply(damaged);
    EXPECT_FALSE(usable_cdu_key(damaged)) << d.what;
    keys.insert(keys.begin(), damaged);
    cdu.scratchpad() = "";
    cdu.click("key_a");
    EXPECT_EQ(cdu.scratchpad(), "A") << d.what;
    EXPECT_EQ(cdu_key_at(cdu.fmc(), 3, 3), -1) << d.what;  // the top-left corner holds no key
  }
}

TEST(MouseInput, EveryRecordOfTheBuiltKeyFileOnTheFaceIsUsable) {
  InputCdu cdu;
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
  InputCdu cdu;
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
  cdu.scratchpad() = "AB";
  for (int y = 5; y < 768; y += 23)
    for (int x = 5; x < 508; x += 31) {
      cdu.win().mouse_move(cdu.picture(), x, y);
      cdu.click_at(x, y);
    }
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
}

TEST(MouseInput, PressedImageShowsWhileTheButtonIsDownAndGoesWithTheRelease) {
  InputCdu cdu;
  const auto& a = cdu.key("key_a");
  const auto& pixels = cdu.cockpit().picture().pixels();
  const int x = cdu.centre_x(a), y = cdu.centre_y(a);
  cdu.click("key_z");  // something drawn first
  const auto before = pixels.pixel(x, y);
  cdu.down("key_a");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 1);
  EXPECT_EQ(cdu.screen().pressed_key_image, "key_a");
  EXPECT_EQ(cdu.screen().pressed_key_x, a.pressed_x);
  EXPECT_EQ(cdu.screen().pressed_key_y, a.pressed_y);
  EXPECT_NE(pixels.pixel(x, y), before);  // the key is drawn pressed
  EXPECT_EQ(cdu.scratchpad(), "ZA");
  cdu.up("key_a");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  EXPECT_EQ(pixels.pixel(x, y), before);

  // A move of one pixel while pressed takes the image away too.
  cdu.down("key_b");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 1);
  cdu.win().mouse_move(cdu.picture(), cdu.centre_x(cdu.key("key_b")) + 1, cdu.centre_y(cdu.key("key_b")));
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  EXPECT_FALSE(cdu.fmc().core.keys.key_held);
}

// Gives the CDU an image set of its own in which the named pressed-key images are missing;
// every other image is the build's.
void lose_key_images(InputCdu& cdu, std::initializer_list<std::string_view> gone) {
  namespace fs = std::filesystem;
  auto& f = cdu.fmc();
  const fs::path built = image_set_folder(f);
  const fs::path own = f.app_folder / "Images.Lost";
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
  InputCdu cdu;
  cdu.win().set_scroll_lock(true);
  lose_key_images(cdu, {"key_a", "key_b", "help_next"});
  const auto& pixels = cdu.cockpit().picture().pixels();
  const int x = cdu.centre_x(cdu.key("key_a")), y = cdu.centre_y(cdu.key("key_a"));
  cdu.click("key_z");  // an image that loads
  const auto before = pixels.pixel(x, y);

  cdu.down("key_a");  // clicked
  EXPECT_EQ(cdu.scratchpad(), "ZA");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  EXPECT_EQ(pixels.pixel(x, y), before);  // nothing pressed is drawn, not Z's image either
  cdu.up("key_a");
  cdu.focus_simulator();
  cdu.type_key(48);  // B, typed
  EXPECT_EQ(cdu.scratchpad(), "ZAB");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  cdu.click("key_c");
  EXPECT_EQ(cdu.scratchpad(), "ZABC");
  EXPECT_EQ(cdu.screen().pressed_key_image, "key_c");

  // The help face's NEXT button without its image still pages; the close button closes.
  auto& f = cdu.fmc();
  f.core.help.help_shown = runtime::kTrue16;
  f.core.help.help_text.set_visible(true);
  cdu.click_at(int(290 * cdu.scale()), int(725 * cdu.scale()));
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  EXPECT_EQ(f.core.help.help_shown, runtime::kTrue16);
  cdu.click_at(int(470 * cdu.scale()), int(740 * cdu.scale()));
  EXPECT_EQ(f.core.help.help_shown, runtime::kFalse16);
}

TEST(MouseInput, ButtonDownRaisesTheThreadPriorityUntilTheRelease) {
  InputCdu cdu;
  cdu.down("key_a");
  EXPECT_EQ(cdu.win().thread_priority(), platform::win::ThreadPriority::Highest);
  cdu.up("key_a");
  EXPECT_EQ(cdu.win().thread_priority(), platform::win::ThreadPriority::Normal);
}

TEST(MouseInput, BrtAndDimStepWhileHeldAndTurnTheKnobImage) {
  InputCdu cdu;
  auto& f = cdu.fmc();
  f.core.config.cdu_intensity = 200;
  f.core.screen.knob_position = 5;
  cdu.down("BRT");
  cdu.win().advance(100ms);
  const int risen = f.core.config.cdu_intensity;
  EXPECT_GT(risen, 202);  // the first step and the held repeats
  cdu.up("BRT");
  cdu.win().advance(100ms);
  EXPECT_EQ(f.core.config.cdu_intensity, risen);  // the release ends the hold
  EXPECT_EQ(f.core.screen.knob_position, (5 + (risen - 200)) % 7);  // 0 to 6 round, one per step
  EXPECT_EQ(f.core.screen.knob_drawn_position, f.core.screen.knob_position);  // its image is on the face

  // A move ends a DIM hold as the release does.
  cdu.down("DIM");
  cdu.win().mouse_move(cdu.picture(), cdu.centre_x(cdu.key("DIM")) + 1, cdu.centre_y(cdu.key("DIM")));
  const int dimmed = f.core.config.cdu_intensity;
  EXPECT_EQ(dimmed, risen - 1);
  cdu.win().advance(100ms);
  EXPECT_EQ(f.core.config.cdu_intensity, dimmed);
  cdu.win().mouse_up(cdu.picture(), 1, cdu.centre_x(cdu.key("DIM")) + 1, cdu.centre_y(cdu.key("DIM")));

  // At the limits nothing moves, the knob neither.
  const std::pair<const char*, int> limits[] = {{"BRT", 255}, {"DIM", 13}};
  for (auto [knob, limit] : limits) {
    f.core.config.cdu_intensity = static_cast<std::int16_t>(limit);
    f.core.screen.knob_position = 2;
    cdu.down(knob);
    cdu.win().advance(200ms);
    cdu.up(knob);
    EXPECT_EQ(f.core.config.cdu_intensity, limit) << knob;
    EXPECT_EQ(f.core.screen.knob_position, 2) << knob;
  }
}

TEST(MouseInput, TheScratchpadStopsAtThirtyCharactersForClicksAndDoubleClicks) {
  InputCdu cdu;
  for (int i = 0; i < 31; ++i) cdu.click("key_x");
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.double_click("key_y");
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.click("num_pm");  // no room for a sign
  EXPECT_EQ(cdu.scratchpad(), std::string(30, 'X'));
  cdu.scratchpad() = std::string(29, 'X') + "+";
  cdu.click("num_pm");  // a trailing sign still turns
  EXPECT_EQ(cdu.scratchpad(), std::string(29, 'X') + "-");
}

TEST(MouseInput, ClrGivesBackTheEntryRemovesACharacterAndClearsWhenHeld) {
  InputCdu cdu;
  auto& pages = cdu.fmc().core.pages;
  pages.saved_scratchpad = "KSEA";
  cdu.scratchpad() = "NOT IN DATABASE";
  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "KSEA");

  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "KSE");

  cdu.down("clr");  // held: the rest goes after half a second
  cdu.win().advance(499ms);
  EXPECT_EQ(cdu.scratchpad(), "KS");
  cdu.win().advance(2ms);
  EXPECT_EQ(cdu.scratchpad(), "");
  cdu.up("clr");

  cdu.scratchpad() = "KSEA";
  cdu.down("clr");  // held, but moved: no clearing
  cdu.win().mouse_move(cdu.picture(), cdu.centre_x(cdu.key("clr")) + 1, cdu.centre_y(cdu.key("clr")));
  cdu.win().advance(600ms);
  EXPECT_EQ(cdu.scratchpad(), "KSE");
  cdu.win().mouse_up(cdu.picture(), 1, cdu.centre_x(cdu.key("clr")) + 1, cdu.centre_y(cdu.key("clr")));

  cdu.scratchpad() = "";
  cdu.click("clr");
  EXPECT_EQ(cdu.scratchpad(), "");
  EXPECT_FALSE(cdu.win().timer_enabled(static_cast<platform::win::TimerId>(cdu.fmc().core.keys.clr_timer_id)));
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
    InputCdu cdu;
    cdu.scratchpad() = c.before;
    cdu.double_click(c.key);
    EXPECT_EQ(cdu.scratchpad(), c.after) << c.key;
  }
  // After a key outside the character family the double click does nothing.
  InputCdu cdu;
  cdu.scratchpad() = "AB";
  cdu.double_click("prog");
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.page(), 600);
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
    InputCdu cdu;
    auto& f = cdu.fmc();
    f.core.startup.fmc_form = cdu.win().create_window({"LunavexFMC", "", {0, 0, 508, 768}, true}, {});
    f.extras.lock_fmc_position = c.lock;
    const int x = 250, y = 480;  // below the screen, on no key
    ASSERT_EQ(cdu_key_at(f, float(x), float(y)), -1);
    cdu.win().mouse_down(cdu.picture(), 1, x, y);
    cdu.win().mouse_move(cdu.picture(), x + c.dx, y + c.dy);
    const auto& moves = cdu.win().interactions();
    EXPECT_EQ(moves.size(), c.drags ? 1u : 0u) << c.dx << "," << c.dy << " lock " << c.lock;
    if (c.drags && !moves.empty()) {
      EXPECT_EQ(moves[0].window, f.core.startup.fmc_form);
      EXPECT_FALSE(moves[0].resize);
      EXPECT_TRUE(f.core.input.drag_started);
    }
    cdu.win().mouse_up(cdu.picture(), 1, x + c.dx, y + c.dy);
    EXPECT_FALSE(f.core.input.drag_started);
    EXPECT_EQ(cdu.win().thread_priority(), platform::win::ThreadPriority::Normal);
  }
}

TEST(MouseInput, PointerShowsSizingAtTheEdgesAndHandsOverKeys) {
  InputCdu cdu;
  const auto& brt = cdu.key("BRT");
  const auto& dim = cdu.key("DIM");
  const auto& a = cdu.key("key_a");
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
    cdu.win().mouse_move(cdu.picture(), c.x, c.y);
    EXPECT_EQ(cdu.win().cursor(cdu.picture()), c.shape) << c.x << "," << c.y;
  }
}

TEST(MouseInput, APressOnASizingEdgeStartsAResize) {
  InputCdu cdu;
  auto& f = cdu.fmc();
  f.core.startup.fmc_form = cdu.win().create_window({"LunavexFMC", "", {0, 0, 508, 768}, true}, {});
  // Without the sizing pointer the edge is just the face.
  cdu.win().mouse_down(cdu.picture(), 1, 6, 400);
  cdu.win().mouse_up(cdu.picture(), 1, 6, 400);
  EXPECT_TRUE(cdu.win().interactions().empty());
  cdu.win().advance(1s);

  cdu.win().mouse_move(cdu.picture(), 2, 400);  // the sizing pointer
  cdu.win().mouse_down(cdu.picture(), 1, 6, 400);
  ASSERT_EQ(cdu.win().interactions().size(), 1u);
  EXPECT_TRUE(cdu.win().interactions()[0].resize);
  EXPECT_EQ(cdu.win().interactions()[0].edge, platform::win::ResizeEdge::Left);
  EXPECT_TRUE(f.core.placement.resize_pending);
  EXPECT_EQ(f.core.placement.resize_side, 0);
}

TEST(MouseInput, TheRightButtonPressesNoKey) {
  InputCdu cdu;
  cdu.scratchpad() = "AB";
  const auto& a = cdu.key("key_a");
  cdu.win().click(cdu.picture(), platform::win::button::right, cdu.centre_x(a), cdu.centre_y(a));
  EXPECT_EQ(cdu.scratchpad(), "AB");
  EXPECT_EQ(cdu.screen().pressed_key_shown, 0);
  EXPECT_EQ(cdu.win().thread_priority(), platform::win::ThreadPriority::Normal);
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
  InputCdu cdu;
  auto& f = cdu.fmc();
  auto& chart = f.core.chart;
  chart.chart_shown = runtime::kTrue16;
  chart.chart_count = 3;
  chart.chart_index = 0;
  f.core.pages.saved_scratchpad = "KSEA";
  cdu.scratchpad() = "";
  const auto button = [&](int x1, int y1) { return std::pair{int(x1 + 20 * cdu.scale()), int(y1 + 20 * cdu.scale())}; };
  const auto [next_x, next_y] = button(265, 705);
  const auto [close_x, close_y] = button(450, 715);

  cdu.click("key_a");  // a key under the chart does nothing
  EXPECT_EQ(cdu.scratchpad(), "");

  // NEXT held keeps paging every 150 ms up to the last record.
  cdu.win().mouse_down(cdu.picture(), 1, next_x, next_y);
  EXPECT_EQ(chart.chart_index, 1);
  EXPECT_EQ(cdu.screen().pressed_key_image, "help_next");
  cdu.win().advance(150ms);
  EXPECT_EQ(chart.chart_index, 2);
  cdu.win().advance(1s);
  EXPECT_EQ(chart.chart_index, 2);
  cdu.win().mouse_up(cdu.picture(), 1, next_x, next_y);
  cdu.win().advance(1s);

  cdu.win().mouse_move(cdu.picture(), close_x, close_y);
  EXPECT_EQ(cdu.win().cursor(cdu.picture()), PointerShape::Hand);
  cdu.click_at(close_x, close_y);
  EXPECT_EQ(chart.chart_shown, runtime::kFalse16);
  EXPECT_EQ(cdu.scratchpad(), "KSEA");  // the saved text comes back
  EXPECT_EQ(cdu.win().cursor(cdu.picture()), PointerShape::Arrow);
}

TEST(MouseInput, TheHelpCloseButtonClosesTheHelp) {
  InputCdu cdu;
  auto& f = cdu.fmc();
  f.core.help.help_shown = runtime::kTrue16;
  f.core.help.help_text.set_visible(true);
  cdu.scratchpad() = "";
  cdu.click("key_a");
  EXPECT_EQ(cdu.scratchpad(), "");
  cdu.click_at(470, 740);
  EXPECT_EQ(f.core.help.help_shown, runtime::kFalse16);
  EXPECT_FALSE(f.core.help.help_text.visible());
  cdu.click("key_a");
  EXPECT_EQ(cdu.scratchpad(), "A");
}

}  // namespace
}  // namespace lunavex
