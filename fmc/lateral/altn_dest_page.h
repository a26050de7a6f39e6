#pragma once
// The ALTERNATE DESTS pages: up to five alternate airports entered by ident, or the five
// airports nearest the aircraft, with distance and ETA; drawing and line-select keys.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kAltnDestPage;
extern const PageDescriptor kAltnDetailPages;

void altn_dest_page_draw(Fmc& fmc);
void altn_dest_detail_page_draw(Fmc& fmc);
// 1L..5L on the index page: the scratchpad's airport becomes alternate k (alternates are
// entered in line order; an entry on line k shortens the list to k).
void altn_dest_lsk_1l(Fmc& fmc);
void altn_dest_lsk_2l(Fmc& fmc);
void altn_dest_lsk_3l(Fmc& fmc);
void altn_dest_lsk_4l(Fmc& fmc);
void altn_dest_lsk_5l(Fmc& fmc);
// 6R on the index page: searches the five nearest airports and shows them, or goes back to
// the alternates.
void altn_dest_lsk_6r(Fmc& fmc);

// Distance from the aircraft to airport `airport` (index into the airport table) and the ETA
// at the present ground speed, into `slot` (0..4) of altn_dests (300 kt when the aircraft
// stands) or of nearest_arpts (400 kt).
void altn_dest_distance_eta(Fmc& fmc, std::int32_t airport, int slot);
void nearest_arpt_distance_eta(Fmc& fmc, std::int32_t airport, int slot);

// The texts of a list row: distance "#.0" below 100 NM, else "#"; the ETA as "hhmm" of the
// nearest whole minute (a minute that rounds to 60 carries into the hour) and "z".
std::string altn_distance_text(float distance);
std::string altn_eta_text(float eta);

}  // namespace lunavex
