#include "fmc/route/sim_plan_import.h"

namespace lunavex {

// Stand-in: the import of simulator plans is not built yet. It keeps its name and finds no
// plan, so the CO ROUTE entry answers as it does for a name that is not there.
bool load_co_route(Fmc&, std::string&) { return false; }

}  // namespace lunavex
