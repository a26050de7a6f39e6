/*
 * Checks the renderer by driving a Cockpit fixture whose bitmaps are solid colours, so one pixel
 * tells which image was drawn at a place. A test sets up program state, calls a loader or
 * update_screen, then reads picture pixels, the rectangles copied to the picture, the log of drawn
 * texts or the screen state. Both logs collect until cleared, so a test about a single update
 * clears them just before it. Many tests run several updates on one Cockpit on purpose, because
 * what the renderer draws depends on what the picture already shows.
 */
#include "fmc/core/shell/render.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fmc/core/kit/page_ids.h"
#include "fmc/core/overlays/chart.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/testing/cockpit.h"

namespace lunavex {
namespace {

using platform::draw::DrawRecord;
using platform::draw::Rect;
using testing::colour_of;
using testing::Cockpit;

// An id between the page families: no page has it.
constexpr PageId kNoPage = 70;

// Colour of the empty screen area: after an erase each pixel there must equal it, and a pixel that
// differs counts as text or a divider.
constexpr platform::draw::Colour kBackground = platform::draw::rgb(13, 13, 13);

// An empty surface gives "", so one that was not loaded fails as a name mismatch instead of being
// dereferenced. Only the last path component is compared; the folder plays no part.
std::string file_name(const std::optional<platform::draw::Surface>& s) {
  return s ? std::filesystem::path(s->name()).filename().string() : "";
}

// Texts the update drew anew (transparent); the erase pass redraws old ones opaque.
std::vector<DrawRecord> new_texts(Cockpit& c) {
  std::vector<DrawRecord> out;
  for (const auto& t : c.draw_log().of_kind(DrawRecord::Kind::Text))
    if (t.transparent) out.push_back(t);
  return out;
}

// The match is exact: a larger copied rectangle that covers r does not count. A false result
// therefore means only that no copy with these very edges was made.
bool presented(Cockpit& c, Rect r) {
  for (const Rect& p : c.picture().presented())
    if (p == r) return true;
  return false;
}

TEST(Surfaces, EachLightingModePicksTheFilesOfItsMode) {
  struct Case {
    std::int16_t mode;
    const char *face, *key_on, *key_off, *exec_light, *knob3, *key_a;
  };
  // The suffixes do not run in parallel, so a row can't be derived from its mode. NIGHT takes the
  // _nt face but the _lt keyboard-mode light, NIGHT LIGHT the _lt face but the _nt light, and
  // NIGHT OFF borrows the _nt knob. Mode 7 must give the same files as 3, since values outside 0
  // to 2 count as NIGHT OFF.
  const Case cases[] = {
      {0, "fmc_bg.BMP", "key_on.BMP", "key_off.BMP", "exec_lt.BMP", "knob_3.BMP", "key_a.BMP"},
      {1, "fmc_nt.BMP", "key_on_lt.BMP", "key_off_lt.BMP", "nt_exec_lt.BMP", "knob_3_nt.BMP", "key_a_nt.BMP"},
      {2, "fmc_lt.BMP", "key_on_nt.BMP", "key_off_nt.BMP", "lt_exec_lt.BMP", "knob_3_lt.BMP", "key_a_lt.BMP"},
      {3, "fmc_off.BMP", "key_on_nt.BMP", "key_off_nt.BMP", "off_exec_lt.BMP", "knob_3_nt.BMP", "key_a_off.BMP"},
      {7, "fmc_off.BMP", "key_on_nt.BMP", "key_off_nt.BMP", "off_exec_lt.BMP", "knob_3_nt.BMP", "key_a_off.BMP"},
  };
  Cockpit c{testing::solid_colour_picture()};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    c.config().lighting_mode = k.mode;
    shell::reload_lighting_surfaces(c.fmc());
    load_key_light_surfaces(c.fmc());
    // The loader takes the name by reference and may rewrite it, so it needs a string variable and
    // not a literal.
    std::string key = "key_a";
    load_key_image_surface(c.fmc(), key);
    auto& s = c.screen_state();
    EXPECT_EQ(file_name(s.face_surface), k.face);
    EXPECT_EQ(file_name(s.key_on_surface), k.key_on);
    EXPECT_EQ(file_name(s.key_off_surface), k.key_off);
    EXPECT_EQ(file_name(s.exec_light_surface), k.exec_light);
    EXPECT_EQ(file_name(s.knob_surfaces[3]), k.knob3);
    EXPECT_EQ(file_name(s.key_image_surface), k.key_a);
    // The face drawn is the one of the mode.
    s.face_drawn = false;
    // With face_drawn cleared the update has to draw the face again; otherwise the face of the
    // previous case would stay on the picture and the pixel check would see the old colour.
    update_screen(c.fmc(), true);
    EXPECT_EQ(c.picture_pixel(2, 700), colour_of(k.face));
  }
  // Help and chart modes use the help face and unsuffixed key images.
  c.fmc().core.help.help_shown = true;
  // The lighting mode is still 7 from the last case, so without the help flag the face would be
  // fmc_off.BMP and the key image would carry the _off suffix. The expected names show that help
  // takes precedence over the mode.
  load_face_surface(c.fmc());
  std::string button = "help_x";
  load_key_image_surface(c.fmc(), button);
  EXPECT_EQ(file_name(c.screen_state().face_surface), "help_bg.BMP");
  EXPECT_EQ(file_name(c.screen_state().key_image_surface), "help_x.BMP");
}

TEST(Surfaces, ThePressedExecImageShowsTheLightWhileThePagesModificationWaits) {
  struct Case {
    std::int16_t page, mode;
    std::uint8_t pending;
    const char *name, *file;
  };
  // The page and the pending bit have to belong together: PERF INIT shows the lit image for bit 1
  // but not for bit 2, which is the one RTE answers to. The lighting mode adds a prefix here, as
  // in nt_exec_lt_dn.BMP, where other keys get a suffix. Arrivals behaves like CLB: its bit lights
  // the annunciator, while the pressed image stays plain.
  const Case cases[] = {
      {page::kPerfInit, 0, 1, "exec_lt_dn", "exec_lt_dn.BMP"},   {page::kPerfInit, 0, 2, "exec", "exec.BMP"},
      {page::kRteFirst + 50, 1, 2, "exec_lt_dn", "nt_exec_lt_dn.BMP"}, {page::kCrzFirst, 2, 4, "exec_lt_dn", "lt_exec_lt_dn.BMP"},
      {page::kN1Limit, 3, 8, "exec_lt_dn", "off_exec_lt_dn.BMP"}, {page::kHoldFirst + 3, 0, 16, "exec_lt_dn", "exec_lt_dn.BMP"},
      // CLB lights EXEC with its bit, but its pressed image is the plain one.
      {page::kClbFirst, 0, 64, "exec", "exec.BMP"},               {page::kArrivalsFirst, 0, 2, "exec", "exec.BMP"},
  };
  Cockpit c{testing::solid_colour_picture()};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.page);
    c.fmc().core.pages.page_id = k.page;
    c.config().lighting_mode = k.mode;
    c.fmc().core.pages.pending_modifications = k.pending;
    std::string name = "exec";
    load_key_image_surface(c.fmc(), name);
    // The loader changes the caller's string from "exec" to "exec_lt_dn" when the light is on. The
    // mode prefix goes into the file name only, never into this name.
    EXPECT_EQ(name, k.name);
    EXPECT_EQ(file_name(c.screen_state().key_image_surface), k.file);
  }
}

