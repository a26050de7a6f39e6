#pragma once
// The navigation database: every table loaded from the Data folder at start-up, the runway
// lists of the origin and destination, the identifier search's selection list, the airway
// fix list and the SID and STAR lists. Data only; the routines live beside it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/fixed_text.h"

namespace lunavex {

using runtime::FixedText;

// A data file that cannot be used: missing, empty, or with counts or positions that do not
// fit its size. The message names the file and the fault.
class NavDataError : public std::runtime_error {
 public:
  NavDataError(const std::filesystem::path& file, const std::string& fault)
      : std::runtime_error(file.string() + ": " + fault), file_(file) {}
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// One key of the CDU face: its hit rectangle in face design units and its pressed image.
struct CduKeyRecord {
  std::int16_t left = 0, top = 0, width = 0, height = 0;
  FixedText<7> key_name;
  FixedText<1> spare;
  std::int16_t pressed_x = 0, pressed_y = 0;
  FixedText<7> pressed_image;  // "Null" when the key has none
  std::int16_t scan_code = 0;  // DirectInput numbering
};

struct AirportRecord {
  FixedText<4> ident;
  float lat = 0, lon = 0;
  std::int32_t runway_position = 0;  // 1-based position of the first runway in fmcapt3.fmc
  std::array<std::uint8_t, 4> reserved{};
  FixedText<1> reserved2;
  std::int32_t runway_count = 0;
  std::int32_t elevation = 0;  // feet
};

struct RunwayRecord {
  std::array<std::uint8_t, 4> unused{};  // stored before the ident, never read
  FixedText<5> ident;                    // "22L  "
  float lat = 0, lon = 0;
  std::array<std::uint8_t, 4> heading{};  // copied into the flight-plan block, never read
  float front_course = 0;
  std::int32_t length = 0;  // feet
  FixedText<7> ils_text;    // "NO ILS " when the runway has none
  float ils_frequency = 0;  // MHz
};

// A VOR or NDB station.
struct NavaidRecord {
  FixedText<3> ident;
  FixedText<29> name;
  float lat = 0, lon = 0;
  FixedText<6> frequency;
};

struct IntersectionRecord {
  FixedText<5> ident;
  FixedText<7> reserved;
  float lat = 0, lon = 0;
};

// Take-off regions A to F (0 to 5) by whole thousands of feet (0..9) and 5-degree steps (0..13).
using TakeoffRegionGrid = std::array<std::array<std::int16_t, 14>, 10>;

struct TakeoffSpeeds {
  std::int16_t v1_speed = 0, vr_speed = 0, v2_speed = 0, spare = 0;
};
// By region (A..F) and weight column (0 heaviest .. 6 lightest).
using TakeoffSpeedTable = std::array<std::array<TakeoffSpeeds, 7>, 6>;

// One match of an identifier search: which table, which record.
struct SelectionCandidate {
  std::int32_t record_index = 0;
  std::int16_t table_kind = 0;
};

// Table kinds of a SelectionCandidate.
namespace table_kind {
inline constexpr std::int16_t kVor = 0;
inline constexpr std::int16_t kIntersection = 1;
inline constexpr std::int16_t kNdb = 2;
inline constexpr std::int16_t kStagedStarPoint = 3;
inline constexpr std::int16_t kNewUserWaypoint = 4;
inline constexpr std::int16_t kStagedSidPoint = 5;
inline constexpr std::int16_t kLatLonPoint = 6;
inline constexpr std::int16_t kTempWaypoint = 7;
inline constexpr std::int16_t kUserWaypoint = 8;
}  // namespace table_kind

inline constexpr std::size_t kSelectionCapacity = 1000;
inline constexpr std::size_t kAirwayFixCapacity = 201;
inline constexpr std::size_t kAirwayEntriesPerName = 10;
inline constexpr std::int16_t kNotOnAirway = 9999;

struct AirwayFix {
  FixedText<5> ident;
  float lat = 0, lon = 0;
};

// One procedure name of the SID or STAR list: the 6 characters the pages show, and the
// file's whole 7-character name, which finds the procedure's records again.
struct ProcedureName {
  FixedText<6> name;
  FixedText<7> full_name;
};

struct ProcedureTransition {
  FixedText<5> transition;
  FixedText<5> runway;  // the file's 3 characters padded to 5
};

// One leg of a SID or STAR as the route insertion reads it.
struct ProcedureSegment {
  FixedText<5> ident;
  float lat = 0, lon = 0;
  FixedText<2> constraint;  // the letter and a blank: "A ", "B ", "T ", "M "
  std::int32_t alt1 = 0, alt2 = 0;
};

// The lists of one side (SIDs of the origin or STARs of the destination).
struct ProcedureLists {
  std::vector<ProcedureName> procedures;
  std::int16_t procedure_count = 0;
  std::vector<ProcedureTransition> transitions;
  std::int16_t transition_count = 0;
  std::vector<ProcedureSegment> segment;
  std::int16_t leg_count = 0;
};

struct NavDatabase {
  // The Data folder the tables came from; the on-demand readers (runways, airways,
  // magnetic variation, SID and STAR files) open their files here.
  std::filesystem::path data_folder;

