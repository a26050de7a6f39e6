#pragma once
// The module's side of the link with the FMC program: the FMC gauge's callback and click, the
// 55 ms link tick (pop-up requests, change words, the aircraft data, the guidance, the NAV
// autotune and the write-back of every changed block), the display copies the PFD reads, and
// the end of the link at disconnect. The link sync the autopilot calls is the autopilot's
// (gauges/autoflight/fmc_link_sync.h).

#include <cstdint>
#include <string>

namespace platform::fsapi {
struct GaugeHeader;
}

namespace pellwick {

struct Module;

// The FMC program's executable as the click starts it, relative to the simulator root.
inline constexpr const char* kFmcExecutable = ".\\Corvane Software\\737 Flight Management Computer\\Lunavex.exe";

// The FMC gauge's callback by service: 3 post-install (the main window, the 55 ms tick, the
// guidance settings), 5 post-initialise (the data feed's records), 6 pre-update (the blocks
// retried until they exist and hold their defaults), 12 pre-kill (the tick stops), 14 connect
// (the blocks, and whether the simulator's own files are present), 15 disconnect (the end of
// the link); every other service does nothing.
void fmc_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// One tick of the link; the tick's timer calls it every 55 ms.
void fmc_tick(Module& m);

// The steps of the tick.
void fmc_link_popup_step(Module& m);
void fmc_link_handle_changes(Module& m);
void fmc_link_cancel_hold(Module& m);
void fmc_link_nav_autotune(Module& m);

// Creates the pop-up window the FMC program docks its CDU into, when there is none.
void fmc_link_create_popup(Module& m);

// The click on the FMC gauge: creates the pop-up window and starts the FMC program when it is
// not running, or asks it to hide or show its CDU. The mouse function's result: always false.
bool fmc_launch_click(Module& m);
// Watches the FMC program's start (FmcStartWatch); run by the tick after the pop-up step.
void fmc_link_watch_start(Module& m);

// The end of the link, once per connect: the FMC program is asked to exit and given a bounded
// time to go, the blocks are cleared and removed with their atoms, the pop-up destroyed and
// the link's flags cleared, so that a later connect links again.
void fmc_link_disconnect(Module& m);

// The title of the FMC program's window: its IdentName trimmed, then " FMC".
std::string fmc_window_title(Module& m);

// Copies the values the primary flight display shows of the FMC (V1, the phase flags, N1)
// from the shared blocks into the module; they keep their last values while the blocks are
// not mapped.
void fmc_link_display_copies(Module& m);

}  // namespace pellwick
