#pragma once
// The POS REF page: the aircraft's position and ground speed.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kPosRefPage;

void pos_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
