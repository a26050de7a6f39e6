#pragma once
// The FIX INFO geometry: the aircraft's radial and distance from the reference fix.

namespace lunavex {

struct Fmc;

// The aircraft's magnetic radial (0 to under 360) and great-circle distance from the FIX INFO
// fix, into the record, and the fix marked as computed. Runs with or without a fix (an empty
// record lies at 0, 0). A result that is no number leaves the record as it was.
void update_fix_radial_distance(Fmc& fmc);

}  // namespace lunavex
