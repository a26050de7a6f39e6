#pragma once
// Finding a route point by its ident.

#include <cstdint>
#include <string_view>

namespace lunavex {

struct FlightPlanRecord;

// The first en-route point (1 to destination - 1) whose trimmed ident is the trimmed ident1;
// failing that the first that is ident2; failing that the destination index. The origin is
// never returned. Idents compare exactly, case included.
std::int16_t find_waypoint_index(const FlightPlanRecord& plan, std::string_view ident1, std::string_view ident2);

}  // namespace lunavex
