#pragma once
// The radios: NAV1 and NAV2 receive the VOR or localizer of their frequency (0x18, 0x1B, BCD),
// the ADF the NDB of its frequency (0x10); the nearest station of the frequency within range is
// received. Shown in the variables: signal, ident, DME, the bearing to the station (degrees
// clockwise from the nose; 90 without a station), to/from against the radial (magnetic, from
// the station) and the course (1 to, 2 from, 0 none), the flag word (0x80 localizer, 8 no
// station), the localizer's or the course's deviation (-127..127 full scale: 2.5 degrees for a
// localizer, 10 for a VOR; positive with the course to the right), the glide slope's (-127..127
// full scale 0.7 degrees, negative when the aircraft is below it), the ADF's relative bearing and the marker over which the aircraft
// flies (1 outer, 2 middle, 3 inner).

#include <limits>

#include "aero/earth.h"
#include "aero/stations.h"

namespace simhost {

struct Host;

// The station a receiver of `frequency` (MHz; kHz for an NDB) hears at `here`, `height_ft`
// above the ground: the nearest of the frequency within its range, or null. Of localizers, one
// whose front course lies within 90 degrees of `heading` (true; NaN: none) comes before any
// other: the runway the aircraft approaches, never the opposite end's behind it.
const aero::RadioStation* received_station(const aero::Stations& stations, double frequency, bool ndb,
                                           aero::LatLon here, double height_ft,
                                           double heading = std::numeric_limits<double>::quiet_NaN());

// Tunes the receivers by the variables' frequencies and shows what they receive.
void show_radios(Host& host);

}  // namespace simhost