TEST(Startup, AMissingBitmapIsAnErrorThatNamesTheFile) {
  for (const char* missing : {"Buttons/knob_5.BMP", "fmc_bg.BMP", "Buttons/InitRef.BMP", "Buttons/FS_lt.BMP"}) {
    SCOPED_TRACE(missing);
    // Each case needs its own Cockpit, because the bitmap is deleted from its image folder. The
    // deletion comes after construction, so it is the explicit init_directx call that runs into
    // the gap.
    Cockpit c{testing::solid_colour_picture()};
    std::filesystem::remove(c.folder() / "Images.Default" / missing);
    try {
      init_directx(c.fmc());
      // Reached only if init_directx returns without throwing; without this line a silent start-up
      // would pass the test.
      ADD_FAILURE() << "start-up went on without " << missing;
    } catch (const platform::draw::DrawError& e) {
      EXPECT_NE(std::string(e.what()).find(std::filesystem::path(missing).filename().string()), std::string::npos)
          << e.what();
    }
  }
}

TEST(UpdateScreen, AFullRepaintShowsTheFaceThenOnlyChangedRectanglesAreCopied) {
  Cockpit c{testing::solid_colour_picture()};
  update_screen(c.fmc(), true);
  // At full size the picture is 508 by 768, so this rectangle stands for a copy of the whole face.
  EXPECT_TRUE(presented(c, Rect{0, 0, 508, 768}));
  EXPECT_EQ(c.picture_pixel(5, 5), colour_of("fmc_bg.BMP"));
  EXPECT_EQ(c.picture_pixel_at_design(406, 349), colour_of("knob_0.BMP"));
  EXPECT_EQ(c.picture_pixel_at_design(40, 5), colour_of("key_off.BMP"));
  EXPECT_TRUE(presented(c, Rect::from_edges(51, 31, 461, 341)));

  // A repaint without changes copies neither the face nor the knob.
  c.picture().clear_presented();
  update_screen(c.fmc(), false);
  EXPECT_FALSE(presented(c, Rect{0, 0, 508, 768}));
  EXPECT_FALSE(presented(c, Rect::from_edges(406, 349, 442, 385)));
  // The keyboard-mode light and the screen text are copied even when nothing changed; the face and
  // the knob are the parts that are skipped.
  EXPECT_TRUE(presented(c, Rect::from_edges(40, 5, 84, 25)));
  EXPECT_TRUE(presented(c, Rect::from_edges(51, 31, 461, 341)));

  // The knob moves: only then is it drawn again; knob images share the source rectangle of 0.
  c.screen_state().knob_position = 5;
  c.picture().clear_presented();
  update_screen(c.fmc(), false);
  EXPECT_TRUE(presented(c, Rect::from_edges(406, 349, 442, 385)));
  EXPECT_EQ(c.picture_pixel_at_design(406, 349), colour_of("knob_5.BMP"));
  // The drawn position has caught up with knob_position, which records that image 5 is now the one
  // on the picture.
  EXPECT_EQ(c.screen_state().knob_drawn_position, 5);

  // Scroll Lock on: the keyboard-mode light.
  c.fmc().core.startup.scroll_lock_mode = true;
  update_screen(c.fmc(), false);
  EXPECT_EQ(c.picture_pixel_at_design(40, 5), colour_of("key_on.BMP"));

  // The paint event always repaints the face.
  c.picture().clear_presented();
  fmc_form::BGpicture_Paint(c.fmc());
  EXPECT_TRUE(presented(c, Rect{0, 0, 508, 768}));
}

