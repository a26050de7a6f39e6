#pragma once
// Cruise speeds and altitudes: the ECON speeds from the cost index.

namespace lunavex {

struct Fmc;

// The ECON cruise and descent targets from the cost index, exported to the gauge module,
// when the cost index counts as entered; otherwise nothing changes.
void compute_econ_speeds(Fmc& fmc);

}  // namespace lunavex
