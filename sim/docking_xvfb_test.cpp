// simhost and the FMC program on a private Xvfb: the program started by simhost docks its CDU
// into the pop-up window, a click inside a docked window reaches that window, a click on a key
// of the docked CDU types into its scratchpad, and when simhost dies the program lives on until
// its watchdog sees the simulator gone and ends it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "platform/draw/draw.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "link/gauge_blocks.h"

extern char** environ;
// SDL keeps its session-bus connection for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace fs = std::filesystem;
using namespace platform::win;
using namespace std::chrono_literals;

fs::path built_simroot() {
  const char* binary = std::getenv("COCKPIT_BINARY_DIR");
  return fs::path(binary ? binary : ".") / "simroot";
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// A simulator root of the test's own with copies of the two programs (the FMC program finds
// its folder from its own path and writes its settings there) and the built data beside them.
class SimulatorRoot {
 public:
  SimulatorRoot() {
    root_ = fs::temp_directory_path() / ("simhost_xvfb_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path built = built_simroot();
    const fs::path program = "Corvane Software/737 Flight Management Computer";
    fs::create_directories(root_ / program);
    fs::copy_file(built / "simhost", root_ / "simhost");
    for (const char* file : {"lunavex", "Lunavex.cfg"}) fs::copy_file(built / program / file, root_ / program / file);
    for (const char* folder : {"Data", "Help", "Images.Default"})
      if (fs::exists(built / program / folder)) fs::create_directory_symlink(built / program / folder, root_ / program / folder);
    for (const char* folder : {"Aircraft", "SCENERY"})
      if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, root_ / folder);
    // Leaks inside the X and bus libraries are theirs; ours still fail the programs' exits.
    std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\nleak:XQueryTree\n";
  }
  ~SimulatorRoot() { fs::remove_all(root_); }
  const fs::path& path() const { return root_; }

 private:
  fs::path root_;
};

// simhost started in the simulator root; killed at the end of the test when still running.
struct Simhost {
  pid_t pid = -1;
  Simhost(const SimulatorRoot& root, std::vector<std::string> args) {
    ::setenv("LSAN_OPTIONS", ("suppressions=" + (root.path() / "lsan.supp").string()).c_str(), 1);
    args.insert(args.begin(), (root.path() / "simhost").string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root.path().c_str());
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Simhost() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// The wait status of `pid` (a child of ours) once it ends; -1 when it runs on past the limit.
int wait_for_end(pid_t pid, std::chrono::milliseconds limit) {
  int status = -1;
  wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  return status;
}

// With COCKPIT_SCREENSHOTS set, what a window showed goes to a PNG file of that folder, copied
// in runs of one colour.
void write_screenshot(const XvfbDisplay::Picture& picture, const char* name) {
  const char* folder = std::getenv("COCKPIT_SCREENSHOTS");
  if (!folder || picture.width <= 0 || picture.height <= 0) return;
  platform::draw::Surface shot(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width;) {
      const std::uint32_t p = picture.at(x, y);
      int end = x + 1;
      while (end < picture.width && picture.at(end, y) == p) ++end;
      shot.fill_rect({x, y, end, y + 1}, platform::draw::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      x = end;
    }
  shot.write_png(fs::path(folder) / name);
}

// The pixels of rows [top, bottom) between columns [left, right) of a picture, for comparing one
// band of the screen across two looks.
std::vector<std::uint32_t> band_of(const XvfbDisplay::Picture& picture, int left, int top, int right, int bottom) {
  if (picture.width <= 0 || top < 0 || bottom > picture.height || top >= bottom || left < 0 ||
      right > picture.width || left >= right)
    return {};
  std::vector<std::uint32_t> band;
  for (int y = top; y < bottom; ++y)
    band.insert(band.end(), picture.pixels.begin() + std::ptrdiff_t(y) * picture.width + left,
                picture.pixels.begin() + std::ptrdiff_t(y) * picture.width + right);
  return band;
}

#define NEED_DISPLAY(x)                                 \
  if (!(x).available()) GTEST_SKIP() << (x).why_not(); \
  static_cast<void>(0)

using SimhostOnX = platform::ipc::testing::OwnSession;

TEST_F(SimhostOnX, TheFmcProgramDocksIntoThePopupAndOutlivesTheHostUntilItsWatchdog) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  // Programs orphaned by simhost's end come to us, so that we see how they end.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto desktop = make_sdl_system();
  WindowHandle popup = 0, cdu = 0;
  {
    Simhost host(root, {"--popup"});
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(wait_until([&] {
      popup = desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop");
      cdu = popup ? desktop->find_child_window(popup, "LunavexCDU", "") : 0;
      return cdu != 0 && desktop->window_rect(popup)->width > 1;
    })) << "the CDU never came into the pop-up window";

    // StartPos 0 of the built settings: centred on the panel below simhost's 40-pixel strip.
    const auto panel = desktop->find_child_window(desktop->find_window("FS98MAIN", ""), "FS98CHILD", "Main Panel");
    const Rect panel_rect = desktop->window_rect(panel).value();
    const Rect popup_rect = desktop->window_rect(popup).value();
    EXPECT_EQ(popup_rect.width, 508);
    EXPECT_EQ(popup_rect.height, 768);
    EXPECT_EQ(popup_rect.left, panel_rect.left + panel_rect.width / 2 - 254);
    EXPECT_EQ(popup_rect.top, panel_rect.top + panel_rect.height / 2 - 384);
    EXPECT_EQ(desktop->parent_of(cdu), popup);
    EXPECT_EQ(desktop->window_rect(cdu), popup_rect);

    // The face is drawn in the pop-up: not the pop-up's own black.
    ASSERT_TRUE(wait_until([&] {
      const auto picture = XvfbDisplay::grab(popup);
      return picture.width == 508 && (picture.at(20, 700) & 0xFFFFFF) != 0;
    }));
    write_screenshot(XvfbDisplay::grab(popup), "docked_cdu.png");

    std::this_thread::sleep_for(200ms);  // simhost puts the docked CDU in its save set
    const ProcessId fmc = desktop->window_process(cdu);
    ASSERT_GT(fmc, 0);
    ::kill(host.pid, SIGKILL);  // the simulator crashes
    ::waitpid(host.pid, nullptr, 0);
    host.pid = -1;
    // The program was not taken down with it: it ends by itself, in order, once its watchdog
    // finds the simulator's window gone.
    const int status = wait_for_end(static_cast<pid_t>(fmc), 5s);
    ASSERT_NE(status, -1) << "the FMC program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  fmlink::remove_blocks();  // simhost died before it could take them away
}

TEST_F(SimhostOnX, AClickOnALetterKeyOfTheDockedCduTypesIntoItsScratchpad) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  const fs::path program = root.path() / "Corvane Software/737 Flight Management Computer";
  // The A key, found by its pressed image among the key rectangles the program itself reads.
  lunavex::NavDatabase nav;
  lunavex::load_mouse_list(nav, program / "Data");
  const lunavex::CduKeyRecord* key_a = nullptr;
  for (const auto& k : nav.cdu_keys)
    if (!key_a && k.pressed_image.trimmed() == "key_a") key_a = &k;
  ASSERT_NE(key_a, nullptr) << "no A key in the mouse list";

  // The program orphaned when simhost is ended at the close comes to us; it is ended by its id
  // and reaped however the test ends.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct EndedFmc {
    ProcessId pid = 0;
    int status = -1;
    ~EndedFmc() {
      if (pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        status = wait_for_end(static_cast<pid_t>(pid), 5s);
      }
      ::prctl(PR_SET_CHILD_SUBREAPER, 0);
      fmlink::remove_blocks();  // simhost was ended before it could take them away
    }
  } fmc;
  auto desktop = make_sdl_system();
  Simhost host(root, {"--popup"});
  ASSERT_GT(host.pid, 0);
  WindowHandle popup = 0, cdu = 0;
  ASSERT_TRUE(wait_until([&] {
    popup = desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop");
    cdu = popup ? desktop->find_child_window(popup, "LunavexCDU", "") : 0;
    const auto rect = cdu ? desktop->window_rect(popup) : std::nullopt;
    return rect && rect->width > 1 && !XvfbDisplay::grab(popup).pixels.empty();
  })) << "the CDU never came into the pop-up window";
  fmc.pid = desktop->window_process(cdu);
  ASSERT_GT(fmc.pid, 0);
  const Rect at = desktop->window_rect(popup).value();
  ASSERT_EQ(desktop->window_rect(cdu), at);
  const double scale = at.height / 768.0;
  // The scratchpad line (design units): below the sixth data line, above the first row of keys,
  // within the screen's glass (the face around it changes with the lighting mode, which the
  // update cycle may switch at any tick).
  const int band_top = int(298 * scale), band_bottom = int(340 * scale);
  const int glass_left = int(51 * scale) + 1, glass_right = int(461 * scale) - 1;
  auto screen_rows = [&](const XvfbDisplay::Picture& p, int top, int bottom) {
    return band_of(p, glass_left, top, glass_right, bottom);
  };

  // The docked picture has settled: the face is drawn and two looks a moment apart agree.
  XvfbDisplay::Picture before;
  ASSERT_TRUE(wait_until([&] {
    const auto first = XvfbDisplay::grab(popup);
    std::this_thread::sleep_for(300ms);
    before = XvfbDisplay::grab(popup);
    return before.width == at.width && before.height == at.height && (before.at(20, 700) & 0xFFFFFF) != 0 &&
           before.pixels == first.pixels;
  }, 20s)) << "the docked CDU's picture did not settle";

  const int x = at.left + int((key_a->left + key_a->width / 2.0) * scale);
  const int y = at.top + int((key_a->top + key_a->height / 2.0) * scale);
  ASSERT_TRUE(XvfbDisplay::click(x, y));
  XvfbDisplay::Picture after;
  EXPECT_TRUE(wait_until([&] {
    after = XvfbDisplay::grab(popup);
    return screen_rows(after, band_top, band_bottom) != screen_rows(before, band_top, band_bottom);
  }, 10s)) << "the scratchpad line looked the same after the click on A";
  // Only the scratchpad took the letter: the page above it is as it was.
  const int screen_top = int(31 * scale) + 1;  // the glass's top edge
  EXPECT_TRUE(screen_rows(after, screen_top, band_top) == screen_rows(before, screen_top, band_top))
      << "the page above the scratchpad changed with the click on A";
  write_screenshot(before, "docked_cdu_before_a.png");
  write_screenshot(after, "docked_cdu_after_a.png");
}

TEST_F(SimhostOnX, AClickInsideADockedWindowReachesThatWindow) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  auto desktop = make_sdl_system();
  Simhost host(root, {"--popup", "--no-fmc"});
  ASSERT_GT(host.pid, 0);
  WindowHandle popup = 0;
  ASSERT_TRUE(wait_until([&] { return (popup = desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop")) != 0; }));
  ASSERT_TRUE(desktop->move_window(popup, {300, 100, 254, 384}));

  std::vector<MouseEvent> presses;
  WindowHandlers handlers;
  handlers.mouse_down = [&](const MouseEvent& m) { presses.push_back(m); };
  const auto cdu = desktop->create_window({"LunavexCDU", "", {0, 0, 254, 384}, true, false, true, 0}, handlers);
  ASSERT_NE(cdu, 0u);
  ASSERT_NE(desktop->set_parent(cdu, popup, 0, 0), 0u);
  // simhost keeps what is docked into its pop-up in its save set.
  ASSERT_TRUE(wait_until([&] {
    desktop->do_events();
    return desktop->window_rect(cdu) == Rect{300, 100, 254, 384};
  }));
  std::this_thread::sleep_for(200ms);  // simhost puts the docked window in its save set

  ASSERT_TRUE(XvfbDisplay::click(300 + 40, 100 + 60));
  ASSERT_TRUE(wait_until([&] {
    desktop->do_events();
    return !presses.empty();
  }, 3s));
  EXPECT_EQ(presses.front().button, button::left);
  EXPECT_EQ(presses.front().x, 40);
  EXPECT_EQ(presses.front().y, 60);

  // simhost ends hard: the docked window returns to the desktop and stays.
  ::kill(host.pid, SIGKILL);
  ::waitpid(host.pid, nullptr, 0);
  host.pid = -1;
  ASSERT_TRUE(wait_until([&] {
    desktop->do_events();
    return desktop->parent_of(cdu) == 0;
  }, 3s));
  EXPECT_TRUE(desktop->window_exists(cdu));
  EXPECT_FALSE(desktop->window_exists(popup));
  fmlink::remove_blocks();
}

}  // namespace