TEST(UpdateScreen, AnnunciatorsLightAtTheirPlaces) {
  Cockpit c{testing::solid_colour_picture()};
  const auto face = colour_of("fmc_bg.BMP");
  struct Case {
    std::int16_t page;
    std::uint8_t pending;
    const char* scratchpad;
    std::int16_t link_flag_3;
    bool exec, msg, fs;
  };
  // The rows come in contrasting pairs. MSG needs the whole message in capitals: spaces around it
  // are ignored, but "invalid entry" and "LOADING" without its dots stay dark. FS is dark at link
  // flag 1 and lit at both 0 and 2. For EXEC, bit 64 counts on the first CLB page but not the
  // second, bit 4 still counts on the second CRZ page, and bit 2 lights Arrivals but not this
  // Departures page.
  const Case cases[] = {
      {page::kIdent, 0, "", 1, false, false, false},
      {page::kPerfInit, 1, " INVALID ENTRY ", 1, true, true, false},
      {page::kPerfInit, 2, "invalid entry", 1, false, false, false},
      {page::kClbFirst, 64, "LOADING...", 0, true, true, true},
      {page::kClbFirst + 1, 64, "LOADING", 1, false, false, false},
      {page::kArrivalsFirst, 2, "FMC AND FLT READY", 2, true, true, true},
      {page::kDeparturesFirst + 50, 2, "", 1, false, false, false},
      {page::kCrzFirst + 1, 4, "", 1, true, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.page);
    c.fmc().core.pages.page_id = k.page;
    c.fmc().core.pages.pending_modifications = k.pending;
    c.fmc().core.pages.scratchpad = k.scratchpad;
    c.fmc().core.link.blocks[3].link_flag = k.link_flag_3;
    update_screen(c.fmc(), true);
    // One Cockpit runs through all rows, so a dark row after a lit one also proves that the light
    // is taken off the picture again. The third row, for example, must clear the EXEC and MSG
    // lights left by the second.
    EXPECT_EQ(c.picture_pixel_at_design(393, 400), k.exec ? colour_of("exec_lt.BMP") : face);
    EXPECT_EQ(c.picture_pixel_at_design(470, 525), k.msg ? colour_of("MSG_lt.BMP") : face);
    EXPECT_EQ(c.picture_pixel_at_design(24, 579), k.fs ? colour_of("FS_lt.BMP") : face);
    EXPECT_EQ(c.screen_state().msg_lit, k.msg);
    EXPECT_EQ(c.screen_state().fs_lit, k.fs);
  }
}

