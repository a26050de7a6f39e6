#pragma once
// A holding pattern's racetrack as the tests draw it for themselves from the fix and the three
// corners the FMC program exports: the outbound leg from corner 0 to corner 1, the inbound leg
// from corner 2 to the fix, and the half circles on the fix-corner 0 and corner 1-corner 2
// chords, bulging away from the pattern. Worked in a flat plane of nautical miles about the
// fix, which over a few miles is the sphere to within a few feet.

#include <algorithm>
#include <array>
#include <cmath>

namespace pellwick::testing {

class Racetrack {
 public:
  struct LatLon {
    double lat = 0, lon = 0;
  };

  Racetrack(LatLon fix, LatLon corner0, LatLon corner1, LatLon corner2) : origin_(fix) {
    points_ = {plane(fix), plane(corner0), plane(corner1), plane(corner2)};
  }

  // The distance in NM from (lat, lon) to the nearest point of the racetrack's outline.
  double distance(double lat, double lon) const {
    const Xy p = plane({lat, lon});
    const auto& [fix, c0, c1, c2] = points_;
    double d = std::min(segment(p, c0, c1), segment(p, c2, fix));
    const Xy middle = mid(mid(fix, c0), mid(c1, c2));
    d = std::min(d, arc(p, fix, c0, middle));
    d = std::min(d, arc(p, c1, c2, middle));
    return d;
  }

 private:
  struct Xy {
    double x = 0, y = 0;  // NM east and north of the fix
  };
  static constexpr double kPi = 3.14159265358979;

  Xy plane(LatLon p) const {
    return {(p.lon - origin_.lon) * 60.0 * std::cos(origin_.lat * kPi / 180.0), (p.lat - origin_.lat) * 60.0};
  }
  static Xy mid(Xy a, Xy b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
  static double length(Xy a, Xy b) { return std::hypot(a.x - b.x, a.y - b.y); }
  static double segment(Xy p, Xy a, Xy b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return length(p, {a.x + t * dx, a.y + t * dy});
  }
  // The half circle on the chord a-b on the side away from `inside`; beyond its ends the
  // nearest points are its ends.
  static double arc(Xy p, Xy a, Xy b, Xy inside) {
    const Xy c = mid(a, b);
    const double r = length(a, b) / 2;
    const double outward = (p.x - c.x) * (c.x - inside.x) + (p.y - c.y) * (c.y - inside.y);
    if (outward >= 0) return std::fabs(length(p, c) - r);
    return std::min(length(p, a), length(p, b));
  }

  LatLon origin_;
  std::array<Xy, 4> points_;
};

}  // namespace pellwick::testing
