#pragma once
// Runways as the pages read them: the selected arrival runway by its index in the arrival
// runway list, a runway's place in a (possibly narrowed) list by its ident, and its heading.

#include <cstring>
#include <string_view>
#include <vector>

#include "fmc/navdb/nav_database.h"
#include "runtime/strings.h"

namespace lunavex {

// Entry `index` of the arrival runway list; none when the index lies outside the list.
inline const RunwayRecord* arrival_runway_at(const NavDatabase& nav, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= nav.arrival_runways.size()) return nullptr;
  return &nav.arrival_runways[static_cast<std::size_t>(index)];
}

// The index of the first of the first `listed` entries whose trimmed ident is `ident` trimmed;
// -1 when none is (and for a blank ident).
inline int listed_runway_index(const std::vector<RunwayRecord>& runways, int listed, std::string_view ident) {
  const std::string wanted = runtime::trim(ident);
  if (wanted.empty()) return -1;
  const std::size_t count = std::min(runways.size(), static_cast<std::size_t>(std::max(listed, 0)));
  for (std::size_t i = 0; i < count; ++i)
    if (runways[i].ident.trimmed() == wanted) return static_cast<int>(i);
  return -1;
}

// The record keeps its heading as a 32-bit float in four bytes; degrees true.
inline float runway_heading(const RunwayRecord& runway) {
  float heading = 0;
  std::memcpy(&heading, runway.heading.data(), sizeof heading);
  return heading;
}

}  // namespace lunavex
