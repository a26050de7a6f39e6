#pragma once
// The navigation display's frame and mode renderers are operations of its display object
// (`NdDisplay`, efis_display.h); here the drift angle the track diamond is turned by.

namespace pellwick {
struct AircraftDataSnapshot;
}

namespace pellwick::displays {

// The drift angle in degrees: sin(wind direction - true heading) x wind speed / (true
// airspeed x 0.016666668); 0 without wind, and 0 while the true airspeed is 0 or below (no
// drift can be worked out from it).
double acdata_crosswind_term(const AircraftDataSnapshot& snapshot);

}  // namespace pellwick::displays
