#pragma once
// The simulated aircraft and the simulation's pause and clock: where the aircraft stands, in
// the host's state, its variables and its interface offsets; the simulator's date and time,
// which stand still while paused. The gauge module feeds both to the FMC program.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "aero/stations.h"
#include "sim/model.h"
#include "sim/scenario.h"
#include "sim/traffic.h"

namespace simhost {

struct Host;

// Where the aircraft stands when the host starts: a gate of EGLL, in the default region.
inline constexpr double kStartLatitude = 51.47240, kStartLongitude = -0.48910, kStartHeading = 180.0;

// The simulated aircraft: where it stands (which the FMC program may move) and whether it is
// in slew mode; its model, the world it flies in (the stations, the magnetic variation grid,
// the winds) and the stations its radios receive.
struct Aircraft {
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive, -180 up to 180
  double heading = 0.0;    // degrees true, 0 up to 360
  bool slew = false;

  Model model;
  bool world_loaded = false;
  aero::Stations stations;
  std::filesystem::path magnetic_variation_file;
  std::vector<std::int16_t> magnetic_variation;
  std::vector<WindLayer> winds;
  // The stations NAV1, NAV2 and the ADF receive (null: none).
  const aero::RadioStation* nav1 = nullptr;
  const aero::RadioStation* nav2 = nullptr;
  const aero::RadioStation* adf = nullptr;
  // The other aircraft around this one.
  TrafficList traffic;
};

// The elevation (ft) of the ground at a place: the stations' airports blended (sim/ground.h).
double ground_elevation(const Aircraft& aircraft, double latitude, double longitude);

// Pauses or resumes the simulation clock; the main window's title tells which.
void set_paused(Host& host, bool paused);
// Puts the aircraft at `latitude`, `longitude` with `heading`: in the host's state, in the
// interface's offsets and in the variables.
void move_aircraft(Host& host, double latitude, double longitude, double heading);
// The aircraft at its place in the host's state and the variables, the offsets left as they
// are (they already say it when a client moved it).
void place_aircraft(Host& host, double latitude, double longitude, double heading);

// Sets the simulator's clock to `utc` and shows it in the variables.
void set_clock(Host& host, std::chrono::system_clock::time_point utc);
// Moves the simulator's clock on by the window system's time since the last call (not while
// paused) and shows the time of day and the day of the year in the variables.
void run_clock(Host& host);
// The clock's variables: the time of day and the day of the year (1 on 1 January).
void show_clock(Host& host);

}  // namespace simhost
