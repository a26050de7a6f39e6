#pragma once
// The overlay panels shown inside the CDU picture (context menu, tutorial picker, exit and
// tutorial-end questions): their labels' captions, colours and tags, where a panel stands
// while shown, the tutorial list, and the tutorial inactivity timer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/draw.h"
#include "runtime/fixed_text.h"

namespace lunavex {

inline constexpr platform::draw::Colour kLabelEnabled = platform::draw::rgb(0, 255, 255);
inline constexpr platform::draw::Colour kLabelDisabled = platform::draw::rgb(0, 128, 128);
inline constexpr platform::draw::Colour kLabelHighlighted = platform::draw::rgb(255, 255, 0);
inline constexpr platform::draw::Colour kLabelWhite = platform::draw::rgb(255, 255, 255);

// A label of a panel. The click handlers act only on a label whose tag is "1".
struct OverlayLabel {
  std::string caption;
  platform::draw::Colour colour = kLabelEnabled;
  std::string tag = "1";
};

// A panel of an otherwise hidden form, shown inside the CDU picture at (left, top) pixels.
struct OverlayPanel {
  bool shown = false;
  int left = 0, top = 0;
  int width = 0, height = 0;
};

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

  // Tutorial picker: its list of tutorial names, the item selected, START and EXIT.
  OverlayPanel tutorial_picker{false, 0, 0, 300, 150};
  std::vector<std::string> tutorial_names;
  int tutorial_selected = -1;
  OverlayLabel tutorial_start{"START", kLabelDisabled, "0"};
  OverlayLabel tutorial_exit{"EXIT", kLabelEnabled, "1"};

  // Exit question.
  OverlayLabel exit_yes{"YES"}, exit_no{"NO"};

  // Tutorial-end question, shown when a tutorial has seen no key for too long.
  OverlayPanel tutorial_end_question{false, 0, 0, 300, 120};
  OverlayLabel tutorial_end_yes{"YES"}, tutorial_end_no{"NO"};

  // Tutorial inactivity timer (45 s): made on first use; the mark tells a first expiry from a second.
  std::uint32_t tut_timer = 0;
  bool tut_timer_mark = false;
};

}  // namespace lunavex
