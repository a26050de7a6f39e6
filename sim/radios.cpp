// The radios.
#include "sim/radios.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aero/magnetic_variation.h"
#include "aero/units.h"
#include "sim/bcd.h"
#include "sim/host.h"
#include "sim/scenario.h"

namespace simhost {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

double range_nm(const aero::RadioStation& s, double height_ft) {
  switch (s.kind) {
    case aero::StationKind::localizer: return 27.0;
    case aero::StationKind::ndb: return 75.0;
    case aero::StationKind::vor: break;
  }
  return std::clamp(1.23 * std::sqrt(std::max(height_ft, 0.0)), 25.0, 200.0);
}

double deviation(double degrees, double full_scale) { return std::clamp(degrees / full_scale * 127.0, -127.0, 127.0); }

// Where a needle parks without a station: 90 degrees right of the nose.
constexpr double kParkedBearing = 90.0;
// Localizers whose antennas stand closer than this (NM) serve runways of one airport.
constexpr double kSameFieldNm = 3.0;

struct NavRows {
  int frequency, signal, ident, dme, bearing, flags;
};

// One NAV receiver into its rows; NAV1 also shows to/from and the deviations.
const aero::RadioStation* show_nav(Host& host, const NavRows& rows, bool first, aero::LatLon here, double height,
                                   double variation) {
  Variables& v = host.vars;
  const auto* s = received_station(host.aircraft.stations, bcd_frequency(static_cast<int>(v.get(rows.frequency))),
                                   false, here, height, host.aircraft.model.flight().heading);
  v.set(rows.signal, s != nullptr ? 1.0 : 0.0);
  v.set_text(rows.ident, s != nullptr ? s->ident : std::string());
  if (s == nullptr) {
    v.set(rows.flags, 8);
    v.set(rows.dme, 0);
    v.set(rows.bearing, kParkedBearing);
    if (first) {
      for (int id : {0x2B, 0x28, 0x29, 0x2C}) v.set(id, 0);
    }
    return nullptr;
  }
  const aero::LatLon at{s->lat, s->lon};
  const double radial = aero::normal_degrees(aero::course_to(at, here) - variation);
  const double altitude_nm = (host.aircraft.model.flight().altitude_ft - s->elevation_ft) / aero::kFeetPerNm;
  const double ground_nm = aero::distance_nm(at, here);
  const bool localizer = s->kind == aero::StationKind::localizer;
  v.set(rows.flags, localizer ? 0x80 : 0);
  // The needles point at the station: its bearing from the nose, clockwise.
  const double heading = host.aircraft.model.flight().heading;
  v.set(rows.bearing, aero::normal_degrees(aero::course_to(here, at) - heading));
  v.set(rows.dme, s->dme ? std::hypot(ground_nm, altitude_nm) : 0.0);
  if (!first) return s;
  if (localizer) {
    v.set(0x2B, 1);
    v.set(0x28, deviation(aero::angle_difference(aero::course_to(here, at), s->course), 2.5));
    const bool glide = s->gs_angle > 0;
    v.set(0x2C, glide ? 1.0 : 0.0);
    if (glide) {
      const double d = aero::distance_nm(here, {s->gs_lat, s->gs_lon}) * aero::kFeetPerNm;
      const double height_ft = host.aircraft.model.flight().altitude_ft - s->elevation_ft;
      // Negative below the path: the displays draw the path above the aircraft then, and the
      // ground proximity warning's glide slope mode looks for it.
      v.set(0x29, deviation(std::atan2(height_ft, std::max(d, 1.0)) / kRad - s->gs_angle, 0.7));
    } else {
      v.set(0x29, 0);
    }
  } else {
    const double course = v.get(0x2D);
    const bool from = std::fabs(aero::angle_difference(radial, course)) <= 90.0;
    v.set(0x2B, from ? 2.0 : 1.0);
    v.set(0x28, deviation(from ? aero::angle_difference(course, radial)
                               : aero::angle_difference(aero::normal_degrees(radial + 180.0), course),
                          10.0));
    v.set(0x2C, 0);
    v.set(0x29, 0);
  }
  return s;
}

}  // namespace

