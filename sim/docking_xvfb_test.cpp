// simhost with the gauge module and the FMC program on a private Xvfb: a click on the FMC gauge
// starts the program, which docks its CDU into the module's pop-up window; a click inside a
// docked window reaches that window, a click on a key of the docked CDU types into its
// scratchpad, and when simhost dies the program lives on until its watchdog sees the simulator
// gone and ends it. On a new user's desktop: under a window manager the docked CDU shows at its
// size, the face follows the simulator's time of day, Scroll Lock on the default keymap turns
// the keyboard onto the CDU, dragging the face moves the pop-up, and an interrupt ends the whole
// run in order.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "gauges/panels/artwork.h"
#include "platform/draw/draw.h"
#include "platform/draw/system_window.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/ipc/shared_block.h"
#include "platform/win/system.h"
#include "platform/win/xvfb_display.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "sim/program_runs.h"
#include "testkit/testkit.h"

extern char** environ;
// SDL keeps its session-bus connection for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace fs = std::filesystem;
using namespace platform::win;
using namespace std::chrono_literals;
using simhost::testing::kProgramFolder;
using simhost::testing::open_fmc_by_click;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;
using testkit::wait_until;

const fs::path kSimhost = "simhost";

// The wait status of `pid` (a child of ours) once it ends; -1 when it runs on past the limit.
int wait_for_end(pid_t pid, std::chrono::milliseconds limit) {
  int status = -1;
  wait_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  return status;
}

