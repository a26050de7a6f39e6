// simhost and the FMC program on a private Xvfb: the program started by simhost docks its CDU
// into the pop-up window, a click inside a docked window reaches that window, a click on a key
// of the docked CDU types into its scratchpad, and when simhost dies the program lives on until
// its watchdog sees the simulator gone and ends it. On a new user's desktop: under a window manager
// the docked CDU shows at its size, the face follows the simulator's time of day, Scroll Lock on
// the default keymap turns the keyboard onto the CDU, dragging the face moves the pop-up, and an
// interrupt ends the whole run in order.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "platform/draw/draw.h"
#include "platform/draw/system_window.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/ipc/shared_block.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "link/gauge_blocks.h"
#include "testkit/testkit.h"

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
  SimulatorRoot() : temp_("simhost_xvfb"), root_(temp_.path()) {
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
  const fs::path& path() const { return root_; }

 private:
  testkit::TempFolder temp_;
  fs::path root_;
};

// simhost started in the simulator root; killed at the end of the test when still running.
struct Simhost {
  pid_t pid = -1;
  // `group`: the process group to join (0 starts a new one led by simhost), as the programs of
  // one terminal line share one; -1 stays in ours.
  Simhost(const SimulatorRoot& root, std::vector<std::string> args, pid_t group = -1) {
    ::setenv("LSAN_OPTIONS", ("suppressions=" + (root.path() / "lsan.supp").string()).c_str(), 1);
    args.insert(args.begin(), (root.path() / "simhost").string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root.path().c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (group >= 0) {
      posix_spawnattr_setpgroup(&attributes, group);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    }
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  // Ends simhost as a terminate signal does; its wait status, -1 when it ran on for ten seconds.
  int terminate();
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

int Simhost::terminate() {
  ::kill(pid, SIGTERM);
  const int status = wait_for_end(pid, 10s);
  if (status != -1) pid = -1;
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
      shot.fill_rect(platform::draw::Rect{x, y, end - x, 1},
                     platform::draw::rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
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

// simhost and the FMC program it starts run in the test's session.
class SimhostOnX : public platform::ipc::testing::OwnSession {
 protected:
  SimhostOnX() { export_session(); }
};

TEST_F(SimhostOnX, TheFmcProgramDocksIntoThePopupAndOutlivesTheHostUntilItsWatchdog) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  // Programs orphaned by simhost's end come to us, so that we see how they end.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto desktop = make_sdl_system("");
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
    // The pop-up opens at the CDU's size; the program then places it.
    Rect popup_rect;
    wait_until([&] {
      popup_rect = desktop->window_rect(popup).value_or(Rect{});
      return popup_rect.left == panel_rect.left + panel_rect.width / 2 - 254;
    }, 10s);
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
    // finds the simulator's window gone (within a tenth of a second; the limit leaves room for
    // the sanitizers' leak check at its exit on a busy machine).
    const int status = wait_for_end(static_cast<pid_t>(fmc), 30s);
    ASSERT_NE(status, -1) << "the FMC program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  fmlink::remove_blocks(session());  // simhost died before it could take them away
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
    std::string session;
    ProcessId pid = 0;
    int status = -1;
    ~EndedFmc() {
      if (pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        status = wait_for_end(static_cast<pid_t>(pid), 5s);
      }
      ::prctl(PR_SET_CHILD_SUBREAPER, 0);
      fmlink::remove_blocks(session);  // simhost was ended before it could take them away
    }
  } fmc{session()};
  auto desktop = make_sdl_system("");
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
  auto desktop = make_sdl_system("");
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
  fmlink::remove_blocks(session());
}

// ---- a new user's desktop ----------------------------------------------------------------

const fs::path kProgramFolder = "Corvane Software/737 Flight Management Computer";

// The pop-up window with the docked CDU inside, once the CDU has come in and the pop-up has
// taken its size.
struct Docked {
  WindowHandle popup = 0, cdu = 0;
};
std::optional<Docked> wait_for_docked_cdu(System& desktop, std::chrono::milliseconds limit = 20s) {
  Docked d;
  if (!wait_until([&] {
        d.popup = desktop.find_window("RZ518FMC", "Corvane 737 FMC Pop");
        d.cdu = d.popup ? desktop.find_child_window(d.popup, "LunavexCDU", "") : 0;
        const auto rect = d.cdu ? desktop.window_rect(d.popup) : std::nullopt;
        return rect && rect->width > 1 && !XvfbDisplay::grab(d.popup).pixels.empty();
      }, limit))
    return std::nullopt;
  return d;
}

// A picture that stays the same for a moment: the program has drawn what it shows.
XvfbDisplay::Picture settled_picture(WindowHandle window) {
  XvfbDisplay::Picture now;
  wait_until([&] {
    const auto first = XvfbDisplay::grab(window);
    std::this_thread::sleep_for(300ms);
    now = XvfbDisplay::grab(window);
    return !now.pixels.empty() && now.pixels == first.pixels;
  }, 20s);
  return now;
}

// Which of the CDU faces a picture of the docked CDU (at full size) shows: the face file whose
// pixels agree with most of a grid of points on the bezel, outside the screen's glass; "" when
// none agrees with nine in ten of them.
std::string face_shown(const XvfbDisplay::Picture& picture, const fs::path& images) {
  if (picture.width != 508 || picture.height != 768) return "";
  std::string best;
  int best_hits = 0, points = 0;
  for (const char* face : {"fmc_bg", "fmc_nt", "fmc_lt", "fmc_off"}) {
    const auto bitmap = platform::draw::Surface::load_bitmap(images / (std::string(face) + ".BMP"));
    int hits = 0;
    points = 0;
    for (int y = 4; y < 768; y += 12)
      for (int x = 4; x < 508; x += 12) {
        if (x > 40 && x < 470 && y > 20 && y < 350) continue;  // the glass and the text on it
        ++points;
        const auto want = bitmap.pixel(x, y);
        const std::uint32_t got = picture.at(x, y);
        hits += ((got >> 16) & 0xFF) == want.r && ((got >> 8) & 0xFF) == want.g && (got & 0xFF) == want.b;
      }
    if (hits > best_hits) best_hits = hits, best = face;
  }
  return best_hits * 10 >= points * 9 ? best : "";
}

// A point of the face's bezel that no key holds and no sizing edge is near.
std::pair<int, int> bare_face_point(const fs::path& program) {
  lunavex::NavDatabase nav;
  lunavex::load_mouse_list(nav, program / "Data");
  for (int y = 20; y < 760; y += 4)
    for (int x = 20; x < 490; x += 4) {
      bool on_key = false;
      for (const auto& k : nav.cdu_keys)
        on_key = on_key || (k.width > 0 && x >= k.left - 4 && x <= k.left + k.width + 4 && y >= k.top - 4 &&
                            y <= k.top + k.height + 4);
      if (!on_key && !(x > 40 && x < 470 && y > 20 && y < 350)) return {x, y};
    }
  return {-1, -1};
}

// Started as ./run.sh starts it, on a desktop with a window manager: the pop-up window has the
// CDU's size, is mapped, and shows the face.
TEST_F(SimhostOnX, UnderAWindowManagerTheDockedCduShowsAtItsSize) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  if (!display.start_window_manager()) GTEST_SKIP() << display.why_not();
  SimulatorRoot root;
  auto desktop = make_sdl_system("");
  Simhost host(root, {"--popup", "--clock", "2026-06-21T12:00"});
  ASSERT_GT(host.pid, 0);
  const auto docked = wait_for_docked_cdu(*desktop);
  ASSERT_TRUE(docked) << "the CDU never came into the pop-up window";
  ASSERT_TRUE(wait_until([&] { return desktop->window_rect(docked->popup)->width == 508; }));
  const Rect popup = desktop->window_rect(docked->popup).value();
  EXPECT_EQ(popup.width, 508);
  EXPECT_EQ(popup.height, 768);
  EXPECT_EQ(desktop->window_rect(docked->cdu), popup);
  const auto picture = settled_picture(docked->popup);
  ASSERT_EQ(picture.width, 508);  // mapped and on the screen
  EXPECT_EQ(face_shown(picture, root.path() / kProgramFolder / "Images.Default"), "fmc_bg");
  write_screenshot(picture, "docked_cdu_window_manager.png");
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "desktop_window_manager.png");
  EXPECT_EQ(host.terminate(), 0);
}

// The lighting follows the sun at the simulator's clock for the aircraft at its EGLL gate: the
// day face at noon, the unlit face in the small hours.
TEST_F(SimhostOnX, TheDockedStartShowsTheFaceOfTheSimulatorsTimeOfDay) {
  const std::pair<const char*, const char*> cases[] = {{"2026-06-21T12:00", "fmc_bg"}, {"2026-01-15T02:00", "fmc_off"}};
  for (auto [clock, face] : cases) {
    SCOPED_TRACE(clock);
    XvfbDisplay display(1280, 1024);
    NEED_DISPLAY(display);
    SimulatorRoot root;
    auto desktop = make_sdl_system("");
    Simhost host(root, {"--popup", "--clock", clock});
    ASSERT_GT(host.pid, 0);
    const auto docked = wait_for_docked_cdu(*desktop);
    ASSERT_TRUE(docked);
    // The first cycles link the blocks and look at the sun.
    std::string shown;
    EXPECT_TRUE(wait_until([&] {
      shown = face_shown(settled_picture(docked->popup), root.path() / kProgramFolder / "Images.Default");
      return shown == face;
    }, 15s)) << "shows " << shown;
    EXPECT_EQ(host.terminate(), 0);
  }
}

// Xvfb's keymap binds Scroll_Lock to no modifier, so no light ever shows it: the key's own
// toggle turns the PC keyboard onto the CDU.
TEST_F(SimhostOnX, ScrollLockOnTheDefaultKeymapTurnsTheKeyboardOntoTheCdu) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  auto desktop = make_sdl_system("");
  Simhost host(root, {"--popup", "--clock", "2026-06-21T12:00"});
  ASSERT_GT(host.pid, 0);
  const auto docked = wait_for_docked_cdu(*desktop);
  ASSERT_TRUE(docked);
  const Rect at = desktop->window_rect(docked->popup).value();
  // The scratchpad line within the screen's glass (design units at full size).
  const auto scratchpad = [](const XvfbDisplay::Picture& p) { return band_of(p, 52, 298, 460, 340); };
  const auto [fx, fy] = bare_face_point(root.path() / kProgramFolder);
  ASSERT_TRUE(XvfbDisplay::move_pointer(at.left + fx, at.top + fy));  // keys go where the pointer is
  const auto before = settled_picture(docked->popup);
  ASSERT_FALSE(scratchpad(before).empty());

