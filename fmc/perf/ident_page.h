#pragma once
// The IDENT page: the aircraft model, the navigation data and its period, the weight unit.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kIdentPage;

void ident_page_draw(Fmc& fmc);
// UNITS: pounds and kilograms change places and the setting is saved at once.
void ident_lsk_5r(Fmc& fmc);

}  // namespace lunavex
