#pragma once
// navdata stations: the simulator's station file (SCENERY/stations.txt) from the text sources.
// Airports and their runway ends as given (the runway ends at the airport's elevation); VORs
// (with DME when the name says DME or TACAN) and NDBs; for each runway end with an ILS a
// localizer 1000 ft beyond the far end on the runway's true heading, a 3-degree glide slope
// 1000 ft past the threshold, and outer and middle markers 4.5 and 0.5 NM before it (the
// sources give no marker or glide slope positions; these are placed by that rule).

#include <string>
#include <vector>

#include "aero/stations.h"
#include "fmc/navdb/navdata_writer.h"

namespace navdata {

// The records left out because simhost's station reader would refuse their lines (a runway
// longer than it takes, a localizer outside the localizer band, an ident too long, ...).
struct StationsLeftOut {
  int airports = 0, runways = 0, radios = 0;
  int total() const { return airports + runways + radios; }
};

// Only records whose lines simhost's reader takes are kept (a runway of a left-out airport goes
// with it); `left_out`, when given, counts the others.
aero::Stations stations_from(const lunavex::NavDataSource& source, StationsLeftOut* left_out = nullptr);

// `navdata stations --text FILE... --out FILE`; the exit status.
int stations_command(const std::vector<std::string>& args);

}  // namespace navdata