// What simhost writes on its standard output once `window`, docked into its pop-up window, is
// in its save set.
std::string kept_in_save_set(WindowHandle window) {
  char line[64];
  std::snprintf(line, sizeof line, "window %#llx docked", static_cast<unsigned long long>(window));
  return line;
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

// simhost and the FMC program its module starts run in the test's session.
class SimhostOnX : public platform::ipc::testing::OwnSession {
 protected:
  SimhostOnX() { export_session(); }
};

// A simulator root of the test's own with the gauge module, which simhost loads.
struct CockpitRoot : simhost::testing::SimulatorRoot {
  explicit CockpitRoot(const std::string& name) : SimulatorRoot(name) { add_gauge_module(); }
};

TEST_F(SimhostOnX, TheFmcProgramDocksIntoThePopupAndOutlivesTheHostUntilItsWatchdog) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_xvfb");
  // Programs orphaned by simhost's end come to us, so that we see how they end.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  auto desktop = make_sdl_system(session());
  WindowHandle popup = 0, cdu = 0;
  {
    ProgramRun host(root, kSimhost, {});
    ASSERT_TRUE(host.started());
    ASSERT_NE(open_fmc_by_click(*desktop, session()), 0u) << "a click on the FMC gauge made no pop-up window";
    ASSERT_TRUE(wait_until([&] {
      popup = desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop");
      cdu = popup ? desktop->find_child_window(popup, "LunavexCDU", "") : 0;
      return cdu != 0 && desktop->window_rect(popup).value_or(Rect{}).width > 1;
    }, 60s)) << "the CDU never came into the pop-up window";

    // StartPos 0 of the built settings: centred on the panel below simhost's 40-pixel strip.
    const auto panel = desktop->find_child_window(desktop->find_window("FS98MAIN", ""), "FS98CHILD", "Main Panel");
    const Rect panel_rect = desktop->window_rect(panel).value();
    // The module's pop-up opens at a pixel; the program places it and gives it the CDU's size.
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

    ASSERT_TRUE(host.wait_for_output(kept_in_save_set(cdu))) << "simhost did not keep the docked CDU";
    const ProcessId fmc = desktop->window_process(cdu);
    ASSERT_GT(fmc, 0);
    EXPECT_NE(fmc, host.pid());  // a process of its own
    EXPECT_EQ(desktop->window_process(popup), host.pid());
    EXPECT_EQ(host.stop(SIGKILL), 128 + SIGKILL);  // the simulator crashes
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

std::string text_of(const Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.left) + "+" + std::to_string(r.top);
}

// The pop-up window with the docked CDU inside, once the CDU has come in, the program has placed
// the pop-up where its settings put it (StartPos 0 of the built settings: centred on the panel)
// at the CDU's full size, and the face is drawn.
struct Docked {
  WindowHandle popup = 0, cdu = 0;
  Rect at;  // the pop-up on the screen
};
std::optional<Docked> wait_for_docked_cdu(System& desktop) {
  Docked d;
  std::string seen;
  if (!wait_until([&] {
        d.popup = desktop.find_window("RZ518FMC", "Corvane 737 FMC Pop");
        d.cdu = d.popup ? desktop.find_child_window(d.popup, "LunavexCDU", "") : 0;
        const auto panel = desktop.find_child_window(desktop.find_window("FS98MAIN", ""), "FS98CHILD", "Main Panel");
        const auto panel_rect = desktop.window_rect(panel);
        const auto popup_rect = d.cdu ? desktop.window_rect(d.popup) : std::nullopt;
        seen = d.popup == 0 ? "no pop-up" : d.cdu == 0 ? "nothing docked" : "";
        if (!panel_rect || !popup_rect) return false;
        d.at = *popup_rect;
        const Rect placed{panel_rect->left + panel_rect->width / 2 - 254, panel_rect->top + panel_rect->height / 2 - 384,
                          508, 768};
        const Rect cdu_rect = desktop.window_rect(d.cdu).value_or(Rect{});
        seen = "pop-up " + text_of(d.at) + ", placed " + text_of(placed) + ", CDU " + text_of(cdu_rect);
        if (d.at != placed || cdu_rect != d.at) return false;
        const auto picture = XvfbDisplay::grab(d.popup);
        seen += ", face drawn: " + std::to_string(picture.width == 508 && (picture.at(20, 700) & 0xFFFFFF) != 0);
        return picture.width == 508 && (picture.at(20, 700) & 0xFFFFFF) != 0;  // not the pop-up's own black
      }, 60s)) {
    ADD_FAILURE() << "the CDU never came into its place in the pop-up window: " << seen;
    return std::nullopt;
  }
  return d;
}

// simhost's arguments for a start at noon in flight above the gate. Parked, the module feeds a
// ground speed of a hundredth of a knot, with which the FMC's ETA overflows: its message box
// then stands over the CDU and takes the keyboard.
std::vector<std::string> flying_at_noon(const fs::path& root) {
  testkit::write_file(root / "flying.txt", "start air 51.4724 -0.4891 3000 180 250 EGLL\nengines running\n");
  return {"--clock", "2026-06-21T12:00", "--scenario", (root / "flying.txt").string()};
}

// Clicks the FMC gauge and waits for the program it starts to dock its CDU into its place.
std::optional<Docked> click_and_wait_for_docked_cdu(System& desktop, std::string_view session) {
  if (open_fmc_by_click(desktop, session) == 0) return std::nullopt;
  return wait_for_docked_cdu(desktop);
}

// Whether `picture` shows the bitmap `file` with its top left corner at (x, y): nine in ten of
// its pixels agree.
bool shows_bitmap(const XvfbDisplay::Picture& picture, const fs::path& file, int x, int y) {
  const auto bitmap = platform::draw::Surface::load_bitmap(file);
  if (bitmap.width() <= 0 || x + bitmap.width() > picture.width || y + bitmap.height() > picture.height) return false;
  int hits = 0;
  for (int by = 0; by < bitmap.height(); ++by)
    for (int bx = 0; bx < bitmap.width(); ++bx) {
      const auto want = bitmap.pixel(bx, by);
      const std::uint32_t got = picture.at(x + bx, y + by);
      hits += ((got >> 16) & 0xFF) == want.r && ((got >> 8) & 0xFF) == want.g && (got & 0xFF) == want.b;
    }
  return hits * 10 >= bitmap.width() * bitmap.height() * 9;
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

// The FMC program's first write to the blocks: it has linked with the simulator and taken what
// the blocks hold (the time of day among it), in the cockpit session `session`.
bool wait_for_link(std::string_view session) {
  auto change = fmlink::open_block(session, fmlink::BlockId::Change);
  if (!change.valid()) return false;
  return wait_until([&] {
    return reinterpret_cast<const volatile fmlink::FM_Change*>(change.data())->panel_change == fmlink::kChangedByFmc;
  });
}

TEST_F(SimhostOnX, AClickOnALetterKeyOfTheDockedCduTypesIntoItsScratchpad) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_xvfb");
  const fs::path program = root.path() / kProgramFolder;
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
  auto desktop = make_sdl_system(session());
  // At noon, so that the lighting the first cycles choose is the day lighting the program
  // starts with; in the air, the CDU powered (simhost's window starts cold and dark at the gate).
  ProgramRun host(root, kSimhost, flying_at_noon(root.path()));
  ASSERT_TRUE(host.started());
  const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
  ASSERT_TRUE(docked) << "the CDU never came into its place in the pop-up window";
  fmc.pid = desktop->window_process(docked->cdu);
  ASSERT_GT(fmc.pid, 0);
  ASSERT_TRUE(wait_for_link(session())) << "the program never linked";
  const Rect at = docked->at;
  // The scratchpad line (design units): below the sixth data line, above the first row of keys,
  // within the screen's glass.
  const int band_top = 298, band_bottom = 340, glass_left = 52, glass_right = 460;
  auto screen_rows = [&](const XvfbDisplay::Picture& p, int top, int bottom) {
    return band_of(p, glass_left, top, glass_right, bottom);
  };

  const auto before = XvfbDisplay::grab(docked->popup);
  const int x = at.left + key_a->left + key_a->width / 2;
  const int y = at.top + key_a->top + key_a->height / 2;
  ASSERT_TRUE(XvfbDisplay::click(x, y));
  XvfbDisplay::Picture after;
  EXPECT_TRUE(wait_until([&] {
    after = XvfbDisplay::grab(docked->popup);
    return screen_rows(after, band_top, band_bottom) != screen_rows(before, band_top, band_bottom);
  })) << "the scratchpad line looked the same after the click on A";
  // Only the scratchpad took the letter: the page above it is as it was.
  const int screen_top = 32;  // the glass's top edge
  EXPECT_TRUE(screen_rows(after, screen_top, band_top) == screen_rows(before, screen_top, band_top))
      << "the page above the scratchpad changed with the click on A";
  write_screenshot(before, "docked_cdu_before_a.png");
  write_screenshot(after, "docked_cdu_after_a.png");
}

TEST_F(SimhostOnX, AClickInsideADockedWindowReachesThatWindow) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_xvfb");
  // In place of the FMC program, one that only waits for simhost to end: the click makes the
  // module's pop-up window, and a window of the test's own docks into it.
  const fs::path program = root.program_folder() / "lunavex";
  fs::remove(program);
  testkit::write_file(program, "#!/bin/sh\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.2; done\n");
  fs::permissions(program, fs::perms::owner_all);
  auto desktop = make_sdl_system(session());
  ProgramRun host(root, kSimhost, {});
  ASSERT_TRUE(host.started());
  const WindowHandle popup = open_fmc_by_click(*desktop, session());
  ASSERT_NE(popup, 0u);
  ASSERT_TRUE(desktop->move_window(popup, {300, 100, 254, 384}));

  std::vector<MouseEvent> presses;
  WindowHandlers handlers;
  handlers.mouse_down = [&](const MouseEvent& m) { presses.push_back(m); };
  const auto cdu = desktop->create_window({"LunavexCDU", "", {0, 0, 254, 384}, true, false, true, 0}, handlers);
  ASSERT_NE(cdu, 0u);
  ASSERT_NE(desktop->set_parent(cdu, popup, 0, 0), 0u);
  ASSERT_TRUE(pump_until(*desktop, [&] { return desktop->window_rect(cdu) == Rect{300, 100, 254, 384}; }));
  // simhost keeps what is docked into its pop-up in its save set.
  ASSERT_TRUE(host.wait_for_output(kept_in_save_set(cdu))) << "simhost did not keep the docked window";

  ASSERT_TRUE(XvfbDisplay::click(300 + 40, 100 + 60));
  ASSERT_TRUE(pump_until(*desktop, [&] { return !presses.empty(); }));
  EXPECT_EQ(presses.front().button, button::left);
  EXPECT_EQ(presses.front().x, 40);
  EXPECT_EQ(presses.front().y, 60);

  // simhost ends hard: the docked window returns to the desktop and stays.
  EXPECT_EQ(host.stop(SIGKILL), 128 + SIGKILL);
  ASSERT_TRUE(pump_until(*desktop, [&] { return desktop->parent_of(cdu) == 0; }));
  EXPECT_TRUE(desktop->window_exists(cdu));
  EXPECT_FALSE(desktop->window_exists(popup));
  fmlink::remove_blocks(session());
}

