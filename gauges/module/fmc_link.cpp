/*
 * Runs the gauge side of a link with a separate FMC program over shared memory blocks. The gauge
 * callback sets up the timer and the blocks; from then on the timer's tick answers the program's
 * requests, feeds it aircraft data, runs the guidance steps and writes changed blocks back. Steps
 * do not write change words directly as a rule: they raise them in the tick's write-back record,
 * and the tick flushes the data before the words that announce it. The pop-up state in FM_Panel is
 * a handshake advanced by the click, the pop-up step, the start watch and the program. Disconnect
 * stops the timer first, then dismantles the rest.
 */
#include "gauges/module/fmc_link.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "gauges/autoflight/guidance.h"
#include "gauges/autoflight/vnav.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/guidance_settings.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/frame/sim_feed.h"
#include "link/protocol.h"
#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/profile/profile.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"
#include "runtime/file_read.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace pellwick {

namespace {

namespace fsapi = platform::fsapi;
using fmlink::BlockId;
using fmlink::FM_Change;
using fmlink::FM_Flight_Plan;
using fmlink::FM_Panel;
using fmlink::FM_Performance;

constexpr std::chrono::milliseconds kTickPeriod{55};
constexpr std::chrono::milliseconds kExitGrace{1000};     // the FMC's 500 ms cycle sees the exit request
// Polled every 100 ms, so at most 50 waits; with the exit grace a disconnect waits 6 seconds at
// the longest.
constexpr std::chrono::milliseconds kWindowCloseWait{5000};
constexpr std::chrono::milliseconds kWindowClosePoll{100};
constexpr std::int32_t kEventNav1Frequency = 0x100AC;
constexpr std::int32_t kEventNav2Frequency = 0x100AD;


// A timer of 0 means none is set, so a repeated call does nothing; post-install, pre-kill and
// disconnect all come through here.
void kill_tick_timer(Module& m) {
  if (m.fmc_link.timer != 0 && m.os.win != nullptr) m.os.win->kill_timer(m.fmc_link.timer);
  m.fmc_link.timer = 0;
}

void post_install(Module& m) {
  auto* win = m.os.win;
  // Kept as the owner of the pop-up window created later.
  m.fmc_link.main_window = win != nullptr ? win->find_window(fmlink::kSimulatorClass, "") : 0;
  if (win != nullptr) {
    kill_tick_timer(m);  // an install without its removal replaces the tick, never doubles it
    // The callback captures no module but looks up the current one at each firing, so a tick
    // without a module does nothing.
    m.fmc_link.timer = win->set_timer(kTickPeriod, [] {
      if (Module* module = current_module()) fmc_tick(*module);
    });
  }
  fmgs_read_fmc_cfg(m);
}

// Whether the simulator's own program, configuration and star file open for reading.
bool fs2002_present(Module& m) {
  if (m.os.sys == nullptr) return false;
  const std::filesystem::path root = m.os.sys->current_folder();
  // Judged without opening: a FIFO by one of these names would wait for a writer.
  for (const char* name : {"FS2002.exe", "FS2002.cfg", "stars.dat"})
    if (!runtime::regular_file_fault(root / name).empty() || ::access((root / name).c_str(), R_OK) != 0) return false;
  return true;
}

// Opens the blocks and writes their defaults in one go, so that the FMC program finds them filled
// before the first frame. If opening fails the flag stays false and pre-update tries again; blocks
// already open are not reset here.
void connect(Module& m) {
  if (!m.fmc_blocks_opened) {
    m.fmc_blocks_opened = fmc_link_open_all(m);
    if (m.fmc_blocks_opened) m.fmc_blocks_initialised = fmc_link_init_blocks(m);
  }
  m.fmc_link.Fs2002Present = fs2002_present(m);
}

// Harmless without a pop-up: the handle is cleared in any case, which lets fmc_link_create_popup
// make a new one.
void destroy_popup(Module& m) {
  if (m.fmc_link.PopupWindow != 0 && m.os.win != nullptr) m.os.win->destroy_window(m.fmc_link.PopupWindow);
  m.fmc_link.PopupWindow = 0;
  m.fmc_link.popup_class_registered = false;
}

// A pop-up state written by the gauge: FM_Panel flushed, then panel_change 3 straight into
// FM_Change.
void announce_popup_state(Module& m, FM_Panel& panel, FM_Change& change, std::int32_t state) {
  // Written at once and not through the write-back record, because a click falls outside the tick
  // and the next tick starts by emptying that record. The state is flushed before the change word,
  // so the program does not see the word ahead of the state it announces.
  panel.fmc_visible = state;
  fmc_link_flush(m, BlockId::Panel);
  change.panel_change = fmlink::kChangedByGauge;
  fmc_link_flush(m, BlockId::Change);
}

// The four decimal digits of `value`, one per four bits (1390 -> 0x1390).
std::int32_t bcd_digits(std::int32_t value) {
  std::int32_t bcd = 0;
  // The lowest digit goes in first: 1390 gives 0, then 0x90, 0x300 and 0x1000, together 0x1390.
  // Digits above the fourth are dropped.
  for (int shift = 0; shift < 16; shift += 4, value /= 10) bcd |= (value % 10) << shift;
  return bcd;
}

// The window system's clock; 0 without one.
std::chrono::milliseconds clock_now(Module& m) {
  // Without a window system the start time and the current time are both 0, so no time passes for
  // the start watch.
  return m.os.win != nullptr ? std::chrono::duration_cast<std::chrono::milliseconds>(m.os.win->now())
                             : std::chrono::milliseconds{0};
}

// Why the FMC's start came to nothing: a notice that does not hold the simulator up, and a
// line on standard error; the next click on the FMC gauge starts it again.
void start_failed(Module& m, const std::string& why) {
  const std::string text = why + " A click on the FMC gauge starts it again.";
  std::fprintf(stderr, "pellwick: %s\n", text.c_str());
  if (m.os.win != nullptr) m.os.win->notice_box(text, "FMC");
}

// Waits on the window system's clock; nothing to wait on without one.
void wait(Module& m, std::chrono::milliseconds duration) {
  if (m.os.win != nullptr) m.os.win->sleep(duration);
}

}  // namespace