  // Without Scroll Lock a letter is not the CDU's.
  ASSERT_TRUE(XvfbDisplay::type_key("c"));
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(scratchpad(settled_picture(docked->popup)) == scratchpad(before));

  ASSERT_TRUE(XvfbDisplay::type_key("Scroll_Lock"));
  std::this_thread::sleep_for(300ms);  // the watchdog looks every tenth of a second
  ASSERT_TRUE(XvfbDisplay::type_key("a"));
  ASSERT_TRUE(XvfbDisplay::type_key("b"));
  XvfbDisplay::Picture typed;
  EXPECT_TRUE(wait_until([&] {
    typed = settled_picture(docked->popup);
    return scratchpad(typed) != scratchpad(before);
  }, 10s)) << "the letters did not reach the scratchpad";
  write_screenshot(typed, "docked_cdu_scroll_lock_ab.png");

  // Scroll Lock again: the keyboard is the desktop's once more.
  ASSERT_TRUE(XvfbDisplay::type_key("Scroll_Lock"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(XvfbDisplay::type_key("d"));
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(scratchpad(settled_picture(docked->popup)) == scratchpad(typed));
  EXPECT_EQ(host.terminate(), 0);
}

// Dragging the face past RequiredMouseMove moves the pop-up window that holds the docked CDU,
// with real pointer events, on a bare display and under a window manager.
TEST_F(SimhostOnX, DraggingTheDockedFaceMovesThePopup) {
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "window manager" : "bare display");
    XvfbDisplay display(1280, 1024);
    NEED_DISPLAY(display);
    if (managed && !display.start_window_manager()) GTEST_SKIP() << display.why_not();
    SimulatorRoot root;
    auto desktop = make_sdl_system("");
    Simhost host(root, {"--popup", "--clock", "2026-06-21T12:00"});
    ASSERT_GT(host.pid, 0);
    const auto docked = wait_for_docked_cdu(*desktop);
    ASSERT_TRUE(docked);
    settled_picture(docked->popup);
    const Rect before = desktop->window_rect(docked->popup).value();
    const auto [fx, fy] = bare_face_point(root.path() / kProgramFolder);
    ASSERT_GE(fx, 0);
    ASSERT_TRUE(XvfbDisplay::drag(before.left + fx, before.top + fy, before.left + fx - 150, before.top + fy + 90));
    Rect after;
    EXPECT_TRUE(wait_until([&] {
      after = desktop->window_rect(docked->popup).value_or(Rect{});
      return after.left == before.left - 150 && after.top == before.top + 90;
    }, 5s)) << "from " << before.left << "," << before.top << " to " << after.left << "," << after.top;
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(desktop->parent_of(docked->cdu), docked->popup);
    EXPECT_EQ(host.terminate(), 0);
  }
}

