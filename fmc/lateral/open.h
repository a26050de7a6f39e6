#pragma once
// How the pages of another family open a lateral page: RTE page 1 (an empty RUNWAY entry) and
// TAKEOFF REF 5R open DEPARTURES through this entry point alone.

namespace lunavex {

struct Fmc;

// DEPARTURES page 1 of the origin with its runways and SIDs listed afresh.
void show_origin_departures(Fmc& fmc);

}  // namespace lunavex
