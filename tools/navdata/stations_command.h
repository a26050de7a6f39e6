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

aero::Stations stations_from(const lunavex::NavDataSource& source);

// `navdata stations --text FILE... --out FILE`; the exit status.
int stations_command(const std::vector<std::string>& args);

}  // namespace navdata
