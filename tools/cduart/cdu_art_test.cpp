/*
 * Checks the key table on its own, then the artwork as the program's own code loads and shows it.
 * The table tests compare key_records and key_specs with expected codes, names and spacing. The
 * Artwork tests share one folder filled by write_artwork; they load its images through the
 * program's loaders, inspect the bitmaps, and render a whole CDU at two sizes to see its lights
 * and text. Cdu sets up the program state those renderings need, in the order its parts depend on
 * each other.
 */
#include "tools/cduart/cdu_art.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "fmc/navdb/loaders.h"
#include "platform/os.h"
#include "testkit/testkit.h"

namespace cduart {
namespace {

using lunavex::CduKeyRecord;
using platform::draw::Rect;
using platform::draw::rgb;

// Edges that merely touch do not count, so the DIM half ending at 424 and the BRT half starting
// there are apart.
bool overlap(const KeySpec& a, const KeySpec& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(CduKeys, EveryKeySitsAtItsScanCode) {
  const auto records = key_records();
  ASSERT_EQ(records.size(), 289u);
  auto at = [&](int i) { return records[i].key_name.trimmed() + "/" + records[i].pressed_image.trimmed(); };
  // Letters by the PC keyboard's rows, digits, and the keys with their own codes.
  const std::pair<std::string, int> rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  // Within a keyboard row the codes are consecutive, so the expected index is the row's first code
  // plus the position: E is third in the top row, 16 + 2 = 18.
  for (const auto& [letters, first] : rows)
    for (std::size_t i = 0; i < letters.size(); ++i) {
      std::string image = "key_";
      image += char(letters[i] - 'A' + 'a');
      EXPECT_EQ(at(first + int(i)), "ALPHA/" + image) << letters[i];
    }
  const std::pair<int, const char*> cases[] = {
      {2, "NUMERIC/num_1"},  {11, "NUMERIC/num_0"}, {79, "NUMERIC/num_1"},  {82, "NUMERIC/num_0"},
      {52, "NUMERIC/num_dot"}, {83, "NUMERIC/num_dot"}, {12, "NUMERIC/num_pm"}, {78, "NUMERIC/num_pm"},
      {53, "ALPHA/key_sl"},  {181, "ALPHA/key_sl"}, {57, "ALPHA/key_sp"},   {211, "ALPHA/key_del"},
      {14, "CLR/clr"},       {28, "EXEC/exec"},     {156, "EXEC/exec"},     {59, "1L/lsk_1l"},
      {64, "6L/lsk_6l"},     {65, "1R/lsk_1r"},     {68, "4R/lsk_4r"},      {87, "5R/lsk_5r"},
      {88, "6R/lsk_6r"},     {201, "PREV/prev"},    {209, "NEXT/next"},     {259, "INITREF/InitRef"},
      {260, "RTE/rte"},      {261, "CLB/clb"},      {262, "CRZ/crz"},       {263, "DES/des"},
      {264, "DIRINIT/dirintc"}, {265, "LEGS/legs"}, {266, "DEPARR/deparr"}, {267, "HOLD/hold"},
      {268, "PROG/prog"},    {287, "N1/n1limit"},   {288, "FIX/fix"},       {200, "BRT/Null"},
      {208, "DIM/Null"},     {0, "/Null"},          {100, "/Null"},
  };
  for (const auto& [index, want] : cases) EXPECT_EQ(at(index), want) << index;
  // Unused entries can never be hit.
  EXPECT_LT(records[0].left + records[0].width, 0);
  // Keys with a character carry the code of that character.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Records without a picture, meaning the unused ones and the two knob halves, are left out of
    // this check.
    if (records[i].pressed_image.trimmed() != "Null") {
      EXPECT_EQ(records[i].scan_code, int(i));
    }
  }
}

TEST(CduKeys, KeysLieOnTheFaceApartFromEachOtherTheScreenAndTheLights) {
  const auto keys = key_specs();
  // These rectangles are written out again by hand, as the drawing code keeps its own out of
  // reach, so moving the screen or one of these lights means changing both places.
  const KeySpec fixed[] = {
      {"SCREEN", "", "", 51, 31, 410, 310, {}, KeyStyle::Function},
      {"KBDLT", "", "", 40, 5, 44, 20, {}, KeyStyle::Function},
      {"MSGLT", "", "", 470, 525, 30, 18, {}, KeyStyle::Function},
      {"FSLT", "", "", 24, 579, 30, 18, {}, KeyStyle::Function},
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeySpec& k = keys[i];
    EXPECT_GE(k.left, 0) << k.image;
    EXPECT_GE(k.top, 0) << k.image;
    // The margin counts as part of the key because its shadow and pressed image reach into it. The
    // right-hand line-select keys come to 466 + 34 + 2 = 502 of 508.
    EXPECT_LE(k.left + k.width + kPressedMargin, kFaceWidth) << k.image;
    EXPECT_LE(k.top + k.height + kPressedMargin, kFaceHeight) << k.image;
    // Starting at i + 1 compares each pair once and never a key with itself.
    for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(overlap(k, keys[j])) << k.image << " " << keys[j].image;
    for (const KeySpec& f : fixed) EXPECT_FALSE(overlap(k, f)) << k.image << " " << f.name;
    EXPECT_LE(k.name.size(), 7u);
    EXPECT_LE(k.image.size(), 7u);
  }
  // Line-select keys, function keys with EXEC, knob halves, the letter block and the number pad:
  // 71 in all.
  EXPECT_EQ(keys.size(), 12u + 15u + 2u + 30u + 12u);
}

// The generated artwork seen through the program's own renderer.
class Artwork : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Each test runs in its own process, so each process draws its own copy.
    temp_ = new testkit::TempFolder("artwork");
    folder_ = new std::filesystem::path(temp_->path());
    write_artwork(*folder_, "Default");
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete temp_;
  }
  static testkit::TempFolder* temp_;
  static std::filesystem::path* folder_;
};
testkit::TempFolder* Artwork::temp_ = nullptr;
std::filesystem::path* Artwork::folder_ = nullptr;

