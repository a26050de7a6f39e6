/*
 * Each function accepts its arguments and does nothing, so the database stays as it was.
 */
#include "fmc/core/navdb_standins.h"

namespace lunavex {

void get_sids(NavDatabase&, std::string_view) {}
void get_stars(NavDatabase&, std::string_view) {}
void filter_sids_by_runway(NavDatabase&, std::string_view) {}
void filter_stars_by_runway(NavDatabase&, std::string_view) {}

}  // namespace lunavex
