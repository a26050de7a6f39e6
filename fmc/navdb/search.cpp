/*
 * Looks up idents in index strings made of fixed-width slots, where a slot's number is the
 * record's number in the matching table. Navaid and intersection matches go into the database's
 * selection list, while airport and airway lookups return their slot numbers. For an airway, those
 * numbers lead to directory entries in fmcrte.fmc, whose points are joined into one fix list and
 * searched for the entry and exit fixes. The index strings and the airway directory position must
 * be loaded before any of this finds something.
 */
#include "fmc/navdb/search.h"

#include <cstring>

#include "fmc/navdb/data_files.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// 1-based positions of `key` in `index` that start a slot of `width`, in order, at most `limit`.
template <class Visit>
void for_each_slot_match(const std::string& index, const std::string& key, std::size_t width, Visit visit) {
  // A hit counts only at a multiple of width: with width 4, a hit at 8 is slot 2, counted from 0,
  // while one at 9 is passed over and the search resumes at 10. visit returns false to end the
  // scan.
  std::size_t from = 0;
  while (from <= index.size()) {
    const std::size_t at = index.find(key, from);
    if (at == std::string::npos) return;
    if (at % width == 0) {
      if (!visit(static_cast<std::int32_t>(at / width))) return;
      from = at + width;
    } else {
      from = at + 1;
    }
  }
}

void search_index(NavDatabase& nav, const std::string& index, const std::string& key, std::size_t width,
                  std::int16_t kind) {
  for_each_slot_match(index, key, width, [&](std::int32_t record) {
    // Returning false ends the scan once the list is full; append_candidate alone would only drop
    // the extra matches one by one.
    if (nav.selection_list.size() >= kSelectionCapacity) return false;
    detail::append_candidate(nav, record, kind);
    return true;
  });
}

}  // namespace

namespace detail {
std::string trimmed_ident(std::string_view ident) { return runtime::trim(ident); }

void append_candidate(NavDatabase& nav, std::int32_t index, std::int16_t kind) {
  if (nav.selection_list.size() >= kSelectionCapacity) return;
  nav.selection_list.push_back({index, kind});
  nav.selection_count = static_cast<std::int32_t>(nav.selection_list.size());
}
}  // namespace detail

// The trimmed length picks the tables: up to three characters search VORs and then NDBs, four or
// five search intersections. Keys are padded to the slot width, so "BO" becomes "BO *" and cannot
// match BOS. A count of -1 means the ident was blank or too long, whereas 0 means that nothing
// matched.
void find_ident_in_databases(NavDatabase& nav, std::string_view ident) {
  nav.selection_list.clear();
  nav.selection_count = 0;
  const std::string t = detail::trimmed_ident(ident);
  const std::size_t n = t.size();
  if (n == 0 || n > 5) {
    nav.selection_count = -1;
    return;
  }
  if (n <= 3) {
    const std::string key = t + std::string(3 - n, ' ') + "*";
    search_index(nav, nav.vor_index, key, 4, table_kind::kVor);
    search_index(nav, nav.ndb_index, key, 4, table_kind::kNdb);
  } else {
    const std::string key = t + std::string(5 - n, ' ') + "*";
    search_index(nav, nav.isc_index, key, 6, table_kind::kIntersection);
  }
}

std::int32_t find_airport_index(const NavDatabase& nav, std::string_view ident) {
  const std::string t = runtime::trim(ident);
  if (t.empty() || t.size() > 4) return -1;
  // The key covers four of the slot's five characters, so the last one is not compared. The first
  // matching slot wins.
  const std::string key = t + std::string(4 - t.size(), ' ');
  std::int32_t found = -1;
  for_each_slot_match(nav.airport_index, key, 5, [&](std::int32_t record) {
    found = record;
    return false;
  });
  return found;
}

bool is_airport_ident(const NavDatabase& nav, std::string_view ident) { return find_airport_index(nav, ident) >= 0; }

std::vector<std::int32_t> find_airway_entries(const NavDatabase& nav, std::string_view airway) {
  std::vector<std::int32_t> entries;
  const std::string t = runtime::trim(airway);
  if (t.size() > 8) return entries;
  const std::string key = t + std::string(8 - t.size(), ' ') + "*";
  // One airway name can fill several slots. The entry is added before the limit is tested, so the
  // scan stops as soon as the list reaches it.
  for_each_slot_match(nav.airway_index, key, 9, [&](std::int32_t entry) {
    entries.push_back(entry);
    return entries.size() < kAirwayEntriesPerName;
  });
  return entries;
}

