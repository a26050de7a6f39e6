#pragma once
// Distances and courses on the sphere of 60 NM to the degree, computed here by the haversine and
// the spherical course formula, for tests to check the program's own geodesy against.

#include <cmath>
#include <numbers>

namespace lunavex::testing {

// Great-circle distance in NM between two positions in degrees.
inline double hand_distance(double lat1, double lon1, double lat2, double lon2) {
  constexpr double r = std::numbers::pi / 180;
  const double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 2 * std::asin(std::sqrt(a)) / r * 60;
}

// Initial true course from point 1 to point 2, 0 to under 360.
inline double hand_course(double lat1, double lon1, double lat2, double lon2) {
  constexpr double r = std::numbers::pi / 180;
  const double y = std::sin((lon2 - lon1) * r) * std::cos(lat2 * r);
  const double x = std::cos(lat1 * r) * std::sin(lat2 * r) - std::sin(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
  const double c = std::atan2(y, x) / r;
  return c < 0 ? c + 360 : c;
}

}  // namespace lunavex::testing
