// The context menu and the exit question on the test cockpit: where they open, their labels'
// marks, colours and pointer, their commands, the picture under them, and the form scaling.
#include "fmc/core/shell/context_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fmc/core/kit/forms.h"
#include "fmc/core/kit/page_ids.h"
#include "fmc/core/overlays/panels.h"
#include "fmc/core/shell/keyboard_input.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/testing/cockpit.h"
#include "platform/win/scan_codes.h"

namespace lunavex {
namespace {

using testing::Cockpit;
namespace win = platform::win;
namespace draw = platform::draw;

OverlayState& overlays(Cockpit& c) { return c.fmc().core.overlays; }

void right_press(Cockpit& c, int x, int y) { fmc_form::BGpicture_MouseDown(c.fmc(), win::button::right, 0, float(x), float(y)); }
void left_press(Cockpit& c, int x, int y) { fmc_form::BGpicture_MouseDown(c.fmc(), win::button::left, 0, float(x), float(y)); }
void move_to(Cockpit& c, int x, int y) { fmc_form::BGpicture_MouseMove(c.fmc(), 0, 0, float(x), float(y)); }

// The centre of a label as it stands in the CDU picture.
draw::Point centre_of(Cockpit& c, const OverlayPanel& panel, const OverlayLabel& label) {
  // label_rect gives the label's place in the picture for the panel's current position, so the
  // point stays right after the menu has moved. A rectangle from 23 to 100 has its middle at 61.5,
  // which the click and hover helpers cut to pixel 61.
  const draw::Rect r = label_rect(c.fmc(), panel, label);
  return {double(r.left + r.right()) / 2, double(r.top + r.bottom()) / 2};
}
void click_label(Cockpit& c, const OverlayPanel& panel, const OverlayLabel& label) {
  const auto at = centre_of(c, panel, label);
  left_press(c, int(at.x), int(at.y));
}
void hover_label(Cockpit& c, const OverlayPanel& panel, const OverlayLabel& label) {
  const auto at = centre_of(c, panel, label);
  move_to(c, int(at.x), int(at.y));
}
// The enumerator is itself the index into menu_items, so the order of MenuItem must match the
// order in which the form stores its items.
OverlayLabel& item(Cockpit& c, MenuItem i) { return overlays(c).menu_items[static_cast<std::size_t>(i)]; }

// Samples one pixel in seven each way, which keeps comparisons short. The menu's area of 217 x 248
// gives 31 columns and 36 rows, 1116 samples, and a change that falls between the samples goes
// unseen.
std::vector<draw::Colour> pixels_of(Cockpit& c, const draw::Rect& r) {
  std::vector<draw::Colour> out;
  for (int y = r.top; y < r.bottom(); y += 7)
    for (int x = r.left; x < r.right(); x += 7) out.push_back(c.picture_pixel(x, y));
  return out;
}

TEST(ContextMenu, OpensAtThePointerAndStaysInsideTheCdu) {
  Cockpit c{testing::solid_colour_picture()};
  struct Case {
    int x, y, left, top;
  };
  // The picture is 508 x 768 inside and the menu 217 x 248. Opened at x = 498 it would end at 715,
  // so it moves left to 291; opened at y = 758 it would end at 1006, so it moves up to 520. The
  // last row starts at exactly those limits and must not move.
  const Case cases[] = {
      {10, 10, 10, 10},
      {498, 10, 508 - 217, 10},    // 10 px from the right edge: right edges meet
      {10, 758, 10, 768 - 248},    // likewise at the bottom
      {291, 520, 291, 520},        // exactly fits
  };
  for (const auto& k : cases) {
    right_press(c, k.x, k.y);  // a second press moves the open menu
    const auto& m = overlays(c).menu;
    ASSERT_TRUE(m.shown);
    EXPECT_EQ(m.width, 217);
    EXPECT_EQ(m.height, 248);
    EXPECT_EQ(m.left, k.left) << k.x;
    EXPECT_EQ(m.top, k.top) << k.y;
  }
  std::vector<std::string> captions;
  // Captions are collected in storage order, so the comparison also pins the order that item()
  // relies on.
  for (const auto& l : overlays(c).menu_items) captions.push_back(l.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Close Menu", "Resize FMC to Default Size", "Dock FMC to FltSim",
                                                "Undock FMC from FltSim", "Settings", "Help - Page Instructions",
                                                "Help - General Information", "Select Tutorial", "EXIT FMC"}));
  // The items stand one under the other at the form's places.
  const auto& m = overlays(c).menu;
  // At 15 twips to the pixel, 203 twips are 13.53 pixels and come out as 14, so places are rounded
  // and not cut off; 3150 and 195 divide evenly into 210 and 13.
  EXPECT_EQ(label_rect(c.fmc(), m, item(c, kMenuClose)).top, m.top + 14);   // 203 twips
  EXPECT_EQ(label_rect(c.fmc(), m, item(c, kMenuExit)).top, m.top + 210);   // 3150 twips
  EXPECT_EQ(label_rect(c.fmc(), m, item(c, kMenuExit)).left, m.left + 13);  // 195 twips
}

