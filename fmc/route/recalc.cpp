#include "fmc/route/recalc.h"

// Stand-ins: the flight plan recalculation and the route clear are not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void recalc_flight_plan(Fmc&) {}
void clear_route(Fmc&, std::string&) {}

}  // namespace lunavex
