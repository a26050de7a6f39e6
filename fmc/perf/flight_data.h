/*
 * Keeps the values that pages read and change as the flight is set up, with a second record of
 * flags that tell what was entered and what was confirmed. A value and its flag lie in different
 * structs, so a reader such as the N1 LIMIT page tests crz_altitude_entered before it uses
 * crz_altitude.
 */
#pragma once
// TEMPORARY stand-in until the flight data record lands: only the fields the page dispatch uses.

#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex {

struct FlightDataRecord {
  float gate_lat = 0, gate_lon = 0, gate_heading = 0;
  runtime::Bool16 gate_not_chosen = runtime::kTrue16;
  std::int16_t clbspd = 0;
  float clbmach = 0;
  std::int16_t crzspd = 0;
  float crzmach = 0;
  std::int16_t desspd = 0;
  float desmach = 0;
  std::int32_t crz_altitude = 0;
  runtime::Bool16 route_entered = 0;
  std::int16_t route_status = -1;
  std::int16_t star_state = 0, star_trans_state = 0, star_index = 0;
  std::int16_t arr_rwy_state = 0, arr_rwy_index = 0;
  std::int16_t sid_state = 0, sid_trans_state = 0, sid_index = 0;
  std::int16_t dep_rwy_state = 0, dep_rwy_index = 0;
  runtime::Bool16 perf_init_complete = 0;
  // Feet, added to the aircraft's altitude for the climb limit shown on the ground.
  std::int32_t thr_red_alt = 1500;
  std::int16_t to_rating = 0, to_rating_sel = 0, clb_rating = 0, clb_rating_sel = 0;
  std::int16_t altn_mode = 0;
  std::int16_t descent_status = 1, destype = 0, des_spd_mode = 0;
  std::int16_t climb_status = 1, clb_spd_mode = 0;
  std::int16_t legs_data_mode = 0;
  std::int16_t cruise_status = 1, crz_spd_mode = 0;
};

struct EntryFlags {
  runtime::Bool16 gw_entered = 0;
  runtime::Bool16 crz_altitude_entered = 0;
  runtime::Bool16 ref_airport_entered = 0;
  std::int16_t legs_edit_state = 0;
  runtime::Bool16 hold_at_pending = 0;
  // Starts true because no rating waits for EXEC yet; a new selection makes it false.
  runtime::Bool16 to_rating_executed = runtime::kTrue16;
  runtime::Bool16 clb_rating_executed = runtime::kTrue16;
  runtime::Bool16 hold_exists = 0;
  runtime::Bool16 route_executed = 0;
};

}  // namespace lunavex
