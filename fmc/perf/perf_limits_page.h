#pragma once
// The PERF LIMITS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void perf_limits_page_draw(Fmc& fmc);
void perf_limits_lsk_2l(Fmc& fmc);
void perf_limits_lsk_3l(Fmc& fmc);
void perf_limits_lsk_4l(Fmc& fmc);
void perf_limits_lsk_2r(Fmc& fmc);
void perf_limits_lsk_3r(Fmc& fmc);
void perf_limits_lsk_4r(Fmc& fmc);

}  // namespace lunavex
