#pragma once
// The CRZ page: drawing and line-select keys.

#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kCrzPage;

// The CRZ page's modification copy: EXEC makes it the active cruise values.
struct CruisePageData {
  std::int16_t status = 0;      // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t speed_mode = 0;  // 0 ECON, 1 entered speed, 2 LRC
  float mach = 0;
  std::int16_t speed = 0;
  std::int32_t crz_altitude = 0;
  runtime::Bool16 crz_altitude_known = 0;
  runtime::Bool16 step_entered = 0;
  std::int32_t step_to_altitude = 0;
  runtime::Bool16 savings_shown = 0;
  float savings = 0;
  float step_distance = 0;
  float step_eta = 0;
};
// The CRZ key: the active cruise values into the page's copy, the CRZ bit as for CLB.
void crz_page_key(Fmc& fmc);

void crz_page_draw(Fmc& fmc);
void crz_lsk_1l(Fmc& fmc);
void crz_lsk_2l(Fmc& fmc);
void crz_lsk_5l(Fmc& fmc);
void crz_lsk_6l(Fmc& fmc);
void crz_lsk_1r(Fmc& fmc);

}  // namespace lunavex
