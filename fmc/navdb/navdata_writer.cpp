/*
 * Turns line-oriented navigation text into a NavDataSource, and a NavDataSource into the files of
 * a Data folder. read_navdata_text cuts the text into Line objects, whose checked accessors throw
 * with the source name and line number, and adds the records to the source. write_data_folder
 * builds each file as a string in memory and then writes it whole; the airport, VOR, NDB and
 * intersection steps also fill index strings that write_nav_index needs, so they run before it.
 * Byte positions stored in the files count from 1. Nothing is rolled back: a throw leaves earlier
 * records in the source, or earlier files on disk.
 */
#include "fmc/navdb/navdata_writer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "fmc/navdb/data_files.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace lunavex {
namespace fs = std::filesystem;
namespace {

// ---- reading the text format ------------------------------------------------------------

struct Line {
  // A reference, so a Line must not outlive the name passed to read_navdata_text; there it lives
  // for one pass of the loop.
  const std::string& source;
  int number;
  std::vector<std::string> fields;
  std::string text;  // the whole line, for names that take the rest of it

  [[noreturn]] void fail(const std::string& why) const {
    throw NavSourceError(source + ":" + std::to_string(number) + ": " + why);
  }
  // n counts the keyword in fields[0] too, so a FIX line with its three values needs 4. The field
  // accessors below index fields unchecked, so this must come first with a number above the
  // highest index used.
  void need(std::size_t n, const char* form) const {
    if (fields.size() < n) fail(std::string("expected ") + form);
  }
  std::string text_field(std::size_t i, std::size_t max, const char* what) const {
    const std::string& s = fields[i];
    if (s.size() > max) fail(std::string(what) + " \"" + s + "\" is longer than " + std::to_string(max) + " characters");
    return s;
  }
  double number_field(std::size_t i, const char* what) const {
    const std::string& s = fields[i];
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so *end tells "20x" from "20". The finite
    // check turns away "nan" and "inf", which strtod accepts.
    if (s.empty() || *end != '\0' || !std::isfinite(v)) fail(std::string(what) + " \"" + s + "\" is not a number");
    return v;
  }
  std::int32_t whole_field(std::size_t i, const char* what) const {
    const double v = number_field(i, what);
    // The range is tested before the cast because converting a double that does not fit an int32
    // is undefined. "1e3" passes as 1000, "20.5" fails.
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) fail(std::string(what) + " \"" + fields[i] + "\" is not a whole number");
    return static_cast<std::int32_t>(v);
  }
  float lat_field(std::size_t i) const {
    const double v = number_field(i, "latitude");
    // number_field has already refused NaN, for which both comparisons would be false. The limits
    // themselves are accepted.
    if (v < -90 || v > 90) fail("latitude " + fields[i] + " is outside -90..90");
    return static_cast<float>(v);
  }
  float lon_field(std::size_t i) const {
    const double v = number_field(i, "longitude");
    if (v < -180 || v > 180) fail("longitude " + fields[i] + " is outside -180..180");
    return static_cast<float>(v);
  }
  // The rest of the line from field i on, blanks inside kept.
  std::string rest_from(std::size_t i, std::size_t max, const char* what) const {
    // Scans the raw text again because split_fields has lost the width of the gaps. Each pass
    // steps over the blanks before a field and then over the field: with i = 5, "VOR BPK 51.7 -0.1
    // 117.50 BROOKMANS  PARK" leaves "BROOKMANS  PARK" with both inner blanks.
    std::size_t at = 0;
    for (std::size_t k = 0; k < i; ++k) {
      at = text.find_first_not_of(" \t", at);
      at = text.find_first_of(" \t", at);
    }
    at = text.find_first_not_of(" \t", at);
    // With i fields or fewer on the line, at is npos here, and substr would throw on it; the
    // result is an empty string instead.
    std::string s = at == std::string::npos ? std::string() : runtime::trim(text.substr(at));
    while (!s.empty() && (s.back() == '\t' || s.back() == ' ')) s.pop_back();
    if (s.size() > max) fail(std::string(what) + " \"" + s + "\" is longer than " + std::to_string(max) + " characters");
    return s;
  }
};

// Splits at runs of whitespace, so no field is empty, and a blank line gives no fields at all,
// which is how the caller recognises it.
std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string f;
  while (in >> f) out.push_back(f);
  return out;
}