// ---- a new user's desktop ----------------------------------------------------------------

// Started as ./run.sh starts it, on a desktop with a window manager: the pop-up window has the
// CDU's size, is mapped, and shows the face.
TEST_F(SimhostOnX, UnderAWindowManagerTheDockedCduShowsAtItsSize) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  if (!display.start_window_manager()) GTEST_SKIP() << display.why_not();
  CockpitRoot root("simhost_xvfb");
  auto desktop = make_sdl_system(session());
  ProgramRun host(root, kSimhost, flying_at_noon(root.path()));
  ASSERT_TRUE(host.started());
  const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
  ASSERT_TRUE(docked) << "the CDU never came into its place in the pop-up window";
  EXPECT_EQ(docked->at.width, 508);
  EXPECT_EQ(docked->at.height, 768);
  EXPECT_EQ(desktop->window_rect(docked->cdu), docked->at);
  std::string shown;
  EXPECT_TRUE(wait_until([&] {
    shown = face_shown(XvfbDisplay::grab(docked->popup), root.path() / kProgramFolder / "Images.Default");
    return shown == "fmc_bg";
  })) << "shows " << shown;
  write_screenshot(XvfbDisplay::grab(docked->popup), "docked_cdu_window_manager.png");
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "desktop_window_manager.png");
  EXPECT_EQ(host.stop(), 0);
}