TEST(UpdateScreen, UnpoweredTheLightsKeepWhatThePictureShowed) {
  Cockpit c{testing::solid_colour_picture()};
  c.fmc().core.pages.page_id = page::kPerfInit;
  c.fmc().core.pages.pending_modifications = 1;
  c.fmc().core.pages.scratchpad = "NOT IN DATABASE";
  c.fmc().core.link.blocks[0].link_flag = 0;
  // Lights all three annunciators while powered, which gives the unpowered update something to
  // keep.
  update_screen(c.fmc(), true);
  // Both power inputs are set to zero, and the three conditions are then withdrawn. A powered
  // update would now turn every light off, so lights that remain show that the unpowered one left
  // them alone.
  c.fmc().core.link.incoming.panel.cdu_power_1 = 0;
  c.fmc().core.link.incoming.panel.cdu_power_2 = 0;
  c.fmc().core.pages.pending_modifications = 0;
  c.fmc().core.pages.scratchpad = "";
  c.fmc().core.link.blocks[0].link_flag = 1;
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));
  EXPECT_EQ(c.picture_pixel_at_design(470, 525), colour_of("MSG_lt.BMP"));
  EXPECT_EQ(c.picture_pixel_at_design(24, 579), colour_of("FS_lt.BMP"));
  // A full repaint shows the face's dark lights.
  fmc_form::BGpicture_Paint(c.fmc());
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("fmc_bg.BMP"));
}

TEST(UpdateScreen, TheHoldPagesExecutedMarkKeepsTheExecLight) {
  Cockpit c{testing::solid_colour_picture()};
  // The third HOLD page goes with hold_table[2], so three holds are set up to make that entry a
  // real one.
  c.fmc().lateral.hold_count = 3;
  c.fmc().core.pages.page_id = page::kHoldFirst + 2;
  c.fmc().core.pages.pending_modifications = 16;
  c.fmc().lateral.hold_table[2].executed = runtime::kTrue16;
  // Bit 16 is pending, yet the executed mark makes the update leave the light as it is. It neither
  // lights nor clears it, so the same state gives a dark light here and a lit one further down,
  // depending on what was shown before.
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("fmc_bg.BMP"));  // kept dark
  c.fmc().lateral.hold_table[2].executed = runtime::kFalse16;
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));
  c.fmc().lateral.hold_table[2].executed = runtime::kTrue16;
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));  // kept lit
  // A HOLD page beyond the five holds gives way to the first hold's page, which waits for
  // EXEC, and the rest of the update goes on.
  c.fmc().core.pages.page_id = page::kHoldFirst + 7;
  c.fmc().core.pages.scratchpad = "INVALID ENTRY";
  // The first hold's executed mark was never set in this test, so bit 16 lights EXEC once the page
  // falls back to it.
  EXPECT_NO_THROW(update_screen(c.fmc(), true));
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));
  EXPECT_TRUE(c.screen_state().msg_lit);
}