// Shared by VOR and NDB lines. need(6) makes sure the name has at least one word. Braced
// initialisers run left to right, so of several bad fields the ident is reported first, then the
// name, then the position.
SourceNavaid read_navaid(const Line& l) {
  l.need(6, "<ident> <lat> <lon> <frequency> <name>");
  return {l.text_field(1, 3, "ident"), l.rest_from(5, 29, "name"), l.lat_field(2), l.lon_field(3),
          l.text_field(4, 6, "frequency")};
}

// Reads only the header of a procedure; its legs stay empty until the LEG lines that follow add to
// it.
SourceProcedure read_procedure(const Line& l) {
  l.need(5, "<icao> <name> <transition> <runway|ALL>");
  SourceProcedure p;
  p.airport = l.text_field(1, 4, "airport");
  // The ident becomes the name of a file in write_procedure_folder, so something like "../x" has
  // to be refused here, where the line number is still known.
  if (!platform::is_plain_file_name(p.airport)) l.fail("airport \"" + p.airport + "\" cannot name a file");
  p.name = l.text_field(2, 7, "procedure name");
  p.transition = l.text_field(3, 7, "transition");
  p.runway = l.text_field(4, 3, "runway");
  return p;
}

}  // namespace

void read_navdata_text(NavDataSource& into, std::string_view text, const std::string& source_name) {
  // Points at the sids or stars vector itself, not at an element, so it stays valid when push_back
  // moves the elements. Other kinds of line leave it alone: a LEG after an intervening FIX still
  // belongs to the last SID or STAR.
  std::vector<SourceProcedure>* last_procedures = nullptr;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline ends at the end of the text; at then becomes size + 1, which
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string raw(text.substr(at, end - at));
    at = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers in messages match what an
    // editor shows.
    ++number;
    // The cut comes before the split and applies to the whole line, so a name cannot contain '#'.
    // It also removes the '\r' of a commented CRLF line; the next step handles lines without a
    // comment.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line l{source_name, number, split_fields(raw), raw};
    if (l.fields.empty()) continue;
    // Only the keyword is folded to capitals. Idents, region letters and constraint letters are
    // compared as written.
    const std::string kind = runtime::upper(l.fields[0]);

    if (kind == "DATABASE") {
      l.need(7, "<name> <yy> <MMM> <dd> <MMM> <dd>");
      // These overwrite the defaults in NavDataSource, so the last DATABASE line read wins, even
      // across several sources read into the same object.
      into.name = l.text_field(1, 10, "database name");
      into.year = l.text_field(2, 2, "year");
      into.month1 = l.text_field(3, 3, "month");
      into.day1 = l.text_field(4, 2, "day");
      into.month2 = l.text_field(5, 3, "month");
      into.day2 = l.text_field(6, 2, "day");
    } else if (kind == "AIRPORT") {
      l.need(5, "<icao> <lat> <lon> <elevation>");
      into.airports.push_back({l.text_field(1, 4, "airport ident"), l.lat_field(2), l.lon_field(3),
                               l.whole_field(4, "elevation"), {}});
    } else if (kind == "RUNWAY") {
      l.need(9, "<icao> <ident> <lat> <lon> <heading> <course> <length> <ils-MHz|-> [<aid text>]");
      const std::string icao = l.fields[1];
      SourceAirport* airport = nullptr;
      // The loop does not stop at a match, so when an ident was given twice the runway goes to the
      // later airport. The pointer is used only for this line, before another AIRPORT line can
      // move the elements.
      for (auto& a : into.airports)
        if (a.ident == icao) airport = &a;
      if (!airport) l.fail("runway of airport " + icao + ", which no earlier AIRPORT line gives");
      SourceRunway r;
      r.ident = l.text_field(2, 5, "runway ident");
      r.lat = l.lat_field(3);
      r.lon = l.lon_field(4);
      r.heading = static_cast<float>(l.number_field(5, "heading"));
      r.front_course = static_cast<float>(l.number_field(6, "front course"));
      r.length = l.whole_field(7, "length");
      // A "-" leaves the frequency at 0 and the aid text empty. A frequency with nothing after it
      // gets the text "ILS".
      if (l.fields[8] != "-") {
        r.ils_frequency = static_cast<float>(l.number_field(8, "ILS frequency"));
        r.ils_text = l.fields.size() > 9 ? l.rest_from(9, 7, "approach aid text") : "ILS";
      }
      airport->runways.push_back(r);
    } else if (kind == "VOR") {
      into.vors.push_back(read_navaid(l));
    } else if (kind == "NDB") {
      into.ndbs.push_back(read_navaid(l));
    } else if (kind == "FIX") {
      l.need(4, "<ident> <lat> <lon>");
      into.intersections.push_back({l.text_field(1, 5, "fix ident"), l.lat_field(2), l.lon_field(3)});
    } else if (kind == "AIRWAY") {
      l.need(6, "<name> <part> <ident> <lat> <lon>");
      const std::string name = l.text_field(1, 8, "airway name");
      const std::string part = l.fields[2];
      SourceAirway* entry = nullptr;
      // Lines of one airway need not be adjacent: name and part together find the entry, and a new
      // pair opens one at the end. So "A1 east" and "A1 west" become two entries, and a later "A1
      // east" line extends the first.
      for (auto& a : into.airways)
        if (a.name == name && a.part == part) entry = &a;
      if (!entry) entry = &into.airways.emplace_back(SourceAirway{name, part, {}});
      // The file stores the index of the last point as an int16, so 32768 points, with last index
      // 32767, is the most that fits. The test runs before the push.
      if (entry->points.size() >= 32768) l.fail("airway " + name + " has more points than its file can count");
      entry->points.push_back({l.text_field(3, 5, "fix ident"), l.lat_field(4), l.lon_field(5)});
    } else if (kind == "REGIONS") {
      l.need(3, "<thousands-ft 0..9> <14 letters A..F>");
      const std::int32_t row = l.whole_field(1, "altitude row");
      if (row < 0 || row > 9) l.fail("altitude row must be 0..9");
      const std::string& letters = l.fields[2];
      if (letters.size() != 14 || letters.find_first_not_of("ABCDEF") != std::string::npos)
        l.fail("expected 14 region letters A..F");
      // A repeated row replaces the earlier one. Only a flag is kept of which rows came; whether
      // all ten are there is checked in write_takeoff, since they may arrive in any order or from
      // several sources.
      for (int j = 0; j < 14; ++j) into.takeoff.regions[row][j] = letters[j];
      into.takeoff.region_rows_given[row] = true;
      into.takeoff_given = true;
    } else if (kind == "SPEEDS") {
      l.need(6, "<region A..F> <column 0..6> <v1> <vr> <v2>");
      const std::string& region = l.fields[1];
      if (region.size() != 1 || region[0] < 'A' || region[0] > 'F') l.fail("region must be a letter A..F");
      const std::int32_t column = l.whole_field(2, "weight column");
      if (column < 0 || column > 6) l.fail("weight column must be 0..6");
      // The 0..400 limit also keeps the value within int16, so the cast loses nothing.
      auto speed = [&](std::size_t i, const char* what) {
        const std::int32_t v = l.whole_field(i, what);
        if (v < 0 || v > 400) l.fail(std::string(what) + " must be 0..400 knots");
        return static_cast<std::int16_t>(v);
      };
      // Region letters become table rows: A is 0, C is 2, F is 5.
      const int r = region[0] - 'A';
      into.takeoff.speeds[r][column] = {speed(3, "V1"), speed(4, "VR"), speed(5, "V2"), 0};
      into.takeoff.speeds_given[r][column] = true;
      into.takeoff_given = true;
    } else if (kind == "SID" || kind == "STAR") {
      // Set before the record is read. If read_procedure throws, the whole function ends, so the
      // pointer never remains set with an empty vector behind it, and back() in the LEG branch
      // always has an element.
      last_procedures = kind == "SID" ? &into.sids : &into.stars;
      last_procedures->push_back(read_procedure(l));
    } else if (kind == "LEG") {
      if (!last_procedures) l.fail("LEG line before any SID or STAR line");
      l.need(7, "<ident> <lat> <lon> <alt1> <alt2> <constraint A|B|T|M|->");
      SourceLeg leg;
      leg.ident = l.text_field(1, 7, "fix ident");
      leg.lat = l.lat_field(2);
      leg.lon = l.lon_field(3);
      leg.alt1 = l.whole_field(4, "altitude");
      leg.alt2 = l.whole_field(5, "altitude");
      const std::string& c = l.fields[6];
      // "-" is only the text form of "no constraint"; the record and the file hold a blank.
      if (c == "-") leg.constraint = ' ';
      else if (c.size() == 1 && std::string_view("ABTM").find(c[0]) != std::string_view::npos) leg.constraint = c[0];
      else l.fail("constraint must be A, B, T, M or -");
      auto& legs = last_procedures->back().legs;
      // Here the count itself is stored as an int16, not the last index, so the limit is 32767,
      // one less than for airway points.
      if (legs.size() >= 32767) l.fail("procedure has more legs than its file can count");
      legs.push_back(leg);
    } else {
      l.fail("unknown record kind \"" + l.fields[0] + "\"");
    }
  }
}