// No copy of the title is kept here; the click and the disconnect each build it from the settings
// file when they look for the program's window.
std::string fmc_window_title(Module& m) {
  const std::filesystem::path root = m.os.sys != nullptr ? m.os.sys->current_folder() : std::filesystem::path{};
  const std::string ident = platform::get_private_profile_string("FMC_MAIN", "IdentName", "", root / kFmcSettingsFile);
  return runtime::trim(ident) + " FMC";
}

void fmc_gauge_callback(fsapi::GaugeHeader* /*gauge*/, std::int32_t service, std::uintptr_t /*extra*/) {
  Module* m = current_module();
  if (m == nullptr) return;
  switch (service) {
    case fsapi::service::post_install: post_install(*m); break;
    case fsapi::service::post_initialise: fmc_link_init_feed_records(m->fmc_link.feed); break;
    case fsapi::service::pre_update:
      // One stage per frame: the blocks are opened in one frame and given their defaults in a
      // later one. The second branch also repeats an initialisation that failed after a cleared
      // route.
      if (!m->fmc_blocks_opened) {
        m->fmc_blocks_opened = fmc_link_open_all(*m);
      } else if (!m->fmc_blocks_initialised) {
        m->fmc_blocks_initialised = fmc_link_init_blocks(*m);
      }
      break;
    case fsapi::service::pre_kill: kill_tick_timer(*m); break;
    case fsapi::service::connect: connect(*m); break;
    case fsapi::service::disconnect: fmc_link_disconnect(*m); break;
    default: break;
  }
}