TEST(ContextMenu, DisabledItemsDoNothingAndHoverColoursFollowThePointer) {
  Cockpit c{testing::solid_colour_picture()};  // no simulator window, no tutorial files
  right_press(c, 20, 20);
  const auto& m = overlays(c).menu;
  // Being disabled shows in two places, the colour and the tag "0", and both have to agree for
  // each of the three items.
  for (MenuItem i : {kMenuDock, kMenuUndock, kMenuTutorial}) {
    EXPECT_EQ(item(c, i).colour, kLabelDisabled) << i;
    EXPECT_EQ(item(c, i).tag, "0") << i;
  }
  EXPECT_EQ(item(c, kMenuSettings).colour, kLabelEnabled);

  click_label(c, m, item(c, kMenuDock));
  EXPECT_TRUE(m.shown) << "a disabled item leaves the menu open";
  EXPECT_TRUE(c.queued().empty());

  // Hovering a disabled item must change neither its colour nor the pointer, or it would look
  // clickable.
  hover_label(c, m, item(c, kMenuDock));
  EXPECT_EQ(item(c, kMenuDock).colour, kLabelDisabled);
  EXPECT_NE(c.fmc().core.input.pointer, win::PointerShape::Hand);

  hover_label(c, m, item(c, kMenuSettings));
  EXPECT_EQ(item(c, kMenuSettings).colour, kLabelHighlighted);
  EXPECT_EQ(c.fmc().core.input.pointer, win::PointerShape::Hand);

  // Three pixels in from the corner is still inside the panel but above the first item, which
  // starts 14 pixels down. Crossing the background is what takes the highlight and the hand away
  // again.
  move_to(c, m.left + 3, m.top + 3);  // the background
  EXPECT_EQ(item(c, kMenuSettings).colour, kLabelEnabled);
  EXPECT_EQ(c.fmc().core.input.pointer, win::PointerShape::Arrow);
}

TEST(ContextMenu, IsPaintedOverThePageAndCloseMenuGivesThePageBack) {
  Cockpit c{testing::solid_colour_picture()};
  // With face_drawn cleared the next update paints the whole face, so the samples taken before the
  // menu opens come from a complete picture.
  c.fmc().core.screen.face_drawn = false;
  update_screen(c.fmc(), true);
  // The rectangle the menu will cover when opened at (40, 40): 40 + 217 and 40 + 248 both lie
  // inside the picture, so the menu is not moved and the samples match its area.
  const draw::Rect area = platform::draw::Rect{40, 40, 217, 248};
  const auto before = pixels_of(c, area);

  right_press(c, 40, 40);
  EXPECT_EQ(c.picture_pixel(42, 42), kPanelPlain) << "the solid-colour set has no menu picture: a plain panel";
  EXPECT_NE(pixels_of(c, area), before);
  // Redraws of the page keep the menu on top.
  update_screen(c.fmc(), true);
  EXPECT_EQ(c.picture_pixel(42, 42), kPanelPlain);

  // No update_screen call follows this click, so closing the menu has to repaint the page by
  // itself for the samples to match again.
  click_label(c, overlays(c).menu, item(c, kMenuClose));
  EXPECT_FALSE(overlays(c).menu.shown);
  EXPECT_EQ(pixels_of(c, area), before);
}

