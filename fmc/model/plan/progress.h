#pragma once
// Progress along the active route: the last point passed, the TO and NEXT points and the
// destination with their distances, ETAs and predicted fuel (the PROGRESS and CRZ pages show them).

namespace lunavex {

struct Fmc;

// Computes the progress record from the active route and the aircraft's state, the fuel
// predicted at the destination among them (CRZ shows it too). A value whose route point does
// not exist (an index outside the plan) keeps what it held.
void calc_progress(Fmc& fmc);

}  // namespace lunavex