void fmc_tick(Module& m) {
  auto& wb = m.fmc_link.write_back;
  // Raised words and dirty flags live for one tick; whatever the steps below leave here is written
  // at its end.
  wb = LinkWriteBack{};
  // Runs ahead of the check of all views because it needs only FM_Panel, and ahead of the start
  // watch so that a close request has already become "none" when the watch looks.
  if (fmc_link_mapped<FM_Panel>(m) != nullptr) fmc_link_popup_step(m);
  fmc_link_watch_start(m);
  auto& views = m.fmc_blocks.views;
  // The autopilot block is not among the five, so its absence does not stop the tick.
  for (BlockId id : {BlockId::Change, BlockId::Performance, BlockId::Panel, BlockId::FlightPlan, BlockId::FS2K})
    if (!views[static_cast<int>(id)].valid()) return;

  fmc_link_handle_changes(m);
  fmc_link_feed_sim_data(m);
  // With the simulator's clock standing still, changes are still answered and data still fed, but
  // guidance and autotune wait. A point the FMC changes meanwhile leaves autotune_done false, so
  // it is tuned in the first running tick.
  if (!m.fmc_link.feed.SimFeedFrozen) {
    fmgs_autopilot_block_step(m);
    fmgs_hold_arrival(m);
    fmgs_autothrust_step(m);
    fmgs_vnav_phase_step(m);
    fmgs_vnav_mode_step(m);
    fmgs_lnav_step(m);
    fmgs_vnav_status_step(m);
    fmc_link_nav_autotune(m);
  }

  // A 7777 may have rewritten the blocks; every view is checked again before it is written.
  if (wb.fs2k_dirty) fmc_link_flush(m, BlockId::FS2K);
  // The data blocks go out before FM_Change, so the program finds the new contents in place when
  // it reads the change word.
  if (wb.performance_dirty) fmc_link_flush(m, BlockId::Performance);
  if (wb.panel_dirty) fmc_link_flush(m, BlockId::Panel);
  if (wb.flight_plan_dirty) fmc_link_flush(m, BlockId::FlightPlan);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  if (change == nullptr) return;
  if (wb.change_dirty) {
    // A pending value of 0 means nothing was raised, and the word in the block is left as it
    // stands.
    if (wb.pending_perf_change != 0) change->perf_change = wb.pending_perf_change;
    if (wb.pending_panel_change != 0) change->panel_change = wb.pending_panel_change;
    if (wb.pending_fltplan_change != 0) change->fltplan_change = wb.pending_fltplan_change;
    fmc_link_flush(m, BlockId::Change);
  }
  // Taken at the end of the tick, after the guidance: a point the LNAV step sequenced itself is
  // then no change in the next tick and is not tuned. Only a point written from outside the tick
  // differs.
  m.fmc_link.LastCurrentPoint = change->current_point;
}

void fmc_link_handle_changes(Module& m) {
  if (!m.fmc_blocks.ok[static_cast<int>(BlockId::Change)] || fmc_link_mapped<FM_Change>(m) == nullptr) return;
  auto& wb = m.fmc_link.write_back;
  // Remapped before anything is read, and the pointer below is fetched afterwards and checked
  // again.
  fmc_link_remap(m, BlockId::Change);
  // Comes before the answers below: the 3 it raises is kept when an acknowledgement of 1 follows
  // for the same word, so the program still learns of the gauge's own change.
  fmc_link_cancel_hold(m);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  if (change == nullptr) return;
  // A cleared route resets the blocks to their defaults, change words included, so nothing is left
  // to answer. A settings reload requested in the same tick is not carried out.
  if (change->current_point == fmlink::kRouteCleared) {
    fmgs_vnav_route_cleared(m);
    // The result is stored so that pre-update repeats the initialisation if it failed.
    m.fmc_blocks_initialised = fmc_link_init_blocks(m);
    return;
  }
  const bool performance = fmc_link_mapped<FM_Performance>(m) != nullptr;
  if (change->perf_change == fmlink::kReloadSettings && performance) {
    fmgs_read_fmc_cfg(m);
    raise_pending(wb.pending_perf_change, fmlink::kChangeAcknowledged);
    wb.change_dirty = true;
  }
  if (change->perf_change == fmlink::kChangedByFmc && performance) {
    // The program's new contents are taken in before the acknowledgement is raised; the panel and
    // flight plan words below follow the same order.
    fmc_link_remap(m, BlockId::Performance);
    raise_pending(wb.pending_perf_change, fmlink::kChangeAcknowledged);
    wb.change_dirty = true;
  }
  if (change->panel_change == fmlink::kChangedByFmc && fmc_link_mapped<FM_Panel>(m) != nullptr) {
    fmc_link_remap(m, BlockId::Panel);
    raise_pending(wb.pending_panel_change, fmlink::kChangeAcknowledged);
    wb.change_dirty = true;
  }
  if (change->fltplan_change == fmlink::kChangedByFmc && fmc_link_mapped<FM_Flight_Plan>(m) != nullptr) {
    fmc_link_remap(m, BlockId::FlightPlan);
    raise_pending(wb.pending_fltplan_change, fmlink::kChangeAcknowledged);
    wb.change_dirty = true;
  }
  // No change word is tested for this block, so it is refreshed in each pass that gets this far.
  fmc_link_remap(m, BlockId::Autopilot);
  // Compared with the point at the end of the last complete tick; a difference allows one new
  // tuning.
  if (change->current_point != m.fmc_link.LastCurrentPoint) m.fmc_link.autotune_done = false;
}

