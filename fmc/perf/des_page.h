#pragma once
// The DES page: drawing and line-select keys.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kDesPage;

// The DES key: the active descent values into the page's copy, the DES bit as for CLB.
void des_page_key(Fmc& fmc);

void des_page_draw(Fmc& fmc);
void des_lsk_2l(Fmc& fmc);
void des_lsk_3l(Fmc& fmc);
void des_lsk_5l(Fmc& fmc);
void des_lsk_5r(Fmc& fmc);
void des_lsk_6r(Fmc& fmc);

// The DES page's 2R text to the descent constraint `target_point`: its time of day and
// distance along the route at the present ground speed (300 kt while standing), "1505 Z /
// 100.0 NM"; also the vertical bearing to it into `des_vertical_bearing` (0 at the point).
// Empty for an index outside the route.
std::string dist_time_descent(Fmc& fmc, std::int16_t target_point);

}  // namespace lunavex
