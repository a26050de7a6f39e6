#include "fmc/core/navdb_standins.h"

namespace lunavex {

bool is_airport_ident(const NavDatabase&, std::string_view) { return false; }
void get_sids(NavDatabase&, std::string_view) {}
void get_stars(NavDatabase&, std::string_view) {}
void filter_sids_by_runway(NavDatabase&, std::string_view) {}
void filter_stars_by_runway(NavDatabase&, std::string_view) {}

}  // namespace lunavex