// The lighting follows the sun at the simulator's clock for the aircraft at its EGLL gate: the
// day face at noon, the unlit face in the small hours.
TEST_F(SimhostOnX, TheDockedStartShowsTheFaceOfTheSimulatorsTimeOfDay) {
  const std::pair<const char*, const char*> cases[] = {{"2026-06-21T12:00", "fmc_bg"}, {"2026-01-15T02:00", "fmc_off"}};
  for (const auto& [clock, name] : cases) {
    const std::string face = name;
    SCOPED_TRACE(clock);
    XvfbDisplay display(1280, 1024);
    NEED_DISPLAY(display);
    CockpitRoot root("simhost_xvfb");
    auto desktop = make_sdl_system(session());
    ProgramRun host(root, kSimhost, {"--clock", clock});
    ASSERT_TRUE(host.started());
    const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
    ASSERT_TRUE(docked);
    // The first cycles link the blocks and look at the sun.
    std::string shown;
    EXPECT_TRUE(wait_until([&] {
      shown = face_shown(XvfbDisplay::grab(docked->popup), root.path() / kProgramFolder / "Images.Default");
      return shown == face;
    })) << "shows " << shown;
    EXPECT_EQ(host.stop(), 0);
  }
}

// Xvfb's keymap binds Scroll_Lock to no modifier, so no light ever shows it: the key's own
// toggle turns the PC keyboard onto the CDU, and the keyboard light on the face says so.
TEST_F(SimhostOnX, ScrollLockOnTheDefaultKeymapTurnsTheKeyboardOntoTheCdu) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_xvfb");
  auto desktop = make_sdl_system(session());
  ProgramRun host(root, kSimhost, flying_at_noon(root.path()));
  ASSERT_TRUE(host.started());
  const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
  ASSERT_TRUE(docked);
  ASSERT_TRUE(wait_for_link(session()));
  const Rect at = docked->at;
  const fs::path buttons = root.path() / kProgramFolder / "Images.Default" / "Buttons";
  // The keyboard light at (40, 5) of the day face, as the program shows it now; each wait on it
  // comes after the keys typed before it have been taken or refused, as they arrive in order.
  const auto keyboard_light = [&](const char* state) {
    return wait_until([&] {
      return shows_bitmap(XvfbDisplay::grab(docked->popup), buttons / (std::string("key_") + state + ".BMP"), 40, 5);
    });
  };
  // The scratchpad line within the screen's glass (design units at full size).
  const auto scratchpad = [&] { return band_of(XvfbDisplay::grab(docked->popup), 52, 298, 460, 340); };
  const auto [fx, fy] = bare_face_point(root.path() / kProgramFolder);
  ASSERT_TRUE(XvfbDisplay::move_pointer(at.left + fx, at.top + fy));  // keys go where the pointer is
  ASSERT_TRUE(keyboard_light("off"));
  const auto empty = scratchpad();
  ASSERT_FALSE(empty.empty());

  // Without Scroll Lock a letter is not the CDU's.
  ASSERT_TRUE(XvfbDisplay::type_key("c"));
  ASSERT_TRUE(XvfbDisplay::type_key("Scroll_Lock"));
  ASSERT_TRUE(keyboard_light("on")) << "Scroll Lock did not light the keyboard light";
  EXPECT_TRUE(scratchpad() == empty) << "the C typed before Scroll Lock reached the scratchpad";

  ASSERT_TRUE(XvfbDisplay::type_key("a"));
  ASSERT_TRUE(XvfbDisplay::type_key("b"));
  ASSERT_TRUE(XvfbDisplay::type_key("Scroll_Lock"));
  ASSERT_TRUE(keyboard_light("off"));
  const auto typed = scratchpad();
  EXPECT_TRUE(typed != empty) << "the letters did not reach the scratchpad";
  write_screenshot(XvfbDisplay::grab(docked->popup), "docked_cdu_scroll_lock_ab.png");

  // Scroll Lock again: the keyboard is the desktop's once more.
  ASSERT_TRUE(XvfbDisplay::type_key("d"));
  ASSERT_TRUE(XvfbDisplay::type_key("Scroll_Lock"));
  ASSERT_TRUE(keyboard_light("on"));
  EXPECT_TRUE(scratchpad() == typed) << "the D typed after Scroll Lock reached the scratchpad";
  EXPECT_EQ(host.stop(), 0);
}