// The path doubles as the source name, so messages read "path:line: reason"; a file that cannot be
// read at all is reported without a line.
void read_navdata_file(NavDataSource& into, const fs::path& file) {
  // A regular file within the data files' limit: a FIFO is never waited on, /dev/zero never
  // read as one endless line.
  const runtime::FileRead read = runtime::read_regular_file(file, runtime::kDataFileLimit);
  if (!read.ok()) throw NavSourceError(file.string() + ": " + read.error);
  read_navdata_text(into, read.bytes, file.string());
}

namespace {

// ---- writing the files ------------------------------------------------------------------

template <class Record>
void append(std::string& out, const Record& r) {
  out.append(reinterpret_cast<const char*>(&r), sizeof(Record));
}

// Fixes the width at four bytes whatever integer type the caller passes, which a direct append
// would take from the argument.
void append_i32(std::string& out, std::int32_t v) { append(out, v); }

void write_bytes(const fs::path& file, const std::string& bytes) {
  if (const auto written = platform::write_file(file, bytes); !written.ok()) throw NavDataError(file, written.error);
}

// The limit of 100 million is far below the int32 maximum of 2147483647, so the cast is exact and
// callers can subtract 1 from the result.
std::int32_t checked_count(std::size_t n, const char* what) {
  if (n > 100'000'000) throw NavSourceError(std::string("too many ") + what);
  return static_cast<std::int32_t>(n);
}

// Cuts or fills with blanks to exactly width characters: "A1" at 8 becomes "A1" and six blanks.
// Index strings depend on this, since their entry counts are computed by dividing the length.
std::string padded(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

NavaidRecord navaid_record(const SourceNavaid& n) {
  NavaidRecord r;
  r.ident = n.ident;
  r.name = n.name;
  r.lat = n.lat;
  r.lon = n.lon;
  r.frequency = n.frequency;
  return r;
}

void write_airports(const NavDataSource& s, const fs::path& dir, std::string& airport_index) {
  std::string airports, runways;
  for (const auto& a : s.airports) {
    AirportRecord r;
    r.ident = a.ident;
    r.lat = a.lat;
    r.lon = a.lon;
    // The 1-based byte position in fmcapt3.fmc where this airport's runways begin, so it must be
    // taken before the inner loop appends them. The first airport gets 1; an airport without
    // runways gets the position where the next one starts, with a count of 0.
    r.runway_position = checked_count(runways.size() + 1, "runways");
    r.runway_count = checked_count(a.runways.size(), "runways");
    r.elevation = a.elevation;
    files::append_image<files::AirportImage>(airports, r);
    for (const auto& w : a.runways) {
      RunwayRecord rr;
      rr.ident = w.ident;
      rr.lat = w.lat;
      rr.lon = w.lon;
      // The record keeps the heading as raw bytes, so the float's four bytes are copied unchanged
      // rather than converted.
      std::memcpy(rr.heading.data(), &w.heading, 4);
      rr.front_course = w.front_course;
      rr.length = w.length;
      rr.ils_text = w.ils_text;
      rr.ils_frequency = w.ils_frequency;
      files::append_image<files::RunwayImage>(runways, rr);
    }
    // Five bytes an airport, the ident and one blank; write_nav_index divides by that 5.
    airport_index += padded(a.ident, 4) + " ";
  }
  write_bytes(dir / "fmcapt1.fmc", airports);
  write_bytes(dir / "fmcapt3.fmc", runways);
}

// Returns the file's bytes and adds four bytes a navaid to index. Both grow in the same loop, so
// entry n of the index belongs to record n of the file.
std::string navaid_file(const std::vector<SourceNavaid>& list, std::string& index) {
  std::string out;
  for (const auto& n : list) {
    files::append_image<files::NavaidImage>(out, navaid_record(n));
    index += padded(n.ident, 3) + "*";
  }
  return out;
}

void write_nav_index(const NavDataSource& s, const fs::path& dir, const std::string& airport_index,
                     const std::string& isc_index, const std::string& vor_index, const std::string& ndb_index) {
  std::string out;
  if (s.header_text.size() > 32767) throw NavSourceError("database header text is too long");
  // The length goes first as an int16, hence the limit of 32767 above. The fixed header follows
  // the text directly, so its offset depends on that length.
  append(out, static_cast<std::int16_t>(s.header_text.size()));
  out += s.header_text;
  files::NavIndexHeader h;
  h.nav_db_name = s.name;
  h.nav_db_year = s.year;
  h.nav_db_month1 = s.month1;
  h.nav_db_day1 = s.day1;
  h.nav_db_month2 = s.month2;
  h.nav_db_day2 = s.day2;
  files::append_image<files::NavIndexHeaderImage>(out, h);
  // Each list is preceded by the index of its last entry, not by its count: three airports make 15
  // bytes and store 2, an empty list stores -1. The divisors 5, 6, 4 and 4 must match the entry
  // widths used where the index strings are built.
  append_i32(out, checked_count(airport_index.size() / 5, "airports") - 1);
  out += airport_index;
  append_i32(out, checked_count(isc_index.size() / 6, "intersections") - 1);
  out += isc_index;
  append_i32(out, checked_count(vor_index.size() / 4, "VORs") - 1);
  out += vor_index;
  append_i32(out, checked_count(ndb_index.size() / 4, "NDBs") - 1);
  out += ndb_index;
  write_bytes(dir / "fmcids.fmc", out);
}

void write_airways(const NavDataSource& s, const fs::path& dir) {
  std::string index;
  for (const auto& a : s.airways) index += padded(a.name, 8) + "*";
  // The file is header, index, directory, points. Directory entries hold positions of points that
  // come after them, so the sizes of the earlier parts are worked out first. With three airways
  // the index has 27 bytes and, behind a header of 12, the directory starts at offset 39, stored
  // as position 40.
  const std::size_t directory_offset = files::AirwayFileHeaderImage::size + index.size();
  std::size_t points_offset = directory_offset + s.airways.size() * files::AirwayDirectoryEntryImage::size;
  std::string directory, points;
  for (const auto& a : s.airways) {
    // Repeats the reader's limit because a tool may fill the source directly, and refuses an empty
    // airway, whose last index would be -1.
    if (a.points.empty() || a.points.size() > 32768) throw NavSourceError("airway " + a.name + " must have 1 to 32768 points");
    files::AirwayDirectoryEntry e;
    e.name = a.name;
    e.last_point = static_cast<std::int16_t>(a.points.size() - 1);
    // points still lacks this airway's points here, so its size is their offset within the block;
    // the + 1 makes the position 1-based.
    e.points_position = checked_count(points_offset + points.size() + 1, "airway points");
    files::append_image<files::AirwayDirectoryEntryImage>(directory, e);
    for (const auto& p : a.points) {
      AirwayFix r;
      r.ident = p.ident;
      r.lat = p.lat;
      r.lon = p.lon;
      files::append_image<files::AirwayPointImage>(points, r);
    }
  }
  std::string out;
  files::AirwayFileHeader h;
  h.airway_index_length = checked_count(index.size(), "airways");
  h.airway_directory_position = checked_count(directory_offset + 1, "airways");
  files::append_image<files::AirwayFileHeaderImage>(out, h);
  out += index + directory + points;
  write_bytes(dir / "fmcrte.fmc", out);
}

void write_takeoff(const SourceTakeoff& t, const fs::path& dir) {
  std::string letters;
  for (int i = 0; i < 10; ++i) {
    // Both tables are checked while they are built and written only at the end, so an incomplete
    // one leaves neither letters.txt nor fmcvspd.fmc written by this call.
    if (!t.region_rows_given[i]) throw NavSourceError("take-off regions: no REGIONS line for " + std::to_string(i) + "000 ft");
    for (int j = 0; j < 14; ++j) {
      letters += '"';
      letters += t.regions[i][j];
      letters += '"';
      // Gives one line a row, such as "A","A","B" and so on: commas between the quoted letters, CR
      // LF after the fourteenth.
      letters += j == 13 ? "\r\n" : ",";
    }
  }
  std::string speeds;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c) {
      if (!t.speeds_given[r][c])
        throw NavSourceError(std::string("take-off speeds: no SPEEDS line for region ") + static_cast<char>('A' + r) +
                             " column " + std::to_string(c));
      const auto& v = t.speeds[r][c];
      // Records go region by region, columns within each, so region C column 4 is record 2 * 7 + 4
      // = 18 counted from 0.
      files::append_image<files::TakeoffSpeedsImage>(speeds, v);
    }
  write_bytes(dir / "letters.txt", letters);
  write_bytes(dir / "fmcvspd.fmc", speeds);
}

void write_procedure_folder(const std::vector<SourceProcedure>& list, const fs::path& folder) {
  std::map<std::string, std::vector<SourceProcedure>> by_airport;
  // Grouping keeps the source order of the procedures within an airport; only the order in which
  // the files are written follows the ident.
  for (const auto& p : list) by_airport[p.airport].push_back(p);
  // With no procedures the SID or STAR folder is not created.
  if (by_airport.empty()) return;
  fs::create_directories(folder);
  for (const auto& [airport, procedures] : by_airport) write_procedure_file(procedures, folder / (airport + ".fmc"));
}

}  // namespace