TEST(UpdateScreen, PressedKeysShowAndTheFaceComesBack) {
  Cockpit c{testing::solid_colour_picture()};
  update_screen(c.fmc(), true);
  auto& s = c.screen_state();
  std::string name = "key_a";
  load_key_image_surface(c.fmc(), name);
  s.pressed_key_shown = 1;
  s.pressed_key_x = 232;
  s.pressed_key_y = 500;
  // The name is stored after the load because the loader may have rewritten it.
  s.pressed_key_image = name;
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(232, 500), colour_of("key_a.BMP"));
  // The rectangle is kept as left, top, right and bottom edges, not as a size: a key at (232, 500)
  // that is 42 by 38 ends at (274, 538). The update after release needs it to know where to put
  // the face back.
  EXPECT_EQ((s.pressed_key_rect), (std::array<std::int32_t, 4>{232, 500, 274, 538}));
  s.pressed_key_shown = 0;
  c.picture().clear_presented();
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(232, 500), colour_of("fmc_bg.BMP"));
  EXPECT_TRUE(presented(c, Rect::from_edges(232, 500, 274, 538)));
  // Released again with nothing drawn: no face patch.
  c.picture().clear_presented();
  update_screen(c.fmc(), true);
  EXPECT_FALSE(presented(c, Rect::from_edges(232, 500, 274, 538)));
}

TEST(UpdateScreen, AfterExecWasPressedTheExecLightWaitsForAnotherKey) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  c.fmc().core.pages.page_id = page::kPerfInit;
  c.fmc().core.pages.pending_modifications = 1;
  update_screen(c.fmc(), true);
  // pressed_key_shown stays 0 here, so what holds the light is the name of the last pressed key
  // and not a key being down. With "exec" as the name the light survives although no bit is
  // pending, and it goes out at the first update after another name is stored.
  s.pressed_key_image = "exec";
  c.fmc().core.pages.pending_modifications = 0;  // EXEC carried out the change
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));
  s.pressed_key_image = "key_a";
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("fmc_bg.BMP"));
}

TEST(UpdateScreen, ARedrawErasesThePreviousPageText) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  c.fmc().core.pages.page_id = page::kBlankFirst;  // a page id that draws nothing, so only the erase shows
  update_screen(c.fmc(), true);
  s.work_surface->set_fore_colour(text_colour(c.fmc()));
  // The text and the divider are drawn directly, outside any page. They land on the work surface
  // and in the record of shown items, and reach the picture only with the next update.
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.title_slot, "IDENT", kAlignCentre);
  draw_cdu_text(c.fmc(), true, s.data_font, s.layout.line_left[2], "737-400", kAlignLeft);
  draw_divider(c.fmc(), 269);
  // Passing false copies the screen area without redrawing the page; true would erase the text
  // before it could be seen.
  update_screen(c.fmc(), false);  // shows the recorded text
  int lit = 0;
  for (int y = 31; y < 341; ++y)
    for (int x = 51; x < 461; ++x) lit += c.picture_pixel(x, y) != kBackground;
  // Guards the erase check below, which would pass trivially if the text had never reached the
  // picture.
  EXPECT_GT(lit, 100);
  update_screen(c.fmc(), true);
  for (int y = 31; y < 341; ++y)
    for (int x = 51; x < 461; ++x) ASSERT_EQ(c.picture_pixel(x, y), kBackground) << x << "," << y;
  // The blank page adds nothing after the erase, so the record has to end up empty, and recording
  // has to be on again for the texts of the next page.
  EXPECT_EQ(s.display_count, 0);
  EXPECT_FALSE(s.recording_off);
}

