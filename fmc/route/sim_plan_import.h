#pragma once
// Importing a flight plan of the simulator's flight-plan folder into the route.

#include <string>

namespace lunavex {

struct Fmc;

// The simulator plan `name` becomes the route and the company route; RTE page 1 shows with an
// empty scratchpad. False when no such plan was found or read (an empty name included).
bool load_co_route(Fmc& fmc, std::string& name);

}  // namespace lunavex
