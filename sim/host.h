#pragma once
// simhost, the stand-in for the flight simulator: its main window "FS98MAIN" with the panel
// window "Main Panel", the FMC pop-up window (class RZ518FMC, title "Corvane 737 FMC Pop"),
// the six shared blocks as the gauge module makes them, and the FMC program it starts.
//
// Everything runs on the thread of the window system's event loop.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/server.h"
#include "platform/os.h"
#include "platform/win/system.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"

namespace simhost {

// The main window's title (its class and the other windows' names are link/protocol.h's).
inline constexpr const char* kMainTitle = "simhost";
// The FMC program and its settings file, relative to the simulator root.
inline constexpr const char* kFmcProgram = "Corvane Software\\737 Flight Management Computer\\lunavex";
inline constexpr const char* kFmcSettings = "Corvane Software\\737 Flight Management Computer\\Lunavex.cfg";

// Where the aircraft stands when the host starts: a gate of EGLL, in the default region.
inline constexpr double kStartLatitude = 51.47240, kStartLongitude = -0.48910, kStartHeading = 180.0;

// The simulated aircraft as far as the FMC program moves it: where it stands and whether it
// is in slew mode.
struct Aircraft {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive, -180 up to 180
  double heading = 0.0;    // degrees true, 0 up to 360
  bool slew = false;
};

struct Host {
  // The host's platform instance: its window system (`os.win`) and its process (`os.sys`: the
  // session of its blocks and interface, the simulator root as the current folder, the shell
  // that starts the FMC program).
  explicit Host(platform::Os& platform) : os(platform), win(*platform.win) {}
  platform::Os& os;
  platform::win::System& win;

  platform::win::WindowHandle main_window = 0;
  platform::win::WindowHandle panel_window = 0;
  platform::win::WindowHandle popup_window = 0;
  // Windows of other programs docked into the pop-up window and put in our save set, so that
  // they go back to the desktop, not down with us, when this process ends.
  std::set<platform::win::WindowHandle> saved_windows;

  fmlink::GaugeBlocks blocks;
  bool blocks_created = false;

  Aircraft aircraft;
  // The simulation clock stands still while paused.
  bool paused = false;
  // The simulator's date and time of day (UTC), and when the window system's clock last moved
  // it on.
  std::chrono::system_clock::time_point clock;
  platform::win::Duration clock_moved{0};

  // The pop-up window's size when it opens: the CDU's.
  int popup_width = 508, popup_height = 768;

  // The simulator's inter-process interface: its offsets, and the server that hands them to
  // other programs. Client writes reach the host through the space's write hook, on the thread
  // that calls serve_fsuipc. The server goes before the space.
  platform::fsuipc::OffsetSpace offsets{platform::fsuipc::kSimulator2004};
  std::unique_ptr<platform::fsuipc::Server> server;
  // Called after the host has followed a client's write (the gauge host's rows).
  std::function<void(const platform::fsuipc::WriteRecord&)> after_write;

  pid_t fmc_pid = -1;  // the FMC program we started, -1 when none runs
  int fmc_exit_status = -1;  // its wait status once it ended
};

// The main window at `rect` on the screen with the panel window filling it below a strip of
// `panel_top` pixels. False when there is no window system to open them on.
bool open_main_window(Host& host, platform::win::Rect rect, int panel_top = 40);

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
// Puts every window newly docked into the pop-up window into our save set.
void keep_docked_windows(Host& host);

// Makes the six shared blocks of this session with their atoms and initial contents.
bool create_blocks(Host& host);
// Takes the blocks and atoms of this session away again.
void remove_blocks(Host& host);

// Serves the simulator's interface on the endpoint of the host's session, with the aircraft's
// position, heading, slew and pause in the offsets. False when the endpoint is taken by
// another simulator of the session.
bool start_fsuipc(Host& host);
// Serves what clients sent, waiting at most `wait` for it; the host's reactions to their
// writes happen here, on the calling thread.
void serve_fsuipc(Host& host, std::chrono::milliseconds wait);
// Stops serving; connected clients are let go.
void stop_fsuipc(Host& host);

// Pauses or resumes the simulation clock; the main window's title tells which.
void set_paused(Host& host, bool paused);
// Puts the aircraft at `latitude`, `longitude` with `heading`: in the host's state, in the
// interface's offsets and in the shared FS2K block the FMC program reads.
void move_aircraft(Host& host, double latitude, double longitude, double heading);

// One tick of the gauge module's side of the link, which simhost plays while it stands in for
// the gauge module (every 55 ms): the FMC program's change words are answered as
// `linktool answer` answers them (a cleared route brings back every block's initial contents,
// after which the aircraft's position and the clock are fed into FS2K again), then its pop-up
// requests: a dock request (5) opens or shows the pop-up and answers 6, a close request (4) hides
// it and answers 0, each with panel_change 3.
void answer_link(Host& host);

// Writes the aircraft's position and heading and the simulator's clock into the FS2K block.
void feed_fs2k(Host& host);

// Sets the simulator's clock to `utc` and shows it in the FS2K block.
void set_clock(Host& host, std::chrono::system_clock::time_point utc);
// Moves the simulator's clock on by the window system's time since the last call (not while
// paused) and shows the time of day and the day of the year in the FS2K block.
void run_clock(Host& host);

// Starts the FMC program `program` (a path relative to the simulator root, the host process's
// current folder; backslashes allowed, found without regard to case) with `parameters`, through
// the host process's shell, in the simulator root. False when the program is missing or
// cannot be started.
bool start_fmc(Host& host, const std::string& program, const std::string& parameters);
// Collects the FMC program's end once it has ended; true while it runs.
bool fmc_running(Host& host);

// The host's orderly end: the interface stops, the pop-up window is closed (docked windows
// kept), the blocks removed, the main window destroyed.
void end_host(Host& host);

}  // namespace simhost