// Returns false on a negative entry, a failed or short read, or a negative last point. name and
// points are assigned only after both reads succeed, so a failure leaves them untouched.
bool read_airway_entry(const NavDatabase& nav, std::int32_t entry, std::string& name, std::vector<AirwayFix>& points) {
  const auto path = platform::resolve_path(nav.data_folder, "fmcrte.fmc");
  if (entry < 0) return false;
  // Each piece read by itself, from a regular file only and no larger than the file holds: a
  // count the file claims allocates nothing before the file is seen to hold it.
  auto read_at = [&](std::int64_t position, std::size_t bytes, std::string& into) {
    // File positions count from 1, so position 1 is byte offset 0.
    if (position < 1) return false;
    runtime::FileRead read = runtime::read_regular_file_part(path, static_cast<std::uint64_t>(position - 1), bytes);
    if (!read.ok() || read.bytes.size() != bytes) return false;
    into = std::move(read.bytes);
    return true;
  };
  using EntryImage = files::AirwayDirectoryEntryImage;
  using PointImage = files::AirwayPointImage;
  std::string entry_bytes;
  // Widened to 64 bits before multiplying, so that a large entry number cannot overflow.
  const std::int64_t entry_position =
      static_cast<std::int64_t>(nav.airway_directory_position) + static_cast<std::int64_t>(EntryImage::size) * entry;
  if (!read_at(entry_position, EntryImage::size, entry_bytes)) return false;
  const auto e = files::read_image<EntryImage>(entry_bytes.data());
  if (e.last_point < 0) return false;
  // last_point is an index, so 0 still means one point.
  const std::size_t count = static_cast<std::size_t>(e.last_point) + 1;
  std::string bytes;
  if (!read_at(e.points_position, count * PointImage::size, bytes)) return false;
  name = e.name.str();
  points.clear();
  for (std::size_t k = 0; k < count; ++k) points.push_back(files::read_image<PointImage>(bytes.data() + k * PointImage::size));
  return true;
}

bool load_airway_fixes(NavDatabase& nav, std::string_view airway) {
  // Reset first, so that a failed read returns false with no fixes and neither end found, rather
  // than with the previous airway's values.
  nav.airway_fix_count = 0;
  nav.airway_entry_index = kNotOnAirway;
  nav.airway_exit_index = kNotOnAirway;
  const std::string t = runtime::trim(airway);
  std::vector<AirwayFix> fixes;
  bool names_agree = true;
  for (std::int32_t entry : find_airway_entries(nav, t)) {
    std::string name;
    std::vector<AirwayFix> points;
    if (!read_airway_entry(nav, entry, name, points)) return false;
    // A directory entry whose name differs from its index slot ends the list here.
    if (runtime::trim(name) != t) {
      names_agree = false;
      break;
    }
    for (const auto& p : points) {
      // Leaves only the inner loop: later entries are still read, and one that cannot be read
      // still makes the call fail.
      if (fixes.size() >= kAirwayFixCapacity) break;
      fixes.push_back(p);
    }
  }
  std::copy(fixes.begin(), fixes.end(), nav.airway_fixes.begin());
  nav.airway_fix_count = static_cast<std::int16_t>(fixes.size());
  // The fixes gathered before the mismatch stay loaded, but the entry and exit are not looked for.
  if (!names_agree) return true;

  const std::string entry_fix = nav.airway_entry_fix.trimmed();
  const std::string exit_fix = nav.airway_exit_fix.trimmed();
  // Stops once both ends are found, in either order. Until then a repeated ident moves its index
  // forward: for fixes A, C, A, B with entry A and exit B, the result is 2 and 3. If both name the
  // same fix, both indexes get its position.
  for (std::int16_t i = 0; i < nav.airway_fix_count; ++i) {
    const std::string ident = nav.airway_fixes[static_cast<std::size_t>(i)].ident.trimmed();
    if (ident == entry_fix) {
      nav.airway_entry_index = i;
      if (nav.airway_exit_index != kNotOnAirway) break;
    }
    if (ident == exit_fix) {
      nav.airway_exit_index = i;
      if (nav.airway_entry_index != kNotOnAirway) break;
    }
  }
  return true;
}

}  // namespace lunavex