// The cycle redraws the page on every tick, twice when linked: a redraw that would show what
// the picture already shows draws and copies nothing; any change draws the page as a first
// draw would.
TEST(UpdateScreen, AnUnchangedPageIsNotDrawnAgainAndAChangedOneIsDrawnWhole) {
  const Rect screen_area = Rect::from_edges(51, 31, 461, 341);
  Cockpit c{testing::solid_colour_picture()};
  c.fmc().core.pages.page_id = page::kIdent;
  update_screen(c.fmc(), true);
  ASSERT_FALSE(new_texts(c).empty());

  c.draw_log().clear();
  c.picture().clear_presented();
  update_screen(c.fmc(), true);
  EXPECT_TRUE(c.draw_log().of_kind(DrawRecord::Kind::Text).empty());
  EXPECT_FALSE(presented(c, screen_area));
  EXPECT_GT(c.screen_state().display_count, 0);  // the lists still hold what is shown

  // A new scratchpad text: the page is drawn again and the picture equals a first draw of it.
  c.fmc().core.pages.scratchpad = "KSEA";
  c.draw_log().clear();
  c.picture().clear_presented();
  update_screen(c.fmc(), true);
  bool scratchpad_drawn = false;
  for (const auto& t : new_texts(c)) scratchpad_drawn |= t.text == "KSEA";
  EXPECT_TRUE(scratchpad_drawn);
  EXPECT_TRUE(presented(c, screen_area));
  // A second Cockpit that has drawn only the final state serves as the reference. Comparing pixel
  // by pixel catches remains of the old page that a check of the text log would miss.
  Cockpit fresh{testing::solid_colour_picture()};
  fresh.fmc().core.pages.page_id = page::kIdent;
  fresh.fmc().core.pages.scratchpad = "KSEA";
  update_screen(fresh.fmc(), true);
  for (int y = screen_area.top; y < screen_area.bottom(); ++y)
    for (int x = screen_area.left; x < screen_area.right(); ++x)
      ASSERT_EQ(c.picture_pixel(x, y), fresh.picture_pixel(x, y)) << x << "," << y;

  // Same text in another brightness, and same text after a repaint in place: drawn again.
  c.config().cdu_intensity = static_cast<std::int16_t>(c.config().cdu_intensity - 40);
  c.draw_log().clear();
  update_screen(c.fmc(), true);
  EXPECT_FALSE(new_texts(c).empty());
  // An update without a page redraw makes the next redraw draw in full, although neither the text
  // nor the brightness has changed since.
  update_screen(c.fmc(), false);
  c.draw_log().clear();
  update_screen(c.fmc(), true);
  EXPECT_FALSE(new_texts(c).empty());
}

TEST(UpdateScreen, ARescaledWindowKeepsTheLayout) {
  // Against the design height of 768 these are scales of 0.5, 0.75 and 1.25, so both shrinking and
  // enlarging are covered.
  for (int height : {384, 576, 960}) {
    SCOPED_TRACE(height);
    // Multiplying before dividing keeps the integer width exact: 384 * 508 / 768 is 254, whereas
    // 508 / 768 on its own would be 0.
    Cockpit c(testing::solid_colour_picture(height * 508 / 768, height));
    auto& s = c.screen_state();
    c.fmc().core.pages.page_id = page::kPerfInit;
    c.fmc().core.pages.pending_modifications = 1;
    c.fmc().core.pages.scratchpad = "INVALID ENTRY";
    c.fmc().core.link.blocks[1].link_flag = 0;
    update_screen(c.fmc(), true);
    EXPECT_EQ(c.picture_pixel_at_design(393, 400), colour_of("exec_lt.BMP"));
    EXPECT_EQ(c.picture_pixel_at_design(470, 525), colour_of("MSG_lt.BMP"));
    EXPECT_EQ(c.picture_pixel_at_design(24, 579), colour_of("FS_lt.BMP"));
    EXPECT_EQ(c.picture_pixel_at_design(406, 349), colour_of("knob_0.BMP"));
    const float scale = c.config().screen_scale;
    // Each edge is scaled and truncated by itself. At 0.75 the area (51, 31)-(461, 341) becomes
    // (38, 23)-(345, 255); rounding, or scaling the width instead of the right edge, could miss
    // the exact match by a pixel.
    EXPECT_TRUE(presented(c, Rect::from_edges(int(51 * scale), int(31 * scale), int(461 * scale), int(341 * scale))));
    // A text at line_right row 1 ends at 450 and is centred on 95, in scaled pixels.
    c.draw_log().clear();
    draw_cdu_text(c.fmc(), true, s.small_data_font, s.layout.line_right[1], "KSEA", kAlignRight);
    // Index 0 is the KSEA text only because the log was cleared right before it was drawn.
    const Rect box = c.draw_log().of_kind(DrawRecord::Kind::Text).at(0).box;
    EXPECT_NEAR(box.right(), 450 * scale, 1.0);
    EXPECT_NEAR((box.top + box.bottom()) / 2.0, 95 * scale, 1.0);
    // The point size is truncated to a whole number; 12 points give 6, 9 and 15 at the three
    // scales.
    EXPECT_EQ(c.draw_log().of_kind(DrawRecord::Kind::Text).at(0).font.points, std::trunc(12 * scale));
  }
}

