#pragma once
// STAND-IN until the program's sound class is built: the engine's end.

#include "fmc/fmc.h"

namespace lunavex::DS_Engine {

// Releases the channel and echo buffers and the sound device. Not built yet: does nothing.
inline void Terminate_Engine(Fmc&) {}

}  // namespace lunavex::DS_Engine