void fmc_link_cancel_hold(Module& m) {
  FM_Flight_Plan* plan = fmc_link_mapped<FM_Flight_Plan>(m);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  FM_Performance* perf = fmc_link_mapped<FM_Performance>(m);
  if (plan == nullptr || change == nullptr || perf == nullptr) return;
  // Needs an active hold and a status of at least hold_cancel. Setting cur_hold to none further
  // down keeps the next tick from cancelling again.
  if (plan->cur_hold == fmlink::kNoHold || change->hold_status < fmlink::hold_cancel) return;
  auto& wb = m.fmc_link.write_back;
  perf->holding = 0;
  wb.performance_dirty = true;
  raise_pending(wb.pending_perf_change, fmlink::kChangedByGauge);
  change->hold_status = fmlink::hold_exited;
  plan->cur_hold = fmlink::kNoHold;
  wb.change_dirty = true;
  wb.flight_plan_dirty = true;
  raise_pending(wb.pending_fltplan_change, fmlink::kChangedByGauge);
  m.autoflight.lnav.leg_started = 0;
}

void fmc_link_popup_step(Module& m) {
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  if (panel == nullptr) return;
  auto& wb = m.fmc_link.write_back;
  // Only the two requests are answered here; in other states nothing is written or flushed.
  switch (panel->fmc_visible) {
    case fmlink::popup_dock_request:
      if (m.fmc_link.PopupWindow == 0) fmc_link_create_popup(m);
      if (m.fmc_link.PopupWindow == 0) return;  // tried again next tick
      panel->fmc_visible = fmlink::popup_ready;
      break;
    case fmlink::popup_close_request:
      destroy_popup(m);
      panel->fmc_visible = fmlink::popup_none;
      break;
    default: return;
  }
  // Flushed here because panel_dirty is not set; the change word follows with the tick's
  // write-back.
  fmc_link_flush(m, BlockId::Panel);
  raise_pending(wb.pending_panel_change, fmlink::kChangedByGauge);
  wb.change_dirty = true;
}

// Does nothing when a pop-up exists. Failure shows only as a PopupWindow still 0, which the
// callers test.
void fmc_link_create_popup(Module& m) {
  auto* win = m.os.win;
  if (win == nullptr || m.fmc_link.PopupWindow != 0) return;
  m.fmc_link.popup_class_registered = true;
  platform::win::WindowSpec spec;
  spec.window_class = fmlink::kPopupClass;
  spec.title = fmlink::kPopupTitle;
  spec.rect = {0, 0, 1, 1};
  spec.visible = true;
  // The FMC program places and sizes it and docks its CDU into it.
  spec.resizable = true;
  spec.borderless = true;
  spec.owner = m.fmc_link.main_window;
  m.fmc_link.PopupWindow = win->create_window(spec, {});
}

