// simhost's windows: the main and panel windows, and what docks into the module's pop-up.
#include "sim/host_windows.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "platform/draw/dc.h"
#include "platform/draw/system_window.h"
#include "sim/pilot_controls.h"
#include "sim/host.h"
#include "sim/panel_config.h"

namespace simhost {

namespace {

namespace win = platform::win;

constexpr platform::draw::Colour kMainColour = platform::draw::rgb(0x20, 0x30, 0x40);   // the simulator's scenery
constexpr platform::draw::Colour kPanelColour = platform::draw::rgb(0x50, 0x58, 0x60);  // the aircraft's panel

// Paints the window in one colour, at its size.
void paint_solid(win::System& system, win::WindowHandle window, platform::draw::Colour colour) {
  // A window without a rectangle, or with an empty one, has nothing to paint, and returning here
  // keeps a surface of zero or negative size from being made.
  const auto rect = system.window_rect(window);
  if (!rect || rect->width <= 0 || rect->height <= 0) return;
  const platform::draw::Surface pixels(rect->width, rect->height, colour);
  platform::draw::SystemWindow(system, window).present(pixels, pixels.rect());
}

}  // namespace

// Built afresh from the session and the pause state on each call: a paused session named B reads
// "simhost (session B) - PAUSED - H: the pilot's keys".
std::string main_title(const Host& host) {
  std::string title = kMainTitle;
  if (const std::string& session = host.os.session(); !session.empty()) title += " (session " + session + ")";
  if (host.paused) title += " - PAUSED";
  return title + " - H: the pilot's keys";
}

// A title already on screen does not follow the host's state by itself, so a change of pause needs
// this call. Before the main window opens and after it closes it does nothing.
void show_title(Host& host) {
  if (!host.main_window) return;
  host.win.set_title(host.main_window, main_title(host));
}

void toggle_keys_window(Host& host) {
  auto& system = host.win;
  // The handle doubles as the open flag: nonzero means the list is showing, so it must go back to
  // 0 with the window or the next toggle would not open it.
  if (host.keys_window != 0) {
    system.destroy_window(host.keys_window);
    host.keys_window = 0;
    return;
  }
  // The text drawn once, in lines of a fixed-width face.
  std::vector<std::string> lines;
  const std::string text = pilot_keys_text();
  // Splits at each newline; a final newline adds no empty line, so "a\nb\n" gives two lines, while
  // a blank line in the middle is kept.
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  constexpr int kLine = 16, kMargin = 10;
  platform::draw::GdiObjects objects;
  platform::draw::LogFont font;
  font.height = 13;
  font.face = "Courier New";
  int width = 0;
  {
    // The window's width depends on the text's extent, and measuring needs a device context, so a
    // one-pixel surface serves until the real size is known.
    platform::draw::Surface probe(1, 1);
    platform::draw::Dc dc(probe, objects);
    const auto handle = objects.create_font(font);
    dc.select_object(handle);
    for (const auto& line : lines) width = std::max(width, dc.text_extent(line).width);
  }
  width += 2 * kMargin;
  // Twenty lines, for example, need 20 * 16 + 2 * 10 = 340 pixels.
  const int height = static_cast<int>(lines.size()) * kLine + 2 * kMargin;
  // Shared with the paint handler, which outlives this call and only presents the finished picture
  // again.
  auto pixels = std::make_shared<platform::draw::Surface>(width, height, platform::draw::rgb(0x18, 0x20, 0x28));
  {
    platform::draw::Dc dc(*pixels, objects);
    const auto handle = objects.create_font(font);
    dc.select_object(handle);
    dc.set_text_color(platform::draw::colorref(0xF0, 0xF0, 0xE0));
    dc.set_bk_mode(platform::draw::BkMode::Transparent);
    for (std::size_t i = 0; i < lines.size(); ++i)
      dc.text_out(kMargin, kMargin + static_cast<int>(i) * kLine, lines[i]);
  }
  // Beside the main window where the screen has room, else over its top left corner.
  const platform::Rect screen = system.screen_rect();
  const auto main = system.window_rect(host.main_window);
  int left = 0, top = 0;
  if (main) {
    // With a main window spanning 0 to 1024 and a list 300 wide, a 1920 screen puts the list at
    // 1024; a 1280 screen cannot hold 1324, so it opens at 0.
    left = main->right() + width <= screen.width ? main->right() : std::max(0, main->left);
    // The inner max keeps the clamp's upper bound from falling below its lower one when the list
    // is taller than the screen.
    top = std::clamp(main->top, 0, std::max(0, screen.height - height));
  }
  win::WindowHandlers handlers;
  // The handle is read from the host at paint time because it is not known until create_window
  // returns. The host is held by reference and must outlive the window.
  handlers.paint = [&host, pixels] {
    platform::draw::SystemWindow(host.win, host.keys_window).present(*pixels, pixels->rect());
  };
  handlers.close = [&host] { toggle_keys_window(host); };
  // The list's own window takes the pilot's keys too (H closes it again).
  handlers.key_down = [&host](const win::KeyEvent& k) { host.pilot.key_down(k.scan_code, k.shift); };
  handlers.key_up = [&host](const win::KeyEvent& k) { host.pilot.key_up(k.scan_code, k.shift); };
  win::WindowSpec spec{"SimKeysWindow", "simhost: the pilot's keys", {left, top, width, height}, true, false, false, 0};
  spec.owner = host.main_window;
  host.keys_window = system.create_window(spec, handlers);
  // A failed creation leaves the handle 0, so the next toggle simply tries to open the list again.
  if (host.keys_window != 0) system.invalidate(host.keys_window);
}

win::Rect place_main_window(const win::System& system, int width, int height) {
  constexpr int kStep = 64;
  std::vector<win::Rect> others;
  for (const auto window : system.windows_of_class(fmlink::kSimulatorClass))
    if (const auto at = system.window_rect(window)) others.push_back(*at);
  int left = 0, top = 0;
  const auto taken = [&] {
    // A corner counts as taken when another window's corner lies less than one step away on both
    // axes.
    return std::any_of(others.begin(), others.end(), [&](const win::Rect& r) {
      return std::abs(r.left - left) < kStep && std::abs(r.top - top) < kStep;
    });
  };
  // With windows at (0, 0) and (64, 64) the search moves twice and stops at (128, 128). The count
  // bounds it, so it ends however the others stand.
  for (std::size_t i = 0; i <= others.size() && taken(); ++i) left += kStep, top += kStep;
  const win::Rect screen = system.screen_rect();
  if (screen.width > 0 && screen.height > 0) {
    // The floor of 100 pixels is applied last and wins over fitting, so a window opened close to
    // the edge may reach past the screen. A screen of no size leaves the requested size alone.
    width = std::max(100, std::min(width, screen.width - left - kWindowFrameSide));
    height = std::max(100, std::min(height, screen.height - top - kWindowFrameRoom));
  }
  return {left, top, width, height};
}

// The main window is made first because the panel is its child. The handlers hold the host by
// reference and look up its handles when they run, so the host must outlive both windows.
bool open_main_window(Host& host, win::Rect rect, int panel_top) {
  auto& system = host.win;
  win::WindowHandlers main_handlers;
  main_handlers.paint = [&host] { paint_solid(host.win, host.main_window, kMainColour); };
  main_handlers.close = [&host] { host.win.quit(0); };
  // The pilot's keys, from the main window and the panel inside it; a window that loses the
  // keyboard hears no releases, so every key counts as let go.
  const auto key_down = [&host](const win::KeyEvent& k) { host.pilot.key_down(k.scan_code, k.shift); };
  const auto key_up = [&host](const win::KeyEvent& k) { host.pilot.key_up(k.scan_code, k.shift); };
  const auto focus = [&host](bool focused) {
    if (!focused) host.pilot.release_all();
  };
  main_handlers.key_down = key_down;
  main_handlers.key_up = key_up;
  main_handlers.focus = focus;
  // The panel window fills the main window below the strip, whatever size it is given.
  main_handlers.sized = [&host, panel_top](int width, int height) {
    // A size may be reported before the panel exists, or after its handle was cleared.
    if (!host.panel_window) return;
    // A main window 30 pixels high under a strip of 40 would give the panel -10, so each side is
    // held to at least 1.
    const win::Rect panel{0, panel_top, std::max(1, width), std::max(1, height - panel_top)};
    host.win.move_window(host.panel_window, panel);
    if (host.panel_input.sized) host.panel_input.sized(panel.width, panel.height);
  };
  host.main_window = system.create_window({fmlink::kSimulatorClass, main_title(host), rect, true, true, false, 0}, main_handlers);
  if (!host.main_window) return false;

  win::WindowHandlers panel_handlers;
  // The panel's handlers look up panel_input at each event, so its functions can be set or
  // replaced after the windows are open.
  panel_handlers.paint = [&host] {
    if (host.panel_input.paint)
      host.panel_input.paint();
    else
      paint_solid(host.win, host.panel_window, kPanelColour);
  };
  panel_handlers.sized = [&host](int width, int height) {
    if (host.panel_input.sized) host.panel_input.sized(width, height);
  };
  panel_handlers.key_down = key_down;
  panel_handlers.key_up = key_up;
  panel_handlers.focus = focus;
  panel_handlers.mouse_down = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_down) host.panel_input.mouse_down(m);
  };
  panel_handlers.mouse_move = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_move) host.panel_input.mouse_move(m);
  };
  panel_handlers.mouse_up = [&host](const win::MouseEvent& m) {
    if (host.panel_input.mouse_up) host.panel_input.mouse_up(m);
  };
  // The same arithmetic as in the main window's sized handler, and the two must agree: 1024 x 768
  // with a strip of 40 gives a panel of 1024 x 728.
  const win::Rect panel{0, panel_top, rect.width, std::max(1, rect.height - panel_top)};
  host.panel_window =
      system.create_window({fmlink::kPanelClass, fmlink::kPanelTitle, panel, true, false, true, host.main_window}, panel_handlers);
  // No half-opened state is left behind: without a panel the main window goes too, and both
  // handles are 0 on return.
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
  // Forgetting the old pop-up's windows lets one that docks again into the new pop-up be saved and
  // named again; otherwise the set would still hold it and skip it.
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
  // Covers both an unchanged pop-up and none at all, which keeps the call cheap in each frame.
  if (popup == host.followed_popup) return;
  // Zero is recorded as well, so that after a pop-up goes the next one found counts as new.
  host.followed_popup = popup;
  if (!popup) return;
  // The callback is moved into the closure because the watch goes on using it after this call
  // returns.
  auto keep = [&host, kept = std::move(kept)] {
    for (const auto window : keep_docked_windows(host)) kept(window);
  };
  // The watch starts before the first look, so a window docking between the two is not missed; one
  // seen by both is still named once, as keep_docked_windows remembers it.
  host.win.watch_children(popup, keep);
  keep();  // what docked before the watch began
}

// The list and the panel go before the main window that owns or contains them. Each handle is
// tested and then cleared, so a second call, or one after a failed opening, does nothing.
void close_main_window(Host& host) {
  if (host.keys_window) host.win.destroy_window(host.keys_window);
  host.keys_window = 0;
  if (host.panel_window) host.win.destroy_window(host.panel_window);
  if (host.main_window) host.win.destroy_window(host.main_window);
  host.panel_window = host.main_window = 0;
}

}  // namespace simhost
