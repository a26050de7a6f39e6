#pragma once
// For tests that fly an ILS approach on simhost's own model: Heathrow's runway 27L and its ILS
// on 109.50 (glide slope at 3 degrees, 1000 ft past the threshold; the localizer's antenna at
// the far end), as a station file's text; and any runway's ILS built the same way.

#include <sstream>
#include <string>

#include "aero/earth.h"
#include "aero/stations.h"
#include "aero/units.h"

namespace pellwick::testing {

inline constexpr aero::LatLon kEgll27lThreshold{51.46495, -0.434078};
inline constexpr double kEgll27lCourse = 269.711, kEgllElevation = 83;

// A runway's ILS: the glide slope at 3 degrees 1000 ft past the threshold, the localizer's
// antenna 1000 ft beyond the runway's far end, with DME.
inline aero::RadioStation ils_localizer(const std::string& ident, aero::LatLon threshold, double course,
                                        double runway_ft, double elevation_ft, double mhz) {
  aero::RadioStation loc;
  loc.kind = aero::StationKind::localizer;
  loc.ident = ident;
  const aero::LatLon antenna = aero::destination(threshold, course, (runway_ft + 1000) / aero::kFeetPerNm);
  const aero::LatLon glide = aero::destination(threshold, course, 1000 / aero::kFeetPerNm);
  loc.lat = antenna.lat, loc.lon = antenna.lon, loc.frequency = mhz, loc.course = course;
  loc.elevation_ft = elevation_ft;
  loc.gs_lat = glide.lat, loc.gs_lon = glide.lon, loc.gs_angle = 3, loc.dme = true;
  return loc;
}

inline std::string egll_27l_ils_stations() {
  aero::Stations s;
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, kEgllElevation,
                        {{"27L", kEgll27lThreshold.lat, kEgll27lThreshold.lon, kEgll27lCourse, 12016, 83}}});
  s.radios.push_back(ils_localizer("ILL", kEgll27lThreshold, kEgll27lCourse, 12016, kEgllElevation, 109.5));
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

}  // namespace pellwick::testing