TEST(ContextMenu, SettingsRemembersThePageAndExitAsksOrEnds) {
  Cockpit c;
  c.show_page(page::kPosInit);
  right_press(c, 30, 30);
  click_label(c, overlays(c).menu, item(c, kMenuSettings));
  EXPECT_EQ(c.page(), page::kSettings);
  EXPECT_EQ(c.fmc().extras.settings_return_page, page::kPosInit);
  EXPECT_FALSE(overlays(c).menu.shown);

  // The value 1 makes the menu's EXIT end the program without asking; the exit dialog test sets 0
  // to get the question.
  c.fmc().core.config.prompt_on_exit = 1;
  right_press(c, 30, 30);
  click_label(c, overlays(c).menu, item(c, kMenuExit));
  EXPECT_FALSE(overlays(c).exit_dialog.shown);
  EXPECT_TRUE(c.fmc().core.startup.ending) << "no question: the program ends at once";
  EXPECT_TRUE(c.window_system().quit_requested());
}

TEST(ExitDialog, AsksCentredAndNoReturnsToTheCdu) {
  Cockpit c;
  c.fmc().core.config.prompt_on_exit = 0;
  right_press(c, 30, 30);
  click_label(c, overlays(c).menu, item(c, kMenuExit));
  // Both names refer to the live overlay state, so the checks after each later click or hover see
  // its effect without fetching the panel again.
  auto& o = overlays(c);
  const auto& d = o.exit_dialog;
  ASSERT_TRUE(d.shown);
  // The dialog is 320 x 200 in a picture of 508 x 768: (508 - 320) / 2 = 94 and (768 - 200) / 2 =
  // 284, which gives the right and bottom edges 414 and 484.
  EXPECT_EQ((draw::Rect{d.left, d.top, d.width, d.height}), (draw::Rect::from_edges(94, 284, 414, 484)));
  EXPECT_EQ(o.exit_yes.colour, kLabelHighlighted);
  EXPECT_EQ(o.exit_no.colour, kLabelEnabled);
  EXPECT_NE(c.picture_pixel(d.left + 20, d.top + 20), kPanelPlain) << "the built artwork has the dialog's picture";

  hover_label(c, d, o.exit_no);
  EXPECT_EQ(o.exit_no.colour, kLabelHighlighted);
  EXPECT_EQ(o.exit_yes.colour, kLabelHighlighted) << "YES stays until the pointer crosses the background";
  EXPECT_EQ(c.fmc().core.input.pointer, win::PointerShape::Hand);

  // The CDU outside the dialog keeps working.
  c.press("A");
  EXPECT_EQ(c.scratchpad(), "A");
  EXPECT_TRUE(d.shown);

  click_label(c, d, o.exit_no);
  EXPECT_FALSE(d.shown);
  EXPECT_FALSE(c.fmc().core.startup.ending);

  // NO was hovered during the first showing. The second showing must start afresh, with YES
  // highlighted and NO in its plain colour, whatever the pointer left behind.
  right_press(c, 30, 30);
  click_label(c, overlays(c).menu, item(c, kMenuExit));
  EXPECT_EQ(o.exit_yes.colour, kLabelHighlighted);
  EXPECT_EQ(o.exit_no.colour, kLabelEnabled);
  click_label(c, d, o.exit_yes);
  EXPECT_FALSE(d.shown);
  EXPECT_TRUE(c.fmc().core.startup.ending);
}

