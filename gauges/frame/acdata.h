#pragma once
// The aircraft data read from the simulator once a frame for the systems and the displays.
//
// Stand-in: the snapshot holds no field yet and its refresh reads nothing; the shared blocks
// issue brings the real fields and refresh, under these names.

namespace pellwick {

struct Module;

struct AircraftDataSnapshot {};

// Refreshes the module's snapshot from the simulator's variables.
void acdata_update(Module& m);

}  // namespace pellwick
