#pragma once
// X-Plane-format data turned into the records the Data folder writer takes, and those records
// written back as the project's navigation text format (what `navdata extract` produces).

#include <functional>
#include <string>

#include "fmc/navdb/navdata_writer.h"
#include "tools/navdata/xplane.h"

namespace navdata::xplane {

// Magnetic declination in degrees, east positive, at a position.
using Declination = std::function<double(double lat, double lon)>;

// Adds the airports with their runway ends, VORs, NDBs, intersections and airways of `data` to
// `into`, with texts in Windows-1252 as the data files hold them, and names the database after
// the data cycle ("FLIGHTGEAR", the cycle's period). A runway's front course is its localizer's
// course, or its heading where it has none, made magnetic with `declination` when one is given.
void add_to_source(const Data& data, lunavex::NavDataSource& into, const Declination& declination = {});

// The records as lines of the navigation text format: DATABASE, then AIRPORT with its RUNWAY
// lines, VOR, NDB, FIX and AIRWAY lines. `header` lines are written first as comments.
std::string format_navdata_text(const lunavex::NavDataSource& source, const std::vector<std::string>& header = {});

}  // namespace navdata::xplane
