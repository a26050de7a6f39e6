// The simulated aircraft, the pause and the simulator's clock.
#include "sim/aircraft.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "aero/earth.h"

#include "platform/fsuipc/offsets.h"
#include "platform/fsuipc/position_words.h"
#include "sim/ground.h"
#include "sim/host.h"
#include "sim/host_windows.h"

namespace simhost {

namespace fsuipc = platform::fsuipc;
namespace offsets = platform::fsuipc::offsets;

void set_paused(Host& host, bool paused) {
  // Written before the early return, so the offset is brought into line even when the host's state
  // already agrees; only a real change goes on to the title.
  host.offsets.set(offsets::kPause, static_cast<std::int16_t>(paused ? 1 : 0));
  if (host.paused == paused) return;
  host.paused = paused;
  show_title(host);
}

void place_aircraft(Host& host, double latitude, double longitude, double heading) {
  host.aircraft.latitude = latitude;
  host.aircraft.longitude = longitude;
  host.aircraft.heading = heading;
  // The altitude is read back from the variables and passed in again, so only the horizontal place
  // changes.
  host.vars.put_position(latitude, longitude, host.vars.get(var::altitude_m));
  // Without a variation model the magnetic heading is the true one.
  host.vars.put_heading(heading, heading);
}

void move_aircraft(Host& host, double latitude, double longitude, double heading) {
  // Latitude stops at the poles. Longitude and heading are brought into their ranges instead, all
  // before anything is stored, so that the state, the variables and the offsets are given the same
  // place.
  latitude = std::clamp(latitude, -90.0, 90.0);
  longitude = fsuipc::longitude_of(fsuipc::longitude_word(longitude));  // -180 up to 180
  heading = fsuipc::normal_heading(heading);
  place_aircraft(host, latitude, longitude, heading);
  host.offsets.set(offsets::kLatitude, fsuipc::latitude_word(latitude));
  host.offsets.set(offsets::kLongitude, fsuipc::longitude_word(longitude));
  host.offsets.set(offsets::kHeading, fsuipc::heading_word(heading));
}

double ground_elevation(const Aircraft& aircraft, double latitude, double longitude) {
  // The braces make a point of the two numbers, which selects the overload that takes stations
  // rather than this function again.
  return ground_elevation(aircraft.stations, {latitude, longitude});
}

void show_clock(Host& host) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(host.clock);
  std::tm utc{};
  // gmtime_r fills the caller's own tm, so no static buffer is shared, and the fields are UTC.
  gmtime_r(&seconds, &utc);
  host.vars.set(var::hour, utc.tm_hour);
  host.vars.set(var::minute, utc.tm_min);
  host.vars.set(var::second, utc.tm_sec);
  // tm_yday counts from 0, so 10 February, with 40 days before it, becomes 41.
  host.vars.set(var::day, utc.tm_yday + 1);
}

void set_clock(Host& host, std::chrono::system_clock::time_point utc) {
  host.clock = utc;
  // Restarts the measuring point; otherwise the next run_clock would add time that passed before
  // the clock was set.
  host.clock_moved = host.win.now();
  show_clock(host);
}

void run_clock(Host& host) {
  const auto now = host.win.now();
  if (!host.paused) host.clock += now - host.clock_moved;
  // Moves on even while paused. If it stood still, the first call after a 30-second pause would
  // add those 30 seconds at once.
  host.clock_moved = now;
  show_clock(host);
}

}  // namespace simhost
