/*
 * Reads the SID and STAR files of an airport and fills the lists of procedures, transitions, legs
 * and runways that NavDatabase keeps for each side. Departure and arrival share one set of
 * routines, steered by a SideKind, and the public functions only choose the side. Each lookup
 * reads the whole file again and checks all of its records before using one. A missing file gives
 * empty results, a damaged one an error report. The filters use the transition list as working
 * space and clear it when they succeed, so transitions must be fetched again afterwards.
 */
#include "fmc/navdb/procedures.h"

#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fmc/navdb/data_files.h"
#include "fmc/navdb/loaders.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace lunavex {
namespace fs = std::filesystem;
namespace {

// The twin routines differ only in these.
struct SideKind {
  // The two member pointers select the side's lists and runways in a NavDatabase, as in
  // nav.*side.lists. The last four strings serve only as routine names in error reports.
  const char* folder;
  ProcedureLists NavDatabase::*lists;
  std::vector<RunwayRecord> NavDatabase::*runways;
  bool (*load_runways)(NavDatabase&, std::int32_t, std::int32_t);
  const char* get_procedures;
  const char* get_transitions;
  const char* get_segments;
  const char* runway_loader;
};

constexpr SideKind kSid{"SID", &NavDatabase::sids, &NavDatabase::departure_runways, load_departure_runways,
                        "get_sids", "get_transition_sid", "get_sid_segments", "load_departure_runways"};
constexpr SideKind kStar{"STAR", &NavDatabase::stars, &NavDatabase::arrival_runways, load_arrival_runways,
                         "get_stars", "get_transition", "get_star_segments", "load_arrival_runways"};

// Gives a failed result whose text reads "Error Number N in Sub get_sids", with the number and
// routine passed in.
ProcedureResult error_report(int number, const char* routine) {
  return {"Error Number " + std::to_string(number) + " in Sub " + routine};
}

struct Record {
  files::ProcedureFileHeader header;
  // Points into the byte string that was walked, so a Record is of use only together with that
  // same string.
  std::size_t legs_offset;  // 0-based offset of the first leg
};

// kMissing is a normal outcome and gives empty lists; kBad and kUnreadable become different error
// numbers in file_failure.
enum class FileState { kMissing, kRead, kBad, kUnreadable };

// Walks every record of a procedure file's bytes, checking each header and its legs against
// the file's size before anything uses them.
FileState walk_procedure_records(const std::string& bytes, std::vector<Record>& records) {
  if (bytes.size() < 2) return FileState::kBad;
  std::int16_t count;
  // Copied rather than read through a cast pointer, since the buffer promises no alignment for an
  // int16.
  std::memcpy(&count, bytes.data(), 2);
  if (count < 0) return FileState::kBad;
  records.clear();
  std::size_t q = 2;
  for (std::int16_t r = 0; r < count; ++r) {
    // q never passes the end of the bytes, so this subtraction cannot wrap below zero; the same
    // holds for legs_offset further down, once the header is known to fit.
    if (bytes.size() - q < files::ProcedureFileHeaderImage::size) return FileState::kBad;
    Record rec;
    rec.header = files::read_image<files::ProcedureFileHeaderImage>(bytes.data() + q);
    // A negative count would turn into a huge size in the cast below.
    if (rec.header.leg_count < 0) return FileState::kBad;
    rec.legs_offset = q + files::ProcedureFileHeaderImage::size;
    const std::size_t legs_bytes = static_cast<std::size_t>(rec.header.leg_count) * files::ProcedureLegImage::size;
    if (bytes.size() - rec.legs_offset < legs_bytes) return FileState::kBad;
    // A record of two legs starting at 2 has its legs at 21 and ends at 21 + 2 * 32 = 85, where
    // the next header begins. Bytes left over after the last record are ignored.
    q = rec.legs_offset + legs_bytes;
    records.push_back(rec);
  }
  return FileState::kRead;
}

// Reads a procedure file whole: only a regular file of a procedure file's size at most.
FileState read_procedure_bytes(const fs::path& path, std::string& bytes) {
  runtime::FileRead read = runtime::read_regular_file(path, runtime::kTextFileLimit);
  if (!read.ok()) return FileState::kUnreadable;
  bytes = std::move(read.bytes);
  return FileState::kRead;
}

// Reads the airport's procedure file and walks every record.
FileState read_procedure_file(const NavDatabase& nav, const SideKind& side, std::string_view airport,
                              std::string& bytes, std::vector<Record>& records) {
  const std::string ident = runtime::trim(airport);
  // A blank airport or one that cannot name a file counts as having no procedures, not as an
  // error, and never reaches the path.
  if (ident.empty() || !platform::is_plain_file_name(ident)) return FileState::kMissing;
  const fs::path folder = platform::resolve_path(nav.data_folder, side.folder);
  const fs::path path = platform::find_entry_nocase(folder, ident + ".fmc");
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return FileState::kMissing;
  if (const FileState read = read_procedure_bytes(path, bytes); read != FileState::kRead) return read;
  return walk_procedure_records(bytes, records);
}

// Missing file: an empty result and no error. Bad or unreadable: the routine's report.
std::optional<ProcedureResult> file_failure(FileState state, const char* routine) {
  // A file whose counts promise more than it holds is reported as input past its end. kRead and
  // kMissing both give nullopt, so a caller that must treat a missing file differently has to test
  // for it itself.
  if (state == FileState::kBad) return error_report(kErrorInputPastEndOfFile, routine);
  if (state == FileState::kUnreadable) return error_report(kErrorFileAccess, routine);
  return std::nullopt;
}

// Collects the distinct names in file order, since a procedure has one record for each transition
// and runway. A missing file leaves records empty and so empties the list. On an error the
// function returns before touching nav, and the previous list stays.
ProcedureResult get_procedures(NavDatabase& nav, const SideKind& side, std::string_view airport) {
  std::string bytes;
  std::vector<Record> records;
  const FileState state = read_procedure_file(nav, side, airport, bytes, records);
  if (auto failure = file_failure(state, side.get_procedures)) return *failure;
  std::vector<ProcedureName> names;
  for (const auto& r : records) {
    const std::string name = r.header.name.trimmed();
    bool known = false;
    // Compared by full name, because two names may agree in their first six characters: "ROBUC10"
    // and "ROBUC12" both shorten to "ROBUC1" but remain two entries.
    for (const auto& n : names) known = known || n.full_name.trimmed() == name;
    if (known) continue;
    // Tested only for a new name, so a list that is exactly full still accepts repeats.
    if (names.size() >= kProcedureWorkingCapacity) return error_report(kErrorSubscriptOutOfRange, side.get_procedures);
    names.push_back({runtime::FixedText<6>(r.header.name.view()), r.header.name});
  }
  // The member pointer is applied to nav after side.lists is read, so this is the sids or the
  // stars member.
  auto& lists = nav.*side.lists;
  lists.procedures = std::move(names);
  lists.procedure_count = static_cast<std::int16_t>(lists.procedures.size());
  return {};
}

// Lists the transition and runway of every record with the given full name. When ctx has a runway
// selected, only records for that runway or for "ALL" are taken. Two records with the same pair
// give two entries.
ProcedureResult get_transitions(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx, std::string_view name) {
  std::string bytes;
  std::vector<Record> records;
  const FileState state = read_procedure_file(nav, side, ctx.airport, bytes, records);
  auto& lists = nav.*side.lists;
  // The missing file must clear the lists explicitly here, while a damaged file returns below with
  // the old list untouched.
  if (state == FileState::kMissing) {
    lists.transitions.clear();
    lists.transition_count = 0;
    return {};
  }
  if (auto failure = file_failure(state, side.get_transitions)) return *failure;
  const std::string wanted = runtime::trim(name);
  const std::string selected_runway = ctx.runway_selected ? runtime::trim(ctx.runway_ident) : std::string();
  std::vector<ProcedureTransition> taken;
  for (const auto& r : records) {
    if (r.header.name.trimmed() != wanted) continue;
    const std::string runway = r.header.runway.trimmed();
    // If a runway counts as selected but its ident is blank, only "ALL" records pass; without the
    // empty test, a record with a blank runway would match too.
    if (ctx.runway_selected && runway != "ALL" && (selected_runway.empty() || runway != selected_runway)) continue;
    if (taken.size() >= kProcedureWorkingCapacity) return error_report(kErrorSubscriptOutOfRange, side.get_transitions);
    taken.push_back({runtime::FixedText<5>(r.header.transition.view()), runtime::FixedText<5>(r.header.runway.view())});
  }
  lists.transitions = std::move(taken);
  lists.transition_count = static_cast<std::int16_t>(lists.transitions.size());
  return {};
}

// Loads the legs of the first record that matches both the selected procedure and the key. found
// separates "no such record" from an error: a miss clears the segment, leaves found false and
// still returns success.
ProcedureResult get_segments(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx, std::string_view key,
                             bool& found) {
  found = false;
  std::string bytes;
  std::vector<Record> records;
  const FileState state = read_procedure_file(nav, side, ctx.airport, bytes, records);
  auto& lists = nav.*side.lists;
  if (state == FileState::kMissing) {
    lists.segment.clear();
    lists.leg_count = 0;
    return {};
  }
  if (auto failure = file_failure(state, side.get_segments)) return *failure;
  // ctx may carry only the six-character name, while the file holds up to seven; the current
  // procedure list supplies the full one, so it has to be loaded before this is called.
  const std::string procedure = selected_full_name(lists, ctx);
  const std::string wanted = runtime::trim(key);
  for (const auto& r : records) {
    if (r.header.name.trimmed() != procedure) continue;
    // The key is transition and runway joined by a dot, such as "LOGAN.04R". A blank transition
    // gives ".04R".
    if (runtime::trim(r.header.transition.trimmed() + "." + r.header.runway.trimmed()) != wanted) continue;
    std::vector<ProcedureSegment> legs;
    for (std::int16_t j = 0; j < r.header.leg_count; ++j) {
      // Needs no bounds check: walk_procedure_records has already made sure that leg_count legs
      // lie within bytes.
      const auto leg = files::read_image<files::ProcedureLegImage>(
          bytes.data() + r.legs_offset + static_cast<std::size_t>(j) * files::ProcedureLegImage::size);
      ProcedureSegment s;
      // The file has seven characters, the segment takes the first five: "DEFGHIJ" becomes
      // "DEFGH".
      s.ident = leg.ident.view().substr(0, 5);
      s.lat = leg.lat;
      s.lon = leg.lon;
      s.alt1 = leg.alt1;
      s.alt2 = leg.alt2;
      // One character from the file and a blank after it, so "A" becomes "A " and no constraint
      // becomes two blanks.
      s.constraint = std::string(1, leg.constraint.bytes[0]) + " ";
      legs.push_back(s);
    }
    lists.segment = std::move(legs);
    lists.leg_count = r.header.leg_count;
    found = true;
    return {};
  }
  lists.segment.clear();
  lists.leg_count = 0;
  return {};
}

// Keeps the procedures that have at least one transition for the given runway or for "ALL". It
// calls get_transitions for each one, which reads the file again and also applies the runway
// selected in ctx. An error returns before the procedure list is replaced; a missing file keeps
// nothing.
ProcedureResult filter_by_runway(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx, std::string_view runway) {
  auto& lists = nav.*side.lists;
  const std::string wanted = runtime::trim(runway);
  const std::vector<ProcedureName> procedures = lists.procedures;
  std::vector<ProcedureName> kept;
  // Bounded by both the stored count and the vector's real size, with a negative count taken as 0,
  // because the two are separate fields.
  for (std::size_t i = 0; i < procedures.size() && i < static_cast<std::size_t>(std::max<std::int16_t>(lists.procedure_count, 0)); ++i) {
    if (auto r = get_transitions(nav, side, ctx, procedures[i].full_name.view()); !r.ok()) return r;
    bool keep = false;
    for (const auto& t : lists.transitions) {
      const std::string rw = t.runway.trimmed();
      keep = keep || rw == "ALL" || rw == wanted;
    }
    if (keep) kept.push_back(procedures[i]);
  }
  lists.procedures = std::move(kept);
  lists.procedure_count = static_cast<std::int16_t>(lists.procedures.size());
  // What is left here belongs to the last procedure tried, not to one the pilot chose.
  lists.transitions.clear();
  lists.transition_count = 0;
  return {};
}

// Brings back the airport's full runway list from its position and count in ctx. Both runway
// filters shrink the list in place, so each starts from here; otherwise a runway dropped for one
// procedure could not return for another.
ProcedureResult reload_runways(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx) {
  if (!side.load_runways(nav, ctx.runway_position, ctx.full_runway_count))
    return error_report(kErrorInputPastEndOfFile, side.runway_loader);
  return {};
}

// Keeps the runways that some transition of the named procedure serves, where "ALL" serves each of
// them. A procedure without transitions leaves no runway.
ProcedureResult filter_runways_by_procedure(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx,
                                            std::string_view name, std::int32_t& current_runway_count) {
  if (auto r = reload_runways(nav, side, ctx); !r.ok()) return r;
  auto& runways = nav.*side.runways;
  std::vector<RunwayRecord> copy = runways;
  auto& lists = nav.*side.lists;
  if (auto r = get_transitions(nav, side, ctx, name); !r.ok()) return r;
  std::int32_t kept = 0;
  // Looks at no more entries than the caller's count on entry, nor more than the reloaded list
  // holds; the count is replaced by the number kept.
  for (std::int32_t i = 0; i < current_runway_count && static_cast<std::size_t>(i) < runways.size(); ++i) {
    const std::string ident = runways[static_cast<std::size_t>(i)].ident.trimmed();
    bool keep = false;
    for (const auto& t : lists.transitions) {
      const std::string rw = t.runway.trimmed();
      keep = keep || rw == "ALL" || rw == ident;
    }
    // Moves kept entries to the front in their old order. From 04L, 04R and 09 with transitions
    // for 04R and 09, positions 0 and 1 receive 04R and 09, and kept ends at 2.
    if (keep) copy[static_cast<std::size_t>(kept++)] = runways[static_cast<std::size_t>(i)];
  }
  copy.resize(static_cast<std::size_t>(kept));  // a later full count never shows stale entries
  runways = std::move(copy);
  current_runway_count = kept;
  lists.transitions.clear();
  lists.transition_count = 0;
  return {};
}

// Leaves only the runways with the given ident, or the whole reloaded list for "ALL". An ident
// that matches none gives an empty list and a count of 0, with no error.
ProcedureResult restrict_runways(NavDatabase& nav, const SideKind& side, const ProcedureSide& ctx, std::string_view runway,
                                 std::int32_t& current_runway_count) {
  if (auto r = reload_runways(nav, side, ctx); !r.ok()) return r;
  const std::string wanted = runtime::trim(runway);
  auto& runways = nav.*side.runways;
  if (wanted == "ALL") {
    // The whole reloaded list counts again.
    current_runway_count = static_cast<std::int32_t>(runways.size());
    return {};
  }
  std::vector<RunwayRecord> copy = runways;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < current_runway_count && static_cast<std::size_t>(i) < runways.size(); ++i)
    if (runways[static_cast<std::size_t>(i)].ident.trimmed() == wanted)
      copy[static_cast<std::size_t>(kept++)] = runways[static_cast<std::size_t>(i)];
  copy.resize(static_cast<std::size_t>(kept));
  runways = std::move(copy);
  current_runway_count = kept;
  return {};
}

}  // namespace

