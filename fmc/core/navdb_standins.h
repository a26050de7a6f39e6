#pragma once
// TEMPORARY stand-ins until the identifier search, runway lists, SID/STAR readers and
// geodesy land in the navigation database.
#include <cstdint>
#include <string>
#include <string_view>
namespace lunavex {
struct Fmc;
bool is_airport_ident(Fmc& fmc, std::string_view ident);
void load_departure_runways(Fmc& fmc, std::int32_t position, std::int32_t count);
void load_arrival_runways(Fmc& fmc, std::int32_t position, std::int32_t count);
void get_sids(Fmc& fmc, std::string_view ident);
void get_stars(Fmc& fmc, std::string_view ident);
void filter_sids_by_runway(Fmc& fmc, std::string_view runway);
void filter_stars_by_runway(Fmc& fmc, std::string_view runway);
std::string departure_runway_ident(Fmc& fmc, int index);
std::string arrival_runway_ident(Fmc& fmc, int index);
float great_circle_distance(Fmc& fmc, float lat1, float lon1, float lat2, float lon2);
}  // namespace lunavex