// Writes an int16 record count, then each header followed directly by its legs. Records have no
// stored positions: a reader finds the next one only by stepping over leg_count legs, so the count
// must match the legs written.
void write_procedure_file(const std::vector<SourceProcedure>& procedures, const fs::path& file) {
  if (procedures.size() > 32767) throw NavSourceError(file.string() + ": too many procedure records");
  std::string out;
  append(out, static_cast<std::int16_t>(procedures.size()));
  for (const auto& p : procedures) {
    if (p.legs.size() > 32767) throw NavSourceError(p.name + ": too many legs");
    files::ProcedureFileHeader h;
    h.name = p.name;
    h.transition = p.transition;
    h.runway = p.runway;
    h.leg_count = static_cast<std::int16_t>(p.legs.size());
    files::append_image<files::ProcedureFileHeaderImage>(out, h);
    for (const auto& l : p.legs) {
      files::ProcedureLegFileRecord r;
      r.ident = l.ident;
      r.lat = l.lat;
      r.lon = l.lon;
      r.alt1 = l.alt1;
      r.alt2 = l.alt2;
      r.constraint = std::string(1, l.constraint);
      files::append_image<files::ProcedureLegImage>(out, r);
    }
  }
  write_bytes(file, out);
}

// The records stand alone, with no count or header in front.
void write_cdu_key_file(const std::vector<CduKeyRecord>& keys, const fs::path& file) {
  std::string out;
  for (const auto& k : keys) files::append_image<files::CduKeyImage>(out, k);
  write_bytes(file, out);
}

