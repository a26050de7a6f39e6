#pragma once
// The selected arrival runway: an entry of the destination's arrival runway list by its index.

#include "fmc/navdb/nav_database.h"

namespace lunavex {

// Entry `index` of the arrival runway list; none when the index lies outside the list.
inline const RunwayRecord* arrival_runway_at(const NavDatabase& nav, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= nav.arrival_runways.size()) return nullptr;
  return &nav.arrival_runways[static_cast<std::size_t>(index)];
}

}  // namespace lunavex
