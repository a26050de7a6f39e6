#pragma once
// For tests that fly an ILS approach on simhost's own model: Heathrow's runway 27L and its ILS
// on 109.50 (glide slope at 3 degrees, 1000 ft past the threshold; the localizer's antenna at
// the far end), as a station file's text.

#include <sstream>
#include <string>

#include "aero/earth.h"
#include "aero/stations.h"

namespace pellwick::testing {

inline constexpr aero::LatLon kEgll27lThreshold{51.46495, -0.434078};
inline constexpr double kEgll27lCourse = 269.711, kEgllElevation = 83;

inline std::string egll_27l_ils_stations() {
  aero::Stations s;
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, kEgllElevation,
                        {{"27L", kEgll27lThreshold.lat, kEgll27lThreshold.lon, kEgll27lCourse, 12016, 83}}});
  aero::RadioStation loc;
  loc.kind = aero::StationKind::localizer;
  loc.ident = "ILL";
  const aero::LatLon antenna = aero::destination(kEgll27lThreshold, kEgll27lCourse, 13016 / aero::kFeetPerNm);
  const aero::LatLon glide = aero::destination(kEgll27lThreshold, kEgll27lCourse, 1000 / aero::kFeetPerNm);
  loc.lat = antenna.lat, loc.lon = antenna.lon, loc.frequency = 109.5, loc.course = kEgll27lCourse;
  loc.elevation_ft = kEgllElevation;
  loc.gs_lat = glide.lat, loc.gs_lon = glide.lon, loc.gs_angle = 3, loc.dme = true;
  s.radios.push_back(loc);
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

}  // namespace pellwick::testing