TEST(ExitDialog, EscapeAsksWhateverTheSettingAndAMissingPictureLeavesItPlain) {
  Cockpit c{testing::solid_colour_picture()};  // no fmcexit.bmp in the solid-colour set
  c.fmc().core.config.prompt_on_exit = 1;
  // With the setting at 1 the menu's EXIT would end at once; Escape takes no notice of it and
  // still puts the question.
  handle_keyboard_key(c.fmc(), platform::win::scan::escape, 0);
  const auto& d = overlays(c).exit_dialog;
  ASSERT_TRUE(d.shown);
  EXPECT_EQ(c.picture_pixel(d.left + 5, d.top + 5), kPanelPlain);
  EXPECT_FALSE(c.fmc().core.startup.ending);
}

TEST(FormScaling, FormsKeepTheirPixelSizeOnAnyDesktop) {
  struct Case {
    int twips_per_pixel;
    float factor, width_twips, height_twips, scale_width;
  };
  // The factor is twips per pixel over 15, so 12 gives 0.8. The form's 4800 twips become 3840, and
  // 3840 / 12 is again 320 pixels; the scale width takes the factor twice, 3840 x 0.8 = 3072.
  const Case cases[] = {
      {15, 1.0f, 4800, 3000, 4800},           // 96 dpi: nothing changes
      {12, 0.8f, 3840, 2400, 3840 * 0.8f},    // 120 dpi: the scale size is multiplied once more
  };
  for (const auto& k : cases) {
    Cockpit c{testing::solid_colour_picture()};
    // The desktop's scale has to be set before the form is loaded, because loading does the
    // scaling. A fresh cockpit per case is needed as well, since the exit form is loaded on its
    // first use.
    c.window_system().set_twips_per_pixel(k.twips_per_pixel, k.twips_per_pixel);
    load_exit_form(c.fmc());
    const auto& d = overlays(c).exit_dialog;
    EXPECT_FLOAT_EQ(form_scale_factor(c.fmc()), k.factor);
    EXPECT_FLOAT_EQ(d.twips_width, k.width_twips);
    EXPECT_FLOAT_EQ(d.twips_height, k.height_twips);
    EXPECT_FLOAT_EQ(d.scale_width, k.scale_width);
    EXPECT_EQ(d.width, 320) << k.twips_per_pixel;
    EXPECT_EQ(d.height, 200) << k.twips_per_pixel;
    EXPECT_FLOAT_EQ(overlays(c).exit_yes.font_points, 18 * k.factor);
  }
}

TEST(FormScaling, AControlWithoutPropertiesDoesNotStopTheWalkAndABareFormScalesItself) {
  Cockpit c{testing::solid_colour_picture()};
  c.window_system().set_twips_per_pixel(12, 12);
  float form_w = 1000, form_h = 500, label_w = 100, label_font = 10;
  // The layout holds pointers to the local floats, so scaling writes straight into them. The first
  // control is made without any properties and must be passed over, not end the walk before the
  // label is reached.
  FormLayout form{&form_w, &form_h, {FormControl{}, FormControl{FormControl::Kind::Other, &label_font, &label_w}}};
  scale_form_controls(c.fmc(), form);
  EXPECT_FLOAT_EQ(form_w, 800);
  EXPECT_FLOAT_EQ(form_h, 400);
  EXPECT_FLOAT_EQ(label_w, 80) << "the timer before it was passed over";
  EXPECT_FLOAT_EQ(label_font, 8);

  // Scaling works on the values as they stand and is not repeat-proof: form_w is already 800 from
  // the first pass and now becomes 800 x 0.8 = 640.
  FormLayout bare{&form_w, &form_h, {}};
  scale_form_controls(c.fmc(), bare);
  EXPECT_FLOAT_EQ(form_w, 640);
}

}  // namespace
}  // namespace lunavex
