#pragma once
// The flight plan recalculation and the clearing of the route.

#include <string>

namespace lunavex {

struct Fmc;

void recalc_flight_plan(Fmc& fmc);
// "DEPT" keeps the origin, "DEST" removes the arrival side, anything else clears the whole route.
void clear_route(Fmc& fmc, std::string& which);

}  // namespace lunavex