  std::vector<CduKeyRecord> cdu_keys;
  std::int32_t cdu_key_last = -1;
  std::vector<AirportRecord> airports;
  std::int32_t airport_last = -1;
  std::vector<NavaidRecord> vors;
  std::int32_t vor_last = -1;
  std::vector<NavaidRecord> ndbs;
  std::int32_t ndb_last = -1;
  std::vector<IntersectionRecord> intersections;
  std::int32_t isc_last = -1;

  // Runways of the flight plan's origin and destination; the first current_runway_count count.
  std::vector<RunwayRecord> departure_runways;
  std::vector<RunwayRecord> arrival_runways;

  // Database name and active period (the IDENT page) and the identifier index strings.
  FixedText<10> nav_db_name;
  FixedText<2> nav_db_year;
  FixedText<3> nav_db_month1;
  FixedText<2> nav_db_day1;
  FixedText<3> nav_db_month2;
  FixedText<2> nav_db_day2;
  std::string airport_index;  // 5 characters per airport
  std::string isc_index;      // 6 per intersection: ident in 5, "*"
  std::string vor_index;      // 4 per VOR: ident in 3, "*"
  std::string ndb_index;      // 4 per NDB

  TakeoffRegionGrid takeoff_regions{};
  TakeoffSpeedTable takeoff_speeds{};

  // The airway name index (9 characters per directory entry) and where the directory lies.
  std::int32_t airway_index_length = 0;
  std::int32_t airway_directory_position = 0;
  std::string airway_index;

  // The magnetic variation grid as loaded with the tables: for each longitude column its
  // latitude rows, in the file's units. Empty before a load, when the look-up reads the file.
  std::vector<std::int16_t> magnetic_variation;
  // The load found magdec.fmc no whole grid: the variation is 0 everywhere, not read from it.
  bool magnetic_variation_refused = false;
  // What the last load of the tables found wrong but could start with (a cut runway or airway
  // table, damaged procedure files), one line each naming the file.
  std::vector<std::string> load_problems;

  // Initial true course of the last great_circle_distance, degrees [0, 360).
  float gc_course = 0;

  // The identifier search's result: candidates 0 .. selection_count - 1; -1 for a bad ident.
  std::vector<SelectionCandidate> selection_list;
  std::int32_t selection_count = 0;

  // The airway fix list of load_airway_fixes and the route points around the airway.
  std::array<AirwayFix, kAirwayFixCapacity> airway_fixes{};
  std::int16_t airway_fix_count = 0;
  FixedText<5> airway_entry_fix;
  FixedText<5> airway_exit_fix;
  std::int16_t airway_entry_index = kNotOnAirway;
  std::int16_t airway_exit_index = kNotOnAirway;

  ProcedureLists sids;
  ProcedureLists stars;
};

}  // namespace lunavex
