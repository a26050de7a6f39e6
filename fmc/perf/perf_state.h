#pragma once
// Performance and vertical navigation: the values this subsystem keeps for the whole program.

namespace lunavex {

struct PerfState {};

}  // namespace lunavex
