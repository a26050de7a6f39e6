// simhost: the simulator's windows, the pop-up window, the shared blocks and the FMC program.
#include "sim/host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/sys/paths.h"
#include "platform/win/scan_codes.h"

extern char** environ;

namespace simhost {

namespace {

namespace win = platform::win;

constexpr std::uint32_t kMainColour = 0xFF203040;   // the simulator's scenery
constexpr std::uint32_t kPanelColour = 0xFF505860;  // the aircraft's panel
constexpr std::uint32_t kPopupColour = 0xFF000000;  // black, as the gauge module's pop-up

// Fills `pixels` to the window's size and shows them.
void paint_solid(win::System& system, win::WindowHandle window, std::vector<std::uint32_t>& pixels,
                 std::uint32_t colour) {
  const auto rect = system.window_rect(window);
  if (!rect || rect->width <= 0 || rect->height <= 0) return;
  pixels.assign(static_cast<std::size_t>(rect->width) * static_cast<std::size_t>(rect->height), colour);
  const win::PixelView view{reinterpret_cast<const std::uint8_t*>(pixels.data()), rect->width, rect->height,
                            rect->width * 4};
  system.present(window, view, {0, 0, rect->width, rect->height});
}

}  // namespace

bool open_main_window(Host& host, win::Rect rect, int panel_top) {
  auto& system = host.win;
  win::WindowHandlers main_handlers;
  main_handlers.paint = [&host] { paint_solid(host.win, host.main_window, host.main_pixels, kMainColour); };
  main_handlers.close = [&host] { host.win.quit(0); };
  // The P key opens the pop-up window, or closes it when open.
  main_handlers.key_down = [&host](const win::KeyEvent& k) {
    if (k.scan_code != win::scan::p) return;
    if (host.popup_window)
      close_popup(host);
    else
      open_popup(host);
  };
  host.main_window = system.create_window({kMainClass, kMainTitle, rect, true, true, false, 0}, main_handlers);
  if (!host.main_window) return false;

  win::WindowHandlers panel_handlers;
  panel_handlers.paint = [&host] { paint_solid(host.win, host.panel_window, host.panel_pixels, kPanelColour); };
  const win::Rect panel{0, panel_top, rect.width, std::max(1, rect.height - panel_top)};
  host.panel_window =
      system.create_window({kPanelClass, kPanelTitle, panel, true, false, true, host.main_window}, panel_handlers);
  if (!host.panel_window) {
    system.destroy_window(host.main_window);
    host.main_window = 0;
    return false;
  }
  system.invalidate(host.main_window);
  system.invalidate(host.panel_window);
  return true;
}

bool open_popup(Host& host) {
  if (host.popup_window && host.win.window_exists(host.popup_window)) return true;
  win::WindowHandlers handlers;
  handlers.paint = [&host] { paint_solid(host.win, host.popup_window, host.popup_pixels, kPopupColour); };
  // The gauge module's pop-up closes only on its own request; the frame's close does nothing.
  handlers.close = [] {};
  host.popup_window = host.win.create_window({kPopupClass, kPopupTitle, {0, 0, 1, 1}, true, false, true, 0}, handlers);
  host.saved_windows.clear();
  return host.popup_window != 0;
}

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

void keep_docked_windows(Host& host) {
  if (!host.popup_window) return;
  for (const auto child : host.win.child_windows(host.popup_window))
    if (host.saved_windows.insert(child).second) host.win.add_to_save_set(child);
}

bool create_blocks(Host& host) {
  host.blocks_created = linktool::create_blocks(host.blocks);
  return host.blocks_created;
}

void remove_blocks(Host& host) {
  host.blocks = linktool::GaugeBlocks{};
  linktool::remove_blocks();
  host.blocks_created = false;
}

bool start_fmc(Host& host, const std::filesystem::path& sim_root, const std::string& program,
               const std::vector<std::string>& args) {
  if (host.fmc_pid > 0 && fmc_running(host)) return true;
  const auto path = platform::resolve_path(sim_root, program);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;

  std::vector<std::string> words{path.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, sim_root.c_str());
  // The program starts with no signal blocked, whatever the host blocks for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return false;
  host.fmc_pid = pid;
  host.fmc_exit_status = -1;
  return true;
}

bool fmc_running(Host& host) {
  if (host.fmc_pid <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(host.fmc_pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == host.fmc_pid) host.fmc_exit_status = status;
  host.fmc_pid = -1;
  return false;
}

void end_host(Host& host) {
  close_popup(host);
  if (host.blocks_created) remove_blocks(host);
  if (host.panel_window) host.win.destroy_window(host.panel_window);
  if (host.main_window) host.win.destroy_window(host.main_window);
  host.panel_window = host.main_window = 0;
}

}  // namespace simhost