// Dragging the face past RequiredMouseMove moves the pop-up window that holds the docked CDU,
// with real pointer events, on a bare display and under a window manager.
TEST_F(SimhostOnX, DraggingTheDockedFaceMovesThePopup) {
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "window manager" : "bare display");
    XvfbDisplay display(1280, 1024);
    NEED_DISPLAY(display);
    if (managed && !display.start_window_manager()) GTEST_SKIP() << display.why_not();
    CockpitRoot root("simhost_xvfb");
    auto desktop = make_sdl_system(session());
    ProgramRun host(root, kSimhost, {"--clock", "2026-06-21T12:00"});
    ASSERT_TRUE(host.started());
    const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
    ASSERT_TRUE(docked);
    const Rect before = docked->at;
    const auto [fx, fy] = bare_face_point(root.path() / kProgramFolder);
    ASSERT_GE(fx, 0);
    // The hand holds on until the pop-up has started to come along.
    EXPECT_TRUE(XvfbDisplay::drag(before.left + fx, before.top + fy, before.left + fx - 150, before.top + fy + 90,
                                  [&] { return desktop->window_rect(docked->popup) != before; }))
        << "the pop-up did not follow the pointer";
    Rect after;
    EXPECT_TRUE(wait_until([&] {
      after = desktop->window_rect(docked->popup).value_or(Rect{});
      return after.left == before.left - 150 && after.top == before.top + 90;
    })) << "from " << before.left << "," << before.top << " to " << after.left << "," << after.top;
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(desktop->parent_of(docked->cdu), docked->popup);
    EXPECT_EQ(host.stop(), 0);
  }
}

