// The share of one core that simhost takes with the cockpit on screen: simhost started in a
// simulator root on the X display of DISPLAY (a virtual one does: xvfb-run), left to settle,
// then its processor time read from /proc over a window of wall-clock time. Prints the share of
// each run, the median of the runs, and the machine's load average at the start.
//
//   idle_share [--simroot DIR] [--mode parked|flying] [--cdu [--fmc-at X,Y]] [--runs N] [--seconds S]
//              [--settle S]
//     --simroot  the simulator root (simroot beside this program's folder unless given)
//     --mode     parked: at the gate, cold and dark, as ./run.sh starts it (the default);
//                flying: in the air at 3000 ft with the engines running, at noon
//     --cdu      the FMC gauge clicked and the CDU docked before the measure; the FMC
//                program's own share is printed beside simhost's; --fmc-at clicks that point
//                of the panel window instead of the FMC gauge's middle on the panel scaled to
//                it (a simhost that shows the panel unscaled from the top left: 247,496)
//     --runs     how many runs (3 unless given); --seconds the measured time (10), --settle
//                the time before it (5)
//
// Goals: parked at most 5 % of one core, flying with the CDU docked at most 10 %.
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "link/protocol.h"
#include "platform/win/system.h"
#include "sim/panel_view.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The FMC gauge's place on the main panel of the module's panel.cfg.
constexpr int kPanelWidth = 1152, kPanelHeight = 864;
constexpr int kFmcX = 110 + 274 / 2, kFmcY = 420 + 152 / 2;

struct Options {
  fs::path simroot;
  bool flying = false;
  bool cdu = false;
  std::optional<std::pair<int, int>> fmc_at;
  int runs = 3;
  double seconds = 10, settle = 5;
};

// Processor time of a process (user and system, all threads), in clock ticks; nullopt when
// it is gone.
std::optional<long long> cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The name in parentheses may hold spaces: the fields count from the last ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) {
      stime = std::stoll(field);
      return utime + stime;
    }
  }
  return std::nullopt;
}

// The children of a process (the FMC program simhost's module started).
std::vector<pid_t> children(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string state;
    long long ppid = 0;
    if (fields >> state >> ppid && ppid == parent) found.push_back(static_cast<pid_t>(std::stoll(name)));
  }
  return found;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

bool click(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool ok = XTestQueryExtension(d, &event, &error, &major, &minor);
  if (ok) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return ok;
}

