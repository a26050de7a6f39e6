#include "gauges/module/msys.h"

#include <dlfcn.h>

#include <chrono>
#include <new>

#include "gauges/frame/acdata.h"
#include "gauges/module/exports.h"
#include "gauges/module/fmc_link.h"
#include "gauges/module/initial_state.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/module/module.h"
#include "gauges/frame/options.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/frame/state_store.h"
#include "gauges/systems/fbw.h"
#include "gauges/systems/gpws.h"
#include "gauges/systems/panel_lights.h"
#include "gauges/systems/systems.h"
#include "link/protocol.h"
#include "platform/fsapi/fsapi.h"
#include "platform/fsuipc/client.h"
#include "platform/os.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace fsapi = platform::fsapi;

constexpr std::chrono::milliseconds kSystemsPeriod{250};
constexpr std::chrono::milliseconds kFbwPeriod{25};
constexpr std::int32_t kVarTick18 = 0x01;         // the simulator's 18 Hz tick counter
constexpr std::uint32_t kFsuipcPause = 0x0264;    // pause indicator, 2 bytes
constexpr std::uint32_t kFsuipcSlew = 0x05DC;     // slew mode, 2 bytes

// The module's own instance handle, for a host that passes none: the handle of the library
// this code was loaded from, or the program's when the module is linked into one.
std::uintptr_t own_instance() {
  Dl_info info{};
  void* handle = nullptr;
  if (dladdr(reinterpret_cast<void*>(&msys_gauge_callback), &info) != 0 && info.dli_fname != nullptr)
    handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) handle = dlopen(nullptr, RTLD_LAZY);
  // The library stays loaded while its code runs, so the handle stays valid without the
  // reference this look-up took.
  if (handle != nullptr) dlclose(handle);
  return reinterpret_cast<std::uintptr_t>(handle);
}

void kill_timer(Module& m, std::uint32_t& timer) {
  if (timer != 0 && m.os.win != nullptr) m.os.win->kill_timer(timer);
  timer = 0;
}

// Post-install: the simulator's main window, the instance handle, the panel state, then the
// two timers. The timers belong to the host's window system, so they start whether or not
// the main window was found.
void post_install(Module& m, std::uintptr_t extra) {
  m.SimMainWindow = m.os.win != nullptr ? m.os.win->find_window(fmlink::kSimulatorClass, "") : 0;
  m.instance = extra != 0 ? extra : own_instance();
  if (m.os.sys != nullptr) state_restore(*m.os.sys, m.state, m.options);
  if (m.os.win == nullptr) return;
  // A timer still running from an install without its removal is replaced, not doubled.
  kill_timer(m, m.fbw_timer);
  kill_timer(m, m.systems_timer);
  m.systems_timer = m.os.win->set_timer(kSystemsPeriod, [] {
    if (Module* module = current_module()) systems_timer_proc(*module);
  });
  m.fbw_timer = m.os.win->set_timer(kFbwPeriod, [] {
    if (Module* module = current_module()) fbw_timer_proc(*module);
  });
}

void pre_update(Module& m) {
  panel_lights_step(m);
  alt_alert_step(m);
  fmc_link_display_copies(m);
}

void post_update(Module& m) {
  if (m.acdata) acdata_update(m);
  msys_callout_hold_or_gpws(m);
}

// Pre-kill: the 25 ms timer, then the 250 ms one, then the panel state into the environment.
void pre_kill(Module& m) {
  kill_timer(m, m.fbw_timer);
  kill_timer(m, m.systems_timer);
  if (m.os.sys != nullptr) state_save(*m.os.sys, m.state, m.options);
}

// One 2-byte FSUIPC value by a read request and a process call; a failed read leaves 0.
std::int16_t read_fsuipc_word(Module& m, std::uint32_t offset) {
  std::int16_t value = 0;
  if (m.os.fsuipc == nullptr) return value;
  platform::fsuipc::Result result{};
  if (m.os.fsuipc->read(offset, sizeof value, &value, result)) m.os.fsuipc->process(result);
  return value;
}

bool set_up_in_this_process(const platform::Process& sys) { return state_get_bool(sys, std::string(kInitMarker)); }

