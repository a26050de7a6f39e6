#pragma once
// The PERF INIT page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kPerfInitPage;

void perf_init_page_draw(Fmc& fmc);
void perf_init_lsk_1l(Fmc& fmc);
void perf_init_lsk_3l(Fmc& fmc);
void perf_init_lsk_4l(Fmc& fmc);
void perf_init_lsk_5l(Fmc& fmc);
void perf_init_lsk_1r(Fmc& fmc);
void perf_init_lsk_2r(Fmc& fmc);
void perf_init_lsk_4r(Fmc& fmc);
void perf_init_lsk_5r(Fmc& fmc);

}  // namespace lunavex
