/*
 * Works out where the aircraft lies from the reference fix and stores it in the fix record.
 */
#include "fmc/lateral/fix_geometry.h"

#include <cmath>

#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"

namespace lunavex {

void update_fix_radial_distance(Fmc& fmc) {
  FixInfoRecord& fix = fmc.lateral.fix_info;
  const auto& aircraft = fmc.core.link.sim_state;
  const float fix_lat = fix.ref_lat, fix_lon = fix.ref_lon;
  const float distance = great_circle_distance(fmc.navdb, fix_lat, fix_lon, aircraft.lat, aircraft.lon);
  // gc_course is read after the distance call on the same navdb, so keep that order. Course 5 with
  // variation 10 gives -5, stored as 355.
  float radial = fmc.navdb.gc_course - get_magnetic_variation(fmc.navdb, fix_lat, fix_lon);
  if (radial < 0) radial += 360.0f;
  if (radial >= 360.0f) radial -= 360.0f;
  if (!std::isfinite(distance) || !std::isfinite(radial)) return;
  fix.aircraft_radial = radial;
  fix.aircraft_distance = distance;
  fmc.lateral.fix_info_set = true;
}

}  // namespace lunavex