// Connect: the once-per-process set-up. A module made afresh in a process whose environment
// already carries the marker (the library loaded again without a disconnect) opens its own
// links but keeps the panel state that the environment holds.
void connect() {
  platform::Os* os = platform::process_os();
  if (os == nullptr || os->sys == nullptr) return;  // no platform to run on
  const bool set_up = set_up_in_this_process(*os->sys);
  if (set_up && current_module() != nullptr) return;
  Module& m = make_module(*os, module_panel_calls());

  // 1. the module's FSUIPC link
  if (m.os.fsuipc != nullptr) {
    platform::fsuipc::Result result{};
    m.os.fsuipc->close();
    m.fsuipc_open = m.os.fsuipc->open(platform::fsuipc::kAnySimulator, result);
  }
  // 2. GDI+ needs no start-up on this drawing layer.
  // 3. the aircraft data, filled once; without it the post-update skips its refresh
  m.acdata.reset(new (std::nothrow) AircraftDataSnapshot(m.panel));
  if (!set_up) {
    // 4. and 5. the options and the initial panel state, saved for the post-install to restore
    opt_load_and_init_state(*m.os.sys, m.state, m.options, m.panel);
    state_save(*m.os.sys, m.state, m.options);
  }
  // 6. the shared blocks, with their defaults at once: a block the FMC program maps before the
  // first frame shows LNAV and VNAV "not available", not zeros.
  if (!m.fmc_blocks_opened) m.fmc_blocks_opened = fmc_link_open_blocks(m);
  if (m.fmc_blocks_opened && !m.fmc_blocks_initialised) m.fmc_blocks_initialised = fmc_link_init_blocks(m);
  // 7.
  state_set_bool(*m.os.sys, std::string(kInitMarker), true);
}

// Disconnect: the tear-down, then the module goes. No timer outlives it.
void disconnect() {
  Module* m = current_module();
  if (m == nullptr) return;
  // The link ends first, whichever of the two gauges the simulator disconnects first.
  fmc_link_disconnect(*m);
  kill_timer(*m, m->fbw_timer);
  kill_timer(*m, m->systems_timer);
  if (m->os.sys != nullptr && set_up_in_this_process(*m->os.sys)) {
    m->acdata.reset();
    if (m->os.fsuipc != nullptr) m->os.fsuipc->close();
    m->fsuipc_open = false;
    state_set_bool(*m->os.sys, std::string(kInitMarker), false);
  }
  free_module();
}

}  // namespace

void msys_callout_hold_or_gpws(Module& m) {
  if (m.CalloutHold) {
    const double tick = m.panel.variable(kVarTick18);
    if (m.callout_hold_count == 0) {
      m.callout_hold_last_tick = runtime::truncate_to_int32(tick);
      m.callout_hold_count = 1;
    }
    if (static_cast<double>(static_cast<std::uint32_t>(m.callout_hold_last_tick)) < tick) {
      m.callout_hold_last_tick = runtime::truncate_to_int32(tick);
      ++m.callout_hold_count;
      if (m.callout_hold_count >= m.CalloutHoldTicks) {
        m.callout_hold_count = 0;
        m.CalloutHold = false;
      }
    }
    return;
  }
  if (msys_sim_running(m)) gpws_step(m);
}

bool msys_sim_running(Module& m) {
  const std::int16_t paused = read_fsuipc_word(m, kFsuipcPause);
  const std::int16_t slewing = read_fsuipc_word(m, kFsuipcSlew);
  return paused == 0 && slewing == 0;
}

void msys_gauge_callback(fsapi::GaugeHeader* /*gauge*/, std::int32_t service, std::uintptr_t extra) {
  switch (service) {
    case fsapi::service::connect: connect(); return;
    case fsapi::service::disconnect: disconnect(); return;
    default: break;
  }
  Module* m = current_module();
  if (m == nullptr) return;
  switch (service) {
    case fsapi::service::post_install: post_install(*m, extra); break;
    case fsapi::service::pre_update: pre_update(*m); break;
    case fsapi::service::post_update: post_update(*m); break;
    case fsapi::service::pre_kill: pre_kill(*m); break;
    default: break;
  }
}

}  // namespace pellwick
