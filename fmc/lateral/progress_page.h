#pragma once
// The PROGRESS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kProgressPage;

void progress_page_draw(Fmc& fmc);

// Recomputes the PROGRESS values, the fuel predicted at the destination among them
// (fmc.lateral.progress_record.dest_fuel). STAND-IN until the PROGRESS page is built: it
// leaves the record as it is.
void calc_progress(Fmc& fmc);

}  // namespace lunavex
