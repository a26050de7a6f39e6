#pragma once
// The INIT/REF INDEX page: the prompts of the initialisation and reference pages.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kInitRefPage;

void init_ref_page_draw(Fmc& fmc);

}  // namespace lunavex