// Maps the selected name to the full name in the file. The index is trusted only if its entry
// still carries the selected name, since a filter may have shortened the list after the choice was
// made. With a negative, too large or outdated index the selected text itself is returned.
std::string selected_full_name(const ProcedureLists& lists, const ProcedureSide& ctx) {
  const std::string selected = runtime::trim(ctx.selected_procedure);
  if (ctx.selected_index >= 0 && static_cast<std::size_t>(ctx.selected_index) < lists.procedures.size()) {
    const ProcedureName& entry = lists.procedures[static_cast<std::size_t>(ctx.selected_index)];
    if (entry.name.trimmed() == selected) return entry.full_name.trimmed();
  }
  return selected;
}

ProcedureResult get_sids(NavDatabase& nav, std::string_view airport) { return get_procedures(nav, kSid, airport); }
ProcedureResult get_stars(NavDatabase& nav, std::string_view airport) { return get_procedures(nav, kStar, airport); }

ProcedureResult get_transition_sid(NavDatabase& nav, const ProcedureSide& origin, std::string_view name) {
  return get_transitions(nav, kSid, origin, name);
}
ProcedureResult get_transition(NavDatabase& nav, const ProcedureSide& destination, std::string_view name) {
  return get_transitions(nav, kStar, destination, name);
}

