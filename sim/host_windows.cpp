// simhost's windows: the main and panel windows, and what docks into the module's pop-up.
#include "sim/host_windows.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "platform/draw/system_window.h"
#include "sim/host.h"

namespace simhost {

namespace {

namespace win = platform::win;

constexpr platform::draw::Colour kMainColour = platform::draw::rgb(0x20, 0x30, 0x40);   // the simulator's scenery
constexpr platform::draw::Colour kPanelColour = platform::draw::rgb(0x50, 0x58, 0x60);  // the aircraft's panel

// Paints the window in one colour, at its size.
void paint_solid(win::System& system, win::WindowHandle window, platform::draw::Colour colour) {
  const auto rect = system.window_rect(window);
  if (!rect || rect->width <= 0 || rect->height <= 0) return;
  const platform::draw::Surface pixels(rect->width, rect->height, colour);
  platform::draw::SystemWindow(system, window).present(pixels, pixels.rect());
}

}  // namespace

void show_title(Host& host) {
  if (!host.main_window) return;
  host.win.set_title(host.main_window, host.paused ? std::string(kMainTitle) + " - PAUSED" : std::string(kMainTitle));
}

bool open_main_window(Host& host, win::Rect rect, int panel_top) {
  auto& system = host.win;
  win::WindowHandlers main_handlers;
  main_handlers.paint = [&host] { paint_solid(host.win, host.main_window, kMainColour); };
  main_handlers.close = [&host] { host.win.quit(0); };
  // The panel window fills the main window below the strip, whatever size it is given.
  main_handlers.sized = [&host, panel_top](int width, int height) {
    if (!host.panel_window) return;
    const win::Rect panel{0, panel_top, std::max(1, width), std::max(1, height - panel_top)};
    host.win.move_window(host.panel_window, panel);
    if (host.panel_input.sized) host.panel_input.sized(panel.width, panel.height);
  };
  host.main_window = system.create_window({fmlink::kSimulatorClass, kMainTitle, rect, true, true, false, 0}, main_handlers);
  if (!host.main_window) return false;

  win::WindowHandlers panel_handlers;
  panel_handlers.paint = [&host] {
    if (host.panel_input.paint)
      host.panel_input.paint();
    else
      paint_solid(host.win, host.panel_window, kPanelColour);
  };
  panel_handlers.sized = [&host](int width, int height) {
    if (host.panel_input.sized) host.panel_input.sized(width, height);
  };
  panel_handlers.mouse_down = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_down) host.panel_input.mouse_down(m);
  };
  panel_handlers.mouse_move = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_move) host.panel_input.mouse_move(m);
  };
  panel_handlers.mouse_up = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_up) host.panel_input.mouse_up(m);
  };
  const win::Rect panel{0, panel_top, rect.width, std::max(1, rect.height - panel_top)};
  host.panel_window =
      system.create_window({fmlink::kPanelClass, fmlink::kPanelTitle, panel, true, false, true, host.main_window}, panel_handlers);
  if (!host.panel_window) {
    system.destroy_window(host.main_window);
    host.main_window = 0;
    return false;
  }
  system.invalidate(host.main_window);
  system.invalidate(host.panel_window);
  return true;
}

std::vector<win::WindowHandle> keep_docked_windows(Host& host) {
  std::vector<win::WindowHandle> kept;
  // The module's pop-up is a window of this process: found in our own records (a search of
  // the desktop asks the display about every window).
  const win::WindowHandle popup = host.win.find_own_window(fmlink::kPopupClass);
  if (!popup) return kept;
  if (popup != host.saved_from) {
    host.saved_windows.clear();
    host.saved_from = popup;
  }
  for (const auto child : host.win.child_windows(popup))
    if (host.saved_windows.insert(child).second) {
      host.win.add_to_save_set(child);
      kept.push_back(child);
    }
  return kept;
}

void follow_popup(Host& host, std::function<void(win::WindowHandle)> kept) {
  const win::WindowHandle popup = host.win.find_own_window(fmlink::kPopupClass);
  if (popup == host.followed_popup) return;
  host.followed_popup = popup;
  if (!popup) return;
  auto keep = [&host, kept = std::move(kept)] {
    for (const auto window : keep_docked_windows(host)) kept(window);
  };
  host.win.watch_children(popup, keep);
  keep();  // what docked before the watch began
}

void close_main_window(Host& host) {
  if (host.panel_window) host.win.destroy_window(host.panel_window);
  if (host.main_window) host.win.destroy_window(host.main_window);
  host.panel_window = host.main_window = 0;
}

}  // namespace simhost
