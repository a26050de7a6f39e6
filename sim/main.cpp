// simhost: the stand-in for the flight simulator. Run in the simulator root, it opens the
// simulator's main window with its panel, makes the shared blocks, opens the FMC pop-up window
// when asked, serves the FSUIPC interface (pause, position, heading, slew) and starts the FMC
// program docked.
//
//   simhost [--popup] [--no-fmc] [--size WIDTHxHEIGHT]
//     --popup    open the FMC pop-up window at once (the P key opens or closes it later)
//     --no-fmc   do not start the FMC program
//     --size     the main window's size, 1024x768 unless given
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/system.h"
#include "sim/host.h"

// SDL keeps its session-bus connection for the life of the process (a leak report otherwise
// spoils the exit code of sanitized builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

int usage() {
  std::fprintf(stderr, "usage: simhost [--popup] [--no-fmc] [--size WIDTHxHEIGHT]\n");
  return 2;
}

bool parse_size(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  try {
    width = std::stoi(std::string(text.substr(0, x)));
    height = std::stoi(std::string(text.substr(x + 1)));
  } catch (const std::exception&) {
    return false;
  }
  return width >= 100 && height >= 100 && width <= 10000 && height <= 10000;
}

}  // namespace

int main(int argc, char** argv) {
  bool popup = false, start_program = true;
  int width = 1024, height = 768;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--popup") {
      popup = true;
    } else if (a == "--no-fmc") {
      start_program = false;
    } else if (a == "--size" && i + 1 < argc) {
      if (!parse_size(argv[++i], width, height)) return usage();
    } else {
      return usage();
    }
  }

  // Interrupt and terminate end the host in order (its blocks removed, docked windows kept):
  // they are held and looked for by the event loop.
  sigset_t endings;
  sigemptyset(&endings);
  sigaddset(&endings, SIGINT);
  sigaddset(&endings, SIGTERM);
  sigaddset(&endings, SIGHUP);
  sigprocmask(SIG_BLOCK, &endings, nullptr);

  auto system = platform::win::make_sdl_system();
  if (system->desktop_window() == 0) {
    std::fprintf(stderr, "simhost: no display (DISPLAY is not set or cannot be opened)\n");
    return 1;
  }
  simhost::Host host(*system);
  if (!simhost::open_main_window(host, {0, 0, width, height})) {
    std::fprintf(stderr, "simhost: the main window could not be made\n");
    return 1;
  }
  if (!simhost::create_blocks(host)) std::fprintf(stderr, "simhost: the shared blocks could not be made\n");
  // The FMC program's interface to the simulator, served from this loop.
  if (!simhost::start_fsuipc(host))
    std::fprintf(stderr, "simhost: another simulator of this session serves the FSUIPC interface\n");
  else
    system->set_timer(std::chrono::milliseconds(10), [&host] { simhost::serve_fsuipc(host, std::chrono::milliseconds(0)); });
  if (popup && !simhost::open_popup(host)) std::fprintf(stderr, "simhost: the pop-up window could not be made\n");

  // What docks into the pop-up window goes into our save set within a few hundredths of a second.
  system->set_timer(std::chrono::milliseconds(20), [&host] { simhost::keep_docked_windows(host); });

  if (start_program) {
    const auto root = std::filesystem::current_path();
    if (!simhost::start_fmc(host, root, simhost::kFmcProgram, {"/fs"}))
      std::fprintf(stderr, "simhost: the FMC program could not be started from %s\n", root.c_str());
  }
  system->set_timer(std::chrono::milliseconds(500), [&host] { simhost::fmc_running(host); });
  system->set_timer(std::chrono::milliseconds(50), [&] {
    const timespec now{0, 0};
    if (sigtimedwait(&endings, nullptr, &now) > 0) system->quit(0);
  });

  const int code = system->run();
  simhost::end_host(host);
  return code < 0 ? 0 : code;
}
