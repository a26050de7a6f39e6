#pragma once
// simhost's windows: the main window "FS98MAIN" with the panel window "Main Panel", and what
// the FMC program docks into the gauge module's pop-up window (class RZ518FMC).

#include <functional>
#include <string>
#include <vector>

#include "platform/win/system.h"

namespace simhost {

struct Host;

// The main window's title (its class and the other windows' names are link/protocol.h's).
inline constexpr const char* kMainTitle = "simhost";

// The main window at `rect` on the screen with the panel window filling it below a strip of
// `panel_top` pixels. False when there is no window system to open them on.
inline constexpr int kPanelTop = 40;  // the main window's strip above the panel
// Where a main window of `width` x `height` opens on `system`'s screen: the top left corner, or
// as far down and right of it as the main windows of other cockpits (other sessions) already
// there ask, each a step further, so that no cockpit's window opens on another's; made smaller
// where the screen would not hold it there.
platform::win::Rect place_main_window(const platform::win::System& system, int width, int height);
bool open_main_window(Host& host, platform::win::Rect rect, int panel_top = kPanelTop);
// The main window's title: simhost, the cockpit session when it has a name of its own (two
// cockpits on one desktop are told apart), whether the simulation is paused, and the key that
// lists the pilot's keys.
std::string main_title(const Host& host);
void show_title(Host& host);
// The list of the pilot's keys in a window of its own, opened beside the main window or closed.
void toggle_keys_window(Host& host);

// Puts every window newly docked into the gauge module's pop-up window (a window of this
// process), found by its class,
// into our save set; the windows it put there now (none on the next call). A new pop-up window
// starts the count afresh.
std::vector<platform::win::WindowHandle> keep_docked_windows(Host& host);

// Follows the gauge module's pop-up window, found in our own records (cheap enough for every
// frame): from the first call that finds a new one, what docked into it so far and then every
// window that docks into it as the window system tells of it goes into our save set
// (keep_docked_windows), and `kept` hears of each. Nothing asks the display in between.
void follow_popup(Host& host, std::function<void(platform::win::WindowHandle)> kept);

// Destroys the panel and main windows.
void close_main_window(Host& host);

}  // namespace simhost
