#pragma once
// Scenarios: where and how the aircraft starts, in a small text format of one setting a line
// ('#' starts a comment; a bad line refuses the whole scenario, naming the line):
//
//   start runway ICAO RUNWAY                    on the runway end, lined up on its course
//   start gate ICAO LAT LON HEADING             parked at a gate of the airport
//   start air LAT LON ALTITUDE HEADING SPEED [ICAO]
//                                               flying level: feet, degrees true, kt true
//                                               airspeed; the field is the airport's elevation
//                                               (without one the ground's there, sim/ground.h)
//   engines running|cold                        running at idle (in the air: at the thrust
//                                               that holds the speed), or cold and dark;
//                                               without it the engines are off and the
//                                               battery master on
//   fuel LEFT RIGHT CENTRE                      gallons in each tank
//   weight KG                                   gross weight at the start
//   registration TEXT
//   temperature C                               at sea level (the standard atmosphere above)
//   wind ALTITUDE DIRECTION SPEED               ft, degrees true it blows from, kt; one line per
//                                               altitude, interpolated between them
//   time YYYY-MM-DDTHH:MM[:SS]                  the simulator's clock, UTC
//   nav1 MHZ / nav2 MHZ                         radios tuned at the start
//
// Airports and runway ends come from the station file (SCENERY/stations.txt).

#include <array>
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "aero/stations.h"

namespace simhost {

// The longest scenario line read; a longer one refuses the file.
inline constexpr std::size_t kMaxScenarioLine = 4096;

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindLayer {
  double altitude_ft = 0, from = 0, speed_kt = 0;
};

struct Scenario {
  enum class Start { gate, runway, air } start = Start::gate;
  double lat = 0, lon = 0, heading = 0, altitude_ft = 0, speed_kt = 0;
  double field_elevation_ft = 0;
  bool engines_running = false;
  // The simulator's battery master: on unless the engines are cold (cold and dark).
  bool battery_master = true;
  std::array<double, 3> fuel_gal{800, 800, 600};  // left, right, centre
  double weight_kg = 60000;
  std::string registration = "G-SIMH";
  double temperature_c = 15;
  std::vector<WindLayer> winds;  // by altitude, rising
  std::optional<std::chrono::system_clock::time_point> clock;
  std::optional<int> nav1_bcd, nav2_bcd;
};

// Reads a scenario; `name` names it in errors; airports and runways are looked up in
// `stations`. Throws ScenarioError naming the line.
// A UTC date and time "2026-06-21T12:00[:30]" within the clock's years; nothing otherwise.
inline constexpr int kFirstClockYear = 1900, kLastClockYear = 2200;
std::optional<std::chrono::system_clock::time_point> parse_utc_time(const std::string& text);

Scenario read_scenario(std::istream& in, const std::string& name, const aero::Stations& stations);
Scenario read_scenario_file(const std::filesystem::path& file, const aero::Stations& stations);

// The wind at an altitude: the layers interpolated, the lowest below them and the highest above.
WindLayer wind_at(const std::vector<WindLayer>& winds, double altitude_ft);

// A frequency in MHz as the radios' BCD word (110.30 -> 0x1030).
int frequency_bcd(double mhz);
double bcd_frequency(int bcd);

}  // namespace simhost
