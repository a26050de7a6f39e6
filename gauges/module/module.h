#pragma once
// The module's one state object: made at connect, freed at disconnect, and reached by every
// simulator callback through one accessor. Each part of the module keeps its own values in
// its own struct, aggregated here over the frame's part (frame_state.h); this header holds
// data only.
//
// What lives here lives while the module is connected: a disconnect and a new connect in the
// same process start it afresh. The panel state survives a panel reload through the
// environment (state_store.h), not through this object.

#include <cstdint>

#include "gauges/autoflight/guidance_state.h"
#include "gauges/displays/display_state.h"
#include "gauges/frame/frame_state.h"
#include "gauges/panels/panel_words.h"
#include "gauges/systems/systems_state.h"

namespace platform {
struct Os;
}

namespace pellwick {

class PanelCalls;

// The frame's part (the platform, the panel services, the panel state and options, the data
// snapshot, the shared blocks, the FMC link's records, the sounds) is the base.
struct Module : FrameState {
  Module(platform::Os& os_, PanelCalls& panel_) : FrameState(os_, panel_) {}

  SystemsState systems{};  // the systems steps' values that are not saved

  // ---- the frame ----
  std::uint64_t SimMainWindow = 0;  // the simulator's main window ("FS98MAIN"), 0 when none was found
  std::uintptr_t instance = 0;      // the module instance handle the sounds load their resources by
  // The host's ids of the systems timers while they run, 0 while stopped.
  std::uint32_t systems_timer = 0;  // 250 ms, systems_timer_proc
  std::uint32_t fbw_timer = 0;      // 25 ms, fbw_timer_proc
  bool fsuipc_open = false;         // the module opened the FSUIPC link at connect
  bool fmc_blocks_opened = false;   // all six shared blocks are open
  bool fmc_blocks_initialised = false;  // their defaults are written
  AutoflightState autoflight{};         // the guidance's values between ticks

  // The callout hold the GPWS step raises: while it is set the GPWS step waits until the
  // simulator's tick counter has advanced CalloutHoldTicks - 1 times.
  bool CalloutHold = false;
  std::uint32_t CalloutHoldTicks = 12;
  std::uint32_t callout_hold_count = 0;      // ticks seen, 0 before the first
  std::int32_t callout_hold_last_tick = 0;   // the tick counter last seen

  // What the primary flight display shows of the FMC, refreshed at every pre-update.
  std::int32_t fmc_pfd_v1 = 0;
  bool fmc_climb_active = false;
  bool fmc_cruise_active = false;
  bool fmc_descent_active = false;
  std::int32_t fmc_pfd_n1 = 0;

  // The panels' words that are not saved.
  PanelWords panels{};

  // The display gauges' objects.
  DisplayState displays{};
};

// The module while it is connected; null before the first connect and after a disconnect.
Module* current_module();

// Makes the module over the process's platform and the simulator's panel services, when there
// is none; returns the current one.
Module& make_module(platform::Os& os, PanelCalls& panel);

// Frees the module; the accessor gives null afterwards.
void free_module();

}  // namespace pellwick