ProcedureResult get_sid_segments(NavDatabase& nav, const ProcedureSide& origin, std::string_view key, bool& found) {
  return get_segments(nav, kSid, origin, key, found);
}
ProcedureResult get_star_segments(NavDatabase& nav, const ProcedureSide& destination, std::string_view key, bool& found) {
  return get_segments(nav, kStar, destination, key, found);
}

ProcedureResult filter_sids_by_runway(NavDatabase& nav, const ProcedureSide& origin, std::string_view runway) {
  return filter_by_runway(nav, kSid, origin, runway);
}
ProcedureResult filter_stars_by_runway(NavDatabase& nav, const ProcedureSide& destination, std::string_view runway) {
  return filter_by_runway(nav, kStar, destination, runway);
}

ProcedureResult filter_departure_runways_by_sid(NavDatabase& nav, const ProcedureSide& origin, std::string_view name,
                                                std::int32_t& current_runway_count) {
  return filter_runways_by_procedure(nav, kSid, origin, name, current_runway_count);
}
ProcedureResult filter_arrival_runways_by_star(NavDatabase& nav, const ProcedureSide& destination, std::string_view name,
                                               std::int32_t& current_runway_count) {
  return filter_runways_by_procedure(nav, kStar, destination, name, current_runway_count);
}