// ---- the pop-up's life-cycle with the module answering the FMC program's requests ---------

// The context menu's items, pixels from the menu's top-left corner (the menu opens where the
// right button went down): the middle of Dock, Undock and EXIT FMC.
constexpr std::pair<int, int> kMenuDock{108, 72}, kMenuUndock{108, 97}, kMenuExit{108, 219};
// Where the right button opens the menu on the face: room below and to the right for all of it.
constexpr std::pair<int, int> kMenuAt{100, 400};
// The exit question centred on a full-size face: the middle of its YES.
constexpr std::pair<int, int> kExitYes{194, 450};

// The main panel's face where no gauge lies, and simhost's strip above the panel.
constexpr std::uint32_t kPanelFace = (std::uint32_t{pellwick::artwork::kPanelGrey.r} << 16) |
                                     (std::uint32_t{pellwick::artwork::kPanelGrey.g} << 8) |
                                     pellwick::artwork::kPanelGrey.b;
constexpr std::uint32_t kMainStrip = 0x203040;
// A point of the main panel where no gauge lies and a click opens no window.
constexpr std::pair<int, int> kBarePanelPoint{974, 688};

// The screen point of the main panel's point (x, y), as simhost scales the panel to its window.
std::pair<int, int> panel_point(System& desktop, int x, int y) {
  const auto panel = desktop.find_child_window(desktop.find_window("FS98MAIN", ""), "FS98CHILD", "Main Panel");
  return simhost::testing::main_panel_point(desktop, panel, x, y).value_or(std::pair{0, 0});
}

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

// What the screen `screen` shows at the pop-up's place, a grid of points of it.
std::vector<std::uint32_t> screen_points(const XvfbDisplay::Picture& screen, const Rect& at) {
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

// A new user's desktop: Xvfb with openbox, simhost started at noon as ./run.sh starts it (in
// flight, see flying_at_noon), and the FMC's CDU, started by a click on the FMC gauge, docked
// into the pop-up, drawn, and linked with the simulator.
struct DockedDesktop {
  XvfbDisplay display{1280, 1024};
  CockpitRoot root{"simhost_xvfb"};
  std::unique_ptr<System> desktop;
  std::optional<ProgramRun> host;
  std::optional<Docked> docked;
  Rect at;  // where the pop-up stands
  XvfbDisplay::Picture before;  // the screen before the click on the FMC gauge

  // Why the desktop cannot be had here (no Xvfb, no window manager); empty when it can.
  std::string unavailable() {
    if (!display.available()) return display.why_not();
    if (!display.start_window_manager()) return display.why_not();
    return "";
  }
  // Starts simhost and waits for the docked CDU and the program's link in the cockpit session
  // `session`; false when it never docked or linked.
  bool start(std::string_view session) {
    desktop = make_sdl_system(session);
    host.emplace(root, kSimhost, flying_at_noon(root.path()));
    if (!host->started() || simhost::testing::wait_for_main_panel(*desktop) == 0) return false;
    // The panel drawn: its bare face where no gauge lies.
    const auto bare = panel_point(*desktop, kBarePanelPoint.first, kBarePanelPoint.second);
    const auto bx = bare.first, by = bare.second;
    if (!wait_until([&] {
          before = XvfbDisplay::grab(desktop->desktop_window());
          return bx < before.width && by < before.height && (before.at(bx, by) & 0xFFFFFF) == kPanelFace;
        }, 60s))
      return false;
    if (!(docked = click_and_wait_for_docked_cdu(*desktop, session)) || !wait_for_link(session)) return false;
    at = docked->at;
    return true;
  }
  // Whether the screen at the pop-up's place shows what the docked CDU draws.
  bool cdu_in_view() {
    return screen_points(XvfbDisplay::grab(desktop->desktop_window()), at) == window_points(XvfbDisplay::grab(docked->popup));
  }
};

#define START_DOCKED(d)                                                   \
  if (const std::string why = (d).unavailable(); !why.empty()) GTEST_SKIP() << why; \
  ASSERT_TRUE((d).start(session())) << "the CDU never came into the pop-up window, or never linked"

// Menu Undock puts the CDU into the program's own window and the module takes its pop-up away;
// menu Dock asks for a pop-up again, the module makes a new one and answers, and the CDU docks
// into it.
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
    return form != 0 && desktop->parent_of(docked->cdu) == form && !desktop->window_exists(docked->popup) &&
           desktop->find_window("RZ518FMC", "") == 0 && !XvfbDisplay::grab(form).pixels.empty();
  })) << "the CDU did not come out into its own window, or the pop-up stayed";
  const fs::path images = root.path() / kProgramFolder / "Images.Default";
  std::string face;
  EXPECT_TRUE(wait_until([&] { return (face = face_shown(XvfbDisplay::grab(form), images)) == "fmc_bg"; }))
      << "the undocked CDU shows the face \"" << face << "\"";
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_undocked.png");

  const Rect form_at = desktop->window_rect(form).value();
  ASSERT_TRUE(choose_menu_item(docked->cdu, form_at, kMenuDock));
  WindowHandle popup = 0;
  ASSERT_TRUE(wait_until([&] {
    popup = desktop->find_window("RZ518FMC", "Corvane 737 FMC Pop");
    return popup != 0 && desktop->parent_of(docked->cdu) == popup && XvfbDisplay::grab(popup).width == 508 &&
           XvfbDisplay::grab(form).pixels.empty();
  })) << "the CDU did not dock again";
  EXPECT_TRUE(wait_until([&] { return (face = face_shown(XvfbDisplay::grab(popup), images)) == "fmc_bg"; }))
      << "the CDU docked again shows the face \"" << face << "\"";
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_docked_again.png");
  EXPECT_EQ(d.host->stop(), 0);
}

