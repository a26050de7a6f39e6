// simhost: the stand-in for the flight simulator. Run in the simulator root, it opens the
// simulator's main window with its panel, loads the gauge module and serves the FSUIPC
// interface (pause, position, heading, slew); the module makes the shared blocks, and a click on
// its FMC gauge opens the pop-up window and starts the FMC program docked into it. Without a
// module simhost runs the simulator alone: no blocks, no pop-up window, no FMC program. Its
// clock runs from the computer's UTC clock; its aircraft starts at a gate of EGLL. It names each
// window docked into the pop-up window on standard output.
//
//   simhost [--size WIDTHxHEIGHT] [--position LAT,LON[,HEADING]] [--clock YYYY-MM-DDTHH:MM[:SS]]
//           [--module FILE] [--scenario FILE]
//     --size      the main window's size; unless given the main panel's own size where the
//                 screen has room for it, else 1024x768
//     --position  where the aircraft starts: degrees north and east, heading in degrees true
//     --clock     the simulator's date and time of day (UTC) at the start
//     --module    the gauge module to load instead of Gauges/libpellwick.so; without either
//                 file simhost runs without a module
//     --scenario  where and how the aircraft starts (simhost --help gives the format); parked
//                 cold and dark at the gate unless given
//
//   simhost --headless --seconds N [--rate R] [--module FILE] [--scenario FILE]
//     runs N simulated seconds without a display, as fast as it can or R times real time, and
//     prints the variables, key events and FSUIPC writes as JSON (the same bytes every run)
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <csignal>

#include "platform/fsuipc/client.h"
#include "platform/ipc/shared_block.h"
#include "platform/os.h"
#include "platform/sound/sound.h"
#include "platform/sys/ending_signals.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"
#include "sim/gauge_host.h"
#include "sim/headless.h"
#include "sim/host.h"
#include "sim/panel_config.h"
#include "sim/panels.h"
#include "sim/scenario.h"
#include "sim/model_frame.h"

// SDL keeps its session-bus connection for the life of the process (a leak report otherwise
// spoils the exit code of sanitized builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// How long the programs the module started get to end by themselves when simhost ends (an FMC
// program built with the sanitizers takes seconds for its leak check), and again once told to.
constexpr std::chrono::milliseconds kChildPatience{15000};

// The headless run's bounds: at least one millisecond and at most a year of simulated time; a
// rate from a thousandth of real time to a million times it.
constexpr double kLeastSeconds = 0.001, kMostSeconds = 366.0 * 86400;
constexpr double kLeastRate = 0.001, kMostRate = 1e6;

const char* const kUsage =
    "usage: simhost [--size WIDTHxHEIGHT] [--position LAT,LON[,HEADING]] [--clock YYYY-MM-DDTHH:MM[:SS]]\n"
    "               [--module FILE] [--scenario FILE]\n"
    "       simhost --headless --seconds N [--rate R] [--module FILE] [--scenario FILE]\n"
    "       (N from 0.001 to 31622400 simulated seconds, R from 0.001 to 1000000 times real time,\n"
    "        the clock's years from 1900 to 2200)\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nA scenario file holds one setting a line ('#' starts a comment); a bad line refuses it:\n"
      "  start runway ICAO RUNWAY                 on the runway end, lined up\n"
      "  start gate ICAO LAT LON HEADING          parked at a gate of the airport\n"
      "  start air LAT LON ALTITUDE HEADING SPEED [ICAO]\n"
      "                                           flying level (ft, degrees true, kt true airspeed);\n"
      "                                           the ground at the airport's elevation, else sea level\n"
      "  engines running|cold                     at idle (in the air: holding the speed), or cold and dark\n"
      "                                           (without it: engines off, battery master on)\n"
      "  fuel LEFT RIGHT CENTRE                   gallons\n"
      "  weight KG                                gross weight at the start\n"
      "  registration TEXT\n"
      "  temperature C                            at sea level\n"
      "  wind ALTITUDE DIRECTION SPEED            ft, degrees true from, kt; rising altitudes, interpolated\n"
      "  time YYYY-MM-DDTHH:MM[:SS]               the clock, UTC\n"
      "  nav1 MHZ, nav2 MHZ                       radios tuned at the start\n"
      "Airports and runway ends come from SCENERY/stations.txt. Scenarios/ holds a few to start from.\n"
      "Without a scenario the aircraft stands cold and dark at a gate of EGLL.\n\n",
      stdout);
  std::fputs(simhost::pilot_keys_text().c_str(), stdout);
  return 0;
}

