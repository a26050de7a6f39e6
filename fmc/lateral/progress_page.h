#pragma once
// The PROGRESS page: the last point passed, the TO and NEXT points and the destination with
// their distances, ETAs and predicted fuel, the fuel on board and the wind.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kProgressPage;

// Computes the progress record from the active route and the aircraft's state, the fuel
// predicted at the destination among them (CRZ shows it too). A value whose route point does
// not exist (an index outside the plan) keeps what it held.
void calc_progress(Fmc& fmc);

void progress_page_draw(Fmc& fmc);

}  // namespace lunavex
