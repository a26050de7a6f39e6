#pragma once
// The PROGRESS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kProgressPage;

void progress_page_draw(Fmc& fmc);

}  // namespace lunavex