template <class Done>
bool wait_for(Done done, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

pid_t start_simhost(const Options& o, const std::string& session, const fs::path& scenario) {
  std::vector<std::string> args{(o.simroot / "simhost").string()};
  if (o.flying) args.insert(args.end(), {"--clock", "2026-06-21T12:00", "--scenario", scenario.string()});
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("COCKPIT_SESSION=", 0) != 0) env_text.emplace_back(*e);
  env_text.push_back("COCKPIT_SESSION=" + session);
  std::vector<char*> argv, env;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, o.simroot.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

struct Share {
  double simhost = 0, fmc = -1;  // percent of one core; -1 no FMC program
};

// One run: nullopt (with the reason on standard error) when simhost did not come up.
std::optional<Share> measure(const Options& o, int run) {
  const std::string session = "idle-share-" + std::to_string(getpid()) + "-" + std::to_string(run);
  const fs::path scenario = fs::temp_directory_path() / (session + ".txt");
  std::ofstream(scenario) << "start air 51.4724 -0.4891 3000 180 250 EGLL\nengines running\n";
  const pid_t pid = start_simhost(o, session, scenario);
  if (pid <= 0) {
    std::fprintf(stderr, "idle_share: %s could not be started\n", (o.simroot / "simhost").c_str());
    return std::nullopt;
  }
  const auto stop = [&] {
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!wait_for([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30s)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    fs::remove(scenario);
  };
  auto desktop = platform::win::make_sdl_system(session);
  platform::win::WindowHandle panel = 0;
  if (!wait_for([&] {
        const auto main = desktop->find_window(fmlink::kSimulatorClass, "");
        panel = main ? desktop->find_child_window(main, fmlink::kPanelClass, fmlink::kPanelTitle) : 0;
        return panel != 0;
      }, 60s)) {
    std::fprintf(stderr, "idle_share: simhost showed no main panel\n");
    stop();
    return std::nullopt;
  }
  std::this_thread::sleep_for(1s);  // the module loaded and its blocks made
  if (o.cdu) {
    int clicks = 0;
    const bool docked = wait_for([&] {
      const auto at = desktop->window_rect(panel);
      if (!at) return false;
      const auto view = simhost::fit_panel(kPanelWidth, kPanelHeight, at->width, at->height);
      const int nudge = 10 * (clicks++ % 2);  // two clicks at one point would be a double click
      if (o.fmc_at)
        click(at->left + o.fmc_at->first + nudge, at->top + o.fmc_at->second);
      else
        click(at->left + view.x(kFmcX + nudge), at->top + view.y(kFmcY));
      return wait_for([&] {
        const auto popup = desktop->find_window(fmlink::kPopupClass, "");
        return popup != 0 && !desktop->child_windows(popup).empty();
      }, 10s);
    }, 90s);
    if (!docked) {
      std::fprintf(stderr, "idle_share: the CDU never docked into the pop-up window\n");
      stop();
      return std::nullopt;
    }
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(o.settle));
  const auto fmc = children(pid);
  const auto begin = Clock::now();
  const auto host_before = cpu_ticks(pid);
  std::optional<long long> fmc_before = fmc.empty() ? std::nullopt : cpu_ticks(fmc.front());
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  const auto host_after = cpu_ticks(pid);
  std::optional<long long> fmc_after = fmc.empty() ? std::nullopt : cpu_ticks(fmc.front());
  const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
  stop();
  if (!host_before || !host_after) {
    std::fprintf(stderr, "idle_share: simhost ended during the measure\n");
    return std::nullopt;
  }
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  Share share;
  share.simhost = 100.0 * static_cast<double>(*host_after - *host_before) / tick / wall;
  if (fmc_before && fmc_after) share.fmc = 100.0 * static_cast<double>(*fmc_after - *fmc_before) / tick / wall;
  return share;
}

int usage() {
  std::fputs("usage: idle_share [--simroot DIR] [--mode parked|flying] [--cdu [--fmc-at X,Y]] [--runs N] [--seconds S]\n"
             "                  [--settle S]\n",
             stderr);
  return 2;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.simroot = fs::canonical("/proc/self/exe").parent_path().parent_path() / "simroot";
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      const bool more = i + 1 < argc;
      if (a == "--simroot" && more) {
        o.simroot = argv[++i];
      } else if (a == "--mode" && more) {
        const std::string mode = argv[++i];
        if (mode != "parked" && mode != "flying") return usage();
        o.flying = mode == "flying";
      } else if (a == "--cdu") {
        o.cdu = true;
      } else if (a == "--fmc-at" && more) {
        const std::string at = argv[++i];
        const auto comma = at.find(',');
        if (comma == std::string::npos) return usage();
        o.fmc_at = std::pair{std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1))};
      } else if (a == "--runs" && more) {
        o.runs = std::stoi(argv[++i]);
      } else if (a == "--seconds" && more) {
        o.seconds = std::stod(argv[++i]);
      } else if (a == "--settle" && more) {
        o.settle = std::stod(argv[++i]);
      } else {
        return usage();
      }
    }
  } catch (const std::exception&) {
    return usage();
  }
  if (o.runs < 1 || o.seconds <= 0 || o.settle < 0) return usage();
  if (std::getenv("DISPLAY") == nullptr) {
    std::fputs("idle_share: no X display; run it on a virtual one: xvfb-run -s '-screen 0 1280x1024x24' idle_share\n",
               stderr);
    return 2;
  }
  o.simroot = fs::absolute(o.simroot);
  std::printf("load average at the start: %s\n", load_average().c_str());
  std::vector<double> host, fmc;
  for (int run = 1; run <= o.runs; ++run) {
    const auto share = measure(o, run);
    if (!share) return 1;
    host.push_back(share->simhost);
    if (share->fmc >= 0) fmc.push_back(share->fmc);
    std::printf("run %d: simhost %.2f %% of one core", run, share->simhost);
    if (share->fmc >= 0) std::printf(", FMC program %.2f %%", share->fmc);
    std::printf(" over %.0f s\n", o.seconds);
    std::fflush(stdout);
  }
  std::printf("%s%s: simhost median %.2f %% of one core", o.flying ? "flying" : "parked", o.cdu ? " with the CDU docked" : "",
              median(host));
  if (!fmc.empty()) std::printf(", FMC program median %.2f %%", median(fmc));
  std::printf(" (%d runs of %.0f s)\n", o.runs, o.seconds);
  return 0;
}
