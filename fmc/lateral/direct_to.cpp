#include "fmc/lateral/direct_to.h"

// Stand-ins: the LEGS direct-to edit is not built yet, so no edit is ever open when the
// selection list calls these. They keep their names and do nothing.

namespace lunavex {

void set_direct_course_to_candidate(Fmc&, std::int16_t) {}
void set_active_waypoint(Fmc&, std::int16_t) {}

}  // namespace lunavex