ProcedureResult restrict_departure_runways(NavDatabase& nav, const ProcedureSide& origin, std::string_view runway,
                                           std::int32_t& current_runway_count) {
  return restrict_runways(nav, kSid, origin, runway, current_runway_count);
}
ProcedureResult restrict_arrival_runways(NavDatabase& nav, const ProcedureSide& destination, std::string_view runway,
                                         std::int32_t& current_runway_count) {
  return restrict_runways(nav, kStar, destination, runway, current_runway_count);
}

// Uses the same read and walk as the lookups, so a file passes here exactly when its records could
// be read there. The path is taken as given, without the search by airport.
bool procedure_file_is_whole(const std::filesystem::path& file) {
  std::string bytes;
  std::vector<Record> records;
  return read_procedure_bytes(file, bytes) == FileState::kRead && walk_procedure_records(bytes, records) == FileState::kRead;
}

namespace {

// Procedure files that cannot be read whole (or a folder that is no folder) give no departures
// or arrivals where the pilot looks for them: said once, as a line of the load's problems.
void check_procedure_folder(NavDatabase& nav, const fs::path& data_folder, const char* name) {
  const fs::path folder = platform::resolve_path(data_folder, name);
  std::error_code ec;
  // A folder that does not exist is no problem to report, in line with a missing file giving empty
  // lists.
  if (!fs::exists(folder, ec)) return;
  if (!fs::is_directory(folder, ec)) {
    nav.load_problems.push_back(folder.string() + " is not a folder; no procedures are read from it");
    return;
  }
  std::vector<std::string> damaged;
  std::size_t files_seen = 0;
  // The error_code forms keep the iterator from throwing. An error ends the loop, and what was
  // found up to then is still reported.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The extension is compared in capitals, so "KBOS.fmc" and "kbos.FMC" both count; other files
    // in the folder are passed over.
    if (runtime::upper(it->path().extension().string()) != ".FMC") continue;
    ++files_seen;
    if (!procedure_file_is_whole(it->path())) damaged.push_back(it->path().filename().string());
  }
  if (damaged.empty()) return;
  std::string list;
  // Names at most five files so that one line stays readable. With seven damaged files the text
  // gives the number 7, five names and then "...".
  for (std::size_t i = 0; i < damaged.size() && i < 5; ++i) list += (i ? ", " : "") + damaged[i];
  if (damaged.size() > 5) list += ", ...";
  nav.load_problems.push_back(folder.string() + ": " + std::to_string(damaged.size()) + " of " +
                              std::to_string(files_seen) + " procedure files are damaged (" + list +
                              "); their procedures cannot be chosen");
}

}  // namespace

// Adds at most one line a side to nav.load_problems and changes nothing else in nav, so damaged
// files do not stop the load.
void check_procedure_files(NavDatabase& nav, const std::filesystem::path& data_folder) {
  check_procedure_folder(nav, data_folder, kSid.folder);
  check_procedure_folder(nav, data_folder, kStar.folder);
}

}  // namespace lunavex
