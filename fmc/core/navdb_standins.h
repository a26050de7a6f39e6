#pragma once
// Stand-ins for the SID and STAR readers of the navigation database as the dispatch calls
// them: no procedure is read. The airport look-up is the real one (fmc/navdb/search.h).

#include <string_view>

namespace lunavex {

struct NavDatabase;

void get_sids(NavDatabase& nav, std::string_view ident);
void get_stars(NavDatabase& nav, std::string_view ident);
void filter_sids_by_runway(NavDatabase& nav, std::string_view runway);
void filter_stars_by_runway(NavDatabase& nav, std::string_view runway);

}  // namespace lunavex
