#pragma once
// SID and STAR procedure files (Data\SID\<ident>.fmc, Data\STAR\<ident>.fmc): the readers
// that fill the procedure, transition and segment lists of one side, and the filters that
// narrow procedures and runways to each other. Every reader opens the file afresh; a file
// whose counts or lengths do not fit its size is refused whole and changes no list.
//
// The routines are free of the flight plan: the caller passes what they read of it (the
// airport, its runway range, the runway and procedure selected) as a ProcedureSide, and the
// count of meaningful runways to change by reference. After a segment reader returns true the
// caller rebuilds the legs list, inserts the segment's waypoints and recalculates the plan.

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/navdb/nav_database.h"

namespace lunavex {

// What a reader uses of the flight plan (origin for SIDs, destination for STARs) and the
// flight data.
struct ProcedureSide {
  std::string airport;                    // ident of the origin or destination
  std::int32_t runway_position = 0;       // of its airport record, for the runway loaders
  std::int32_t full_runway_count = 0;
  bool runway_selected = false;           // a runway of the side is chosen
  std::string runway_ident;               // the chosen runway's ident (the lists may not hold it)
  std::string selected_procedure;         // selected_sid / selected_star
  // Where the selection was made in the side's procedure list (sid_index / star_index);
  // -1 when the selected name is given whole.
  std::int16_t selected_index = -1;
};

// The outcome of a reader: empty when it completed, else the text of its error report
// ("Error Number 62 in Sub get_stars"), which the caller shows in a message box.
struct ProcedureResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Error numbers of the reports.
inline constexpr int kErrorSubscriptOutOfRange = 9;
inline constexpr int kErrorInputPastEndOfFile = 62;
inline constexpr int kErrorFileAccess = 75;
inline constexpr std::size_t kProcedureWorkingCapacity = 1000;

// The whole name of the selected procedure. The lists keep 6 characters of a name, so a
// selection made there names a 7-character procedure by its list entry, whose whole name the
// records are matched by.
std::string selected_full_name(const ProcedureLists& lists, const ProcedureSide& ctx);

// Procedure lists: the distinct names of the airport's file in order of first appearance.
// Whether a SID or STAR file reads whole: every record and its legs within the file.
bool procedure_file_is_whole(const std::filesystem::path& file);
// Adds to nav.load_problems a line for each procedure folder of `data_folder` that is no folder
// or holds files that do not read whole (naming up to five of them).
void check_procedure_files(NavDatabase& nav, const std::filesystem::path& data_folder);

ProcedureResult get_sids(NavDatabase& nav, std::string_view airport);
ProcedureResult get_stars(NavDatabase& nav, std::string_view airport);

// Transition lists: the (transition, runway) pairs of the named procedure (compared with the
// file's whole 7-character name), narrowed to "ALL" and the selected runway when one is.
ProcedureResult get_transition_sid(NavDatabase& nav, const ProcedureSide& origin, std::string_view name);
ProcedureResult get_transition(NavDatabase& nav, const ProcedureSide& destination, std::string_view name);

// Segment lists: the legs of the selected procedure's record whose "transition.runway" is
// `key`. `found` tells whether a record matched (the list is empty when not).
ProcedureResult get_sid_segments(NavDatabase& nav, const ProcedureSide& origin, std::string_view key, bool& found);
ProcedureResult get_star_segments(NavDatabase& nav, const ProcedureSide& destination, std::string_view key, bool& found);

// Keep the procedures with a transition for `runway` or for "ALL"; empties the transitions.
ProcedureResult filter_sids_by_runway(NavDatabase& nav, const ProcedureSide& origin, std::string_view runway);
ProcedureResult filter_stars_by_runway(NavDatabase& nav, const ProcedureSide& destination, std::string_view runway);

// Reload the runway list and keep, among its first current_runway_count entries, the ones a
// transition of procedure `name` names (all of them for "ALL"); current_runway_count becomes
// the number kept. Empties the transitions.
ProcedureResult filter_departure_runways_by_sid(NavDatabase& nav, const ProcedureSide& origin, std::string_view name,
                                                std::int32_t& current_runway_count);
ProcedureResult filter_arrival_runways_by_star(NavDatabase& nav, const ProcedureSide& destination,
                                               std::string_view name, std::int32_t& current_runway_count);

// Reload the runway list; "ALL" keeps it whole (current_runway_count = full count), any other
// runway keeps only the entries of that ident among the first current_runway_count.
ProcedureResult restrict_departure_runways(NavDatabase& nav, const ProcedureSide& origin, std::string_view runway,
                                           std::int32_t& current_runway_count);
ProcedureResult restrict_arrival_runways(NavDatabase& nav, const ProcedureSide& destination, std::string_view runway,
                                         std::int32_t& current_runway_count);

}  // namespace lunavex
