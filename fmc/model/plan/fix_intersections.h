#pragma once
// The FIX INFO points kept current while the page is shown: the aircraft's radial and distance
// from the fix, the distance to go and ETA of each RAD/DIS line's point and of the abeam point,
// and the removal of the points the aircraft has passed.

namespace lunavex {

struct Fmc;

// One refresh, from the aircraft's position and the gauge module's active point. A point that
// lies on no leg ahead keeps its values. A fault ends the refresh; an overflow is reported
// once per run.
void update_fix_intersections(Fmc& fmc);

}  // namespace lunavex
