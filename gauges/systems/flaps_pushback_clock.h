#pragma once
// The last three steps of the systems tick: the flap handle, the pushback flag and the
// chronometer's elapsed seconds.

namespace pellwick {

struct Module;

void flaps_step(Module& m);
void pushback_brake_step(Module& m);
void clck_step(Module& m);

}  // namespace pellwick