struct Cdu {
  // The members are built in the order they are declared, so os exists before fmc takes it. The
  // width is multiplied before dividing to keep whole numbers exact: height 1152 gives 762.
  Cdu(const std::filesystem::path& folder, int height) : fmc(os, folder), window(height * 508 / 768, height) {
    lunavex::install_cdu_shell(fmc);
    fmc.core.config.image_folder = "Default";
    fmc.core.config.screen_scale = float(height) / 768.0f;
    auto& s = fmc.core.screen;
    // The screen keeps a pointer to this object's own window, so a Cdu has to stay where it was
    // built.
    s.picture = &window;
    fmc.core.link.incoming.panel.cdu_power_1 = 1;
    for (auto& block : fmc.core.link.blocks) block.link_flag = 1;
    lunavex::create_fonts(fmc);
    lunavex::init_screen_layout(fmc);
    lunavex::init_directx(fmc);
  }
  platform::Os os;
  lunavex::Fmc fmc;
  platform::draw::MemoryWindow window;
};

TEST_F(Artwork, EveryFileTheProgramAsksForIsThere) {
  Cdu cdu(*folder_, 768);
  auto& s = cdu.fmc.core.screen;
  lunavex::NavDatabase nav;
  lunavex::load_mouse_list(nav, *folder_ / "Data");
  const auto& records = nav.cdu_keys;
  ASSERT_EQ(records.size(), key_records().size());
  EXPECT_EQ(records[30].left, key_records()[30].left);
  EXPECT_EQ(records[30].key_name.trimmed(), "ALPHA");
  for (std::int16_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    cdu.fmc.core.config.lighting_mode = mode;
    ASSERT_NO_THROW(lunavex::init_directx(cdu.fmc));
    for (const CduKeyRecord& r : records) {
      // The loader takes the name by reference and can replace it, as the EXEC check below shows,
      // so it is given a local copy.
      std::string name = r.pressed_image.trimmed();
      if (name == "Null") continue;
      ASSERT_NO_THROW(lunavex::load_key_image_surface(cdu.fmc, name)) << name;
      EXPECT_EQ(s.key_image_surface->width(), r.width + kPressedMargin) << name;
      EXPECT_EQ(s.key_image_surface->height(), r.height + kPressedMargin) << name;
    }
    cdu.fmc.core.pages.page_id = 40;
    // This state stays set for the next passes of the mode loop. The size checks still hold for
    // EXEC then, because its dark and lit pressed images are equally large.
    cdu.fmc.core.pages.pending_modifications = 1;
    std::string exec = "exec";
    ASSERT_NO_THROW(lunavex::load_key_image_surface(cdu.fmc, exec));
    EXPECT_EQ(exec, "exec_lt_dn");
  }
  // The lighting mode is still 3 here, although the help images exist in one version only; loading
  // them must work all the same.
  cdu.fmc.core.help.help_shown = true;
  ASSERT_NO_THROW(lunavex::load_face_surface(cdu.fmc));
  for (std::string name : {"help_prev", "help_next", "help_x"}) ASSERT_NO_THROW(lunavex::load_key_image_surface(cdu.fmc, name));
}

TEST_F(Artwork, TheFacesLeaveTheScreenInTheBackgroundColour) {
  for (const char* face : {"fmc_bg.BMP", "fmc_nt.BMP", "fmc_lt.BMP", "fmc_off.BMP", "help_bg.BMP"}) {
    SCOPED_TRACE(face);
    const auto s = platform::draw::Surface::load_bitmap(*folder_ / "Images.Default" / face);
    ASSERT_EQ(s.width(), kFaceWidth);
    ASSERT_EQ(s.height(), kFaceHeight);
    // Counting the wrong pixels gives one failure with a total in place of up to 127100 separate
    // messages.
    int off = 0;
    for (int y = 31; y < 341; ++y)
      for (int x = 51; x < 461; ++x) off += s.pixel(x, y) != rgb(13, 13, 13);
    EXPECT_EQ(off, 0);
    // The bezel around it is not.
    EXPECT_NE(s.pixel(30, 400), rgb(13, 13, 13));
  }
}

