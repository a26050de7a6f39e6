#pragma once
// The overlay panels shown inside the CDU picture (context menu, tutorial picker, exit and
// tutorial-end questions): their labels' captions, colours and tags, where a panel stands
// while shown, the tutorial list, and the tutorial inactivity timer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/draw.h"
#include "runtime/fixed_text.h"

namespace lunavex {

inline constexpr platform::draw::Colour kLabelEnabled = platform::draw::rgb(0, 255, 255);
inline constexpr platform::draw::Colour kLabelDisabled = platform::draw::rgb(0, 128, 128);
inline constexpr platform::draw::Colour kLabelHighlighted = platform::draw::rgb(255, 255, 0);
inline constexpr platform::draw::Colour kLabelWhite = platform::draw::rgb(255, 255, 255);

// A label of a panel. The click handlers act only on a label whose tag is "1". Its place
// within the panel and its font size are in the form's units (twips, points), as the form's
// scaling leaves them; the panel turns them into pixels when it paints.
struct OverlayLabel {
  std::string caption;
  platform::draw::Colour colour = kLabelEnabled;
  std::string tag = "1";
  float left = 0, top = 0, width = 0, height = 0;
  float font_points = 8.25f;
  bool bold = true;
  bool centred = false;
  // A text, a drop-down list box (the chosen text on its own dark field, with its button) or
  // a check box (no caption; `checked` tells its state).
  enum class Look { Text, ListBox, CheckBox };
  Look look = Look::Text;
  bool checked = false;
};

// A panel of an otherwise hidden form, shown inside the CDU picture at (left, top) pixels,
// width x height pixels. The form's own size and the panel's size and scale size are kept
// in twips for the form's scaling; the background is the form's picture (none: a plain
// dark panel).
struct OverlayPanel {
  bool shown = false;
  int left = 0, top = 0;
  int width = 0, height = 0;
  float form_width = 0, form_height = 0;
  float twips_width = 0, twips_height = 0;
  float scale_width = 0, scale_height = 0;
  std::optional<platform::draw::Surface> background{};
};

inline constexpr platform::draw::Colour kPanelPlain = platform::draw::rgb(24, 28, 36);

enum MenuItem : int {
  kMenuClose, kMenuResize, kMenuDock, kMenuUndock, kMenuSettings, kMenuHelp, kMenuHelpGeneral, kMenuTutorial,
  kMenuExit, kMenuItemCount
};

struct OverlayState {
  std::array<OverlayLabel, kMenuItemCount> menu_items{{{"Close Menu"},
                                                       {"Resize FMC to Default Size"},
                                                       {"Dock FMC to FltSim"},
                                                       {"Undock FMC from FltSim"},
                                                       {"Settings"},
                                                       {"Help - Page Instructions"},
                                                       {"Help - General Information"},
                                                       {"Select Tutorial"},
                                                       {"EXIT FMC"}}};

  // Context menu (`menu_form`, picture `menuBG`).
  OverlayPanel menu;
  bool menu_form_loaded = false;

  // Tutorial picker (`tut_form`, picture `BG`): its title over a shadow, the list of tutorial
  // names with the item selected (the drop-down opened under it or not), START and EXIT over
  // their shadows, and the check box that hides the start-up offer.
  OverlayPanel tutorial_picker{false, 0, 0, 300, 150};
  bool tut_form_loaded = false;
  std::vector<std::string> tutorial_names;
  int tutorial_selected = -1;
  bool tutorial_list_open = false;
  OverlayLabel tutorial_title{"FMC Tutorials", kLabelWhite, "0"}, tutorial_title_shadow{"FMC Tutorials", {}, "0"};
  OverlayLabel tutorial_prompt{"Select a Tutorial from the List", kLabelWhite, "0"};
  OverlayLabel tutorial_list{"", kLabelWhite, "1"};
  OverlayLabel tutorial_start{"START", kLabelDisabled, "0"};
  OverlayLabel tutorial_start_shadow{"START", {}, "0"};
  OverlayLabel tutorial_hide{"", kLabelWhite, "1"};
  OverlayLabel tutorial_hide_caption{"Do not show this screen again", kLabelWhite, "0"};
  OverlayLabel tutorial_exit{"EXIT", kLabelEnabled, "1"};
  OverlayLabel tutorial_exit_shadow{"EXIT", {}, "0"};

  // Exit question (`ExitForm`, picture `BG`): the question in white over its black shadow,
  // YES and NO.
  OverlayPanel exit_dialog;
  bool exit_form_loaded = false;
  OverlayLabel exit_question, exit_question_shadow;
  OverlayLabel exit_yes{"YES"}, exit_no{"NO"};

  // Tutorial-end question (`tut_end_form`), shown when a tutorial has seen no key for too
  // long: the question in white over its black shadow, YES and NO.
  OverlayPanel tutorial_end_question{false, 0, 0, 300, 120};
  bool tut_end_form_loaded = false;
  OverlayLabel tutorial_end_text{"", kLabelWhite, "0"}, tutorial_end_shadow{"", {}, "0"};
  OverlayLabel tutorial_end_yes{"YES"}, tutorial_end_no{"NO"};

  // Tutorial inactivity timer (45 s): made on first use; the mark tells a first expiry from a second.
  std::uint32_t tut_timer = 0;
  bool tut_timer_mark = false;
};

}  // namespace lunavex