// "51.4724,-0.4891" or "51.4724,-0.4891,180": latitude -90..90, longitude -180..180, heading 0..360.
bool parse_position(const std::string& text, double& latitude, double& longitude, double& heading) {
  std::vector<double> values;
  std::size_t at = 0;
  for (;;) {
    const auto comma = text.find(',', at);
    const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    std::size_t used = 0;
    try {
      values.push_back(std::stod(part, &used));
    } catch (const std::exception&) {
      return false;
    }
    if (used != part.size() || !std::isfinite(values.back())) return false;
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (values.size() < 2 || values.size() > 3) return false;
  if (values.size() == 2) values.push_back(heading);
  if (std::fabs(values[0]) > 90 || std::fabs(values[1]) > 180 || values[2] < 0 || values[2] > 360) return false;
  latitude = values[0], longitude = values[1], heading = values[2];
  return true;
}

// "2026-06-21T12:00" or "2026-06-21T12:00:30", UTC, within the clock's years.
bool parse_clock(const std::string& text, std::chrono::system_clock::time_point& clock) {
  const auto at = simhost::parse_utc_time(text);
  if (at) clock = *at;
  return at.has_value();
}

// "1024x768": two whole numbers of 100 to 10000 and nothing more ("300x200junk" and
// "200x300x400" are refused, not read as far as they go).
bool parse_size(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto whole = [](std::string_view digits, int& value) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
  };
  return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height) && width >= 100 && height >= 100 &&
         width <= 10000 && height <= 10000;
}

// A number within [least, most]: the headless run's seconds and rate.
bool parse_in_range(const char* text, double least, double most, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    return used == std::strlen(text) && std::isfinite(value) && value >= least && value <= most;
  } catch (const std::exception&) {
    return false;
  }
}

