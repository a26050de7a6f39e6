/*
 * Converts the parsed model into the writer's source records, then prints such records as text.
 * add_to_source narrows positions to 32-bit floats, turns UTF-8 texts into Windows-1252 and fixes
 * the textual form of frequencies, appending to what the target already holds. format_navdata_text
 * works from those records alone, so it prints the rounded and converted values, and it writes
 * each float with just enough digits to be read back unchanged.
 */
#include "tools/navdata/xplane_source.h"

#include <charconv>
#include <cmath>

#include "runtime/cp1252.h"

namespace navdata::xplane {

namespace {

float f32(double v) { return static_cast<float>(v); }

double wrap_360(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360;
  // The second test catches rounding: a tiny negative such as -1e-20 plus 360 gives exactly 360,
  // which has to become 0 to keep the result in [0, 360).
  return deg >= 360 ? 0 : deg;
}

// The shortest decimal that reads back to the same 32-bit value ("51.4706").
std::string number(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so the string is built from the end pointer it returns.
  return std::string(buf, r.ptr);
}

// VORs in MHz with two decimals ("116.70"); NDBs in kHz, whole or with one decimal ("415.5").
std::string frequency_text(double value, bool vor) {
  char buf[32];
  if (vor) {
    std::snprintf(buf, sizeof buf, "%.2f", value);
  } else if (value == std::floor(value)) {
    // A whole value drops its decimals: 398 gives "398", while 415.5 takes the branch below.
    std::snprintf(buf, sizeof buf, "%.0f", value);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", value);
  }
  return buf;
}

lunavex::SourceNavaid navaid(const Station& s, bool vor) {
  lunavex::SourceNavaid n;
  n.ident = runtime::utf8_to_cp1252(s.ident);
  n.name = runtime::utf8_to_cp1252(s.name);
  n.lat = f32(s.lat);
  n.lon = f32(s.lon);
  n.frequency = frequency_text(s.frequency, vor);
  return n;
}

}  // namespace

void add_to_source(const Data& data, lunavex::NavDataSource& into, const Declination& declination) {
  // When the cycle yields no period, the name and dates already in the target stay as they are.
  if (const auto period = airac_period(data.data_cycle)) {
    into.name = "FLIGHTGEAR";
    into.year = period->year;
    into.month1 = period->month1;
    into.day1 = period->day1;
    into.month2 = period->month2;
    into.day2 = period->day2;
  }
  for (const Airport& a : data.airports) {
    lunavex::SourceAirport out;
    out.ident = runtime::utf8_to_cp1252(a.ident);
    out.lat = f32(a.lat);
    out.lon = f32(a.lon);
    out.elevation = a.elevation_ft;
    for (const RunwayEnd& r : a.runways) {
      lunavex::SourceRunway rw;
      rw.ident = runtime::utf8_to_cp1252(r.ident);
      rw.lat = f32(r.lat);
      rw.lon = f32(r.lon);
      rw.heading = f32(r.heading);
      // The ident decides, not the course, because an end without an ILS holds a course of 0 that
      // would otherwise pass for north.
      double course = r.ils_ident.empty() ? r.heading : r.ils_course;
      if (declination) course -= declination(r.lat, r.lon);
      // Subtracting an easterly declination can go below zero: heading 1 with 2 degrees east gives
      // -1, stored as 359.
      rw.front_course = f32(wrap_360(course));
      rw.length = static_cast<std::int32_t>(std::lround(r.length_ft));
      rw.ils_text = runtime::utf8_to_cp1252(r.ils_ident);
      rw.ils_frequency = r.ils_ident.empty() ? 0.0f : f32(r.ils_frequency);
      out.runways.push_back(std::move(rw));
    }
    into.airports.push_back(std::move(out));
  }
  for (const Station& s : data.vors) into.vors.push_back(navaid(s, true));
  for (const Station& s : data.ndbs) into.ndbs.push_back(navaid(s, false));
  for (const Fix& f : data.fixes) into.intersections.push_back({runtime::utf8_to_cp1252(f.ident), f32(f.lat), f32(f.lon)});
  std::map<std::string, int> parts;
  for (const Airway& w : data.airways) {
    lunavex::SourceAirway out;
    out.name = runtime::utf8_to_cp1252(w.name);
    // Chains sharing a name are numbered from 1 in the order they arrive, which keeps them apart:
    // two "UL9" chains become parts "1" and "2". The count is per converted name and starts afresh
    // with each call.
    out.part = std::to_string(++parts[out.name]);
    for (const Fix& p : w.points) out.points.push_back({runtime::utf8_to_cp1252(p.ident), f32(p.lat), f32(p.lon)});
    into.airways.push_back(std::move(out));
  }
}

std::string format_navdata_text(const lunavex::NavDataSource& source, const std::vector<std::string>& header) {
  std::string out;
  for (const std::string& line : header) out += line.empty() ? "#\n" : "# " + line + "\n";
  if (!header.empty()) out += '\n';
  out += "DATABASE " + source.name + ' ' + source.year + ' ' + source.month1 + ' ' + source.day1 + ' ' + source.month2 +
         ' ' + source.day2 + "\n";
  for (const lunavex::SourceAirport& a : source.airports) {
    out += "\nAIRPORT " + a.ident + ' ' + number(a.lat) + ' ' + number(a.lon) + ' ' + std::to_string(a.elevation) + '\n';
    for (const lunavex::SourceRunway& r : a.runways) {
      out += "RUNWAY " + a.ident + ' ' + r.ident + ' ' + number(r.lat) + ' ' + number(r.lon) + ' ' + number(r.heading) +
             ' ' + number(r.front_course) + ' ' + std::to_string(r.length) + ' ';
      // An end without an ILS gets a single "-" in place of the frequency and ident.
      out += r.ils_text.empty() ? std::string("-") : number(r.ils_frequency) + ' ' + r.ils_text;
      out += '\n';
    }
  }
  if (!source.vors.empty()) out += '\n';
  for (const lunavex::SourceNavaid& n : source.vors) {
    // The name goes last because it can contain spaces, as in "BARCELONA VOR-DME".
    out += "VOR " + n.ident + ' ' + number(n.lat) + ' ' + number(n.lon) + ' ' + n.frequency + ' ' + n.name + '\n';
  }
  if (!source.ndbs.empty()) out += '\n';
  for (const lunavex::SourceNavaid& n : source.ndbs) {
    out += "NDB " + n.ident + ' ' + number(n.lat) + ' ' + number(n.lon) + ' ' + n.frequency + ' ' + n.name + '\n';
  }
  if (!source.intersections.empty()) out += '\n';
  for (const lunavex::SourceFix& f : source.intersections) {
    out += "FIX " + f.ident + ' ' + number(f.lat) + ' ' + number(f.lon) + '\n';
  }
  for (const lunavex::SourceAirway& w : source.airways) {
    out += '\n';
    for (const lunavex::SourceAirwayPoint& p : w.points) {
      // Name and part are repeated on each point's line, and the order of the lines is the order
      // of the points along the airway.
      out += "AIRWAY " + w.name + ' ' + w.part + ' ' + p.ident + ' ' + number(p.lat) + ' ' + number(p.lon) + '\n';
    }
  }
  return out;
}

}  // namespace navdata::xplane
