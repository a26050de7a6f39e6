#pragma once
// Stand-ins for the identifier search and the SID and STAR readers of the navigation
// database, which are not built yet: no ident is an airport and no procedure is read.

#include <string_view>

namespace lunavex {

struct NavDatabase;

bool is_airport_ident(const NavDatabase& nav, std::string_view ident);
void get_sids(NavDatabase& nav, std::string_view ident);
void get_stars(NavDatabase& nav, std::string_view ident);
void filter_sids_by_runway(NavDatabase& nav, std::string_view runway);
void filter_stars_by_runway(NavDatabase& nav, std::string_view runway);

}  // namespace lunavex