TEST(UpdateScreen, HiddenDrawsAndRestoresNothing) {
  Cockpit c{testing::solid_colour_picture()};
  c.fmc().core.placement.cdu_hidden = true;
  // The face is marked lost before any update has run, so the hidden update would have both a
  // surface to restore and a full picture to draw if it did not stop first.
  c.screen_state().face_surface->mark_lost();
  update_screen(c.fmc(), true);
  EXPECT_TRUE(c.picture().presented().empty());
  EXPECT_TRUE(c.screen_state().face_surface->lost());
  // Shown again, the lost face is found and reloaded.
  c.fmc().core.placement.cdu_hidden = false;
  update_screen(c.fmc(), true);
  EXPECT_FALSE(c.screen_state().face_surface->lost());
  EXPECT_EQ(c.picture_pixel(5, 5), colour_of("fmc_bg.BMP"));
}

TEST(UpdateScreen, LostSurfacesAreReloadedBeforeDrawing) {
  Cockpit c{testing::solid_colour_picture()};
  update_screen(c.fmc(), true);
  auto& s = c.screen_state();
  // The four surfaces cover different cases: a light, a knob image that is not the one in use, the
  // current key image and the face. All have to be usable again after a single paint.
  s.msg_light_surface->mark_lost();
  s.knob_surfaces[6]->mark_lost();
  s.key_image_surface->mark_lost();
  s.face_surface->mark_lost();
  fmc_form::BGpicture_Paint(c.fmc());
  EXPECT_EQ(c.picture_pixel(5, 5), colour_of("fmc_bg.BMP"));
  EXPECT_FALSE(s.knob_surfaces[6]->lost());
  EXPECT_EQ(s.knob_surfaces[6]->pixel(0, 0), colour_of("knob_6.BMP"));
  // No key was loaded in this test, so the key image is still the one from start-up, and restoring
  // has to bring back that same file.
  EXPECT_EQ(file_name(s.key_image_surface), "InitRef.BMP");
  // A light file gone after start-up ends the update quietly; the next one works again.
  std::filesystem::remove(c.buttons() / "MSG_lt.BMP");
  // Nothing may escape from a running update, in contrast to start-up, where a missing bitmap
  // throws.
  EXPECT_NO_THROW(update_screen(c.fmc(), true));
  // Putting the file back is all the recovery needed: the next update lights MSG without a new
  // start-up.
  testing::write_solid_colour_image(c.buttons() / "MSG_lt.BMP", 30, 18);
  c.fmc().core.pages.scratchpad = "LOADING...";
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel_at_design(470, 525), colour_of("MSG_lt.BMP"));
}

