/*
 * Takes the program down in a fixed order and passes thread priority and Scroll Lock requests to
 * the window layer. The startup state ties the parts together: it holds the ending flag, the
 * window handles, the exit code and the last Scroll Lock state. The window layer may be absent, so
 * each use of it is guarded. Shutdown lets go of input and drawing first, then tells the linked
 * gauge side, and asks the event loop to quit last.
 */
#include "fmc/core/shell/program_control.h"

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/shell_calls.h"
#include "fmc/fmc.h"
#include "link/protocol.h"
#include "platform/fsuipc/client.h"

namespace lunavex {

void shutdown_program(Fmc& fmc) {
  auto& st = fmc.core.startup;
  // Once a first call has set the flag, further calls do nothing.
  if (st.ending) return;
  auto& link = fmc.core.link;

  if (fmc.extras.ds_engine) fmc.extras.ds_engine->Terminate_Engine();

  // The keyboard goes back to the desktop: no key reaches a program that is ending.
  if (fmc.os.win) fmc.os.win->set_key_hook(nullptr);
  auto& screen = fmc.core.screen;
  // With no picture, update_screen returns early, so a late redraw cannot reach the surfaces
  // released below.
  screen.picture = nullptr;
  screen.work_surface.reset();
  screen.face_surface.reset();
  screen.key_image_surface.reset();
  screen.key_on_surface.reset();
  screen.key_off_surface.reset();
  screen.exec_light_surface.reset();
  screen.msg_light_surface.reset();
  screen.fs_light_surface.reset();
  for (auto& knob : screen.knob_surfaces) knob.reset();

  if (all_blocks_linked(fmc)) {
    // Both blocks are read first, so the write sends the current values back with only fmc_visible
    // and panel_change altered. Unmapping has to wait until both writes are done.
    file_map(fmc, kFileMapRead, "Panel");
    file_map(fmc, kFileMapRead, "Change");
    link.outgoing.panel = link.incoming.panel;
    link.outgoing.change = link.incoming.change;
    link.outgoing.panel.fmc_visible = fmlink::popup_close_request;
    link.outgoing.change.panel_change = fmlink::kChangedByFmc;
    file_map(fmc, kFileMapWrite, "Panel");
    file_map(fmc, kFileMapWrite, "Change");
    for (const char* key : {"FltPlan", "Panel", "Performance", "Change", "FS2K"}) file_map(fmc, kFileMapUnmap, key);
  }

  if (fmc.os.fsuipc) fmc.os.fsuipc->close();
  stop_watching(fmc);
  st.ending = true;
  st.instance.release();
  // The event loop fires nothing more once asked to quit.
  if (fmc.os.win) fmc.os.win->quit(st.exit_code);
}

void set_thread_priority_highest(Fmc& fmc) {
  if (fmc.os.win) fmc.os.win->set_thread_priority(platform::win::ThreadPriority::Highest);
}

void set_thread_priority_above_normal(Fmc& fmc) {
  if (fmc.os.win) fmc.os.win->set_thread_priority(platform::win::ThreadPriority::AboveNormal);
}

void set_thread_priority_normal(Fmc& fmc) {
  if (fmc.os.win) fmc.os.win->set_thread_priority(platform::win::ThreadPriority::Normal);
}

bool is_scroll_lock_on(Fmc& fmc) { return fmc.os.win && fmc.os.win->scroll_lock_on(); }

bool sample_scroll_lock(Fmc& fmc) {
  auto& st = fmc.core.startup;
  const bool on = is_scroll_lock_on(fmc);
  if (on != st.scroll_lock_mode) {
    // Stored before the redraw, because the renderer picks the key light's image from this field.
    st.scroll_lock_mode = on;
    // The keyboard-mode light shows the change now, not at the next cycle.
    update_screen(fmc, false);
  }
  return on;
}

void stop_watching(Fmc& fmc) {
  if (!fmc.os.win) return;
  const auto& st = fmc.core.startup;
  // The popup is looked up by title as well as by its stored handle; empty handles are skipped.
  for (const auto window : {st.fmc_form, st.popup_window, fmc.os.win->find_window("", fmlink::kPopupTitle)})
    if (window) fmc.os.win->watch_window(window, {});
}

}  // namespace lunavex
