// simhost's windows: the main and panel windows and the FMC pop-up window.
#include "sim/host_windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "platform/draw/system_window.h"
#include "platform/profile/profile.h"
#include "platform/sys/paths.h"
#include "platform/win/scan_codes.h"
#include "sim/host.h"

namespace simhost {

namespace {

namespace win = platform::win;

constexpr platform::draw::Colour kMainColour = platform::draw::rgb(0x20, 0x30, 0x40);   // the simulator's scenery
constexpr platform::draw::Colour kPanelColour = platform::draw::rgb(0x50, 0x58, 0x60);  // the aircraft's panel
constexpr platform::draw::Colour kPopupColour = platform::draw::rgb(0, 0, 0);  // black, as the gauge module's pop-up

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
  // The P key opens the pop-up window, or closes it when shown.
  main_handlers.key_down = [&host](const win::KeyEvent& k) {
    if (k.scan_code != win::scan::p) return;
    if (popup_shown(host))
      close_popup(host);
    else
      open_popup(host);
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

void read_cdu_size(Host& host, const std::filesystem::path& sim_root) {
  const auto file = platform::resolve_path(sim_root, kFmcSettings);
  const auto pixels = [&file](const char* key, int full) {
    const long twips = file.empty() ? 0 : platform::get_private_profile_int("FMC_SIZE", key, 0, file);
    if (twips == 0) return full;
    return static_cast<int>(std::clamp<long>(twips / 15, full / 2, full));
  };
  host.popup_width = pixels("Width", 508);
  host.popup_height = pixels("Height", 768);
}

bool open_popup(Host& host) {
  if (host.popup_window && host.win.window_exists(host.popup_window)) {
    host.win.show_window(host.popup_window, true);
    return true;
  }
  win::WindowHandlers handlers;
  handlers.paint = [&host] { paint_solid(host.win, host.popup_window, kPopupColour); };
  // The gauge module's pop-up closes only on its own request; the frame's close does nothing.
  handlers.close = [] {};
  win::WindowSpec spec{fmlink::kPopupClass, fmlink::kPopupTitle, {0, 0, host.popup_width, host.popup_height}, true, true, true, 0};
  spec.owner = host.main_window;  // a click on the simulator's window leaves the CDU in view
  host.popup_window = host.win.create_window(spec, handlers);
  host.saved_windows.clear();
  return host.popup_window != 0;
}

void hide_popup(Host& host) {
  if (host.popup_window) host.win.show_window(host.popup_window, false);
}

bool popup_shown(const Host& host) { return host.popup_window != 0 && host.win.window_visible(host.popup_window); }

void close_popup(Host& host) {
  if (!host.popup_window) return;
  auto& system = host.win;
  for (const auto child : system.child_windows(host.popup_window)) {
    const auto at = system.window_rect(child);
    system.set_parent(child, 0, at ? at->left : 0, at ? at->top : 0);
  }
  system.destroy_window(host.popup_window);
  host.popup_window = 0;
  host.saved_windows.clear();
}

std::vector<win::WindowHandle> keep_docked_windows(Host& host) {
  std::vector<win::WindowHandle> kept;
  // Ours, or the gauge module's, found by its class.
  const win::WindowHandle popup = host.popup_window ? host.popup_window : host.win.find_window(fmlink::kPopupClass, "");
  if (!popup) return kept;
  for (const auto child : host.win.child_windows(popup))
    if (host.saved_windows.insert(child).second) {
      host.win.add_to_save_set(child);
      kept.push_back(child);
    }
  return kept;
}

void close_main_window(Host& host) {
  if (host.panel_window) host.win.destroy_window(host.panel_window);
  if (host.main_window) host.win.destroy_window(host.main_window);
  host.panel_window = host.main_window = 0;
}

}  // namespace simhost