// ---- the pop-up's life-cycle with simhost answering the FMC program's requests ------------

// The context menu's items, pixels from the menu's top-left corner (the menu opens where the
// right button went down): the middle of Dock, Undock and EXIT FMC.
constexpr std::pair<int, int> kMenuDock{108, 72}, kMenuUndock{108, 97}, kMenuExit{108, 219};
// Where the right button opens the menu on the face: room below and to the right for all of it.
constexpr std::pair<int, int> kMenuAt{100, 400};
// The exit question centred on a full-size face: the middle of its YES.
constexpr std::pair<int, int> kExitYes{194, 450};

// simhost's colour under the pop-up: its panel window.
constexpr std::uint32_t kPanelColour = 0xFF505860;

// Opens the context menu on the CDU picture `cdu` (at `at` on the screen) and clicks `item`
// once the menu shows.
bool choose_menu_item(WindowHandle cdu, const Rect& at, std::pair<int, int> item) {
  const auto before = XvfbDisplay::grab(cdu);
  if (!XvfbDisplay::click(at.left + kMenuAt.first, at.top + kMenuAt.second, 3)) return false;
  const int x = kMenuAt.first + item.first, y = kMenuAt.second + item.second;
  if (!wait_until([&] {
        const auto now = XvfbDisplay::grab(cdu);
        return now.width == before.width && now.height > y && now.at(x, y) != before.at(x, y);
      }, 10s))
    return false;
  return XvfbDisplay::click(at.left + x, at.top + y);
}

