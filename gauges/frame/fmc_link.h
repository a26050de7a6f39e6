#pragma once
// The module's side of the link with the FMC program, as the frame and the FMC gauge call it.
//
// Stand-ins: the click on the CDU placeholder and the display copies do nothing yet; the link
// tick issue brings the real ones under these names.

namespace pellwick {

struct Module;

// The click on the FMC gauge: creates the pop-up window and starts the FMC program, or asks it
// to hide or show its CDU.
void fmc_launch_click(Module& m);

// Copies the values the primary flight display shows of the FMC (V1, the phase flags, N1)
// from the shared blocks into the module; they keep their last values while the blocks are
// not mapped.
void fmc_link_display_copies(Module& m);

}  // namespace pellwick
