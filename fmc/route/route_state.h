#pragma once
// Flight plan and route: the values this subsystem keeps for the whole program.

#include <cstdint>

#include "fmc/route/flight_plan.h"

namespace lunavex {

struct RouteState {
  FlightPlanRecord flight_plan;
  FlightPlanRecord procedure_snapshot;  // taken before the DEPARTURES and ARRIVALS pages
  std::int16_t rte_page_count = 1;      // kept by the RTE page drawing
  std::int16_t select_page_count = 1;   // kept by the selection list drawing
  bool erase_offered = false;           // the RTE page offers "< ERASE"
  bool activate_armed = false;          // the RTE page offers "ACTIVATE >"
};

}  // namespace lunavex