TEST_F(Artwork, TheLightsShowAtTheirPlacesInTheRenderedPng) {
  const char* out_dir = std::getenv("COCKPIT_BINARY_DIR");
  // With the variable set, the rendered pictures are kept in that folder for viewing; otherwise
  // they go into the test's own folder.
  const std::filesystem::path out = out_dir ? std::filesystem::path(out_dir) : *folder_;
  for (int height : {768, 1152}) {
    SCOPED_TRACE(height);
    Cdu cdu(*folder_, height);
    auto& s = cdu.fmc.core.screen;
    const float k = cdu.fmc.core.config.screen_scale;
    // Takes design coordinates and scales them to the window: at height 1152 the factor is 1.5, so
    // (423, 404) reads pixel (634, 606).
    auto at = [&](const platform::draw::Surface& png, int x, int y) { return png.pixel(int(x * k), int(y * k)); };

    lunavex::update_screen(cdu.fmc, true);
    const auto dark_png = out / ("cdu_dark_" + std::to_string(height) + ".png");
    cdu.window.pixels().write_png(dark_png);

    cdu.fmc.core.pages.page_id = 100;
    // A route without a discontinuity, so the RTE page keeps the pending route EXEC lit.
    cdu.fmc.route.flight_plan.current_point = 1;
    cdu.fmc.route.flight_plan.connected[0] = runtime::kTrue16;
    cdu.fmc.core.pages.pending_modifications = 2;
    cdu.fmc.core.pages.scratchpad = "NOT IN DATABASE";
    cdu.fmc.core.link.blocks[4].link_flag = 0;
    cdu.fmc.core.startup.scroll_lock_mode = true;
    // The text is drawn onto the work surface after this call, and the later call with false has
    // to show it still in place.
    lunavex::update_screen(cdu.fmc, true);
    auto& work = *s.work_surface;
    work.set_fore_colour(lunavex::text_colour(cdu.fmc));
    lunavex::draw_cdu_text(cdu.fmc, true, s.data_font, s.layout.title_slot, "ACT RTE", lunavex::kAlignCentre);
    lunavex::draw_cdu_text(cdu.fmc, true, s.label_font, s.layout.label_left[1], "ORIGIN", lunavex::kAlignLeft);
    lunavex::draw_cdu_text(cdu.fmc, true, s.data_font, s.layout.line_left[1], "KSEA", lunavex::kAlignLeft);
    lunavex::draw_cdu_text(cdu.fmc, true, s.data_font, s.layout.line_right[1], "KPDX", lunavex::kAlignRight);
    lunavex::draw_cdu_text(cdu.fmc, true, s.scratchpad_font, s.layout.scratchpad_slot, "NOT IN DATABASE",
                           lunavex::kAlignLeft);
    lunavex::draw_divider(cdu.fmc, s.layout.label_left[6].y);
    lunavex::update_screen(cdu.fmc, false);
    const auto lit_png = out / ("cdu_lit_" + std::to_string(height) + ".png");
    cdu.window.pixels().write_png(lit_png);

    const auto dark = platform::draw::Surface::load_bitmap(dark_png);
    const auto lit = platform::draw::Surface::load_bitmap(lit_png);
    // EXEC bar, MSG and FS lenses, keyboard light: dark first, lit after.
    const std::pair<int, int> lights[] = {{423, 404}, {473, 527}, {27, 581}, {45, 8}};
    for (auto [x, y] : lights) {
      const auto d = at(dark, x, y), l = at(lit, x, y);
      // The keyboard light has the least to spare: lit it sums to 70 + 190 + 70 = 330, against 97
      // for the dark DAY lens, a gain of 233.
      EXPECT_GT(l.r + l.g + l.b, d.r + d.g + d.b + 150) << x << "," << y;
    }
    EXPECT_EQ(at(lit, 423, 404), rgb(250, 250, 236));
    EXPECT_EQ(at(lit, 473, 527), rgb(255, 196, 72));
    EXPECT_EQ(at(lit, 27, 581), rgb(255, 196, 72));
    // The page's text lands in its rows: some text-coloured pixels in the line-1 row at the
    // left and right columns, none between the rows.
    auto green_in = [&](int x0, int x1, int y0, int y1) {
      // Bounds are in design units with the far edges left out. The band from 85 to 105 surrounds
      // the row 1 data line at 95.
      int n = 0;
      for (int y = int(y0 * k); y < int(y1 * k); ++y)
        for (int x = int(x0 * k); x < int(x1 * k); ++x) n += lit.pixel(x, y) == rgb(13, 255, 13);
      return n;
    };
    EXPECT_GT(green_in(60, 110, 85, 105), 10);
    EXPECT_GT(green_in(400, 450, 85, 105), 10);
    EXPECT_EQ(green_in(60, 450, 104, 108), 0);
    EXPECT_GT(green_in(90, 300, 305, 325), 10);
  }
}

}  // namespace
}  // namespace cduart
