#pragma once
// The FIX INFO page: a reference fix with the aircraft's radial and distance from it, three
// RAD/DIS lines and the abeam point with their ETA, distance to go and altitude, and the keys
// that set, copy and clear them.

#include <string_view>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kFixInfoPage;

void fix_info_page_draw(Fmc& fmc);
void fix_info_lsk_1l(Fmc& fmc);
void fix_info_lsk_2l(Fmc& fmc);
void fix_info_lsk_3l(Fmc& fmc);
void fix_info_lsk_4l(Fmc& fmc);
void fix_info_lsk_5l(Fmc& fmc);
void fix_info_lsk_6l(Fmc& fmc);

// The first route point of that ident (trimmed, exact) becomes the reference fix; false, with
// nothing changed, when the route has none.
bool set_fix_from_route_point(Fmc& fmc, std::string_view ident);
// The airport of that whole ident becomes the reference fix; false, with nothing changed, when
// there is none.
bool set_fix_from_airport(Fmc& fmc, std::string_view ident);

}  // namespace lunavex
