#pragma once
// Where a position lies from the aircraft, as every ND layer places it: the aircraft's
// position and the magnetic variation read from the simulator, the great-circle distance in
// NM, and the magnetic bearing in the form the layers take it (plus 90), and the point on
// the display it gives in a mode's design units.

#include <cstdint>

namespace pellwick {
class PanelCalls;
}

namespace pellwick::displays {

// The aircraft's latitude and longitude (degrees, north and east positive) and the magnetic
// variation (degrees, added to a magnetic value to give the true one), as the simulator
// gives them at the moment they are read.
struct AircraftPlace {
  double latitude = 0;
  double longitude = 0;
  double variation = 0;
};

// The aircraft's latitude: variable 0x47 x 8.998425275459816e-06.
double acdata_latitude_deg(PanelCalls& panel);
// The aircraft's longitude: variable 0x48 x 1.278976924368144e-12, less 360 above 180.
double acdata_longitude_deg(PanelCalls& panel);
// Latitude, longitude and the variation (variable 0x52), read once for a frame's points.
AircraftPlace nd_aircraft_place(PanelCalls& panel);

// The great-circle distance in NM from the aircraft to the position (degrees).
double nd_distance_from_aircraft(const AircraftPlace& aircraft, double latitude, double longitude);
double nd_distance_from_aircraft(PanelCalls& panel, double latitude, double longitude);
// Whether the position lies beyond `nm` from the aircraft by its difference of latitude
// alone, with a margin, so that its distance as computed above is beyond `nm` too: a cheap
// test before the distance itself. False for latitudes beyond the poles or not numbers.
bool nd_surely_beyond(const AircraftPlace& aircraft, double latitude, double nm);
// The magnetic bearing from the aircraft to the position plus 90, give or take a whole turn
// (between -360 and 360): a position due north with no variation gives 90, due east 180.
double nd_bearing_from_aircraft(const AircraftPlace& aircraft, double latitude, double longitude);
double nd_bearing_from_aircraft(PanelCalls& panel, double latitude, double longitude);

// A position placed on a mode's display: its distance times the mode's scale (units per NM)
// and its bearing less 90 and the magnetic heading, within -180..180; X to the right and Y
// down from the mode's centre. A position that is not a number, or a heading that is not,
// gives a point that is not finite.
struct NdPoint {
  double x = 0, y = 0;
  bool finite() const;
};
NdPoint nd_place(const AircraftPlace& aircraft, double latitude, double longitude, double units_per_nm,
                 double magnetic_heading);
// The same with the position's distance already computed by `nd_distance_from_aircraft`.
NdPoint nd_place_at(const AircraftPlace& aircraft, double latitude, double longitude, double distance_nm,
                    double units_per_nm, double magnetic_heading);

}  // namespace pellwick::displays
