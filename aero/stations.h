#pragma once
// The station file (SCENERY/stations.txt): the airports, runway ends and radio stations the
// simulator stand-in places its aircraft at and its radios receive. One record a line, fields
// separated by blanks, '#' starts a comment; latitudes and longitudes in decimal degrees, north
// and east positive; courses in degrees true; elevations in feet; frequencies in MHz (NDB kHz).
//
//   AIRPORT <icao> <lat> <lon> <elevation>
//   RUNWAY  <icao> <ident> <lat> <lon> <course> <length-ft> <elevation>   a runway end (threshold)
//   VOR     <ident> <lat> <lon> <MHz> <elevation> <dme 0|1>
//   NDB     <ident> <lat> <lon> <kHz>
//   LOC     <ident> <lat> <lon> <MHz> <course> <elevation> <gs-lat> <gs-lon> <gs-angle|0>
//           the localizer antenna, its front course, and its glide slope antenna (angle 0: none)
//   MARKER  <O|M|I> <lat> <lon>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

// A line of a station file that cannot be read; the message names the file and the line.
class StationFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StationRunway {
  std::string ident;
  double lat = 0, lon = 0, course = 0, length_ft = 0, elevation_ft = 0;
};

struct StationAirport {
  std::string icao;
  double lat = 0, lon = 0, elevation_ft = 0;
  std::vector<StationRunway> runways;
};

enum class StationKind : std::uint8_t { vor, ndb, localizer };

struct RadioStation {
  StationKind kind = StationKind::vor;
  std::string ident;
  double lat = 0, lon = 0;
  double frequency = 0;  // MHz (kHz for an NDB)
  double elevation_ft = 0;
  bool dme = false;          // a VOR with DME; a localizer always has one here
  double course = 0;         // localizer front course, degrees true
  double gs_lat = 0, gs_lon = 0, gs_angle = 0;  // glide slope antenna; angle 0 for none
};

struct Marker {
  char kind = 'O';  // outer, middle, inner
  double lat = 0, lon = 0;
};

struct Stations {
  std::vector<StationAirport> airports;
  std::vector<RadioStation> radios;
  std::vector<Marker> markers;
  // The lines the reader refused, each naming the file and its line ("stations.txt line 7: bad
  // number \"36x\""), the first kMostRefusalsKept of them; and how many lines were refused.
  std::vector<std::string> refused;
  std::size_t refused_count = 0;

  const StationAirport* airport(const std::string& icao) const;
};

inline constexpr std::size_t kMostRefusalsKept = 20;

// Asked now and then while a long file is read: true stops the reading (an ending signal came).
using StopReading = std::function<bool()>;

// Reads a station file; `name` names the source in messages. A bad line (an unknown record, a
// number out of its range, a runway of an airport not listed before it, an airport listed
// twice) is refused by its number and the rest is read. The time taken grows with the file's
// length alone. Throws StationFileError when `stop` says so, naming the line reached.
Stations read_stations(std::istream& in, const std::string& name, const StopReading& stop = {});
Stations read_stations_text(std::string_view text, const std::string& name, const StopReading& stop = {});
// The same from a file: a regular file within the text files' limit, else StationFileError
// saying why (what the system said).
Stations read_stations_file(const std::filesystem::path& file, const StopReading& stop = {});
// Writes `stations` in the format above (the reader gives them back).
void write_stations(std::ostream& out, const Stations& stations);

}  // namespace aero