TEST(HelpAndChart, TheTitlesOfTheOverlays) {
  Cockpit c{testing::solid_colour_picture()};
  auto& s = c.screen_state();
  struct HelpCase {
    std::int16_t page;
    bool general;
    const char* title;
  };
  const HelpCase help[] = {{page::kCrzFirst, false, "Cruise"},    {page::kCrzFirst + 1, false, ""},         {page::kLegsFirst + 50, false, "Route Legs"},
                           {page::kIdent, false, "Indentification"}, {page::kPosRef, false, ""},       {kNoPage, true, "FMC General Information"}};
  c.fmc().core.help.help_shown = true;
  load_face_surface(c.fmc());
  for (const auto& k : help) {
    SCOPED_TRACE(k.page);
    c.fmc().core.pages.page_id = k.page;
    c.fmc().core.help.general_help_shown = k.general;
    // Forces the help face to be drawn anew, so that every row starts from a picture without the
    // previous title.
    s.face_drawn = false;
    c.draw_log().clear();
    update_screen(c.fmc(), true);
    EXPECT_EQ(c.picture_pixel(5, 5), colour_of("help_bg.BMP"));
    const auto texts = new_texts(c);
    // Pages without a help title still draw one text, an empty one, so the count is 1 in each row.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, k.title);
    // 254 is the middle of the 508 wide picture, which the title is centred on. The tolerance of
    // one pixel allows for halves in the text box.
    EXPECT_NEAR((texts[0].box.left + texts[0].box.right()) / 2.0, 254, 1.0);
    EXPECT_EQ(texts[0].font, s.scratchpad_font.font);
  }

  c.fmc().core.help.help_shown = false;
  auto& chart = c.fmc().core.chart;
  auto& plan = c.fmc().route.flight_plan;
  chart.chart_shown = true;
  plan.origin.ident = "KSEA";
  chart.chart_kind = 0;
  chart.chart_index = 1;
  chart.chart_count = 3;
  chart.charts.resize(3);
  const char* records[3][3] = {{"BANGR9 ", "ELN  ", "ALL"}, {"SUMMA1", "YKM", "16L"}, {"MONTN2", "", "34R"}};
  for (int i = 0; i < 3; ++i) {
    chart.charts[i].name = records[i][0];
    chart.charts[i].transition = records[i][1];
    chart.charts[i].runway = records[i][2];
  }
  // The header lines are the screen's texts; the chart picture's own are in its font.
  auto header_texts = [&] {
    std::vector<DrawRecord> out;
    for (const auto& t : new_texts(c))
      if (t.font != kChartFont) out.push_back(t);
    return out;
  };
  c.draw_log().clear();
  update_screen(c.fmc(), true);
  auto texts = header_texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "KSEA DEPARTURES");
  // chart_index counts from 0 and the counter from 1, so index 1 picks the SUMMA1 record and shows
  // "2 of 3". Kind 0 takes the origin airport and the SID label.
  EXPECT_EQ(texts[1].text, "SUMMA1.YKM RWY - 16L");
  EXPECT_EQ(texts[2].text, "SID 2 of 3");
  chart.chart_index = 0;
  chart.chart_kind = 1;
  plan.dest.ident = "KPDX";
  c.draw_log().clear();
  update_screen(c.fmc(), true);
  texts = header_texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "KPDX ARRIVALS");
  // The trailing spaces of "BANGR9 " and "ELN  " are removed before the parts are joined by a dot,
  // and the runway "ALL" becomes "ALL RWYS" instead of "RWY - ALL". Kind 1 switches to the
  // destination airport and the STR label.
  EXPECT_EQ(texts[1].text, "BANGR9.ELN ALL RWYS");
  EXPECT_EQ(texts[2].text, "STR 1 of 3");
  // Without its records the view keeps its title and counter over an empty chart.
  chart.charts.clear();
  c.draw_log().clear();
  update_screen(c.fmc(), true);
  texts = header_texts();
  // Only the list was emptied; chart_count is still 3, so the counter keeps its text while the
  // line with the chart's name drops out.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "KPDX ARRIVALS");
  EXPECT_EQ(texts[1].text, "STR 1 of 3");
  // Counted without the font filter, so it also proves that no text in the chart's own font was
  // drawn.
  EXPECT_EQ(new_texts(c).size(), 2u);
}

TEST(Tutorial, TheHighlightFramesTheKeyInYellow) {
  Cockpit c{testing::solid_colour_picture()};
  c.fmc().extras.tutorial_running = true;
  c.fmc().extras.tutorial_key_rect = {232, 500, 272, 536};
  c.picture().clear_presented();
  update_screen(c.fmc(), true);
  const auto yellow = platform::draw::rgb(255, 255, 0);
  // The two points lie on the top and the left edge of the key rectangle, so both a horizontal and
  // a vertical side of the frame are checked.
  EXPECT_EQ(c.picture_pixel(240, 500), yellow);
  EXPECT_EQ(c.picture_pixel(232, 520), yellow);
  // The copied rectangle is the key's, widened by 10 on each side: 232 - 10 = 222 and 272 + 10 =
  // 282 across, 490 and 546 down.
  EXPECT_TRUE(presented(c, Rect::from_edges(222, 490, 282, 546)));
  // The surface's pen is put back.
  EXPECT_EQ(c.screen_state().work_surface->pen_width(), 1);
}

}  // namespace
}  // namespace lunavex
