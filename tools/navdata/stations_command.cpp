// navdata stations.
#include "tools/navdata/stations_command.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "aero/earth.h"
#include "aero/units.h"
#include "platform/sys/paths.h"

namespace navdata {

namespace {

// Turns navdata text sources into the station file that simhost reads. The command reads all its
// texts into one source, converts that to station records and writes them in a single step. During
// conversion each airport, runway end and radio is written to memory and read back through the
// aero library, so a refused record is counted and left out without spoiling the rest. ILS
// geometry is computed from the runway threshold and heading.
constexpr double kAntennaBeyondFt = 1000.0, kGlideSlopePastFt = 1000.0, kGlideSlopeAngle = 3.0;
constexpr double kOuterMarkerNm = 4.5, kMiddleMarkerNm = 0.5;

// Plain, case-sensitive search: LONDON VOR-DME counts as having DME, BOVINGDON VOR does not.
bool has_dme(const std::string& name) {
  return name.find("DME") != std::string::npos || name.find("TAC") != std::string::npos;
}

// Whether simhost's reader takes the lines `stations` is written as, all of them: the records
// it reads back are as many as were written.
bool reader_takes(const aero::Stations& stations) {
  // Runway ends are nested in their airports and counted on their own, so an airport with one end
  // counts 2. Counts are compared, not values.
  std::size_t written = stations.airports.size() + stations.radios.size() + stations.markers.size();
  for (const aero::StationAirport& a : stations.airports) written += a.runways.size();
  std::stringstream text;
  aero::write_stations(text, stations);
  try {
    const aero::Stations back = aero::read_stations(text, "check");
    std::size_t read = back.airports.size() + back.radios.size() + back.markers.size();
    for (const aero::StationAirport& a : back.airports) read += a.runways.size();
    return read == written;
  } catch (const aero::StationFileError&) {
    // A StationFileError is taken as a refusal; other exceptions pass on to the caller.
    return false;
  }
}

// `record` (an airport, a radio station) alone in a file of its own.
bool reader_takes_airport(const aero::StationAirport& airport) {
  aero::Stations one;
  one.airports.push_back(airport);
  return reader_takes(one);
}
bool reader_takes_radio(const aero::RadioStation& radio) {
  aero::Stations one;
  one.radios.push_back(radio);
  return reader_takes(one);
}

// A frequency's text as a number; NaN when it is none.
double frequency_of(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    // stod stops at the first character it cannot use: 113.60 uses 6 of 6, while 113.6X uses 5 of
    // 6 and gives NaN.
    return used == text.size() ? value : std::nan("");
  } catch (const std::exception&) {
    return std::nan("");
  }
}

}  // namespace

