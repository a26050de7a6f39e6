#pragma once
// The POS INIT page: last position, REF AIRPORT, GATE with the gate list and the gate jump,
// and the simulator's time.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kPosInitPage;

void pos_init_page_draw(Fmc& fmc);
// REF AIRPORT: an airport ident of the navigation database, DELETE, or a blank key that
// copies the airport into the scratchpad.
void pos_init_lsk_2l(Fmc& fmc);
// GATE: jumps to a gate chosen from the gate list when the aircraft is within 10 NM of it,
// otherwise opens the gate list of the reference airport.
void pos_init_lsk_3l(Fmc& fmc);

}  // namespace lunavex
