#pragma once
// The PERF LIMITS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kPerfLimitsPage;

void perf_limits_page_draw(Fmc& fmc);
void perf_limits_lsk_2l(Fmc& fmc);
void perf_limits_lsk_3l(Fmc& fmc);
void perf_limits_lsk_4l(Fmc& fmc);
void perf_limits_lsk_2r(Fmc& fmc);
void perf_limits_lsk_3r(Fmc& fmc);
void perf_limits_lsk_4r(Fmc& fmc);

}  // namespace lunavex