bool fmc_launch_click(Module& m) {
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  if (panel == nullptr || change == nullptr) return false;
  switch (panel->fmc_visible) {
    case fmlink::popup_none: {
      fmc_link_create_popup(m);
      if (m.fmc_link.PopupWindow == 0) return false;
      // A program already running is found by its window title; it is not started again, and the
      // pop-up alone is offered to it.
      const bool running = m.os.win != nullptr && m.os.win->find_window("", fmc_window_title(m)) != 0;
      pid_t started = 0;
      if (!running) {
        started = m.os.sys != nullptr ? m.os.sys->shell_execute({kFmcExecutable, "/fs", {}}) : 0;
        if (started == 0) {
          // Nothing to dock: the pop-up goes again and the state stays "none" for the next click.
          destroy_popup(m);
          const std::filesystem::path program = platform::shell_program_path(
              m.os.sys != nullptr ? m.os.sys->current_folder() : std::filesystem::path{}, kFmcExecutable);
          // The shell's or the program's own word on why, naming the file at fault, when it gave one.
          const std::string why = m.os.sys != nullptr ? m.os.sys->shell_failure() : std::string();
          // A reason that already ends in a period gets no second one, and without a reason the
          // sentence simply ends.
          start_failed(m, "The FMC program " + program.string() + " could not be started" +
                              (why.empty() ? std::string(".") : ": " + why + (why.ends_with('.') ? "" : ".")));
          return false;
        }
      }
      // When the program was already running, pid is 0: the watch then cannot notice its exit and
      // applies only the docking limit.
      m.fmc_link.start_watch = {.active = true, .docked = false, .pid = started, .since = clock_now(m)};
      announce_popup_state(m, *panel, *change, fmlink::popup_launched);
      break;
    }
    case fmlink::popup_shown: announce_popup_state(m, *panel, *change, fmlink::popup_hide_request); break;
    case fmlink::popup_hidden: announce_popup_state(m, *panel, *change, fmlink::popup_show_request); break;
    // In the remaining states an answer is still awaited, so further clicks neither start a second
    // program nor repeat a request.
    default: break;
  }
  return false;
}

void fmc_link_watch_start(Module& m) {
  FmcStartWatch& watch = m.fmc_link.start_watch;
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  if (!watch.active || panel == nullptr || change == nullptr) return;
  const std::int32_t state = panel->fmc_visible;
  if (state == fmlink::popup_none) {
    watch = {};  // closed in order
    return;
  }
  // Latched: once the state has moved past "launched" the docking limit no longer applies, and
  // only the end of the process can trip the watch.
  if (state != fmlink::popup_launched) watch.docked = true;
  // Stays -1 when no exit code is reported, and the notice then leaves the code out.
  int code = -1;
  std::string why;
  if (watch.pid != 0 && m.os.sys != nullptr && !m.os.sys->running(watch.pid, code)) {
    // Its exit in order goes through "close" (4), which the pop-up step has answered already.
    why = "The FMC program ended" + (code >= 0 ? " with exit code " + std::to_string(code) : std::string()) +
          (watch.docked ? "." : " before its CDU docked.");
  } else if (!watch.docked && clock_now(m) - watch.since >= m.fmc_link.dock_patience) {
    // Cast to whole seconds, so a patience of 2500 ms would read as 2 seconds.
    why = "The FMC program's CDU did not dock within " +
          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m.fmc_link.dock_patience).count()) +
          " seconds.";
  }
  if (why.empty()) return;
  // Cleared first, so the failure is reported once; the state "none" announced below lets the next
  // click start over.
  watch = {};
  destroy_popup(m);
  announce_popup_state(m, *panel, *change, fmlink::popup_none);
  start_failed(m, why);
}

