// simhost: the simulator's windows, the pop-up window, the shared blocks and the FMC program.
#include "sim/host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "link/blocks.h"
#include "link/protocol.h"
#include "platform/draw/system_window.h"
#include "platform/fsuipc/offsets.h"
#include "platform/fsuipc/position_words.h"
#include "platform/sys/process.h"

#include "platform/profile/profile.h"
#include "platform/sys/paths.h"
#include "platform/win/scan_codes.h"

namespace simhost {

namespace {

namespace win = platform::win;
namespace fsuipc = platform::fsuipc;
namespace offsets = platform::fsuipc::offsets;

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

using fsuipc::heading_of;
using fsuipc::heading_word;
using fsuipc::latitude_of;
using fsuipc::latitude_word;
using fsuipc::longitude_of;
using fsuipc::longitude_word;
using fsuipc::normal_heading;

bool overlaps(const fsuipc::WriteRecord& write, std::uint32_t offset, std::uint32_t size) {
  return write.offset < offset + size && offset < write.offset + write.bytes.size();
}

void show_title(Host& host) {
  if (!host.main_window) return;
  host.win.set_title(host.main_window, host.paused ? std::string(kMainTitle) + " - PAUSED" : std::string(kMainTitle));
}

// The aircraft at its place in the host's state and the FS2K block the FMC program reads.
void place_aircraft(Host& host, double latitude, double longitude, double heading) {
  host.aircraft.latitude = latitude;
  host.aircraft.longitude = longitude;
  host.aircraft.heading = heading;
  if (!host.blocks_created) return;
  auto& fs2k = host.blocks.as<fmlink::FM_FS2K>();
  fs2k.lat = static_cast<float>(latitude);
  fs2k.lon = static_cast<float>(longitude);
  fs2k.true_heading = static_cast<float>(heading);
  host.blocks.view(fmlink::BlockId::FS2K).flush();
}

void write_position(Host& host) {
  host.offsets.set(offsets::kLatitude, latitude_word(host.aircraft.latitude));
  host.offsets.set(offsets::kLongitude, longitude_word(host.aircraft.longitude));
  host.offsets.set(offsets::kHeading, heading_word(host.aircraft.heading));
}

// A client's write to the offsets: the host follows what it changed. The whole value is read
// back from the space, so a write of part of a value counts as well.
void react_to_write(Host& host, const fsuipc::WriteRecord& write) {
  if (overlaps(write, offsets::kPause, 2)) set_paused(host, host.offsets.get<std::int16_t>(offsets::kPause) != 0);
  if (overlaps(write, offsets::kSlew, 2)) host.aircraft.slew = host.offsets.get<std::int16_t>(offsets::kSlew) != 0;
  if (overlaps(write, offsets::kLatitude, 8) || overlaps(write, offsets::kLongitude, 8) ||
      overlaps(write, offsets::kHeading, 4)) {
    double latitude = latitude_of(host.offsets.get<std::int64_t>(offsets::kLatitude));
    if (std::fabs(latitude) > 90.0) {
      // Nothing stands beyond a pole: the aircraft stops at it, and the offset says so.
      latitude = std::copysign(90.0, latitude);
      host.offsets.set(offsets::kLatitude, latitude_word(latitude));
    }
    place_aircraft(host, latitude, longitude_of(host.offsets.get<std::int64_t>(offsets::kLongitude)),
                   heading_of(host.offsets.get<std::uint32_t>(offsets::kHeading)));
  }
  if (host.after_write) host.after_write(write);
}

}  // namespace

bool start_fsuipc(Host& host) {
  if (host.server) return true;
  host.offsets.set(offsets::kPause, static_cast<std::int16_t>(host.paused ? 1 : 0));
  host.offsets.set(offsets::kSlew, static_cast<std::int16_t>(host.aircraft.slew ? 1 : 0));
  write_position(host);
  host.offsets.on_write([&host](const fsuipc::WriteRecord& write) { react_to_write(host, write); });
  try {
    host.server = std::make_unique<fsuipc::Server>(host.offsets, fsuipc::session_endpoint(host.os.session()));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void serve_fsuipc(Host& host, std::chrono::milliseconds wait) {
  if (host.server) host.server->serve(wait);
}

void stop_fsuipc(Host& host) { host.server.reset(); }

void set_paused(Host& host, bool paused) {
  host.offsets.set(offsets::kPause, static_cast<std::int16_t>(paused ? 1 : 0));
  if (host.paused == paused) return;
  host.paused = paused;
  show_title(host);
}

void move_aircraft(Host& host, double latitude, double longitude, double heading) {
  latitude = std::clamp(latitude, -90.0, 90.0);
  longitude = longitude_of(longitude_word(longitude));  // -180 up to 180
  heading = normal_heading(heading);
  place_aircraft(host, latitude, longitude, heading);
  write_position(host);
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
  panel_handlers.paint = [&host] { paint_solid(host.win, host.panel_window, kPanelColour); };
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

void keep_docked_windows(Host& host) {
  if (!host.popup_window) return;
  for (const auto child : host.win.child_windows(host.popup_window))
    if (host.saved_windows.insert(child).second) host.win.add_to_save_set(child);
}

bool create_blocks(Host& host) {
  host.blocks_created = fmlink::create_blocks(host.os.session(), host.blocks);
  return host.blocks_created;
}

void remove_blocks(Host& host) {
  host.blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(host.os.session());
  host.blocks_created = false;
}

namespace {

// The FS2K block's clock: the time of day and the day of the year (1 on 1 January).
void show_clock(Host& host) {
  if (!host.blocks_created) return;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(host.clock);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  auto& fs2k = host.blocks.as<fmlink::FM_FS2K>();
  fs2k.hour = utc.tm_hour;
  fs2k.minute = utc.tm_min;
  fs2k.second = utc.tm_sec;
  fs2k.day = utc.tm_yday + 1;
  host.blocks.view(fmlink::BlockId::FS2K).flush();
}

}  // namespace

void feed_fs2k(Host& host) {
  place_aircraft(host, host.aircraft.latitude, host.aircraft.longitude, host.aircraft.heading);
  show_clock(host);
}

void set_clock(Host& host, std::chrono::system_clock::time_point utc) {
  host.clock = utc;
  host.clock_moved = host.win.now();
  show_clock(host);
}

void run_clock(Host& host) {
  const auto now = host.win.now();
  if (!host.paused) host.clock += now - host.clock_moved;
  host.clock_moved = now;
  show_clock(host);
}

bool start_fmc(Host& host, const std::string& program, const std::string& parameters) {
  if (host.fmc_pid > 0 && fmc_running(host)) return true;
  const pid_t pid = host.os.sys->shell_execute({program, parameters, {}});
  if (pid <= 0) return false;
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
  stop_fsuipc(host);
  close_popup(host);
  if (host.blocks_created) remove_blocks(host);
  if (host.panel_window) host.win.destroy_window(host.panel_window);
  if (host.main_window) host.win.destroy_window(host.main_window);
  host.panel_window = host.main_window = 0;
}

}  // namespace simhost
