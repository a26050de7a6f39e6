// The scenario reader.
#include "sim/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <istream>
#include <sstream>

#include "aero/earth.h"
#include "runtime/file_read.h"
#include "sim/bcd.h"
#include "sim/ground.h"

namespace simhost {

namespace {

// One scenario line split at white space: f[0] is the keyword and the values start at f[1]. number
// and airport index f unchecked, so read_scenario checks the word count before it calls them.
struct Line {
  std::vector<std::string> f;
  std::string where;

  // Callers lean on this not returning: airport dereferences its pointer right after the null
  // test.
  [[noreturn]] void fail(const std::string& what) const { throw ScenarioError(where + ": " + what); }
  // Both limits include the keyword, so count(4, 4) asks for three values.
  void count(std::size_t low, std::size_t high) const {
    if (f.size() < low || f.size() > high) fail("\"" + f[0] + "\" takes " + std::to_string(low - 1) + (high != low ? " or more" : "") + " values");
  }
  double number(std::size_t i, double low, double high) const {
    double value = 0;
    const std::string& t = f[i];
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole word must be used up, so 12x is refused. from_chars accepts inf and nan; isfinite
    // turns them away, and nan would pass both range comparisons.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) || value < low || value > high)
      fail("bad value \"" + t + "\"");
    return value;
  }
  const aero::StationAirport& airport(std::size_t i, const aero::Stations& stations) const {
    const aero::StationAirport* a = stations.airport(f[i]);
    if (a == nullptr) fail("no airport " + f[i] + " in the station file");
    return *a;
  }
};

// Reads one line of at most kMaxScenarioLine characters into `text`; false at the end. A longer
// line is refused before more of it is read (a scenario of /dev/zero is one endless line).
bool read_line(std::istream& in, std::string& text, const std::string& where) {
  text.clear();
  if (!in.good()) return false;
  for (;;) {
    const int c = in.get();
    // A last line without a newline still counts; the stream is no longer good after this, so the
    // next call returns false.
    if (c == std::char_traits<char>::eof()) return !text.empty();
    if (c == '\n') return true;
    // Tested after the newline, so a line of exactly kMaxScenarioLine characters is accepted.
    if (text.size() >= kMaxScenarioLine)
      throw ScenarioError(where + " is longer than " + std::to_string(kMaxScenarioLine) + " characters");
    text.push_back(static_cast<char>(c));
  }
}

}  // namespace

int frequency_bcd(double mhz) {
  // Rounded, not cut off, since a product such as 110.30 * 100 may fall just below the whole
  // number. read_scenario admits 108.00 to 117.95, so n stays within 800 to 1795 there.
  const int n = static_cast<int>(std::lround(mhz * 100.0)) - 10000;  // 110.30 -> 1030
  return int_to_bcd(n);
}

double bcd_frequency(int bcd) {
  return 100.0 + bcd_to_int(bcd) / 100.0;
}

// Needs the layers in rising altitude, as read_scenario stores them. At or beyond either end the
// result carries that layer's own altitude, not the one asked for.
WindLayer wind_at(const std::vector<WindLayer>& winds, double altitude_ft) {
  if (winds.empty()) return {altitude_ft, 0, 0};
  if (altitude_ft <= winds.front().altitude_ft) return winds.front();
  if (altitude_ft >= winds.back().altitude_ft) return winds.back();
  for (std::size_t i = 1; i < winds.size(); ++i) {
    const WindLayer& a = winds[i - 1];
    const WindLayer& b = winds[i];
    if (altitude_ft > b.altitude_ft) continue;
    // b is the first layer not below the altitude and a lies under it, so the divisor is above
    // zero.
    const double t = (altitude_ft - a.altitude_ft) / (b.altitude_ft - a.altitude_ft);
    // The direction turns the shorter way round: halfway from 350 to 10 degrees the difference of
    // 20 adds 10, which gives north and not 180.
    return {altitude_ft, aero::normal_degrees(a.from + t * aero::angle_difference(b.from, a.from)),
            a.speed_kt + t * (b.speed_kt - a.speed_kt)};
  }
  return winds.back();
}

// Fills one Scenario whose defaults stand for the settings left out. Settings come in any order
// and a repeated one replaces the earlier value, except that a second start is refused and each
// wind line adds a layer. Any error throws, so no half-read scenario is returned.
Scenario read_scenario(std::istream& in, const std::string& name, const aero::Stations& stations) {
  Scenario s;
  bool started = false;
  std::string text;
  for (int number = 1; read_line(in, text, name + " line " + std::to_string(number)); ++number) {
    Line line;
    line.where = name + " line " + std::to_string(number);
    // A # cuts the line even inside a word; without one, find gives npos and substr keeps the
    // whole text.
    std::istringstream words(text.substr(0, text.find('#')));
    for (std::string w; words >> w;) line.f.push_back(w);
    // Skipped lines are still numbered, so an error names the line as it stands in the text.
    if (line.f.empty()) continue;
    const std::string& key = line.f[0];
    if (key == "start") {
      if (started) line.fail("a second start");
      started = true;
      if (line.f.size() < 2) line.fail("start needs runway, gate or air");
      const std::string& how = line.f[1];
      if (how == "runway") {
        line.count(4, 4);
        const aero::StationAirport& a = line.airport(2, stations);
        const auto r = std::find_if(a.runways.begin(), a.runways.end(), [&](const auto& runway) { return runway.ident == line.f[3]; });
        if (r == a.runways.end()) line.fail("no runway " + line.f[3] + " at " + a.icao);
        s.start = Scenario::Start::runway;
        s.lat = r->lat, s.lon = r->lon, s.heading = r->course;
        s.field_elevation_ft = s.altitude_ft = r->elevation_ft;
      } else if (how == "gate") {
        line.count(6, 6);
        const aero::StationAirport& a = line.airport(2, stations);
        s.start = Scenario::Start::gate;
        s.lat = line.number(3, -90, 90), s.lon = line.number(4, -180, 180), s.heading = line.number(5, 0, 360);
        // The airport supplies only the elevation; the position is taken as given.
        s.field_elevation_ft = s.altitude_ft = a.elevation_ft;
      } else if (how == "air") {
        line.count(7, 8);
        s.start = Scenario::Start::air;
        s.lat = line.number(2, -90, 90), s.lon = line.number(3, -180, 180);
        s.altitude_ft = line.number(4, -1000, 60000), s.heading = line.number(5, 0, 360);
        s.speed_kt = line.number(6, 60, 600);
        // Without an airport named, the ground there: near an airport, its elevation.
        s.field_elevation_ft = line.f.size() == 8 ? line.airport(7, stations).elevation_ft
                                                  : ground_elevation(stations, {s.lat, s.lon});
        if (s.altitude_ft <= s.field_elevation_ft) line.fail("in the air below the ground");
      } else {
        line.fail("start \"" + how + "\" is not runway, gate or air");
      }
    } else if (key == "engines") {
      line.count(2, 2);
      if (line.f[1] != "running" && line.f[1] != "cold") line.fail("engines are running or cold");
      s.engines_running = line.f[1] == "running";
      s.battery_master = s.engines_running;
    } else if (key == "fuel") {
      line.count(4, 4);
      // t runs left, right, centre, and the limits equal the tank capacities in the rows of
      // sim/vars.cpp.
      for (int t = 0; t < 3; ++t) s.fuel_gal[t] = line.number(1 + t, 0, t == 2 ? 2160 : 1130);
    } else if (key == "weight") {
      line.count(2, 2);
      s.weight_kg = line.number(1, 30000, 90000);
    } else if (key == "registration") {
      line.count(2, 2);
      if (line.f[1].size() > 12) line.fail("registration longer than 12");
      s.registration = line.f[1];
    } else if (key == "temperature") {
      line.count(2, 2);
      s.temperature_c = line.number(1, -60, 60);
    } else if (key == "wind") {
      line.count(4, 4);
      const WindLayer w{line.number(1, -1000, 60000), line.number(2, 0, 360), line.number(3, 0, 250)};
      // Refuses an equal altitude too; wind_at searches the layers in this order without sorting
      // them.
      if (!s.winds.empty() && w.altitude_ft <= s.winds.back().altitude_ft) line.fail("wind altitudes must rise");
      s.winds.push_back(w);
    } else if (key == "time") {
      line.count(2, 2);
      const auto clock = parse_utc_time(line.f[1]);
      if (!clock)
        line.fail("bad time \"" + line.f[1] + "\" (YYYY-MM-DDTHH:MM[:SS], years " + std::to_string(kFirstClockYear) +
                  " to " + std::to_string(kLastClockYear) + ")");
      s.clock = *clock;
    } else if (key == "nav1" || key == "nav2") {
      line.count(2, 2);
      const int bcd = frequency_bcd(line.number(1, 108.0, 117.95));
      (key == "nav1" ? s.nav1_bcd : s.nav2_bcd) = bcd;
    } else {
      line.fail("unknown setting \"" + key + "\"");
    }
  }
  if (!started) throw ScenarioError(name + ": no start line");
  // Compared after the last line because fuel and weight may come in either order. At 6.7 lb a
  // gallon the default 2200 gallons come to about 6686 kg.
  double fuel_kg = 0;
  for (double g : s.fuel_gal) fuel_kg += g * 6.7 * 0.45359237;
  if (s.weight_kg <= fuel_kg) throw ScenarioError(name + ": the weight is not more than the fuel");
  return s;
}

std::optional<std::chrono::system_clock::time_point> parse_utc_time(const std::string& text) {
  std::tm t{};
  const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M", &t);
  // strptime returns the first character it did not read, or null on a mismatch. Only a colon
  // there starts the optional seconds; without them tm_sec keeps its 0.
  if (end != nullptr && *end == ':') end = strptime(end, ":%S", &t);
  if (end == nullptr || *end != '\0') return std::nullopt;
  // The clock's own range: far years would overflow it and give another date without a word.
  const int year = t.tm_year + 1900;
  if (year < kFirstClockYear || year > kLastClockYear) return std::nullopt;
  // A day the month has and a second of 0 to 59 only: timegm carries 30 February into March
  // and a second 60 into the next minute, which is no time the text names.
  if (t.tm_sec > 59) return std::nullopt;
  // timegm normalizes t in place, so the fields as written are kept for comparison: 31 April comes
  // back as 1 May and is refused.
  const std::tm asked = t;
  const std::time_t seconds = timegm(&t);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  if (t.tm_year != asked.tm_year || t.tm_mon != asked.tm_mon || t.tm_mday != asked.tm_mday ||
      t.tm_hour != asked.tm_hour || t.tm_min != asked.tm_min || t.tm_sec != asked.tm_sec)
    return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

Scenario read_scenario_file(const std::filesystem::path& file, const aero::Stations& stations) {
  // A FIFO or a device is refused, never opened to wait on or read without end.
  runtime::FileRead read = runtime::read_regular_file(file, runtime::kSettingsFileLimit);
  // A failed read becomes a ScenarioError too, so callers catch one type for file and content.
  if (!read.ok()) throw ScenarioError(file.string() + ": " + read.error);
  std::istringstream in(std::move(read.bytes));
  return read_scenario(in, file.string(), stations);
}

}  // namespace simhost