void fmc_link_nav_autotune(Module& m) {
  FM_Panel* panel = fmc_link_mapped<FM_Panel>(m);
  FM_Change* change = fmc_link_mapped<FM_Change>(m);
  FM_Flight_Plan* plan = fmc_link_mapped<FM_Flight_Plan>(m);
  if (panel == nullptr || change == nullptr || plan == nullptr) return;
  // An active point outside the route's entries tunes nothing.
  const std::int32_t point = change->current_point;
  // The point indexes wpt directly, so both bounds are checked first.
  if (point < 0 || point >= fmlink::kMaxBlockPoints) return;
  const std::int32_t frequency = plan->wpt[point].frequency;
  // The leading digit is dropped: 11390 leaves 1390, sent as 0x1390, and 10970 is sent as 0x0970.
  // A frequency of 0 or less is not sent.
  const std::int32_t digits = bcd_digits(frequency % 10000);
  bool& done = m.fmc_link.autotune_done;
  if (panel->nav1 == 1 && !done && frequency > 0) {
    m.panel.send_key_event(kEventNav1Frequency, digits);
    // With both radios on autotune, done stays false here so that NAV2 is tuned below as well. If
    // neither is on or there is no frequency, it also stays false, and the point is tuned as soon
    // as both conditions are met.
    if (panel->nav2 != 1) done = true;
  }
  if (panel->nav2 == 1 && !done && frequency > 0) {
    m.panel.send_key_event(kEventNav2Frequency, digits);
    done = true;
  }
}

void fmc_link_disconnect(Module& m) {
  auto& link = m.fmc_link;
  if (link.disconnected) return;
  link.disconnected = true;
  // Stopped before anything else, so that no tick works on blocks that are being taken down.
  kill_tick_timer(m);

  // The exit request; the FMC's 500 ms cycle sees it and ends the program.
  if (FM_Change* change = fmc_link_mapped<FM_Change>(m)) {
    // Written and flushed directly, since no further tick will carry out a write-back.
    change->fltplan_change = fmlink::kExitRequest;
    fmc_link_flush(m, BlockId::Change);
  }
  wait(m, kExitGrace);
  if (auto* win = m.os.win) {
    const std::string title = fmc_window_title(m);
    // Asked to close only if the window outlasted the grace period. If it goes during the second
    // poll, the whole wait is 1000 + 2 * 100 ms.
    if (const auto window = win->find_window("", title)) win->close_window(window);
    // Bounded: a program that does not go is left to itself.
    for (auto waited = std::chrono::milliseconds{0}; waited < kWindowCloseWait && win->find_window("", title) != 0;
         waited += kWindowClosePoll)
      wait(m, kWindowClosePoll);
  }

  // Must come while the views are still mapped: a program that keeps its own mapping then reads
  // zeros and not stale data.
  fmc_link_clear_blocks(m);
  // The atoms and the objects' names go, then this process's views and handles.
  if (m.os.sys != nullptr) fmlink::remove_blocks(m.os.session());
  auto& blocks = m.fmc_blocks;
  // All views are unmapped before the handles are closed, and the empty GaugeBlocks with both
  // flags false makes a later connect open and fill new blocks.
  for (const auto& info : fmlink::kBlocks) fmlink::BlockManager(blocks, info.id).unmap();
  for (const auto& info : fmlink::kBlocks) fmlink::BlockManager(blocks, info.id).close();
  blocks = fmlink::GaugeBlocks{};
  m.fmc_blocks_opened = false;
  m.fmc_blocks_initialised = false;

  destroy_popup(m);
}

void fmc_link_display_copies(Module& m) {
  auto& blocks = m.fmc_blocks;
  // Each block is checked by itself, so losing one does not stop the copies from the other.
  if (blocks.view(BlockId::Panel).valid()) {
    const FM_Panel& panel = blocks.as<FM_Panel>();
    m.fmc_pfd_v1 = panel.v1;
    // Cut toward zero and bounded: 85.9 gives 85, NaN gives 0 and 1e30 gives 2147483647.
    m.fmc_pfd_n1 = runtime::truncate_to_int32(panel.n1_1);
  }
  if (blocks.view(BlockId::Change).valid()) {
    const FM_Change& change = blocks.as<FM_Change>();
    // Any value but 0 counts as active, -1 included.
    m.fmc_climb_active = change.climb_status != 0;
    m.fmc_cruise_active = change.cruise_status != 0;
    m.fmc_descent_active = change.descent_status != 0;
  }
}

}  // namespace pellwick