// The pop-up is owned by the simulator's main window: a click on the main window raises it
// under a window manager, and the docked CDU stays in view above it. Another program's window
// over the CDU shows when the window manager has raised the main window: it goes under.
TEST_F(SimhostOnX, AClickOnTheMainWindowLeavesTheDockedCduInView) {
  DockedDesktop d;
  START_DOCKED(d);
  auto& desktop = d.desktop;
  const Rect at = d.at;
  ASSERT_TRUE(wait_until([&] { return d.cdu_in_view(); })) << "the CDU was not in view to begin with";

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

  // A point of the panel beside the pop-up where no gauge lies and a click opens no window: the
  // main window comes up, the other window under it.
  const auto [px, py] = panel_point(*desktop, kBarePanelPoint.first, kBarePanelPoint.second);
  ASSERT_GT(px, at.right());
  ASSERT_TRUE(XvfbDisplay::click(px, py));
  ASSERT_TRUE(wait_until([&] { return !other_shown(); }, 10s)) << "the main window was not raised";
  // The window manager may restack the pop-up over its owner a moment after the raise.
  EXPECT_TRUE(wait_until([&] { return d.cdu_in_view(); }, 10s)) << "the main window covered the docked CDU";
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_main_window_clicked.png");
  desktop->destroy_window(other);
  EXPECT_EQ(d.host->stop(), 0);
}

// EXIT FMC on the docked CDU: the program ends, the module takes its pop-up away, and the panel
// shows where the pop-up was; no pixel of it remains where the panel showed its bare face or
// simhost's strip above it before the program started.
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
  // The points where the screen showed the bare panel or simhost's strip before the program
  // started show them again.
  const auto then = screen_points(d.before, at);
  std::vector<std::size_t> bare;
  for (std::size_t i = 0; i < then.size(); ++i)
    if ((then[i] & 0xFFFFFF) == kPanelFace || (then[i] & 0xFFFFFF) == kMainStrip) bare.push_back(i);
  ASSERT_GE(bare.size(), 10u) << "too little of the bare panel under the pop-up to look at";
  std::ptrdiff_t differing = 0;
  EXPECT_TRUE(wait_until([&] {
    const auto now = screen_points(XvfbDisplay::grab(desktop->desktop_window()), at);
    differing = std::count_if(bare.begin(), bare.end(), [&](std::size_t i) { return i >= now.size() || now[i] != then[i]; });
    return !desktop->window_exists(docked->popup) && differing == 0;
  })) << "the pop-up is still on the screen: " << differing << " of " << bare.size() << " points differ";
  write_screenshot(XvfbDisplay::grab(desktop->desktop_window()), "lifecycle_after_exit.png");
  EXPECT_EQ(d.host->stop(), 0);
}

