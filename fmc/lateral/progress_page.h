#pragma once
// The PROGRESS page: the last point passed, the TO and NEXT points and the destination with
// their distances, ETAs and predicted fuel, the fuel on board and the wind.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kProgressPage;

void progress_page_draw(Fmc& fmc);

}  // namespace lunavex
