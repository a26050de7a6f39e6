// The placement of positions around the aircraft that the ND's map, route and traffic layers
// share.
#include "gauges/displays/nd/nd_placement.h"

#include <cmath>
#include <numbers>

#include "gauges/frame/conversions.h"
#include "gauges/frame/panel_calls.h"

namespace pellwick::displays {

namespace {

// The simulator's units of the aircraft's position.
constexpr double kLatitudeUnit = 8.998425275459816e-06;   // degrees per unit of 0x47
constexpr double kLongitudeUnit = 1.278976924368144e-12;  // degrees per unit of 0x48, east from 0 to 360
constexpr std::int32_t kLatitudeVar = 0x47, kLongitudeVar = 0x48, kVariationVar = 0x52;

}  // namespace

double acdata_latitude_deg(PanelCalls& panel) { return panel.variable(kLatitudeVar) * kLatitudeUnit; }

double acdata_longitude_deg(PanelCalls& panel) {
  const double east = panel.variable(kLongitudeVar) * kLongitudeUnit;
  return east > 180 ? east - 360 : east;
}

AircraftPlace nd_aircraft_place(PanelCalls& panel) {
  return {acdata_latitude_deg(panel), acdata_longitude_deg(panel), panel.variable(kVariationVar)};
}

double nd_distance_from_aircraft(const AircraftPlace& aircraft, double latitude, double longitude) {
  const double lat1 = conv_deg_to_rad(aircraft.latitude), lon1 = conv_deg_to_rad(aircraft.longitude);
  const double lat2 = conv_deg_to_rad(latitude), lon2 = conv_deg_to_rad(longitude);
  return geo_central_angle(lon2, std::sin(lat1), std::sin(lat2), std::cos(lat1), std::cos(lat2), lon1) * kNmPerRadian;
}

bool nd_surely_beyond(const AircraftPlace& aircraft, double latitude, double nm) {
  if (!(std::abs(latitude) <= 90 && std::abs(aircraft.latitude) <= 90)) return false;
  // The great circle is never shorter than the difference of latitude; the margin covers the
  // rounding of the distance's own computation many times over.
  const double along_meridian = conv_deg_to_rad(std::abs(latitude - aircraft.latitude)) * kNmPerRadian;
  return along_meridian > nm * (1 + 1e-9) + 1e-3;
}

double nd_distance_from_aircraft(PanelCalls& panel, double latitude, double longitude) {
  return nd_distance_from_aircraft(nd_aircraft_place(panel), latitude, longitude);
}

double nd_bearing_from_aircraft(const AircraftPlace& aircraft, double latitude, double longitude) {
  const double lat1 = conv_deg_to_rad(aircraft.latitude), lon1 = conv_deg_to_rad(aircraft.longitude);
  const double lat2 = conv_deg_to_rad(latitude), lon2 = conv_deg_to_rad(longitude);
  const double delta = lon1 - lon2;
  // The angle of (west, north) from the x axis: north 90, east 180.
  const double y = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(delta);
  const double x = std::sin(delta) * std::cos(lat2);
  const double a = std::fmod(std::atan2(y, x), 2 * std::numbers::pi);
  return a * 57.295779 - aircraft.variation;
}

double nd_bearing_from_aircraft(PanelCalls& panel, double latitude, double longitude) {
  return nd_bearing_from_aircraft(nd_aircraft_place(panel), latitude, longitude);
}

bool NdPoint::finite() const { return std::isfinite(x) && std::isfinite(y); }

NdPoint nd_place(const AircraftPlace& aircraft, double latitude, double longitude, double units_per_nm,
                 double magnetic_heading) {
  return nd_place_at(aircraft, latitude, longitude, nd_distance_from_aircraft(aircraft, latitude, longitude),
                     units_per_nm, magnetic_heading);
}

NdPoint nd_place_at(const AircraftPlace& aircraft, double latitude, double longitude, double distance_nm,
                    double units_per_nm, double magnetic_heading) {
  const double r = distance_nm * units_per_nm;
  double b = nd_bearing_from_aircraft(aircraft, latitude, longitude) - 90 - magnetic_heading;
  if (b < -180) b += 360;
  if (b > 180) b -= 360;
  const double a = (b - 180) * 0.017453292;
  return {-r * std::sin(a), r * std::cos(a)};
}

}  // namespace pellwick::displays