// Ctrl-C on the terminal line reaches every program of it: each ends in order with code 0, and
// nothing of the session stays in shared memory.
TEST_F(SimhostOnX, AnInterruptEndsTheRunInOrder) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_xvfb");
  auto desktop = make_sdl_system(session());
  // Both programs in one process group of their own, as a shell's foreground job: simhost, and
  // the FMC program started as the module's click starts it (here by the test, which then sees
  // how it ends), once the module's blocks are there.
  ProgramRun host(root, kSimhost, {"--clock", "2026-06-21T12:00"}, {}, {}, 0);
  ASSERT_TRUE(host.started());
  ASSERT_TRUE(wait_until([&] { return fmlink::open_block(session(), fmlink::BlockId::Panel).valid(); }, 60s));
  ProgramRun fmc(root, kProgramFolder / "lunavex", {"/fs"}, {}, {}, host.pid());
  ASSERT_TRUE(fmc.started());
  // Without a pop-up window the program asks the module for one, and docks into it.
  ASSERT_TRUE(wait_for_docked_cdu(*desktop));
  ASSERT_TRUE(wait_for_link(session())) << "the program never linked";
  ASSERT_FALSE(platform::ipc::list_session_objects(session()).empty());

  ASSERT_EQ(::kill(-host.pid(), SIGINT), 0);
  EXPECT_EQ(fmc.exit_code(60s), 0) << "the FMC program";
  EXPECT_EQ(host.exit_code(60s), 0) << "simhost";
  const auto left = platform::ipc::list_session_objects(session());
  EXPECT_TRUE(left.empty()) << left.size() << " objects left, the first " << left.front();
}

// The X server ends under a running cockpit (Ctrl-C on xvfb-run's line ends Xvfb too): simhost
// says so on one line and ends with the display-lost code, removes the session's shared
// objects and collects the FMC program it started, which lost its display as well.
TEST_F(SimhostOnX, TheXServersEndEndsTheRunInOrder) {
  XvfbDisplay display(1280, 1024);
  NEED_DISPLAY(display);
  CockpitRoot root("simhost_x_gone");
  // A program simhost left behind would come to us rather than to init.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ProgramRun host(root, kSimhost, {"--clock", "2026-06-21T12:00"}, {}, {}, 0);
  ASSERT_TRUE(host.started());
  ProcessId fmc = 0;
  {
    auto desktop = make_sdl_system(session());
    const auto docked = click_and_wait_for_docked_cdu(*desktop, session());
    ASSERT_TRUE(docked);
    fmc = desktop->window_process(docked->cdu);
    ASSERT_GT(fmc, 0);
  }  // our own connection closes before the server goes
  ASSERT_FALSE(platform::ipc::list_session_objects(session()).empty());

  display.stop();
  const int code = host.exit_code(60s);
  ASSERT_NE(code, -1) << "simhost runs on without its display";
  EXPECT_EQ(code, kDisplayLostCode) << host.errors();
  const std::string errors = host.errors();
  EXPECT_NE(errors.find("simhost: the X display " + display.name() + " went away\n"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("X connection"), std::string::npos) << errors;  // Xlib's own end never ran
  const auto left = platform::ipc::list_session_objects(session());
  EXPECT_TRUE(left.empty()) << left.size() << " objects left, the first " << left.front();
  // simhost collected the FMC program before it ended: it is nobody's child now.
  errno = 0;
  EXPECT_EQ(::waitpid(static_cast<pid_t>(fmc), nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_NE(::kill(static_cast<pid_t>(fmc), 0), 0) << "the FMC program runs on";
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
