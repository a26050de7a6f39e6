#pragma once
// Navigation data in the X-Plane text formats that FlightGear ships (apt.dat 1000, nav.dat 810,
// fix.dat 600, awy.dat 640, plain or gzip-compressed), read into a small in-memory model that
// holds only what the FMC's data files can carry. Lines the formats allow but the data files
// cannot hold are skipped and counted, never dropped silently.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace navdata::xplane {

// Widths of the fields the data files give each text, in Windows-1252 characters.
inline constexpr std::size_t kAirportIdentWidth = 4;
inline constexpr std::size_t kRunwayIdentWidth = 5;
inline constexpr std::size_t kIlsIdentWidth = 7;
inline constexpr std::size_t kStationIdentWidth = 3;
inline constexpr std::size_t kStationNameWidth = 29;
inline constexpr std::size_t kFixIdentWidth = 5;
inline constexpr std::size_t kAirwayNameWidth = 8;

// A source file that cannot be used at all: missing, unreadable, or not of a supported version.
class XplaneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A region, degrees. West greater than east means the box crosses the 180th meridian.
struct Box {
  double south = -90, west = -180, north = 90, east = 180;
  bool contains(double lat, double lon) const;
};
// "S,W,N,E" as on the command line; empty when the text is not four numbers in range with S <= N.
std::optional<Box> parse_box(std::string_view text);

// One runway end, as the FMC's runway record holds it. Texts are UTF-8 as in the source.
struct RunwayEnd {
  std::string ident;              // "09L"
  double lat = 0, lon = 0;        // threshold (moved inwards by a displaced threshold)
  double heading = 0;             // true course from this end towards the other end, degrees
  double length_ft = 0;           // whole runway, end to end
  std::string ils_ident;          // empty when no localizer serves this end
  double ils_frequency = 0;       // MHz
  double ils_course = 0;          // true localizer course, degrees
};

struct Airport {
  std::string ident;  // four characters
  std::string name;
  double lat = 0, lon = 0;  // mean of the ends of its land runways
  int elevation_ft = 0;
  std::vector<RunwayEnd> runways;  // in source order, two per runway
};

// A VOR (with or without DME or TACAN) or an NDB.
struct Station {
  std::string ident;
  std::string name;  // as in the source ("LONDON VOR-DME"), cut to the record's width
  double lat = 0, lon = 0;
  double frequency = 0;  // MHz for VORs, kHz for NDBs
  int elevation_ft = 0;
};

struct Fix {
  std::string ident;
  double lat = 0, lon = 0;
};

// One airway as a chain of points in flying order. An airway name that forms several
// separate chains (the same name in two regions, a branch) gives one Airway per chain.
struct Airway {
  std::string name;
  std::vector<Fix> points;
};

// What was left out, by reason. Keys are short readable reasons ("VOR ident longer than 3").
// Names longer than their field are kept, cut to it, and counted too.
struct SkipCounts {
  std::map<std::string, std::int64_t> by_reason;
  std::int64_t names_cut = 0;
  void add(const std::string& reason) { ++by_reason[reason]; }
  std::int64_t total() const;
};

struct Data {
  std::string data_cycle;  // "2013.10", from apt.dat's version line; empty when it gives none
  std::vector<std::string> version_lines;  // of each file read, with its copyright and licence
  std::vector<Airport> airports;
  std::vector<Station> vors;
  std::vector<Station> ndbs;
  std::vector<Fix> fixes;
  std::vector<Airway> airways;
  SkipCounts skipped;
};

// Where the four files of a source folder are: directly in it, or in its Airports and Navaids
// folders (FlightGear's layout); each as name or name.gz. Throws XplaneError naming what is missing.
struct SourceFiles {
  std::filesystem::path apt, nav, fix, awy;
};
SourceFiles find_source_files(const std::filesystem::path& source);

// One airway segment as awy.dat gives it, before chaining.
struct AirwaySegment {
  std::string name;
  Fix from, to;
};

// Reads a whole source folder: every file parsed, localizers joined to their runway ends,
// airways chained, and everything outside `box` left out (airway segments need both ends in it).
Data read_source(const std::filesystem::path& source, const Box& box = Box{});

// The parsers, each over one file (plain or .gz). They append to `data` and count skipped lines
// in data.skipped. Localizers found by parse_nav are kept for attach_localizers.
struct Localizer {
  std::string ident, airport, runway;
  double frequency = 0, course = 0;
  bool glideslope = false;  // an ILS, not a localizer alone
};
void parse_apt(const std::filesystem::path& file, const Box& box, Data& data);
void parse_nav(const std::filesystem::path& file, const Box& box, Data& data, std::vector<Localizer>& localizers);
void parse_fix(const std::filesystem::path& file, const Box& box, Data& data);
void parse_awy(const std::filesystem::path& file, const Box& box, Data& data, std::vector<AirwaySegment>& segments);

// Gives each runway end the localizer of its airport and runway (an ILS before a localizer alone).
void attach_localizers(Data& data, const std::vector<Localizer>& localizers);

// Joins segments into chains: for each name, a walk starts at an end point of the chain (the
// smallest by ident, then position, for a stable result) and follows unused segments; segments
// left over (branches, rings) start further chains. Repeated segments count once.
std::vector<Airway> chain_airways(const std::vector<AirwaySegment>& segments);

// The active period of an AIRAC cycle ("2013.10": 19 September to 16 October 2013) as the
// IDENT page shows it: two-digit year, then month and day of the first and the last day.
struct Period {
  std::string year, month1, day1, month2, day2;
  bool operator==(const Period&) const = default;
};
std::optional<Period> airac_period(std::string_view cycle);

// "skipped 12 lines: 3 airport ident not 4 characters, 9 VOR ident longer than 3" or
// "skipped 0 lines", followed by "; 4 station names cut to 29 characters" when names were cut.
std::string skipped_summary(const SkipCounts& skipped);

}  // namespace navdata::xplane