// What the screen shows at the pop-up's place, a grid of points of it.
std::vector<std::uint32_t> screen_points(System& desktop, const Rect& at) {
  const auto screen = XvfbDisplay::grab(desktop.desktop_window());
  std::vector<std::uint32_t> points;
  for (int y = 20; y < at.height; y += 60)
    for (int x = 20; x < at.width; x += 60)
      if (at.left + x < screen.width && at.top + y < screen.height) points.push_back(screen.at(at.left + x, at.top + y));
  return points;
}

// The same grid of points of a window's own picture.
std::vector<std::uint32_t> window_points(const XvfbDisplay::Picture& picture) {
  std::vector<std::uint32_t> points;
  for (int y = 20; y < picture.height; y += 60)
    for (int x = 20; x < picture.width; x += 60) points.push_back(picture.at(x, y));
  return points;
}

// A new user's desktop: Xvfb with openbox, simhost started at noon as ./run.sh starts it, and
// the FMC's CDU docked into the pop-up, its picture settled.
struct DockedDesktop {
  XvfbDisplay display{1280, 1024};
  SimulatorRoot root;
  std::unique_ptr<System> desktop;
  std::optional<Simhost> host;
  std::optional<Docked> docked;
  XvfbDisplay::Picture cdu;  // the docked CDU's picture once settled
  Rect at;                   // where the pop-up stands

  // Why the desktop cannot be had here (no Xvfb, no window manager); empty when it can.
  std::string unavailable() {
    if (!display.available()) return display.why_not();
    if (!display.start_window_manager()) return display.why_not();
    return "";
  }
  // Starts simhost and waits for the docked CDU; false when it never docked.
  bool start() {
    desktop = make_sdl_system("");
    host.emplace(root, std::vector<std::string>{"--popup", "--clock", "2026-06-21T12:00"});
    if (host->pid <= 0 || !(docked = wait_for_docked_cdu(*desktop))) return false;
    cdu = settled_picture(docked->popup);
    at = desktop->window_rect(docked->popup).value_or(Rect{});
    return true;
  }
};

