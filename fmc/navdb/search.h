#pragma once
// Identifier search in the index strings, the airport look-up and the airway fix list.
// A match always starts at a slot boundary and covers the whole identifier, so a fragment
// ("LL" of EGLL) or an empty text finds nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/navdb/nav_database.h"

namespace lunavex {

// Replaces the selection list with every VOR and NDB (identifiers of 1 to 3 characters) or
// intersection (4 or 5 characters) of the trimmed ident, in index order, VORs before NDBs.
// selection_count is the number found, or -1 for an empty ident or one over 5 characters.
// At most kSelectionCapacity candidates are kept.
void find_ident_in_databases(NavDatabase& nav, std::string_view ident);

// The same, and when the database has nothing, the first entry of the flight plan's
// temporary waypoints (0-based, entries 0 .. temp_count - 1; kind 7) or else of its user
// waypoints (1-based, records 1 .. user_count; kind 8) whose trimmed ident equals it.
// The tables are any indexable containers of entries with an `ident` FixedText.
template <class TempTable, class UserTable>
void find_ident_in_databases(NavDatabase& nav, std::string_view ident, const TempTable& temp_waypoints,
                             std::int32_t temp_count, const UserTable& user_waypoints, std::int32_t user_count);

// True when the trimmed ident (1 to 4 characters) is the ident of an airport slot.
bool is_airport_ident(const NavDatabase& nav, std::string_view ident);
// The record index of that airport in `airports`, -1 when there is none.
std::int32_t find_airport_index(const NavDatabase& nav, std::string_view ident);

// Fills airway_fixes with the points of every directory entry named `airway` (up to 10
// entries, in index order, points in file order, at most kAirwayFixCapacity), then sets
// airway_entry_index and airway_exit_index from airway_entry_fix and airway_exit_fix
// (kNotOnAirway when not found). Returns false, with an empty list and both indexes
// kNotOnAirway, when the airway file is missing or an entry or its points lie outside it.
bool load_airway_fixes(NavDatabase& nav, std::string_view airway);

// The directory entries (0-based) whose name slot is the trimmed name, at most 10.
std::vector<std::int32_t> find_airway_entries(const NavDatabase& nav, std::string_view airway);
// The points of one directory entry; false when the entry or its points lie outside the file.
bool read_airway_entry(const NavDatabase& nav, std::int32_t entry, std::string& name, std::vector<AirwayFix>& points);

// ---- implementation of the template ---------------------------------------------------

namespace detail {
std::string trimmed_ident(std::string_view ident);
void append_candidate(NavDatabase& nav, std::int32_t index, std::int16_t kind);
}  // namespace detail

template <class TempTable, class UserTable>
void find_ident_in_databases(NavDatabase& nav, std::string_view ident, const TempTable& temp_waypoints,
                             std::int32_t temp_count, const UserTable& user_waypoints, std::int32_t user_count) {
  find_ident_in_databases(nav, ident);
  if (nav.selection_count != 0) return;
  const std::string t = detail::trimmed_ident(ident);
  const auto temp_size = static_cast<std::int64_t>(std::size(temp_waypoints));
  for (std::int32_t i = 0; i < temp_count && i < temp_size; ++i)
    if (temp_waypoints[static_cast<std::size_t>(i)].ident.trimmed() == t) {
      detail::append_candidate(nav, i, table_kind::kTempWaypoint);
      return;
    }
  const auto user_size = static_cast<std::int64_t>(std::size(user_waypoints));
  for (std::int32_t i = 1; i <= user_count && i < user_size; ++i)
    if (user_waypoints[static_cast<std::size_t>(i)].ident.trimmed() == t) {
      detail::append_candidate(nav, i, table_kind::kUserWaypoint);
      return;
    }
}

}  // namespace lunavex
