#pragma once
// Flight plan and route: the values the flight plan model and the route pages keep for the
// whole program.

#include <array>
#include <cstdint>

#include "fmc/model/aircraft/flight_data.h"
#include "fmc/model/plan/flight_plan.h"
#include "fmc/model/plan/gate_positions.h"
#include "fmc/model/plan/legs_list.h"
#include "fmc/model/plan/route_lines.h"
#include "fmc/model/plan/staged_points.h"
#include "runtime/fixed_text.h"

namespace lunavex {

// The copy the RTE pages take before an ORIGIN or DEST change and on ACTIVATE, which ERASE
// puts back whole.
struct RteBackup {
  FlightPlanRecord plan;
  FlightDataRecord data;
  EntryFlags flags;
  bool taken = false;  // nothing to put back before the first
};

// Words and a table of the saved plan file that nothing else uses: a load keeps them and the
// next save writes them back, so they travel from file to file.
struct SavedPlanReserved {
  std::int16_t word_71 = 0;
  std::int16_t word_77 = 0;
  std::array<runtime::ZeroText<8>, 500> table{};
  std::int16_t word_4097 = 0;
  std::int16_t word_4112 = 0;
  std::int16_t word_4136 = 0;
  std::int16_t word_4138 = 0;
};

struct RouteState {
  FlightPlanRecord flight_plan;          // the live flight plan
  RteBackup rte_backup;                  // RTE pages
  FlightPlanRecord legs_backup;          // LEGS: before a direct-to or intercept edit
  FlightPlanRecord procedure_snapshot;   // before DEPARTURES or ARRIVALS opens; saved with plans
  std::int16_t rte_page_count = 1;       // kept by the RTE page drawing
  std::int16_t select_page_count = 1;    // kept by the selection list drawing
  // The gate list of the REF AIRPORT as the selection list last read it: records 0 to
  // gate_count - 1 of its gate position file.
  GateList gate_list{};
  std::int32_t gate_count = 0;
  bool erase_offered = false;            // the RTE page offers "< ERASE"
  bool activate_armed = false;           // the RTE page offers "ACTIVATE >"

  // Derived from the flight plan by every recalculation and RTE page drawing.
  RouteLines route_lines;                // the RTE pages' VIA and TO cells
  RouteLineIndex route_line_index;       // what each route line stands for; saved with plans
  LegsList legs_list;                    // the LEGS pages' rows; saved with plans
  // ACTIVATE waits for EXEC: set with the route's EXEC bit, cleared by every route change.
  bool activation_pending = false;
  // Altitude bounds of the route's constraints, reset before each profile recalculation.
  std::int32_t highest_floor = 0;
  std::int32_t lowest_ceiling = 99999;
  // The insertion's hand-over: the selection-list entry, the route index and the page after it.
  std::int16_t selected_candidate = 0;
  std::int16_t insert_position = 0;
  std::int16_t return_page = 0;
  std::array<NewPoint, 2> new_points{};  // 0 a procedure fix, 1 a latitude/longitude point
  RunwayFix runway_fix{};                // the arrival runway's last computed RX- or MA- fix
  // Fixes of airways and procedures that the database lacks: entries 0 .. count - 1; they are
  // only appended and live as long as the program runs.
  std::array<TemporaryWaypoint, kTemporaryWaypoints> temp_waypoints{};
  std::int32_t temp_waypoint_count = 0;
  // Names of the latitude/longitude waypoints made on the LEGS page ("N51W0"...), ten slots.
  std::array<runtime::FixedText<5>, 10> latlon_waypoint_names{};
  SavedPlanReserved saved_plan_reserved;
};

}  // namespace lunavex