#define START_DOCKED(d)                                                   \
  if (const std::string why = (d).unavailable(); !why.empty()) GTEST_SKIP() << why; \
  ASSERT_TRUE((d).start()) << "the CDU never came into the pop-up window"

// Menu Undock puts the CDU into the program's own window and simhost hides the pop-up; menu
// Dock asks for the pop-up again, simhost shows it and answers, and the CDU docks into it.
TEST_F(SimhostOnX, MenuUndockThenDockDocksAgain) {
  DockedDesktop d;
  START_DOCKED(d);
  auto& desktop = d.desktop;
  const auto& docked = d.docked;
  const auto& root = d.root;
  const Rect popup_at = d.at;

  ASSERT_TRUE(choose_menu_item(docked->cdu, popup_at, kMenuUndock));
  WindowHandle form = 0;
  ASSERT_TRUE(wait_until([&] {
    form = desktop->find_window("LunavexFMC", "");
    return form != 0 && desktop->parent_of(docked->cdu) == form && XvfbDisplay::grab(docked->popup).pixels.empty() &&
           !XvfbDisplay::grab(form).pixels.empty();
  })) << "the CDU did not come out into its own window, or the pop-up stayed";
  const auto undocked = settled_picture(form);
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_undocked.png");
  EXPECT_EQ(face_shown(undocked, root.path() / kProgramFolder / "Images.Default"), "fmc_bg");

  const Rect form_at = desktop->window_rect(form).value();
  ASSERT_TRUE(choose_menu_item(docked->cdu, form_at, kMenuDock));
  ASSERT_TRUE(wait_until([&] {
    const auto picture = XvfbDisplay::grab(docked->popup);
    return desktop->parent_of(docked->cdu) == docked->popup && picture.width == 508 && XvfbDisplay::grab(form).pixels.empty();
  })) << "the CDU did not dock again";
  const auto again = settled_picture(docked->popup);
  EXPECT_EQ(face_shown(again, root.path() / kProgramFolder / "Images.Default"), "fmc_bg");
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_docked_again.png");
  EXPECT_EQ(d.host->terminate(), 0);
}

// The pop-up is owned by the simulator's main window: a click on the main window raises it
// under a window manager, and the docked CDU stays in view above it. Another program's window
// over the CDU shows when the window manager has raised the main window: it goes under.
TEST_F(SimhostOnX, AClickOnTheMainWindowLeavesTheDockedCduInView) {
  DockedDesktop d;
  START_DOCKED(d);
  auto& desktop = d.desktop;
  const Rect at = d.at;
  const auto& cdu = d.cdu;
  ASSERT_EQ(screen_points(*desktop, at), window_points(cdu)) << "the CDU was not in view to begin with";

  // A window of another program over the middle of the CDU, raised by a click on it.
  constexpr std::uint32_t kOther = 0xFFC03080;
  const platform::draw::Surface other_pixels(120, 120, platform::draw::rgb(0xC0, 0x30, 0x80));
  WindowHandle other = 0;
  WindowHandlers handlers;
  handlers.paint = [&] { platform::draw::SystemWindow(*desktop, other).present(other_pixels, other_pixels.rect()); };
  other = desktop->create_window({"OtherProgram", "other", {at.left + 200, at.top + 300, 120, 120}, true, false, false, 0}, handlers);
  ASSERT_NE(other, 0u);
  const auto other_at = [&] { return desktop->window_rect(other).value_or(Rect{}); };
  const auto other_shown = [&] {
    desktop->do_events();
    const Rect o = other_at();
    const auto screen = XvfbDisplay::grab(desktop->desktop_window());
    return o.width > 0 && screen.width > o.left + 60 && screen.at(o.left + 60, o.top + 60) == kOther;
  };
  ASSERT_TRUE(wait_until([&] {
    if (other_shown()) return true;
    XvfbDisplay::click(other_at().left + 60, other_at().top + 60);
    return false;
  })) << "the other window did not come above the CDU";

  // A point of the panel beside the pop-up: the main window comes up, the other window under it.
  ASSERT_TRUE(XvfbDisplay::click(at.right() + 40, at.top + 200));
  ASSERT_TRUE(wait_until([&] { return !other_shown(); }, 10s)) << "the main window was not raised";
  const auto after = screen_points(*desktop, at);
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_main_window_clicked.png");
  EXPECT_EQ(after, window_points(cdu)) << "the main window covered the docked CDU";
  desktop->destroy_window(other);
  EXPECT_EQ(d.host->terminate(), 0);
}

