#pragma once
// The vertical profile of the flight plan: top of climb and top of descent. Saved with plans
// as this 36-byte image; a route clear sets it to zeros.

#include <cstddef>

namespace lunavex {

struct VnavProfile {
  float tc_distance = 0;  // T/C from the origin, NM; 99999 when the climb does not reach cruise
  float td_distance = 0;  // T/D to the end of the route, NM: the T/D lies at total - td_distance
  float reserved_8 = 0;
  float tc_lat = 0;
  float tc_lon = 0;
  float td_lat = 0;
  float td_lon = 0;
  float reserved_28 = 0;
  float reserved_32 = 0;
};
static_assert(sizeof(VnavProfile) == 36);
static_assert(offsetof(VnavProfile, tc_lat) == 12);
static_assert(offsetof(VnavProfile, td_lon) == 24);

}  // namespace lunavex
