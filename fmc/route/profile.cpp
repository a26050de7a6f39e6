#include "fmc/route/profile.h"

// Stand-in: the profile recalculation is not built yet. It keeps its name and does nothing,
// so the recalculation calls it where the profile will be.

namespace lunavex {

void recalc_profile(Fmc&) {}

}  // namespace lunavex
