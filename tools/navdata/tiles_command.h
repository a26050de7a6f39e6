#pragma once
// `navdata tiles DATA --out DIR`: the ND's map tiles from a Data folder, read through the FMC's
// own loaders: per tile of 30 by 30 degrees and kind of place (airports, VOR stations, NDB
// stations, fixes) one file, 288 in all, empty tiles with a count of 0.

#include <string>
#include <vector>

namespace navdata {

int tiles_command(const std::vector<std::string>& args);

}  // namespace navdata