// EXIT FMC on the docked CDU: the program ends, simhost hides the pop-up, and the panel shows
// where the pop-up was; no pixel of it remains.
TEST_F(SimhostOnX, AfterExitFmcNoPopupPixelRemains) {
  DockedDesktop d;
  START_DOCKED(d);
  auto& desktop = d.desktop;
  const auto& docked = d.docked;
  const Rect at = d.at;

  ASSERT_TRUE(choose_menu_item(docked->cdu, at, kMenuExit));
  // The exit question over the CDU, its YES drawn in yellow; YES ends the program.
  ASSERT_TRUE(wait_until([&] {
    const auto now = XvfbDisplay::grab(docked->popup);
    bool yellow = false;
    for (int y = kExitYes.second - 14; y < kExitYes.second + 14 && now.width > 0; ++y)
      for (int x = kExitYes.first - 38; x < kExitYes.first + 38; ++x) yellow = yellow || now.at(x, y) == 0xFFFFFF00;
    return yellow;
  }, 10s)) << "no exit question";
  ASSERT_TRUE(XvfbDisplay::click(at.left + kExitYes.first, at.top + kExitYes.second));
  ASSERT_TRUE(wait_until([&] { return !desktop->window_exists(docked->cdu); })) << "the FMC program did not end";
  std::vector<std::uint32_t> shown;
  EXPECT_TRUE(wait_until([&] {
    shown = screen_points(*desktop, at);
    return XvfbDisplay::grab(docked->popup).pixels.empty() &&
           std::all_of(shown.begin(), shown.end(), [](std::uint32_t p) { return p == kPanelColour; });
  })) << "the pop-up is still on the screen";
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_after_exit.png");
  EXPECT_EQ(d.host->terminate(), 0);
}

// Ctrl-C on the terminal line reaches every program of it: each ends in order with code 0, and
// nothing of the session stays in shared memory.
TEST_F(SimhostOnX, AnInterruptEndsTheRunInOrder) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  SimulatorRoot root;
  auto desktop = make_sdl_system("");
  // Both programs in one process group of their own, as a shell's foreground job: simhost, and
  // the FMC program started as simhost starts it.
  Simhost host(root, {"--popup", "--no-fmc", "--clock", "2026-06-21T12:00"}, 0);
  ASSERT_GT(host.pid, 0);
  // The FMC program starts once the simulator's windows are up, as simhost starts it.
  ASSERT_TRUE(wait_until([&] { return desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop") != 0; }));
  pid_t fmc = -1;
  {
    std::string program = (root.path() / kProgramFolder / "lunavex").string();
    std::string docked_arg = "/fs";
    char* argv[] = {program.data(), docked_arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root.path().c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, host.pid);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ASSERT_EQ(posix_spawn(&fmc, program.c_str(), &actions, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  const auto docked = wait_for_docked_cdu(*desktop);
  if (!docked) ::kill(fmc, SIGKILL);
  ASSERT_TRUE(docked);
  settled_picture(docked->popup);
  ASSERT_FALSE(platform::ipc::list_session_objects(session()).empty());

  ASSERT_EQ(::kill(-host.pid, SIGINT), 0);
  const int fmc_status = wait_for_end(fmc, 10s);
  const int host_status = wait_for_end(host.pid, 10s);
  if (fmc_status == -1) ::kill(fmc, SIGKILL), ::waitpid(fmc, nullptr, 0);
  host.pid = host_status == -1 ? host.pid : -1;
  EXPECT_TRUE(WIFEXITED(fmc_status) && WEXITSTATUS(fmc_status) == 0)
      << "the FMC program: status " << fmc_status << (WIFSIGNALED(fmc_status) ? " signal " : "")
      << (WIFSIGNALED(fmc_status) ? WTERMSIG(fmc_status) : 0);
  EXPECT_TRUE(WIFEXITED(host_status) && WEXITSTATUS(host_status) == 0) << "simhost: status " << host_status;
  const auto left = platform::ipc::list_session_objects(session());
  EXPECT_TRUE(left.empty()) << left.size() << " objects left, the first " << left.front();
}

}  // namespace
