#pragma once
// The DES page: drawing and line-select keys.

#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kDesPage;

// The DES page's modification copy: EXEC makes it the active descent values.
struct DescentPageData {
  std::int16_t status = 0;      // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t speed_mode = 0;  // 0 ECON, 1 entered speed
  std::int16_t destype = 0;     // 0 PATH DES, 1 SPD DES
  float mach = 0;
  std::int16_t speed = 0;
};
// The DES key: the active descent values into the page's copy, the DES bit as for CLB.
void des_page_key(Fmc& fmc);

void des_page_draw(Fmc& fmc);
void des_lsk_2l(Fmc& fmc);
void des_lsk_3l(Fmc& fmc);
void des_lsk_5l(Fmc& fmc);
void des_lsk_5r(Fmc& fmc);
void des_lsk_6r(Fmc& fmc);

}  // namespace lunavex
