// The station file's reader and writer.
#include "aero/stations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "runtime/file_read.h"

namespace aero {

namespace {

// The fields of a line: blank- or tab-separated, up to a '#'.
std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  // With no '#', find gives npos and the whole line is kept. A blank or all-comment line yields no
  // fields, which the caller takes as nothing to read.
  line = line.substr(0, line.find('#'));
  std::size_t at = 0;
  for (;;) {
    at = line.find_first_not_of(" \t\r\v\f", at);
    if (at == std::string_view::npos) break;
    // The last field has no separator after it, so npos is cut down to the line's size. '\r' is a
    // separator, so lines ending in CRLF read the same.
    const std::size_t end = std::min(line.find_first_of(" \t\r\v\f", at), line.size());
    fields.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Checked access to one line's fields, where field 0 is the record name. It holds references only,
// so the fields and `where` must outlive it. number() and ident() index without a bounds check, so
// expect() has to come first.
class LineReader {
 public:
  LineReader(const std::vector<std::string>& fields, const std::string& where) : f_(fields), where_(where) {}
  // `count` includes the record name but the message leaves it out: a VOR line is checked against
  // 7 and reports "expected 6 fields".
  void expect(std::size_t count) const {
    if (f_.size() != count) fail("expected " + std::to_string(count - 1) + " fields");
  }
  double number(std::size_t i, double low, double high) const {
    const std::string& text = f_[i];
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the field: "36x" parses as 36 but stops at the x, so it is refused.
    // from_chars also accepts "nan", which would slip past both range comparisons, hence isfinite.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low || value > high)
      fail("bad number \"" + text + "\"");
    return value;
  }
  std::string ident(std::size_t i, std::size_t longest) const {
    if (f_[i].size() > longest) fail("ident \"" + f_[i] + "\" longer than " + std::to_string(longest));
    return f_[i];
  }
  [[noreturn]] void fail(const std::string& what) const { throw StationFileError(where_ + ": " + what); }

 private:
  const std::vector<std::string>& f_;
  const std::string& where_;
};

// Nine significant digits, so -0.46097776 is written in full; digits beyond the ninth are rounded
// away.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

// A linear search. The pointer is into `airports`, so adding an airport may invalidate it.
const StationAirport* Stations::airport(const std::string& icao) const {
  for (const StationAirport& a : airports)
    if (a.icao == icao) return &a;
  return nullptr;
}

namespace {

// Lines read between two looks at `stop`.
constexpr int kLinesBetweenStops = 4096;

// Adds one record to `s` or throws. Each branch parses all its fields before storing anything, so
// a refused line leaves nothing behind. `airports` holds indexes rather than pointers because the
// vector moves its elements as it grows.
void read_line(Stations& s, std::unordered_map<std::string, std::pair<std::size_t, int>>& airports,
               const std::vector<std::string>& f, int number, const std::string& where) {
  const LineReader r(f, where);
  const std::string& kind = f[0];
  if (kind == "AIRPORT") {
    r.expect(5);
    // Braced initializers run left to right, so the leftmost bad field is the one reported. A line
    // failing here has not claimed its ident, and a later good line may still use it.
    StationAirport a{r.ident(1, 4), r.number(2, -90, 90), r.number(3, -180, 180), r.number(4, -2000, 30000), {}};
    // An airport listed again is refused: its runways go to the first, found at once by ident.
    const auto [known, added] = airports.try_emplace(a.icao, s.airports.size(), number);
    if (!added) r.fail("airport " + a.icao + " is listed already, at line " + std::to_string(known->second.second));
    s.airports.push_back(std::move(a));
  } else if (kind == "RUNWAY") {
    r.expect(8);
    // The ident needs no length check: one longer than 4 characters was never stored, so it is
    // reported as unknown.
    const auto airport = airports.find(f[1]);
    if (airport == airports.end()) r.fail("runway of unknown airport " + f[1]);
    StationRunway runway{r.ident(2, 3), r.number(3, -90, 90), r.number(4, -180, 180), r.number(5, 0, 360),
                         r.number(6, 0, 30000), r.number(7, -2000, 30000)};
    s.airports[airport->second.first].runways.push_back(std::move(runway));
  } else if (kind == "VOR") {
    r.expect(7);
    RadioStation v;
    v.kind = StationKind::vor;
    v.ident = r.ident(1, 4);
    v.lat = r.number(2, -90, 90), v.lon = r.number(3, -180, 180), v.frequency = r.number(4, 108, 118);
    v.elevation_ft = r.number(5, -2000, 30000);
    // Anything from 0 to 1 is accepted, and any value but zero means a DME, so 0.5 counts as 1.
    v.dme = r.number(6, 0, 1) != 0;
    s.radios.push_back(v);
  } else if (kind == "NDB") {
    r.expect(5);
    RadioStation n;
    n.kind = StationKind::ndb;
    n.ident = r.ident(1, 4);
    n.lat = r.number(2, -90, 90), n.lon = r.number(3, -180, 180), n.frequency = r.number(4, 100, 1800);
    s.radios.push_back(n);
  } else if (kind == "LOC") {
    r.expect(10);
    RadioStation l;
    l.kind = StationKind::localizer;
    l.ident = r.ident(1, 4);
    l.lat = r.number(2, -90, 90), l.lon = r.number(3, -180, 180), l.frequency = r.number(4, 108, 112);
    l.course = r.number(5, 0, 360), l.elevation_ft = r.number(6, -2000, 30000);
    // Even with angle 0, the glide slope position must be present and in range.
    l.gs_lat = r.number(7, -90, 90), l.gs_lon = r.number(8, -180, 180), l.gs_angle = r.number(9, 0, 10);
    l.dme = true;
    s.radios.push_back(l);
  } else if (kind == "MARKER") {
    r.expect(4);
    // Comparing the whole field refuses "OM" too, so the single character stored below is all of
    // it.
    if (f[1] != "O" && f[1] != "M" && f[1] != "I") r.fail("marker kind \"" + f[1] + "\" is not O, M or I");
    s.markers.push_back({f[1][0], r.number(2, -90, 90), r.number(3, -180, 180)});
  } else {
    r.fail("unknown record \"" + kind + "\"");
  }
}

}  // namespace

Stations read_stations_text(std::string_view text, const std::string& name, const StopReading& stop) {
  Stations s;
  // Each airport's place in the list and the line it came from, by ident.
  std::unordered_map<std::string, std::pair<std::size_t, int>> airports;
  std::size_t at = 0;
  // Blank and comment lines are counted too, so the number matches what an editor shows.
  for (int number = 1; at < text.size(); ++number) {
    if (stop && number % kLinesBetweenStops == 0 && stop())
      throw StationFileError(name + ": reading stopped at line " + std::to_string(number));
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const auto f = fields_of(text.substr(at, end - at));
    // After a last line without a newline this is one past the size, which ends the loop.
    at = end + 1;
    if (f.empty()) continue;
    try {
      read_line(s, airports, f, number, name + " line " + std::to_string(number));
    } catch (const StationFileError& e) {
      // With 49 bad lines, 20 messages are kept while the count reaches 49.
      if (s.refused.size() < kMostRefusalsKept) s.refused.emplace_back(e.what());
      ++s.refused_count;
    }
  }
  return s;
}

Stations read_stations(std::istream& in, const std::string& name, const StopReading& stop) {
  std::ostringstream text;
  // The stream is drained before parsing starts, so `stop` is not asked while it is being read.
  text << in.rdbuf();
  return read_stations_text(text.str(), name, stop);
}

Stations read_stations_file(const std::filesystem::path& file, const StopReading& stop) {
  // A FIFO or a device is refused, never opened to wait on or read without end.
  runtime::FileRead read = runtime::read_regular_file(file, runtime::kTextFileLimit);
  if (!read.ok()) throw StationFileError(file.string() + ": " + read.error);
  return read_stations_text(read.bytes, file.string(), stop);
}

void write_stations(std::ostream& out, const Stations& s) {
  const auto n = number_text;
  out << "# Stations of the simulator: airports with their runway ends, VOR, NDB, localizers with\n"
         "# their glide slopes, and markers (courses true, elevations ft, frequencies MHz, NDB kHz).\n";
  for (const StationAirport& a : s.airports) {
    out << "AIRPORT " << a.icao << ' ' << n(a.lat) << ' ' << n(a.lon) << ' ' << n(a.elevation_ft) << '\n';
    // Runways directly follow their airport because the reader refuses a runway whose airport it
    // has not met yet.
    for (const StationRunway& r : a.runways)
      out << "RUNWAY " << a.icao << ' ' << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.course) << ' '
          << n(r.length_ft) << ' ' << n(r.elevation_ft) << '\n';
  }
  for (const RadioStation& r : s.radios) {
    switch (r.kind) {
      case StationKind::vor:
        out << "VOR " << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.frequency) << ' '
            << n(r.elevation_ft) << ' ' << (r.dme ? 1 : 0) << '\n';
        break;
      case StationKind::ndb:
        // An NDB's elevation has no field in the format, so a value set there is lost on writing.
        out << "NDB " << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.frequency) << '\n';
        break;
      case StationKind::localizer:
        // `dme` is not written: the reader sets it true for every localizer.
        out << "LOC " << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.frequency) << ' ' << n(r.course)
            << ' ' << n(r.elevation_ft) << ' ' << n(r.gs_lat) << ' ' << n(r.gs_lon) << ' ' << n(r.gs_angle) << '\n';
        break;
    }
  }
  for (const Marker& m : s.markers) out << "MARKER " << m.kind << ' ' << n(m.lat) << ' ' << n(m.lon) << '\n';
}

}  // namespace aero