const aero::RadioStation* received_station(const aero::Stations& stations, double frequency, bool ndb,
                                           aero::LatLon here, double height_ft, double heading) {
  const aero::RadioStation* best = nullptr;
  double best_nm = 0, best_misfit = 0;
  bool best_ahead = false;
  for (const aero::RadioStation& s : stations.radios) {
    if ((s.kind == aero::StationKind::ndb) != ndb || std::fabs(s.frequency - frequency) > 0.004) continue;
    const double nm = aero::distance_nm({s.lat, s.lon}, here);
    if (nm > range_nm(s, height_ft)) continue;
    // A localizer is received in front of its antenna only, within 35 degrees of its course.
    const bool localizer = s.kind == aero::StationKind::localizer;
    const double off_course = localizer ? std::fabs(aero::angle_difference(aero::course_to(here, {s.lat, s.lon}), s.course)) : 0;
    if (off_course > 35.0) continue;
    // Of the localizers of one frequency (the two ends of a runway) the one whose front course
    // the aircraft flies is received: over the runway, past the far end's antenna, the
    // opposite end's localizer is as near, but its course points behind the aircraft. Of two
    // whose front courses it flies at one airport (parallel or converging runways), the one
    // whose course line it is on and whose course it heads: the runway it approaches, whichever
    // antenna is nearer.
    const double heading_off = std::isnan(heading) ? 0.0 : std::fabs(aero::angle_difference(s.course, heading));
    const bool ahead = localizer && !std::isnan(heading) && heading_off < 90.0;
    const double misfit = off_course + heading_off;
    const bool same_field = best != nullptr && ahead && best_ahead &&
                            aero::distance_nm({s.lat, s.lon}, {best->lat, best->lon}) < kSameFieldNm;
    const bool better = best == nullptr || (ahead && !best_ahead) ||
                        (ahead == best_ahead && (same_field ? misfit < best_misfit : nm < best_nm));
    if (better) best = &s, best_nm = nm, best_ahead = ahead, best_misfit = misfit;
  }
  return best;
}

void show_radios(Host& host) {
  Aircraft& a = host.aircraft;
  const Flight& f = a.model.flight();
  const aero::LatLon here{f.lat, f.lon};
  const double height = f.altitude_ft - f.ground_ft;
  const double variation = host.vars.get(var::mag_var);
  a.nav1 = show_nav(host, {0x18, 0x31, var::nav1_ident, 0x1F, var::nav1_bearing, 0x2E}, true, here, height, variation);
  a.nav2 = show_nav(host, {0x1B, 0x3A, var::nav2_ident, 0x23, var::nav2_bearing, 0x37}, false, here, height, variation);
  // The ADF: kHz in three BCD digits.
  const double khz = bcd_to_int(static_cast<int>(host.vars.get(0x10)));
  a.adf = received_station(a.stations, khz, true, here, height);
  host.vars.set(0x14, a.adf != nullptr ? 1.0 : 0.0);
  host.vars.set_text(var::adf_ident, a.adf != nullptr ? a.adf->ident : std::string());
  host.vars.set(var::adf_bearing, a.adf != nullptr
                                      ? aero::normal_degrees(aero::course_to(here, {a.adf->lat, a.adf->lon}) - f.heading)
                                      : kParkedBearing);
  int marker = 0;
  const double marker_nm = std::max(0.2, height / aero::kFeetPerNm * 0.4);
  for (const aero::Marker& m : a.stations.markers) {
    // A minute of latitude is a mile and no great circle is shorter than its change of
    // latitude: a beacon further north or south than its cone reaches is passed over without
    // the trigonometry (the margin keeps any rounding on the side of measuring).
    if (std::fabs(m.lat - here.lat) * 60.0 > marker_nm + 1e-6) continue;
    if (aero::distance_nm({m.lat, m.lon}, here) < marker_nm) marker = m.kind == 'O' ? 1 : m.kind == 'M' ? 2 : 3;
  }
  host.vars.set(0x162, marker);
}

}  // namespace simhost
