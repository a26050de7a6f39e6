/*
 * Turns X-Plane's apt.dat, nav.dat, fix.dat and awy.dat, plain or gzipped, into the airports,
 * stations, fixes and airways of a latitude and longitude box. read_source gives the order: each
 * parser takes its rows from for_each_row and fills one shared Data. Localizers and airway
 * segments are held aside, because the first need the finished airports and the second can be
 * chained only once all are known. Rows that cannot be used are generally counted by reason in
 * `skipped`, while a file that cannot be opened, read or recognised ends the run with an
 * XplaneError.
 */
#include "tools/navdata/xplane.h"

#include "runtime/cp1252.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>

namespace navdata::xplane {

namespace fs = std::filesystem;

namespace {

// ---- text helpers ---------------------------------------------------------------------------

// Splits a line at blanks and tabs. Names spread over several tokens are rebuilt by join_from.
void split(std::string_view line, std::vector<std::string_view>& tokens) {
  // The tokens are views into `line`, so they must not be used after the caller's line buffer
  // changes.
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    const std::size_t b = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back(line.substr(b, i - b));
  }
}

// Blanks between the words collapse to one, and a `first` past the last token gives an empty
// string.
std::string join_from(const std::vector<std::string_view>& tokens, std::size_t first) {
  std::string out;
  for (std::size_t i = first; i < tokens.size(); ++i) {
    if (!out.empty()) out += ' ';
    out.append(tokens[i]);
  }
  return out;
}

// from_chars takes no leading plus, so it is removed first. The whole token must be a number:
// "12x" fails, as do infinity and NaN.
bool to_double(std::string_view s, double& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Fractions are accepted and rounded, so "1024.6" gives 1025. The range check keeps the cast
// within an int.
bool to_int(std::string_view s, int& out) {
  double d = 0;
  if (!to_double(s, d) || d < -1e9 || d > 1e9) return false;
  out = static_cast<int>(std::lround(d));
  return true;
}

bool valid_position(double lat, double lon) {
  return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// Length in the data files' single-byte characters.
std::size_t field_length(std::string_view utf8) { return runtime::utf8_to_cp1252(utf8).size(); }

// An ident whose characters have no Windows-1252 form cannot be told apart in the data files.
bool representable(std::string_view utf8) {
  // An additional question mark after the conversion shows a replaced character; one already in
  // the source counts on both sides.
  const std::string single = runtime::utf8_to_cp1252(utf8);
  return std::count(single.begin(), single.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

// The width is measured and cut in the single-byte form, so no UTF-8 character is split. Blanks
// left at the cut are dropped, which can make the result shorter than the width; text that fits
// comes back unchanged.
std::string cut_to_width(std::string_view utf8, std::size_t width) {
  std::string single = runtime::utf8_to_cp1252(utf8);
  if (single.size() <= width) return std::string(utf8);
  single.resize(width);
  while (!single.empty() && single.back() == ' ') single.pop_back();
  return runtime::cp1252_to_utf8(single);
}

// ---- geodesy on a sphere, for runway lengths, headings and thresholds -----------------------

constexpr double kEarthRadiusM = 6371008.8;
constexpr double kFeetPerMetre = 1 / 0.3048;
constexpr double kRad = std::numbers::pi / 180;

// The haversine formula, which stays accurate over distances as short as a runway. The clamp keeps
// rounding from handing asin a value above 1, which would give NaN.
double distance_m(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRad, p2 = lat2 * kRad;
  const double dp = p2 - p1, dl = (lon2 - lon1) * kRad;
  const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * kEarthRadiusM * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

// The initial great-circle course from the first point to the second, measured from true north, at
// least 0 and below 360.
double course_deg(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  // Coincident points have no direction between them; they get 0.
  if (x == 0 && y == 0) return 0;
  double c = std::atan2(y, x) / kRad;
  if (c < 0) c += 360;
  // Adding 360 to a tiny negative angle can round to exactly 360, which is folded back to 0.
  return c >= 360 ? c - 360 : c;
}

// Changes the position in place along a great circle; a distance of zero or less leaves it as it
// is.
void move_along(double& lat, double& lon, double course, double metres) {
  if (metres <= 0) return;
  const double d = metres / kEarthRadiusM, c = course * kRad, p1 = lat * kRad, l1 = lon * kRad;
  const double p2 = std::asin(std::clamp(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(c), -1.0, 1.0));
  const double l2 = l1 + std::atan2(std::sin(c) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
  lat = p2 / kRad;
  // Brings the longitude back into -180 to 180: 181 becomes -179.
  lon = std::remainder(l2 / kRad, 360.0);
}

// ---- reading plain or gzip files line by line ----------------------------------------------

// The longest line a source file may have: far beyond any record's, short of a file (or a
// compressed one that unpacks to gigabytes) that is one endless line.
constexpr std::size_t kLongestSourceLine = 1u << 20;

// Calls `on_line` for each line without its line end (LF or CR LF). Stops when it returns false.
// Streamed, so a file of any length is read in bounded memory; a line past the longest one is
// refused naming it.
void for_each_line(const fs::path& file, const std::function<bool(std::string_view, long)>& on_line) {
  // Closed on every way out, a throwing `on_line` included.
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> owner(gzopen(file.c_str(), "rb"), gzclose);
  gzFile in = owner.get();
  if (!in) throw XplaneError(file.string() + ": cannot be opened");
  // The buffer size has to be set before the first read. zlib passes a file that is not gzip
  // through unchanged, so one path serves both forms.
  gzbuffer(in, 1 << 18);
  // Holds the start of a line cut off by the end of a chunk. Lines lying wholly inside a chunk are
  // handed on as views without a copy.
  std::string pending;
  std::vector<char> chunk(1 << 20);
  long line_no = 0;
  bool go_on = true;
  auto emit = [&](std::string_view line) {
    // Done on the joined line, so a CR LF pair split between two chunks is still recognised.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    go_on = on_line(line, ++line_no);
  };
  while (go_on) {
    const int got = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      int code = 0;
      const std::string why = gzerror(in, &code);
      throw XplaneError(file.string() + ": cannot be read (" + why + ")");
    }
    if (got == 0) break;
    std::string_view data(chunk.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    while (go_on) {
      const std::size_t nl = data.find('\n', start);
      if (nl == std::string_view::npos) break;
      if (pending.empty()) {
        emit(data.substr(start, nl - start));
      } else {
        pending.append(data.substr(start, nl - start));
        emit(pending);
        pending.clear();
      }
      start = nl + 1;
    }
    // The rest after the last line feed waits for the next chunk. It is not kept once `on_line`
    // has asked to stop.
    if (go_on) pending.append(data.substr(start));
    // Checked after each chunk, so `pending` can grow past the limit by one chunk at most. The
    // line has not been counted yet, hence the number plus one.
    if (pending.size() > kLongestSourceLine)
      throw XplaneError(file.string() + ": line " + std::to_string(line_no + 1) + " is longer than " +
                        std::to_string(kLongestSourceLine) + " bytes");
  }
  // A last line without a line feed is still delivered.
  if (go_on && !pending.empty()) emit(pending);
}

// Walks a file's header ("I" or "A", then a line starting with the format version) and then
// hands each data line to `on_row` until the "99" line. Throws when the version is not allowed.
// Returns the version line.
std::string for_each_row(const fs::path& file, const char* kind, std::initializer_list<int> versions,
                         const std::function<void(const std::vector<std::string_view>&, long)>& on_row) {
  bool have_version = false;
  std::string version_line;
  std::vector<std::string_view> tokens;
  for_each_line(file, [&](std::string_view line, long line_no) {
    split(line, tokens);
    if (!have_version) {
      // Blank lines and the one-letter origin line are passed over until the version line is
      // found.
      if (tokens.empty() || (tokens.size() == 1 && (tokens[0] == "I" || tokens[0] == "A"))) return true;
      int version = 0;
      // Only the first token counts: "1000 Version - data cycle 2013.10" is read as version 1000.
      if (!to_int(tokens[0], version) || std::find(versions.begin(), versions.end(), version) == versions.end()) {
        throw XplaneError(file.string() + ": line " + std::to_string(line_no) + ": not an X-Plane " + kind +
                          " file of a supported version (got \"" + std::string(line.substr(0, 40)) + "\")");
      }
      have_version = true;
      version_line = std::string(line);
      return true;
    }
    if (tokens.empty()) return true;
    // Nothing after the "99" line is read. A file that lacks it simply ends with its last line.
    if (tokens.size() == 1 && tokens[0] == "99") return false;
    // `on_row` must copy what it wants to keep, since the tokens point into a line buffer that is
    // reused.
    on_row(tokens, line_no);
    return true;
  });
  if (!have_version) throw XplaneError(file.string() + ": empty, no " + std::string(kind) + " version line");
  return version_line;
}

// ---- apt.dat --------------------------------------------------------------------------------

struct AirportInProgress {
  // False until an airport row is accepted and again once that airport is finished, so runway rows
  // after a refused airport row are dropped instead of joining the previous airport.
  bool open = false;
  Airport airport;
  std::vector<std::pair<double, double>> ends;  // raw runway end positions, for the mean
  // Where a water runway or helipad lies, so an airport without land runways is counted only
  // in its own region.
  std::optional<std::pair<double, double>> other_place;
};

// Closes the current airport and stores it if it qualifies. Calling it with none open does
// nothing, so parse_apt can call it before each airport row and once more at the end.
void finish_airport(AirportInProgress& cur, const Box& box, Data& data) {
  if (!cur.open) return;
  cur.open = false;
  if (cur.ends.empty()) {
    if (!cur.other_place || box.contains(cur.other_place->first, cur.other_place->second)) {
      data.skipped.add("airport without a land runway");
    }
    return;
  }
  // Mean of the ends; longitudes are taken relative to the first end so that an airport on
  // the 180th meridian is not placed on the other side of the earth.
  const double lon0 = cur.ends.front().second;
  double sum_lat = 0, sum_dlon = 0;
  for (const auto& [lat, lon] : cur.ends) {
    sum_lat += lat;
    // Ends at 179.9 and -179.9 differ by 0.2 here, which makes the mean 180 instead of 0.
    sum_dlon += std::remainder(lon - lon0, 360.0);
  }
  const double n = static_cast<double>(cur.ends.size());
  cur.airport.lat = sum_lat / n;
  cur.airport.lon = std::remainder(lon0 + sum_dlon / n, 360.0);
  // Both signs name the same meridian; keeping one form gives the box test and the stored data the
  // same value.
  if (cur.airport.lon == -180) cur.airport.lon = 180;
  // An airport outside the box is dropped without a count, so a wrong ident is reported only for
  // the wanted region.
  if (!box.contains(cur.airport.lat, cur.airport.lon)) return;
  if (field_length(cur.airport.ident) != kAirportIdentWidth || !representable(cur.airport.ident)) {
    data.skipped.add("airport ident not 4 characters");
    return;
  }
  data.airports.push_back(std::move(cur.airport));
}

// A land runway row: width, surface, shoulder, smoothness, lights, signs, then per end the ident,
// position, displaced threshold and overrun in metres, markings and lights.
void add_land_runway(const std::vector<std::string_view>& t, AirportInProgress& cur, Data& data) {
  // Positions of the two runway idents, the row code being token 0. Latitude, longitude and
  // displaced threshold follow each ident at +1, +2 and +3.
  constexpr std::size_t kEnd1 = 8, kEnd2 = 17, kFields = 26;
  double lat[2], lon[2], displaced[2];
  // Both ends are read and checked before anything is added to `cur`, so a malformed row leaves no
  // half runway.
  if (t.size() < kFields) return data.skipped.add("malformed apt.dat line");
  for (int e = 0; e < 2; ++e) {
    const std::size_t b = e == 0 ? kEnd1 : kEnd2;
    if (!to_double(t[b + 1], lat[e]) || !to_double(t[b + 2], lon[e]) || !to_double(t[b + 3], displaced[e]) ||
        !valid_position(lat[e], lon[e])) {
      return data.skipped.add("malformed apt.dat line");
    }
    displaced[e] = std::max(0.0, displaced[e]);  // a few sources give a negative one: none
  }
  const double length_m = distance_m(lat[0], lon[0], lat[1], lon[1]);
  // Recorded before the idents are checked: a runway whose idents are refused still counts towards
  // the airport's position and keeps it from being taken for one without land runways.
  cur.ends.emplace_back(lat[0], lon[0]);
  cur.ends.emplace_back(lat[1], lon[1]);
  for (int e = 0; e < 2; ++e) {
    const int o = 1 - e;
    RunwayEnd end;
    end.ident = std::string(t[e == 0 ? kEnd1 : kEnd2]);
    if (field_length(end.ident) > kRunwayIdentWidth || !representable(end.ident)) {
      data.skipped.add("runway ident longer than 5");
      continue;
    }
    // Each end looks towards the opposite one, and the course is taken from the raw ends, before
    // the threshold is moved.
    end.heading = course_deg(lat[e], lon[e], lat[o], lon[o]);
    end.lat = lat[e];
    end.lon = lon[e];
    // Moves the threshold inwards, at most to the far end. The length stays that between the raw
    // ends: 3000 m with 300 m displaced is still stored as about 9843 ft.
    move_along(end.lat, end.lon, end.heading, std::min(displaced[e], length_m));
    end.length_ft = length_m * kFeetPerMetre;
    cur.airport.runways.push_back(std::move(end));
  }
}

// ---- awy.dat chaining -----------------------------------------------------------------------

// Points of one airway are told apart by ident and position (to about 10 m): one ident may
// name different fixes in different regions.
std::string point_key(const Fix& f) {
  // Four decimals of a degree are kept: ABC at 50.03331, 8.5 gives "ABC|500333|85000".
  return f.ident + '|' + std::to_string(std::llround(f.lat * 1e4)) + '|' + std::to_string(std::llround(f.lon * 1e4));
}

// Treats the segments of one airway name as an undirected graph and walks it in trails that use
// each segment once. Each trail becomes an Airway, so a name with branches or gaps gives several.
void chain_one_name(const std::string& name, const std::vector<const AirwaySegment*>& segs, std::vector<Airway>& out) {
  std::vector<Fix> nodes;
  std::unordered_map<std::string, int> node_of;
  auto node = [&](const Fix& f) {
    // The number offered is the next free index; a known key keeps its old one, and the first Fix
    // seen supplies the position.
    const auto [it, added] = node_of.emplace(point_key(f), static_cast<int>(nodes.size()));
    if (added) nodes.push_back(f);
    return it->second;
  };
  std::vector<std::pair<int, int>> edges;
  std::set<std::pair<int, int>> seen;
  for (const AirwaySegment* s : segs) {
    const int a = node(s->from), b = node(s->to);
    // Drops a segment that joins a point to itself and any repeat, in either direction. A repeat
    // left in would let the walk turn straight back over the same leg.
    if (a == b || !seen.emplace(std::min(a, b), std::max(a, b)).second) continue;
    edges.emplace_back(a, b);
  }
  std::vector<std::vector<int>> incident(nodes.size());  // edge numbers, in source order
  for (std::size_t e = 0; e < edges.size(); ++e) {
    incident[static_cast<std::size_t>(edges[e].first)].push_back(static_cast<int>(e));
    incident[static_cast<std::size_t>(edges[e].second)].push_back(static_cast<int>(e));
  }
  std::vector<bool> used(edges.size(), false);
  // Must fall together with `used`, because the choice of a start depends on whether this number
  // is odd.
  std::vector<int> unused_degree(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) unused_degree[i] = static_cast<int>(incident[i].size());

  // Nodes in a stable order: ident, then latitude, then longitude.
  std::vector<int> order(nodes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const Fix& x = nodes[static_cast<std::size_t>(a)];
    const Fix& y = nodes[static_cast<std::size_t>(b)];
    if (x.ident != y.ident) return x.ident < y.ident;
    if (x.lat != y.lat) return x.lat < y.lat;
    return x.lon < y.lon;
  });

  std::size_t remaining = edges.size();
  // With A-B, B-C and B-D, the walk starts at A and gives A B C. That leaves B and D with one
  // unused segment each, so the next chain is B D.
  while (remaining > 0) {
    // An end of a chain (odd number of unused segments) first; a ring has none.
    int start = -1;
    for (int n : order) {
      if (unused_degree[static_cast<std::size_t>(n)] % 2 == 1) { start = n; break; }
    }
    // With even numbers everywhere, the first point in order that has a segment left will do. A
    // triangle A, B, C gives A B C A. As `remaining` is above 0, such a point exists.
    if (start < 0) {
      for (int n : order) {
        if (unused_degree[static_cast<std::size_t>(n)] > 0) { start = n; break; }
      }
    }
    Airway chain;
    chain.name = name;
    int at = start;
    chain.points.push_back(nodes[static_cast<std::size_t>(at)]);
    for (;;) {
      int next_edge = -1;
      // Source order decides which branch is followed first, which keeps the result the same from
      // run to run.
      for (int e : incident[static_cast<std::size_t>(at)]) {
        if (!used[static_cast<std::size_t>(e)]) { next_edge = e; break; }
      }
      if (next_edge < 0) break;
      used[static_cast<std::size_t>(next_edge)] = true;
      --remaining;
      const auto [a, b] = edges[static_cast<std::size_t>(next_edge)];
      --unused_degree[static_cast<std::size_t>(a)];
      --unused_degree[static_cast<std::size_t>(b)];
      // Goes to the other end of the segment, whichever way round the source gave it.
      at = a == at ? b : a;
      chain.points.push_back(nodes[static_cast<std::size_t>(at)]);
    }
    out.push_back(std::move(chain));
  }
}

}  // namespace

// ---- public ---------------------------------------------------------------------------------

bool Box::contains(double lat, double lon) const {
  // Borders belong to the box.
  if (lat < south || lat > north) return false;
  if (west <= east) return lon >= west && lon <= east;
  // West greater than east means the box crosses the 180th meridian: from 170 to -170, both 175
  // and -175 are inside and 0 is not.
  return lon >= west || lon <= east;
}

// Reads four numbers separated by commas, in the order of Box's fields, and gives nullopt for
// anything else.
std::optional<Box> parse_box(std::string_view text) {
  double v[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    // A comma must follow the first three numbers and none may follow the fourth, so both "1,2,3"
    // and "1,2,3,4,5" are refused.
    if ((i < 3) != (comma != std::string_view::npos)) return std::nullopt;
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!to_double(part, v[i])) return std::nullopt;
    text = i < 3 ? text.substr(comma + 1) : std::string_view{};
  }
  Box b{v[0], v[1], v[2], v[3]};
  // Only south and north must be in order; west may exceed east, which `contains` takes as a box
  // across the 180th meridian.
  if (!valid_position(b.south, b.west) || !valid_position(b.north, b.east) || b.south > b.north) return std::nullopt;
  return b;
}

// `names_cut` is left out, because those stations are kept.
std::int64_t SkipCounts::total() const {
  std::int64_t n = 0;
  for (const auto& [reason, count] : by_reason) n += count;
  return n;
}

std::string skipped_summary(const SkipCounts& skipped) {
  std::string out = "skipped " + std::to_string(skipped.total()) + " lines";
  const char* sep = ": ";
  for (const auto& [reason, count] : skipped.by_reason) {
    out += sep + std::to_string(count) + ' ' + reason;
    sep = ", ";
  }
  if (skipped.names_cut > 0) {
    out += "; " + std::to_string(skipped.names_cut) + " station names cut to " + std::to_string(kStationNameWidth) +
           " characters";
  }
  return out;
}

SourceFiles find_source_files(const fs::path& source) {
  if (!fs::is_directory(source)) throw XplaneError(source.string() + ": not a folder");
  // The folder itself is tried before its subfolder, and in each the plain file before the gzipped
  // one, so the first match wins when several exist.
  auto find = [&](const char* sub, const char* name) {
    for (const fs::path& dir : {source, source / sub}) {
      for (const std::string& n : {std::string(name), std::string(name) + ".gz"}) {
        if (fs::is_regular_file(dir / n)) return dir / n;
      }
    }
    throw XplaneError(source.string() + ": no " + name + " or " + name + ".gz in it or in its " + sub + " folder");
  };
  return SourceFiles{find("Airports", "apt.dat"), find("Navaids", "nav.dat"), find("Navaids", "fix.dat"),
                     find("Navaids", "awy.dat")};
}

void parse_apt(const fs::path& file, const Box& box, Data& data) {
  AirportInProgress cur;
  const std::string version = for_each_row(file, "apt.dat", {850, 1000, 1050, 1100}, [&](const std::vector<std::string_view>& t, long) {
    const std::string_view code = t[0];
    if (code == "1" || code == "16" || code == "17") {
      // The previous airport is stored before the new row is checked, so a malformed row costs
      // only its own airport.
      finish_airport(cur, box, data);
      int elevation = 0;
      if (t.size() < 5 || !to_int(t[1], elevation)) return data.skipped.add("malformed apt.dat line");
      // A fresh value clears the runways, ends and other place of the airport before.
      cur = AirportInProgress{};
      cur.open = true;
      cur.airport.ident = std::string(t[4]);
      cur.airport.name = join_from(t, 5);
      cur.airport.elevation_ft = elevation;
    } else if (code == "100" && cur.open) {
      add_land_runway(t, cur, data);
    } else if ((code == "101" || code == "102") && cur.open && !cur.other_place) {
      // Water runway: width, buoys, ident, lat, lon, ...; helipad: ident, lat, lon, ...
      const std::size_t at = code == "101" ? 4 : 2;
      double lat = 0, lon = 0;
      if (t.size() > at + 1 && to_double(t[at], lat) && to_double(t[at + 1], lon) && valid_position(lat, lon)) {
        cur.other_place.emplace(lat, lon);
      }
    }
  });
  // No further airport row comes to close the last airport, so it is closed here.
  finish_airport(cur, box, data);
  data.version_lines.push_back(version);
  // "1000 Version - data cycle 2013.10, build ..."
  const std::size_t at = version.find("data cycle ");
  if (at != std::string::npos) {
    std::string_view cycle = std::string_view(version).substr(at + 11);
    // "2013.10, build" is cut at the comma to "2013.10". It is kept only if airac_period finds it
    // to be a real cycle.
    cycle = cycle.substr(0, cycle.find_first_of(", "));
    if (airac_period(cycle)) data.data_cycle = std::string(cycle);
  }
}

void parse_nav(const fs::path& file, const Box& box, Data& data, std::vector<Localizer>& localizers) {
  data.version_lines.push_back(for_each_row(file, "nav.dat", {810}, [&](const std::vector<std::string_view>& t, long) {
    const std::string_view code = t[0];
    const bool station = code == "2" || code == "3";
    const bool localizer = code == "4" || code == "5";
    if (!station && !localizer) return;  // glideslopes, markers, DMEs: not held by the data files
    double lat = 0, lon = 0, frequency = 0, bearing = 0;
    int elevation = 0;
    const std::size_t need = localizer ? 10 : 9;  // stations need a name
    if (t.size() < need || !to_double(t[1], lat) || !to_double(t[2], lon) || !to_int(t[3], elevation) ||
        !to_double(t[4], frequency) || !to_double(t[6], bearing) || !valid_position(lat, lon)) {
      return data.skipped.add("malformed nav.dat line");
    }
    if (localizer) {
      // Localizers are not tested against the box: attach_localizers uses only those that match a
      // stored runway, and the others fall away.
      Localizer l;
      l.ident = std::string(t[7]);
      if (field_length(l.ident) > kIlsIdentWidth) return data.skipped.add("localizer ident longer than 7");
      l.airport = std::string(t[8]);
      l.runway = std::string(t[9]);
      // The source gives hundredths of a MHz: 11030 becomes 110.30.
      l.frequency = frequency / 100;
      // Brings any bearing to at least 0 and below 360: -10 becomes 350, and 360 becomes 0.
      l.course = std::fmod(std::fmod(bearing, 360.0) + 360.0, 360.0);
      l.glideslope = code == "4";
      localizers.push_back(std::move(l));
      return;
    }
    if (!box.contains(lat, lon)) return;
    const bool vor = code == "3";
    Station s;
    s.ident = std::string(t[7]);
    if (field_length(s.ident) > kStationIdentWidth || !representable(s.ident)) {
      return data.skipped.add(vor ? "VOR ident longer than 3" : "NDB ident longer than 3");
    }
    const std::string name = join_from(t, 8);
    s.name = cut_to_width(name, kStationNameWidth);
    // A name that fits comes back unchanged, so a difference means it was cut.
    if (s.name != name) ++data.skipped.names_cut;
    s.lat = lat;
    s.lon = lon;
    s.elevation_ft = elevation;
    s.frequency = vor ? frequency / 100 : frequency;
    (vor ? data.vors : data.ndbs).push_back(std::move(s));
  }));
}

void parse_fix(const fs::path& file, const Box& box, Data& data) {
  data.version_lines.push_back(for_each_row(file, "fix.dat", {600}, [&](const std::vector<std::string_view>& t, long) {
    Fix f;
    if (t.size() < 3 || !to_double(t[0], f.lat) || !to_double(t[1], f.lon) || !valid_position(f.lat, f.lon)) {
      return data.skipped.add("malformed fix.dat line");
    }
    if (!box.contains(f.lat, f.lon)) return;
    f.ident = std::string(t[2]);
    if (field_length(f.ident) > kFixIdentWidth || !representable(f.ident)) {
      return data.skipped.add("fix ident longer than 5");
    }
    data.fixes.push_back(std::move(f));
  }));
}

void parse_awy(const fs::path& file, const Box& box, Data& data, std::vector<AirwaySegment>& segments) {
  data.version_lines.push_back(for_each_row(file, "awy.dat", {640}, [&](const std::vector<std::string_view>& t, long) {
    Fix a, b;
    if (t.size() < 10 || !to_double(t[1], a.lat) || !to_double(t[2], a.lon) || !to_double(t[4], b.lat) ||
        !to_double(t[5], b.lon) || !valid_position(a.lat, a.lon) || !valid_position(b.lat, b.lon)) {
      return data.skipped.add("malformed awy.dat line");
    }
    // A segment needs both points inside, so an airway that leaves the box and returns can come
    // out as several chains.
    if (!box.contains(a.lat, a.lon) || !box.contains(b.lat, b.lon)) return;
    a.ident = std::string(t[0]);
    b.ident = std::string(t[3]);
    if (field_length(a.ident) > kFixIdentWidth || field_length(b.ident) > kFixIdentWidth || !representable(a.ident) ||
        !representable(b.ident)) {
      return data.skipped.add("airway point ident longer than 5");
    }
    // One segment may belong to several airways: "G472-N895-W40".
    std::string_view names = t[9];
    // The example gives three segments with the same two points, one per name. Empty names, as
    // between two dashes, are passed over, and a name that is too long does not affect the others.
    while (!names.empty()) {
      const std::size_t dash = names.find('-');
      const std::string_view name = names.substr(0, dash);
      names = dash == std::string_view::npos ? std::string_view{} : names.substr(dash + 1);
      if (name.empty()) continue;
      if (field_length(name) > kAirwayNameWidth) {
        data.skipped.add("airway name longer than 8");
        continue;
      }
      segments.push_back(AirwaySegment{std::string(name), a, b});
    }
  }));
}

// Matches localizers to runways by airport and runway ident. The map points into `localizers`,
// which must not change meanwhile.
void attach_localizers(Data& data, const std::vector<Localizer>& localizers) {
  std::unordered_map<std::string, const Localizer*> by_runway;
  for (const Localizer& l : localizers) {
    // Idents come from tokens split at blanks and so hold none, which makes the joined key
    // unambiguous.
    auto [it, added] = by_runway.emplace(l.airport + ' ' + l.runway, &l);
    // The first localizer of a runway stands, unless a later one has a glideslope and it has none.
    if (!added && l.glideslope && !it->second->glideslope) it->second = &l;
  }
  for (Airport& apt : data.airports) {
    for (RunwayEnd& end : apt.runways) {
      const auto it = by_runway.find(apt.ident + ' ' + end.ident);
      if (it == by_runway.end()) continue;
      end.ils_ident = it->second->ident;
      end.ils_frequency = it->second->frequency;
      end.ils_course = it->second->course;
    }
  }
}

// The map returns airways sorted by name, with the segments of each in source order. It holds
// pointers, so `segments` must stay unchanged until the chaining is done.
std::vector<Airway> chain_airways(const std::vector<AirwaySegment>& segments) {
  std::map<std::string, std::vector<const AirwaySegment*>> by_name;
  for (const AirwaySegment& s : segments) by_name[s.name].push_back(&s);
  std::vector<Airway> out;
  for (const auto& [name, segs] : by_name) chain_one_name(name, segs, out);
  return out;
}

std::optional<Period> airac_period(std::string_view cycle) {
  using namespace std::chrono;
  int year = 0, number = 0;
  // The end pointers must reach the end of each part, so "2013.1x" is refused rather than read as
  // cycle 1.
  if (cycle.size() != 7 || cycle[4] != '.' || std::from_chars(cycle.data(), cycle.data() + 4, year).ptr != cycle.data() + 4 ||
      std::from_chars(cycle.data() + 5, cycle.data() + 7, number).ptr != cycle.data() + 7 || year < 1990 ||
      year > 2099 || number < 1) {
    return std::nullopt;
  }
  // Cycles follow each other every 28 days; cycle 2015.01 took effect on 8 January 2015.
  const sys_days reference = 2015y / January / 8;
  const sys_days new_year = std::chrono::year(year) / January / 1;
  const auto days_after = (new_year - reference).count();
  // The remainder is negative for years before 2015, so it is brought into 0 to 27. For 2013 the
  // distance is -737 days, which gives 19.
  const auto first_in_year = ((days_after % 28) + 28) % 28;
  // The first cycle of a year starts 0 to 27 days after 1 January: 19 for 2013 means 9 days on, 10
  // January.
  const sys_days first = new_year + days{first_in_year == 0 ? 0 : 28 - first_in_year};
  const sys_days start = first + days{28 * (number - 1)};
  // The last day is included. Cycle 2013.10 runs from 19 September to 16 October 2013.
  const sys_days end = start + days{27};
  // A 14th cycle exists only if it still starts in its year: 2020.14 starts on 31 December, while
  // 2013.14 would fall on 9 January 2014.
  if (year_month_day(start).year() != std::chrono::year(year)) return std::nullopt;  // no such cycle that year
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Keeps the last two digits with a leading zero: 2013 gives "13" and 8 gives "08".
  auto two = [](unsigned v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; };
  const year_month_day s(start), e(end);
  return Period{two(static_cast<unsigned>(year)), kMonths[static_cast<unsigned>(s.month()) - 1], two(static_cast<unsigned>(s.day())),
                kMonths[static_cast<unsigned>(e.month()) - 1], two(static_cast<unsigned>(e.day()))};
}

Data read_source(const fs::path& source, const Box& box) {
  const SourceFiles files = find_source_files(source);
  Data data;
  std::vector<Localizer> localizers;
  std::vector<AirwaySegment> segments;
  // The order of these calls is also the order of `version_lines`: apt, nav, fix, awy.
  parse_apt(files.apt, box, data);
  parse_nav(files.nav, box, data, localizers);
  parse_fix(files.fix, box, data);
  parse_awy(files.awy, box, data, segments);
  // Writes into the stored runways, so it has to follow parse_apt as well as parse_nav.
  attach_localizers(data, localizers);
  data.airways = chain_airways(segments);
  return data;
}

}  // namespace navdata::xplane