// The headless run: the module, if any, on the headless simulator for `seconds`. An ending
// signal stops it between two frames; the module is then disconnected (its shared objects
// removed) and the run ends with 128 + the signal, printing nothing of the unfinished run.
int run_headless(const std::optional<std::filesystem::path>& module, double seconds, double rate,
                 const std::optional<std::filesystem::path>& scenario, platform::EndingSignals& endings) {
  const auto root = std::filesystem::current_path();
  simhost::Headless sim(root);
  sim.draw_on_demand();  // nothing looks at a picture
  // An ending signal that stopped the world's load (or came during it) ends the run before it starts.
  int signal = endings.take();
  if (signal != 0) {
    std::fprintf(stderr, "simhost: %s while starting; the run is unfinished\n", strsignal(signal));
    return 128 + signal;
  }
  sim.stop_when([&] {
    if (signal == 0) signal = endings.take();
    return signal != 0;
  });
  if (scenario) {
    std::string error;
    if (!sim.load_scenario(*scenario, error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 2;
    }
  }
  const std::filesystem::path file = module.value_or(root / simhost::kModuleFile);
  if (module || std::filesystem::exists(file)) {
    std::string error;
    if (!sim.load_module(file, error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 1;
    }
  }
  sim.start();
  const auto total = std::chrono::milliseconds(std::llround(seconds * 1000.0));
  if (rate > 0) {
    // Paced: each frame-sized step waits until its share of real time has passed.
    const auto begin = std::chrono::steady_clock::now();
    sim.add_companion([&sim, begin, rate] {
      const auto due = begin + std::chrono::duration<double, std::milli>(sim.win().now().count() / rate);
      std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
    });
  }
  sim.advance(total, simhost::kFramePeriod);
  if (sim.stopped()) {
    std::fprintf(stderr, "simhost: %s after %.3f of %g simulated seconds; the run is unfinished\n", strsignal(signal),
                 static_cast<double>(sim.win().now().count()) / 1000.0, seconds);
    return 128 + signal;
  }
  std::vector<std::int32_t> ids;
  for (const auto& row : simhost::variable_rows()) ids.push_back(row.id);
  const std::string json = sim.json(ids);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Interrupt, terminate and hang-up end either run in order: held from here, before any thread.
  platform::EndingSignals endings;
  int width = 0, height = 0;
  double latitude = simhost::kStartLatitude, longitude = simhost::kStartLongitude, heading = simhost::kStartHeading;
  std::optional<std::chrono::system_clock::time_point> clock;
  std::optional<std::filesystem::path> module, scenario;
  bool headless = false;
  double seconds = 0, rate = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      if (!parse_size(argv[++i], width, height)) return usage();
    } else if (a == "--position" && i + 1 < argc) {
      if (!parse_position(argv[++i], latitude, longitude, heading)) return usage();
    } else if (a == "--clock" && i + 1 < argc) {
      std::chrono::system_clock::time_point at;
      if (!parse_clock(argv[++i], at)) return usage();
      clock = at;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--seconds" && i + 1 < argc) {
      if (!parse_in_range(argv[++i], kLeastSeconds, kMostSeconds, seconds)) return usage();
    } else if (a == "--rate" && i + 1 < argc) {
      if (!parse_in_range(argv[++i], kLeastRate, kMostRate, rate)) return usage();
    } else if (a == "--module" && i + 1 < argc) {
      module = argv[++i];
    } else if (a == "--scenario" && i + 1 < argc) {
      scenario = argv[++i];
    } else if (a == "--help") {
      return help();
    } else {
      return usage();
    }
  }

  if (headless != (seconds > 0) || (rate > 0 && !headless)) return usage();
  if (headless) return run_headless(module, seconds, rate, scenario, endings);

  // A module's panels are configured beside it; without that file simhost does not start.
  const std::filesystem::path module_file = module.value_or(std::filesystem::current_path() / simhost::kModuleFile);
  const bool with_module = module || std::filesystem::exists(module_file);
  std::optional<simhost::PanelConfig> panel_config;
  if (with_module) {
    std::string error;
    panel_config = simhost::read_panel_config(module_file.parent_path() / simhost::kPanelFile, error);
    if (!panel_config) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      return 1;
    }
  }

  // The process's one platform instance, registered before anything (a gauge module) uses it.
  platform::RealProcess process;
  // Without its X server nothing can be ended in order: the session's shared objects are
  // removed and the programs the module started are waited for (their windows went too).
  platform::win::on_display_lost([&process] {
    for (const auto& name : platform::ipc::list_session_objects(process.session()))
      platform::ipc::remove_shared_block(process.session(), name);
    process.end_started(kChildPatience);
  });
  auto system = platform::win::make_sdl_system(process.session());
  if (system->desktop_window() == 0) {
    std::fprintf(stderr, "simhost: no display (DISPLAY is not set or cannot be opened)\n");
    return 1;
  }
  const auto sound = platform::sound::make_sdl_sound(*system);
  platform::Os os{.win = system.get(), .sound = sound.get(), .sys = &process};
  const platform::ProcessOsScope registration(os);
  simhost::Host host(os);
  // The gauge module's FSUIPC client reaches the host's offsets in-process.
  platform::fsuipc::Client module_fsuipc(host.offsets);
  os.fsuipc = &module_fsuipc;
  if (width == 0) {
    const simhost::WindowSize size =
        simhost::default_main_window(panel_config ? &*panel_config : nullptr, system->screen_rect(), simhost::kPanelTop);
    width = size.width, height = size.height;
  }
  if (!simhost::open_main_window(host, simhost::place_main_window(*system, width, height), simhost::kPanelTop)) {
    std::fprintf(stderr, "simhost: the main window could not be made\n");
    return 1;
  }
  const auto root = process.current_folder();
  // The world the aircraft flies in, read before any window is offered to other programs.
  for (const auto& problem : simhost::load_world(host, root)) std::fprintf(stderr, "simhost: %s\n", problem.c_str());
  // An ending signal that stopped the load (or came during it) ends the start here.
  if (const int signal = endings.take()) {
    std::fprintf(stderr, "simhost: %s while starting\n", strsignal(signal));
    return 128 + signal;
  }
  simhost::move_aircraft(host, latitude, longitude, heading);
  simhost::set_clock(host, clock.value_or(system->wall_now()));
  system->set_timer(std::chrono::milliseconds(250), [&host] { simhost::run_clock(host); });
  // The FMC program's interface to the simulator, served from this loop.
  // One cockpit per session: a second simulator would share the first one's blocks and remove
  // them when it ends, so it refuses before its gauge module makes or opens any.
  if (!simhost::start_fsuipc(host)) {
    std::fprintf(stderr,
                 "simhost: another simulator serves the cockpit session \"%s\"; to run a second cockpit on this "
                 "machine, give it a session of its own in COCKPIT_SESSION\n",
                 process.session().c_str());
    simhost::end_host(host);
    return 1;
  }
  // A client is served as soon as it writes: the loop waits on the server with its events.
  const int fsuipc_ready = simhost::fsuipc_descriptor(host);
  system->watch_descriptor(fsuipc_ready, [&host] { simhost::serve_fsuipc(host, std::chrono::milliseconds(0)); });

  // The FMC program the module started is collected once it ends.
  system->set_timer(std::chrono::milliseconds(500), [] { simhost::reap_children(); });
  // An ending signal ends the loop as soon as it arrives (asked now and then where
  // the system gives no descriptor for it).
  if (endings.descriptor() >= 0) {
    system->watch_descriptor(endings.descriptor(), [&] {
      if (endings.arrived()) system->quit(0);
    });
  } else {
    system->set_timer(std::chrono::milliseconds(50), [&] {
      if (endings.arrived()) system->quit(0);
    });
  }

  // The gauge module, when there is one, loaded once the host's platform is registered.
  simhost::GaugeHost gauges(os, host.vars);
  host.pilot.on_help = [&host] { simhost::toggle_keys_window(host); };
  gauges.add_frame_step([&host, &gauges] { simhost::pilot_frame(host, gauges.key_events()); });
  gauges.add_frame_step([&host] { simhost::fsuipc_frame(host); });
  // What docks into the pop-up window goes into our save set as soon as the window system tells
  // of it, and a line on standard output names it once it is there.
  gauges.add_frame_step([&host] {
    simhost::follow_popup(host, [](platform::win::WindowHandle window) {
      std::printf("simhost: window %#llx docked into the pop-up window stays on the desktop when simhost ends\n",
                  static_cast<unsigned long long>(window));
      std::fflush(stdout);
    });
  });
  gauges.set_pause_source([&host] { return host.paused; });
  // The aircraft, parked or as the scenario says, flown every frame.
  simhost::start_parked(host, gauges.key_events(), gauges.calculator(), simhost::Parked::cold_and_dark);
  simhost::move_aircraft(host, latitude, longitude, heading);
  if (scenario) {
    std::string error;
    if (!simhost::load_scenario(host, gauges.key_events(), gauges.calculator(), *scenario, error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      simhost::end_host(host);
      return 2;
    }
  }
  gauges.add_frame_step([&host, &gauges] { simhost::model_frame(host, gauges.key_events()); });
  simhost::Panels panels(gauges, system.get());
  if (with_module) {
    std::string error;
    if (!gauges.load(module_file, error)) {
      std::fprintf(stderr, "simhost: %s\n", error.c_str());
      simhost::end_host(host);
      return 1;
    }
    std::vector<std::string> warnings;
    panels.popup_keys.key_down = [&host](const platform::win::KeyEvent& k) { host.pilot.key_down(k.scan_code, k.shift); };
    panels.popup_keys.key_up = [&host](const platform::win::KeyEvent& k) { host.pilot.key_up(k.scan_code, k.shift); };
    try {
      panels.load(*panel_config, warnings);
    } catch (const platform::draw::DrawError& e) {
      // Memory for the pictures ran out: the configuration asks too much of this machine.
      std::fprintf(stderr, "simhost: %s: the panel windows cannot be made (%s)\n",
                   (module_file.parent_path() / simhost::kPanelFile).c_str(), e.what());
      gauges.unload();
      simhost::end_host(host);
      return 1;
    }
    for (const auto& w : warnings) std::fprintf(stderr, "simhost: %s\n", w.c_str());
    panels.show_in(host.main_window, host.panel_window);
    host.panel_input.paint = [&panels] { panels.paint(simhost::kMainPanel); };
    host.panel_input.sized = [&panels](int window_width, int window_height) {
      panels.show_main_at(window_width, window_height);
    };
    host.panel_input.mouse_down = [&panels](const platform::win::MouseEvent& m) {
      panels.window_pointer(simhost::kMainPanel, simhost::Panels::kPointerDown, m);
    };
    host.panel_input.mouse_move = [&panels](const platform::win::MouseEvent& m) {
      panels.window_pointer(simhost::kMainPanel, simhost::Panels::kPointerMove, m);
    };
    host.panel_input.mouse_up = [&panels](const platform::win::MouseEvent& m) {
      panels.window_pointer(simhost::kMainPanel, simhost::Panels::kPointerUp, m);
    };
    gauges.start();
  } else {
    system->set_timer(simhost::kFramePeriod, [&gauges] { gauges.frame(); });
  }

  // Interrupt and terminate end the host in order: the module's link ended (the FMC program is
  // told to exit), docked windows kept, and the programs the module started waited for.
  const int code = system->run();
  system->watch_descriptor(fsuipc_ready, nullptr);
  if (endings.descriptor() >= 0) system->watch_descriptor(endings.descriptor(), nullptr);
  host.panel_input = {};
  gauges.unload();
  simhost::end_host(host);
  process.end_started(kChildPatience);
  return code < 0 ? 0 : code;
}
