#pragma once
// The navigation data writer: records in, Data folder files out. Tools (navdata, importers
// of other formats) fill a NavDataSource, from the project's line-oriented text format with
// read_navdata_text or directly, and write_data_folder turns it into the files that the
// loaders read. Tests build their fixtures the same way; no binary fixture is kept.
//
// The text format, one record a line, fields separated by blanks, '#' starts a comment;
// a name at the end of a line takes the rest of the line:
//   DATABASE <name> <yy> <MMM> <dd> <MMM> <dd>     database name (up to 10) and active period
//   AIRPORT  <icao> <lat> <lon> <elevation-ft>
//   RUNWAY   <icao> <ident> <lat> <lon> <heading> <front-course> <length-ft> <ils-MHz|-> [<aid text>]
//   VOR      <ident> <lat> <lon> <frequency> <name>
//   NDB      <ident> <lat> <lon> <frequency> <name>
//   FIX      <ident> <lat> <lon>
//   AIRWAY   <name> <part> <ident> <lat> <lon>      one point; the points of one name and part
//                                                  form one directory entry, in line order
//   REGIONS  <thousands-ft 0..9> <14 letters A..F>  take-off regions by 5-degree step
//   SPEEDS   <region A..F> <column 0..6> <v1> <vr> <v2>   column 0 is the heaviest
//   SID      <icao> <name> <transition> <runway|ALL>   a procedure record; its legs follow
//   STAR     <icao> <name> <transition> <runway|ALL>
//   LEG      <ident> <lat> <lon> <alt1> <alt2> <constraint A|B|T|M|->
// Latitudes and longitudes are decimal degrees, north and east positive. Records keep the
// order of the lines; runways may come anywhere after their airport's line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/navdb/nav_database.h"

namespace lunavex {

// A text source line that cannot be used; the message names the source and the line.
class NavSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourceRunway {
  std::string ident;  // up to 5
  float lat = 0, lon = 0;
  float heading = 0, front_course = 0;
  std::int32_t length = 0;
  std::string ils_text;  // up to 7; empty for none (stored as blanks)
  float ils_frequency = 0;
};

struct SourceAirport {
  std::string ident;  // up to 4
  float lat = 0, lon = 0;
  std::int32_t elevation = 0;
  std::vector<SourceRunway> runways;
};

struct SourceNavaid {
  std::string ident;  // up to 3
  std::string name;   // up to 29
  float lat = 0, lon = 0;
  std::string frequency;  // up to 6, as text
};

struct SourceFix {
  std::string ident;  // up to 5
  float lat = 0, lon = 0;
};

struct SourceAirwayPoint {
  std::string ident;  // up to 5
  float lat = 0, lon = 0;
};

// One directory entry: an airway name may have several (different regions).
struct SourceAirway {
  std::string name;  // up to 8
  std::string part;  // tells entries of one name apart in the text; not written
  std::vector<SourceAirwayPoint> points;
};

struct SourceLeg {
  std::string ident;  // up to 7
  float lat = 0, lon = 0;
  std::int32_t alt1 = 0, alt2 = 0;
  char constraint = ' ';
};

struct SourceProcedure {
  std::string airport;     // the file is Data\SID\<airport>.fmc or Data\STAR\<airport>.fmc
  std::string name;        // up to 7
  std::string transition;  // up to 7
  std::string runway;      // up to 3, or "ALL"
  std::vector<SourceLeg> legs;
};

struct SourceTakeoff {
  // Region letters 'A'..'F' by thousands of feet and 5-degree step; 0 where not given.
  std::array<std::array<char, 14>, 10> regions{};
  std::array<bool, 10> region_rows_given{};
  TakeoffSpeedTable speeds{};
  std::array<std::array<bool, 7>, 6> speeds_given{};
};

struct NavDataSource {
  std::string name = "LUNAVEX";
  std::string year = "26", month1 = "JAN", day1 = "01", month2 = "JAN", day2 = "28";
  std::string header_text = "Lunavex navigation data";  // the text before the name in fmcids.fmc
  std::vector<SourceAirport> airports;
  std::vector<SourceNavaid> vors;
  std::vector<SourceNavaid> ndbs;
  std::vector<SourceFix> intersections;
  std::vector<SourceAirway> airways;
  std::vector<SourceProcedure> sids;
  std::vector<SourceProcedure> stars;
  SourceTakeoff takeoff;
  bool takeoff_given = false;  // any REGIONS or SPEEDS line
};

// Adds the records of one text source; throws NavSourceError naming `source_name` and the line.
void read_navdata_text(NavDataSource& into, std::string_view text, const std::string& source_name);
void read_navdata_file(NavDataSource& into, const std::filesystem::path& file);

// Refuses, with a NavSourceError naming the table, a source whose Data folder the program could
// not load: no airports, VORs, NDBs or intersections (each table would be an empty file), or
// no take-off tables (no letters.txt and fmcvspd.fmc).
void check_source_loadable(const NavDataSource& source);

// Writes fmcapt1, fmcapt3, fmcvor, fmcndb, fmcisc, fmcids and fmcrte, the take-off files
// (letters.txt, fmcvspd.fmc) when the source gives them, which must then be complete, and
// one SID or STAR file per airport that has procedures. Creates the folder. Throws
// NavSourceError for a record that does not fit its file, NavDataError when writing fails.
void write_data_folder(const NavDataSource& source, const std::filesystem::path& data_folder);

// The individual files, for tools and tests that need only one.
void write_procedure_file(const std::vector<SourceProcedure>& procedures, const std::filesystem::path& file);
void write_cdu_key_file(const std::vector<CduKeyRecord>& keys, const std::filesystem::path& file);

}  // namespace lunavex
