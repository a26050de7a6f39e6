#pragma once
// simhost, the stand-in for the flight simulator: the host's state, the children it collects
// and its orderly end. Its jobs live beside it: the windows (host_windows.h), the aircraft,
// pause and clock (aircraft.h), the variables and offsets (vars.h) and the interface that
// serves them (fsuipc.h). The shared blocks, the pop-up window and the start of the FMC program
// are the gauge module's.
//
// Everything runs on the thread of the window system's event loop.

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
#include "sim/aircraft.h"
#include "sim/fsuipc.h"
#include "sim/host_windows.h"
#include "sim/pilot_controls.h"
#include "sim/vars.h"

namespace simhost {

struct Host {
  // The host's platform instance: its window system (`os.win`) and its process (`os.sys`: the
  // session of its interface, the simulator root as the current folder, the shell the gauge
  // module starts the FMC program with).
  explicit Host(platform::Os& platform) : os(platform), win(*platform.win) {}
  platform::Os& os;
  platform::win::System& win;

  platform::win::WindowHandle main_window = 0;
  platform::win::WindowHandle panel_window = 0;
  // The panels' paint, size and pointer handlers of the panel window (a solid colour without
  // them).
  platform::win::WindowHandlers panel_input;
  // The window that lists the pilot's keys while it is shown (0 otherwise).
  platform::win::WindowHandle keys_window = 0;
  // Windows of other programs docked into the gauge module's pop-up window and put in our save
  // set, so that they go back to the desktop, not down with us, when this process ends; and the
  // pop-up they were docked into.
  std::set<platform::win::WindowHandle> saved_windows;
  platform::win::WindowHandle saved_from = 0;
  // The pop-up whose children the window system tells us of.
  platform::win::WindowHandle followed_popup = 0;

  Aircraft aircraft;
  // The simulator's variables, as the gauge module looks them up.
  Variables vars;
  // The simulation clock stands still while paused.
  bool paused = false;
  // The simulator's date and time of day (UTC), and when the window system's clock last moved
  // it on.
  std::chrono::system_clock::time_point clock;
  platform::win::Duration clock_moved{0};

  // The simulator's inter-process interface: its offsets, and the server that hands them to
  // other programs. Client writes reach the host through the space's write hook, on the thread
  // that calls serve_fsuipc. The server goes before the space.
  platform::fsuipc::OffsetSpace offsets{platform::fsuipc::kSimulator2004};
  std::unique_ptr<platform::fsuipc::Server> server;
  // The control inputs of the current frame, and those clients wrote for the next (sim/fsuipc).
  FrameInputs inputs;
  ControlWrites control_writes;
  // The pilot's keys and game controller.
  PilotControls pilot;
};

// Collects the end of every child process that has ended (the FMC program the gauge module's
// shell started), so none stays behind as a zombie.
void reap_children();

// The host's orderly end: the interface stops and the main window is destroyed.
void end_host(Host& host);

}  // namespace simhost
