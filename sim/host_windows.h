#pragma once
// simhost's windows: the main window "FS98MAIN" with the panel window "Main Panel", and the FMC
// pop-up window (class RZ518FMC, title "Corvane 737 FMC Pop") that the FMC program docks its
// CDU into.

#include <filesystem>
#include <vector>

#include "platform/win/system.h"

namespace simhost {

struct Host;

// The main window's title (its class and the other windows' names are link/protocol.h's).
inline constexpr const char* kMainTitle = "simhost";

// The main window at `rect` on the screen with the panel window filling it below a strip of
// `panel_top` pixels. False when there is no window system to open them on.
bool open_main_window(Host& host, platform::win::Rect rect, int panel_top = 40);
// The main window's title says whether the simulation is paused.
void show_title(Host& host);

// The CDU's size in pixels from the FMC program's settings under `sim_root` (`Width` and
// `Height` in twips, 15 to a pixel): 508 x 768 when missing, kept between half and full size.
void read_cdu_size(Host& host, const std::filesystem::path& sim_root);

// The pop-up window at (0, 0) in the CDU's size, resizable, so that the FMC program can place
// and size it on any desktop, owned by the main window (it stays above it); a pop-up that is
// open but hidden is shown again where it was. False when it cannot be made.
bool open_popup(Host& host);
// Hides the pop-up window with whatever is docked into it; open_popup shows it again.
void hide_popup(Host& host);
// Whether the pop-up window is open and shown.
bool popup_shown(const Host& host);
// Destroys the pop-up window. Windows docked into it are first put back on the desktop where
// they stand, so closing the pop-up never destroys another program's window.
void close_popup(Host& host);
// Puts every window newly docked into the pop-up window (ours, else the gauge module's, found
// by its class) into our save set; the windows it put there now (none on the next call).
std::vector<platform::win::WindowHandle> keep_docked_windows(Host& host);

// Destroys the panel and main windows.
void close_main_window(Host& host);

}  // namespace simhost
