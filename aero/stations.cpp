// The station file's reader and writer.
#include "aero/stations.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "runtime/file_read.h"

namespace aero {

namespace {

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

class LineReader {
 public:
  LineReader(const std::vector<std::string>& fields, const std::string& where) : f_(fields), where_(where) {}
  void expect(std::size_t count) const {
    if (f_.size() != count) fail("expected " + std::to_string(count - 1) + " fields");
  }
  double number(std::size_t i, double low, double high) const {
    const std::string& text = f_[i];
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

const StationAirport* Stations::airport(const std::string& icao) const {
  for (const StationAirport& a : airports)
    if (a.icao == icao) return &a;
  return nullptr;
}

Stations read_stations(std::istream& in, const std::string& name) {
  Stations s;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto f = fields_of(line);
    if (f.empty()) continue;
    const std::string where = name + " line " + std::to_string(number);
    const LineReader r(f, where);
    const std::string& kind = f[0];
    if (kind == "AIRPORT") {
      r.expect(5);
      s.airports.push_back({r.ident(1, 4), r.number(2, -90, 90), r.number(3, -180, 180), r.number(4, -2000, 30000), {}});
    } else if (kind == "RUNWAY") {
      r.expect(8);
      StationAirport* airport = nullptr;
      for (StationAirport& a : s.airports)
        if (a.icao == f[1]) airport = &a;
      if (airport == nullptr) r.fail("runway of unknown airport " + f[1]);
      airport->runways.push_back({r.ident(2, 3), r.number(3, -90, 90), r.number(4, -180, 180), r.number(5, 0, 360),
                                  r.number(6, 0, 30000), r.number(7, -2000, 30000)});
    } else if (kind == "VOR") {
      r.expect(7);
      RadioStation v;
      v.kind = StationKind::vor;
      v.ident = r.ident(1, 4);
      v.lat = r.number(2, -90, 90), v.lon = r.number(3, -180, 180), v.frequency = r.number(4, 108, 118);
      v.elevation_ft = r.number(5, -2000, 30000);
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
      l.gs_lat = r.number(7, -90, 90), l.gs_lon = r.number(8, -180, 180), l.gs_angle = r.number(9, 0, 10);
      l.dme = true;
      s.radios.push_back(l);
    } else if (kind == "MARKER") {
      r.expect(4);
      if (f[1] != "O" && f[1] != "M" && f[1] != "I") r.fail("marker kind \"" + f[1] + "\" is not O, M or I");
      s.markers.push_back({f[1][0], r.number(2, -90, 90), r.number(3, -180, 180)});
    } else {
      r.fail("unknown record \"" + kind + "\"");
    }
  }
  return s;
}

Stations read_stations_file(const std::filesystem::path& file) {
  // A FIFO or a device is refused, never opened to wait on or read without end.
  runtime::FileRead read = runtime::read_regular_file(file, runtime::kTextFileLimit);
  if (!read.ok()) throw StationFileError(file.string() + ": " + read.error);
  std::istringstream in(std::move(read.bytes));
  return read_stations(in, file.string());
}

void write_stations(std::ostream& out, const Stations& s) {
  const auto n = number_text;
  out << "# Stations of the simulator: airports with their runway ends, VOR, NDB, localizers with\n"
         "# their glide slopes, and markers (courses true, elevations ft, frequencies MHz, NDB kHz).\n";
  for (const StationAirport& a : s.airports) {
    out << "AIRPORT " << a.icao << ' ' << n(a.lat) << ' ' << n(a.lon) << ' ' << n(a.elevation_ft) << '\n';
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
        out << "NDB " << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.frequency) << '\n';
        break;
      case StationKind::localizer:
        out << "LOC " << r.ident << ' ' << n(r.lat) << ' ' << n(r.lon) << ' ' << n(r.frequency) << ' ' << n(r.course)
            << ' ' << n(r.elevation_ft) << ' ' << n(r.gs_lat) << ' ' << n(r.gs_lon) << ' ' << n(r.gs_angle) << '\n';
        break;
    }
  }
  for (const Marker& m : s.markers) out << "MARKER " << m.kind << ' ' << n(m.lat) << ' ' << n(m.lon) << '\n';
}

}  // namespace aero