// Reports the first missing table in the order listed. write_data_folder does not call this, so
// partial sources can still be written; a tool that needs a folder the program can start from
// calls it first. Airways and procedures may be absent.
void check_source_loadable(const NavDataSource& source) {
  const std::pair<bool, const char*> tables[] = {{source.airports.empty(), "no airports (fmcapt1.fmc)"},
                                                 {source.vors.empty(), "no VORs (fmcvor.fmc)"},
                                                 {source.ndbs.empty(), "no NDBs (fmcndb.fmc)"},
                                                 {source.intersections.empty(), "no intersections (fmcisc.fmc)"},
                                                 {!source.takeoff_given, "no take-off tables (letters.txt, fmcvspd.fmc)"}};
  for (const auto& [missing, what] : tables)
    if (missing) throw NavSourceError(std::string("the source gives ") + what + ": the FMC cannot start from such a Data folder");
}

void write_data_folder(const NavDataSource& source, const fs::path& data_folder) {
  std::error_code ec;
  // A folder that already exists is no error, so writing into an existing Data folder replaces the
  // files of the same names and leaves others in place.
  fs::create_directories(data_folder, ec);
  if (ec) throw NavDataError(data_folder, "the folder cannot be created: " + ec.message());
  std::string airport_index, isc_index, vor_index, ndb_index;
  write_airports(source, data_folder, airport_index);
  write_bytes(data_folder / "fmcvor.fmc", navaid_file(source.vors, vor_index));
  write_bytes(data_folder / "fmcndb.fmc", navaid_file(source.ndbs, ndb_index));
  std::string iscs;
  for (const auto& f : source.intersections) {
    IntersectionRecord r;
    r.ident = f.ident;
    r.lat = f.lat;
    r.lon = f.lon;
    files::append_image<files::IntersectionImage>(iscs, r);
    isc_index += padded(f.ident, 5) + "*";
  }
  write_bytes(data_folder / "fmcisc.fmc", iscs);
  // Must follow the steps above, which fill the four index strings; called earlier it would store
  // empty lists.
  write_nav_index(source, data_folder, airport_index, isc_index, vor_index, ndb_index);
  write_airways(source, data_folder);
  if (source.takeoff_given) write_takeoff(source.takeoff, data_folder);
  write_procedure_folder(source.sids, data_folder / "SID");
  write_procedure_folder(source.stars, data_folder / "STAR");
}

}  // namespace lunavex
