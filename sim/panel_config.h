#pragma once
// The panel configuration: Gauges/panel.cfg beside the gauge module, an INI file of windows.
// Each window is a section [Window00] to [Window99]:
//
//   [Window00]
//   ident=0                  the window's number: 0 the main panel, else the number the
//                            module opens, closes and toggles it by (20 to 25, 50 to 53)
//   title=Main Panel
//   position=0,0             on the screen (pop-ups; the main panel fills its window)
//   size=1024,768
//   visible=1                whether it starts open (the main panel always is)
//   gauge00=MPBK,0,0,1024,768   a gauge by name, at x, y in the window, width x height
//   gauge01=...              numbered from 00 without gaps
//
// Numbers are decimal. A gauge is drawn at its own size and stretched into its box, except one
// that a pop-up shows larger than its own size, which is drawn at its box's size (panels.h).
// The main panel is scaled whole to the window that shows it (panel_view.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace simhost {

inline constexpr const char* kPanelFile = "panel.cfg";
// The main panel's window number.
inline constexpr int kMainPanel = 0;
// The largest window or gauge side a panel configuration may ask for (the largest the main
// window takes on the command line): its picture is drawn in memory.
inline constexpr int kMaxPanelSide = 10000;
// The most pixels all windows and gauge boxes of a configuration may take together (each is a
// picture in memory, closed pop-ups too): one window of the largest size fits, eight do not.
inline constexpr std::int64_t kMostPanelPixels = 120'000'000;

struct PanelGaugePlace {
  std::string name;
  platform::Rect rect;  // in the window
};

struct PanelWindowConfig {
  int id = kMainPanel;
  std::string title;
  platform::Rect rect;  // position on the screen and size
  bool open = false;
  std::vector<PanelGaugePlace> gauges;
};

struct PanelConfig {
  std::vector<PanelWindowConfig> windows;
};

// Reads `file`; nullopt with `error` naming the file (and the key at fault) when it is missing,
// unreadable, holds no main panel, a window number twice or a value that is not numbers.
std::optional<PanelConfig> read_panel_config(const std::filesystem::path& file, std::string& error);

struct WindowSize {
  int width, height;
};
inline constexpr WindowSize kSmallMainWindow{1024, 768};
inline constexpr int kWindowFrameRoom = 64;  // a title bar and frame, and a desktop's panel
inline constexpr int kWindowFrameSide = 16;  // a frame's left and right edges
// What `width` x `height` becomes to stand whole on `screen` with a window's frame around it:
// as it is where there is room, else scaled down both ways alike.
WindowSize fit_to_screen(int width, int height, platform::Rect screen);

// The main window's size when none is asked for: the main panel at its full size below the
// window's top strip of `panel_top` pixels where the screen has room for it and a window's
// frame around it, else the panel scaled down (both ways alike) to what the screen has room for,
// so that the whole window, frame and title included, stands on the screen.
WindowSize default_main_window(const PanelConfig* config, platform::Rect screen, int panel_top);

}  // namespace simhost
