#pragma once
// TEMPORARY stand-in until the flight plan record lands: only the fields the page dispatch reads.

#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct PlanAirport {
  runtime::ZeroText<4> ident;
  float latitude = 0, longitude = 0;
  std::int32_t elevation = 0, runways_listed = 0, runway_count = 0, runway_position = 0;
};

struct FlightPlanRecord {
  PlanAirport origin;
  PlanAirport dest;
  std::int16_t dest_index = 0;
};

}  // namespace lunavex
