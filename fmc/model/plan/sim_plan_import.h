#pragma once
// Importing a flight plan of the simulator's flight-plan folder into the route. A plan file is
// an INI file whose section [flightplan] holds the departure and destination airports
// ("KSEA, N47* 26.99', W122* 18.57', +000433.00") and the waypoints "waypoint.0", "waypoint.1",
// ... ("SEA, V, N47* 26.10', W122* 18.58', +000000.00, J1"). The whole file is read into a
// copy of the plan first: a file that cannot be used changes nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fmc/model/plan/flight_plan.h"

namespace lunavex {

struct Fmc;

// The simulator's flight-plan folder: <sim_root>\Pilots, or <sim_root>\flights\myflts where the
// later simulator version is installed.
std::filesystem::path sim_plan_folder(const Fmc& fmc);

// The simulator plan `name` (trimmed; a plain file name) of the plan folder becomes the route
// and the company route; RTE page 1 shows with an empty scratchpad. False, with nothing
// changed, when there is no such plan, the name is empty or no plain name, or the file cannot
// be used.
bool load_co_route(Fmc& fmc, std::string& name);

// Replaces the flight plan with the plan in `file`: origin, waypoints (TOC and TOD left out),
// destination, all connected, then recalculated. The REF AIRPORT and GATE of POS INIT follow
// the origin when they were not entered. It is a new route: no SID, STAR or runway stays
// selected, RWY EXT goes, the holds follow their fixes or go; over an executed route it is
// left modified with ERASE offered. False, with nothing changed, when the departure or
// destination entry cannot be read, the file is far larger than any plan (32 KiB) or the plan
// would hold more than 99 points.
bool import_sim_plan(Fmc& fmc, const std::filesystem::path& file);

// Reads "departure_id" ("dept") or "destination_id" ("dest") with its name into the plan's
// origin or destination entry: ident, position, elevation and, when the file names it, the
// name. False, with the entry unchanged, when the entry has fewer than four fields or a field
// does not convert.
bool read_sim_plan_airport(std::string_view which, const std::filesystem::path& file, FlightPlanRecord& plan);

// Reads the waypoint entries into points 0, 1, ... of the plan and returns how many were kept.
// Entries with other than four or five commas, too few fields, no ident or a coordinate that
// does not convert are skipped; TOC and TOD take no point. Nothing when more than 99 points
// would be kept or the file holds more than 250 waypoint entries; the caller's plan is then a
// scratch copy to throw away.
std::optional<int> read_sim_plan_waypoints(const std::filesystem::path& file, FlightPlanRecord& plan);

// A coordinate of a plan file in degrees, S and W negative: "N47* 26.99'" (degrees and minutes)
// or "W122* 18' 34.20\"" (degrees, minutes and seconds). Nothing for any other text.
std::optional<double> sim_plan_coordinate(std::string_view text);

}  // namespace lunavex
