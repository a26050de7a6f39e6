#pragma once
// What the parts that start-up starts (the update cycle, window placement, mouse and keyboard
// input, the context menu) need of the program itself: the one way out, the thread priority
// and the Scroll Lock state. The windows' names are link/protocol.h's.

namespace lunavex {

struct Fmc;

// Ends the program: stops the sound engine, releases the surfaces, tells a linked gauge module
// that the CDU is gone (FM_Panel `fmc_visible` 4, FM_Change `panel_change` 2), unmaps the
// blocks, closes the simulator link and quits the event loop. It returns to its caller only so
// that the caller can unwind: nothing further runs (fmc.core.startup.ending is set, and the
// event loop fires no more events).
void shutdown_program(Fmc& fmc);

// The end of the program: no window is watched any longer.
void stop_watching(Fmc& fmc);

void set_thread_priority_highest(Fmc& fmc);
void set_thread_priority_above_normal(Fmc& fmc);
void set_thread_priority_normal(Fmc& fmc);
bool is_scroll_lock_on(Fmc& fmc);
// scroll_lock_mode := is_scroll_lock_on(); a change redraws the CDU, so its keyboard-mode light
// follows the key at once. Returns the new state.
bool sample_scroll_lock(Fmc& fmc);

}  // namespace lunavex
