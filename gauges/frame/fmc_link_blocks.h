#pragma once
// The six shared blocks on the module's side: created, announced and mapped for the link with
// the FMC program.
//
// Stand-in: no block is created yet; the shared blocks issue brings the real one.

namespace pellwick {

struct Module;

// Creates and opens the six blocks in their order; true when all six are open.
bool fmc_link_open_blocks(Module& m);

}  // namespace pellwick
