#pragma once
// Lateral navigation pages: the values this subsystem keeps for the whole program.

namespace lunavex {

struct LateralState {};

}  // namespace lunavex
