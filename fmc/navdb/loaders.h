#pragma once
// Loaders of the navigation data files in the Data folder. The whole-table loaders run once
// at start-up and throw NavDataError naming the file when it is missing, empty, or holds
// counts or positions outside itself; a failed load leaves its table as it was. The runway
// lists, the magnetic variation and the airways are read on demand from nav.data_folder.

#include <cstdint>
#include <filesystem>

#include "fmc/navdb/nav_database.h"

namespace lunavex {

// Copies the simulator's SCENERY\magdec.bgl to Data\magdec.fmc when the latter is missing;
// an existing file (even an empty one) is never replaced. Throws when a copy is needed and
// the simulator's file cannot be read or the copy cannot be written.
void install_magdec_file(const std::filesystem::path& data_folder, const std::filesystem::path& sim_root);

void load_mouse_list(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_takeoff_speed_tables(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_airports(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_vors(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_ndbs(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_intersections(NavDatabase& nav, const std::filesystem::path& data_folder);
// Also checks that no index slot names a record beyond its table (load the tables first).
void load_nav_index(NavDatabase& nav, const std::filesystem::path& data_folder);
void load_airway_data(NavDatabase& nav, const std::filesystem::path& data_folder);

// Keeps the magnetic variation grid of magdec.fmc in memory, so that a look-up reads no
// file; a missing grid or one of the wrong size leaves none (the look-up reads the file).
void load_magnetic_variation(NavDatabase& nav, const std::filesystem::path& data_folder);

// Every table but the CDU keys, in start-up order (take-off tables, airports, VORs, NDBs,
// intersections, identifier indexes, airways, the magnetic variation grid when there is
// one). Sets nav.data_folder.
void load_navigation_tables(NavDatabase& nav, const std::filesystem::path& data_folder);

// Replaces the runway list with `count` records from 1-based `position` of fmcapt3.fmc,
// sorted by ident; an all-blank approach-aid text reads "NO ILS ". A count of 0 gives an
// empty list. Returns false and keeps the list when the file is missing or the records do
// not lie inside it.
bool load_departure_runways(NavDatabase& nav, std::int32_t position, std::int32_t count);
bool load_arrival_runways(NavDatabase& nav, std::int32_t position, std::int32_t count);

// Magnetic variation in degrees (east positive) from the grid cell of the position, from the
// grid in memory when one was loaded; 0 when anything fails on the way.
float get_magnetic_variation(const NavDatabase& nav, float lat, float lon);

}  // namespace lunavex
