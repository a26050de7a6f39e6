#pragma once
// simhost, the stand-in for the flight simulator: the host's state, the six shared blocks as
// the gauge module makes them, and the FMC program it starts. Its jobs live beside it: the
// windows (host_windows.h), the aircraft, pause and clock (aircraft.h), the variables and
// offsets (vars.h) and the interface that serves them (fsuipc.h).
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
#include "sim/aircraft.h"
#include "sim/fsuipc.h"
#include "sim/host_windows.h"
#include "sim/vars.h"

namespace simhost {

// The FMC program and its settings file, relative to the simulator root.
inline constexpr const char* kFmcProgram = "Corvane Software\\737 Flight Management Computer\\lunavex";
inline constexpr const char* kFmcSettings = "Corvane Software\\737 Flight Management Computer\\Lunavex.cfg";

struct Host {
  // The host's platform instance: its window system (`os.win`) and its process (`os.sys`: the
  // session of its blocks and interface, the simulator root as the current folder, the shell
  // that starts the FMC program).
  explicit Host(platform::Os& platform) : os(platform), win(*platform.win) {}
  platform::Os& os;
  platform::win::System& win;

  platform::win::WindowHandle main_window = 0;
  platform::win::WindowHandle panel_window = 0;
  // The panels' paint and pointer handlers of the panel window (a solid colour without them).
  platform::win::WindowHandlers panel_input;
  platform::win::WindowHandle popup_window = 0;
  // Windows of other programs docked into the pop-up window and put in our save set, so that
  // they go back to the desktop, not down with us, when this process ends.
  std::set<platform::win::WindowHandle> saved_windows;

  fmlink::GaugeBlocks blocks;
  bool blocks_created = false;

  Aircraft aircraft;
  // The simulator's variables, as the gauge module looks them up.
  Variables vars;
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
  // The control inputs of the current frame (sim/fsuipc).
  FrameInputs inputs;

  pid_t fmc_pid = -1;  // the FMC program we started, -1 when none runs
  int fmc_exit_status = -1;  // its wait status once it ended
};

// Makes the six shared blocks of this session with their atoms and initial contents.
bool create_blocks(Host& host);
// Takes the blocks and atoms of this session away again.
void remove_blocks(Host& host);

// One tick of the gauge module's side of the link, which simhost plays while it stands in for
// the gauge module (every 55 ms): the FMC program's change words are answered as
// `linktool answer` answers them (a cleared route brings back every block's initial contents,
// after which the aircraft's position and the clock are fed into FS2K again), then its pop-up
// requests: a dock request (5) opens or shows the pop-up and answers 6, a close request (4) hides
// it and answers 0, each with panel_change 3.
void answer_link(Host& host);

// Starts the FMC program `program` (a path relative to the simulator root, the host process's
// current folder; backslashes allowed, found without regard to case) with `parameters`, through
// the host process's shell, in the simulator root. False when the program is missing or
// cannot be started.
bool start_fmc(Host& host, const std::string& program, const std::string& parameters);
// Collects the FMC program's end once it has ended; true while it runs.
bool fmc_running(Host& host);
// Collects the end of every child process that has ended (the FMC program started by us or by
// the gauge module's shell request), so none stays behind as a zombie.
void reap_children(Host& host);

// The host's orderly end: the interface stops, the pop-up window is closed (docked windows
// kept), the blocks removed, the main window destroyed.
void end_host(Host& host);

}  // namespace simhost
