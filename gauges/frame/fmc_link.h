#pragma once
// The module's side of the link with the FMC program, as the frame and the FMC gauge call it.
//
// Stand-ins: the click on the CDU placeholder and the display copies do nothing yet, and the
// FMC gauge's callback does only its part for the shared blocks; the link tick brings the rest
// under these names.

#include <cstdint>

namespace platform::fsapi {
struct GaugeHeader;
}

namespace pellwick {

struct Module;

// The FMC gauge's callback. Its connect opens the six shared blocks when they are not open yet
// and, when that succeeds, writes their defaults; each pre-update opens the blocks while they
// are not open, or else writes the defaults while they are not written, so both are retried
// every frame until they succeed.
void fmc_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// The click on the FMC gauge: creates the pop-up window and starts the FMC program, or asks it
// to hide or show its CDU.
void fmc_launch_click(Module& m);

// Copies the values the primary flight display shows of the FMC (V1, the phase flags, N1)
// from the shared blocks into the module; they keep their last values while the blocks are
// not mapped.
void fmc_link_display_copies(Module& m);

}  // namespace pellwick
