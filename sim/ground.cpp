// The ground from the airports.
#include "sim/ground.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aero/units.h"

namespace simhost {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
// How soft the plateau's edge is (NM): inside it an airport weighs 1 / kSoftNm.
constexpr double kSoftNm = 0.001;
// The ceiling under an ILS final: half the glide path's height over the runway out to kFinalNm
// from the glide slope's antenna (10 NM from the threshold and the antenna's distance past it),
// rising by kCeilingRise ft a NM beyond it, behind the localizer's antenna (past the runway's far
// end) and more than kFinalHalfWidthNm beside the final. Between the two antennas (over the
// runway and beside it, where a parallel runway's final may pass) it rises gently as it does
// along the final, so that it puts no steep ground under a neighbouring final.
constexpr double kFinalNm = 10.5, kFinalHalfWidthNm = 1.5, kCeilingRise = 800.0, kCeilingShare = 0.5;

double square(double x) { return x * x; }

// A place in NM east and north of the point the plane is laid at: flat within the reach.
struct Plane {
  aero::LatLon origin;
  double east_per_degree;
  explicit Plane(aero::LatLon at) : origin(at), east_per_degree(60.0 * std::cos(at.lat * kRad)) {}
  double east(aero::LatLon p) const {
    double d = p.lon - origin.lon;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d * east_per_degree;
  }
  double north(aero::LatLon p) const { return (p.lat - origin.lat) * 60.0; }
};

// NM from the plane's origin to the runway's centre line, threshold to far end.
double runway_distance(const Plane& plane, const aero::StationRunway& r) {
  const double x0 = plane.east({r.lat, r.lon}), y0 = plane.north({r.lat, r.lon});
  const double length = std::max(r.length_ft, 0.0) / aero::kFeetPerNm;
  const double dx = std::sin(r.course * kRad) * length, dy = std::cos(r.course * kRad) * length;
  const double along = length > 0 ? std::clamp(-(x0 * dx + y0 * dy) / (length * length), 0.0, 1.0) : 0.0;
  return std::hypot(x0 + along * dx, y0 + along * dy);
}

// NM from the plane's origin to the airport: to its nearest runway, or its reference point.
double airport_distance(const Plane& plane, const aero::StationAirport& a) {
  double nearest = std::hypot(plane.east({a.lat, a.lon}), plane.north({a.lat, a.lon}));
  for (const aero::StationRunway& r : a.runways) nearest = std::min(nearest, runway_distance(plane, r));
  return nearest;
}

// The ceiling a localizer's glide path sets at the plane's origin; +infinity far from it.
double final_ceiling(const Plane& plane, const aero::RadioStation& l) {
  const double x = -plane.east({l.gs_lat, l.gs_lon}), y = -plane.north({l.gs_lat, l.gs_lon});
  // Outward along the final: the front course's reciprocal.
  const double out_x = -std::sin(l.course * kRad), out_y = -std::cos(l.course * kRad);
  const double along = x * out_x + y * out_y;
  const double across = std::fabs(x * out_y - y * out_x);
  // How far behind the glide slope's antenna the localizer's stands.
  const double runway = std::max(0.0, (plane.east({l.lat, l.lon}) - plane.east({l.gs_lat, l.gs_lon})) * -out_x +
                                          (plane.north({l.lat, l.lon}) - plane.north({l.gs_lat, l.gs_lon})) * -out_y);
  const double behind = std::max(0.0, -along);
  const double path_per_nm = std::tan(l.gs_angle * kRad) * aero::kFeetPerNm;
  return l.elevation_ft + kCeilingShare * path_per_nm * (std::clamp(along, 0.0, kFinalNm) + std::min(behind, runway)) +
         kCeilingRise * (std::max(0.0, along - kFinalNm) + std::max(0.0, behind - runway) +
                         std::max(0.0, across - kFinalHalfWidthNm));
}

}  // namespace

double ground_elevation(const aero::Stations& stations, aero::LatLon here) {
  const Plane plane(here);
  double weights = 1.0 / kSeaLevelNm, weighted = 0.0;
  for (const aero::StationAirport& a : stations.airports) {
    // A minute of latitude is a mile: airports further north or south than the reach are passed
    // over without measuring their runways.
    if (std::fabs(a.lat - here.lat) * 60.0 > kReachNm + 5.0) continue;
    const double d = airport_distance(plane, a);
    if (d >= kReachNm) continue;
    const double taper = square(1.0 - square(d / kReachNm));
    const double w = taper / (std::max(d - kPlateauNm, 0.0) + kSoftNm);
    weights += w;
    weighted += w * a.elevation_ft;
  }
  double ground = weighted / weights;
  for (const aero::RadioStation& l : stations.radios) {
    if (l.kind != aero::StationKind::localizer || l.gs_angle <= 0) continue;
    // Further north or south than this its ceiling stands above any airport's elevation.
    if (std::fabs(l.gs_lat - here.lat) * 60.0 > kFinalNm + 15.0) continue;
    ground = std::min(ground, final_ceiling(plane, l));
  }
  return ground;
}

}  // namespace simhost