aero::Stations stations_from(const lunavex::NavDataSource& source, StationsLeftOut* left_out) {
  StationsLeftOut dropped;
  aero::Stations out;
  auto keep_radio = [&](const aero::RadioStation& radio) {
    if (!reader_takes_radio(radio)) {
      ++dropped.radios;
      return false;
    }
    out.radios.push_back(radio);
    return true;
  };
  for (const lunavex::SourceAirport& a : source.airports) {
    aero::StationAirport airport{a.ident, a.lat, a.lon, static_cast<double>(a.elevation), {}};
    // Tried without runways, so that a refused runway end does not cost the airport.
    const bool airport_taken = reader_takes_airport(airport);
    if (!airport_taken) ++dropped.airports;
    for (const lunavex::SourceRunway& r : a.runways) {
      const aero::StationRunway end{r.ident, r.lat, r.lon, r.heading, static_cast<double>(r.length), airport.elevation_ft};
      // Each end is tried alone on a copy of the airport, so a 39,122 ft runway is dropped while
      // the next end is kept.
      aero::StationAirport with_end = airport;
      with_end.runways = {end};
      if (airport_taken && reader_takes_airport(with_end))
        airport.runways.push_back(end);
      else
        ++dropped.runways;
      // Also reached for an end that was dropped above; its localizer is judged on its own.
      if (r.ils_frequency <= 0) continue;
      const aero::LatLon threshold{r.lat, r.lon};
      const double course = aero::normal_degrees(r.heading);
      aero::RadioStation loc;
      loc.kind = aero::StationKind::localizer;
      // Without an ILS text the ident comes from the runway, I27L for 27L; a longer text is cut to
      // four characters.
      loc.ident = r.ils_text.empty() ? "I" + r.ident : r.ils_text.substr(0, 4);
      // For a 12,016 ft runway the antenna is 13,016 ft from the threshold, converted here to
      // nautical miles.
      const aero::LatLon antenna = aero::destination(threshold, course, (r.length + kAntennaBeyondFt) / aero::kFeetPerNm);
      loc.lat = antenna.lat, loc.lon = antenna.lon;
      loc.frequency = r.ils_frequency;
      loc.course = course;
      loc.elevation_ft = airport.elevation_ft;
      const aero::LatLon glide = aero::destination(threshold, course, kGlideSlopePastFt / aero::kFeetPerNm);
      loc.gs_lat = glide.lat, loc.gs_lon = glide.lon, loc.gs_angle = kGlideSlopeAngle;
      loc.dme = true;
      // Markers only for a localizer kept.
      if (!keep_radio(loc)) continue;
      // 269.711 plus 180 is 449.711, normalised to 89.711, the direction from the threshold back
      // out along the approach.
      const double back = aero::normal_degrees(course + 180.0);
      const aero::LatLon outer = aero::destination(threshold, back, kOuterMarkerNm);
      const aero::LatLon middle = aero::destination(threshold, back, kMiddleMarkerNm);
      out.markers.push_back({'O', outer.lat, outer.lon});
      out.markers.push_back({'M', middle.lat, middle.lon});
    }
    // Moved last, as the loop above still reads its elevation and adds runways.
    if (airport_taken) out.airports.push_back(std::move(airport));
  }
  for (const lunavex::SourceNavaid& v : source.vors) {
    aero::RadioStation s;
    s.kind = aero::StationKind::vor;
    s.ident = v.ident, s.lat = v.lat, s.lon = v.lon, s.frequency = frequency_of(v.frequency);
    s.dme = has_dme(v.name);
    keep_radio(s);
  }
  for (const lunavex::SourceNavaid& n : source.ndbs) {
    aero::RadioStation s;
    s.kind = aero::StationKind::ndb;
    s.ident = n.ident, s.lat = n.lat, s.lon = n.lon, s.frequency = frequency_of(n.frequency);
    keep_radio(s);
  }
  // Overwrites the caller's counts instead of adding to them.
  if (left_out != nullptr) *left_out = dropped;
  return out;
}

int stations_command(const std::vector<std::string>& args) {
  std::vector<std::filesystem::path> texts;
  std::filesystem::path out;
  // --text takes arguments up to the next one starting with --. An --out with no value after it
  // falls through to the usage error.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--text") {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) texts.emplace_back(args[++i]);
    } else {
      std::cerr << "navdata: stations takes --text FILE... --out FILE\n";
      return 2;
    }
  }
  if (texts.empty() || out.empty()) {
    std::cerr << "navdata: stations takes --text FILE... --out FILE\n";
    return 2;
  }
  lunavex::NavDataSource source;
  for (const auto& t : texts) lunavex::read_navdata_file(source, t);
  StationsLeftOut left_out;
  const aero::Stations stations = stations_from(source, &left_out);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  // Written whole or not at all; a device, a FIFO or a folder by the name is never renamed over.
  std::ostringstream text;
  aero::write_stations(text, stations);
  if (const auto written = platform::write_file(out, text.str(), platform::WriteTarget::or_device); !written.ok()) {
    std::cerr << "navdata: " << out.string() << ": " << written.error << "\n";
    return 1;
  }
  std::cout << "stations: " << stations.airports.size() << " airports, " << stations.radios.size() << " stations, "
            << stations.markers.size() << " markers\n";
  // Left-out records are reported but leave the exit status at 0.
  if (left_out.total() > 0)
    std::cout << "left out, as simhost's reader would refuse their lines: " << left_out.airports << " airports, "
              << left_out.runways << " runway ends, " << left_out.radios << " stations\n";
  return 0;
}

}  // namespace navdata
