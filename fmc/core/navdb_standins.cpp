#include "fmc/core/navdb_standins.h"
#include <cmath>
namespace lunavex {
bool is_airport_ident(Fmc&, std::string_view) { return false; }
void load_departure_runways(Fmc&, std::int32_t, std::int32_t) {}
void load_arrival_runways(Fmc&, std::int32_t, std::int32_t) {}
void get_sids(Fmc&, std::string_view) {}
void get_stars(Fmc&, std::string_view) {}
void filter_sids_by_runway(Fmc&, std::string_view) {}
void filter_stars_by_runway(Fmc&, std::string_view) {}
std::string departure_runway_ident(Fmc&, int) { return ""; }
std::string arrival_runway_ident(Fmc&, int) { return ""; }
float great_circle_distance(Fmc&, float, float, float, float) { return 0; }
}  // namespace lunavex
