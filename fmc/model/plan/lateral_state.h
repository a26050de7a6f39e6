#pragma once
// Lateral navigation: the values the flight plan model (holds, FIX INFO, user waypoints, the
// direct-to and intercept edit, progress) and the lateral pages keep for the whole program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fmc/model/plan/fix_info.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/progress_record.h"
#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

// A fix the LEGS and FIX INFO pages made; saved with a plan.
struct UserWaypoint {
  runtime::FixedText<7> ident;
  float latitude = 0;
  float longitude = 0;
};

// Its 15-byte image in a saved plan.
using UserWaypointImage =
    runtime::RecordImage<&UserWaypoint::ident, &UserWaypoint::latitude, &UserWaypoint::longitude>;
static_assert(UserWaypointImage::size == 15);
static_assert(UserWaypointImage::offset_of<&UserWaypoint::longitude>() == 11);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::UserWaypoint> {
  using type = lunavex::UserWaypointImage;
};

namespace lunavex {

inline constexpr std::size_t kUserWaypoints = 100;

// One airport of the ALTERNATE DESTS or NEAREST ARPTS list, with its distance and ETA from
// the moment it was entered or found. A blank ident is an empty slot.
struct AltnDestRecord {
  runtime::FixedText<4> altn_ident;
  float altn_lat = 0;
  float altn_lon = 0;
  runtime::FixedText<1> altn_via;  // "D": direct
  float altn_distance = 0;         // NM
  float altn_eta = 0;              // hours x 100 + minutes (the minutes keep their fraction)
};

inline constexpr std::size_t kAltnSlots = 5;

struct LateralState {
  FixInfoRecord fix_info;  // FIX INFO page
  // The aircraft's radial and distance from the fix have been computed ("< ERASE" shows).
  bool fix_info_set = false;
  float fix_entered_radial = 0;    // the radial and distance last entered on 2L-4L
  float fix_entered_distance = 0;
  std::string fix_copy_text;       // what 2L-5L last copied into the scratchpad
  std::int16_t fix_copy_line = 0;  // its line: 0-2 lines 1-3, 3 the abeam point
  // The FIX INFO line (0 to 2) of the last radial/distance point, and that point's flag and
  // 32-bit value; saved with a plan.
  std::int16_t fix_info_last_line = 0;
  bool fix_radial_distance_set = false;
  std::int32_t fix_radial_distance_value = 0;
  // The FIX INFO geometry's working values: the last line/circle solutions in the flat picture
  // (x, y of the first, then of the second), the last leg/circle positions and the last radial
  // crossing.
  std::array<float, 4> plane_hits{};
  std::array<float, 2> circle_hit_lat{};
  std::array<float, 2> circle_hit_lon{};
  float radial_hit_lat = 0;
  float radial_hit_lon = 0;
  std::array<HoldRecord, kHoldSlots> hold_table{};
  std::int16_t hold_count = 0;
  std::int16_t current_hold_index = 0;

  // Page counts kept by the drawing of the paged families; PREV and NEXT stay within them.
  std::int16_t legs_page_count = 1;
  std::int16_t departures_page_count = 1;
  std::int16_t arrivals_page_count = 1;

  // Records 1 .. user_waypoint_count are in use (0 when empty); record 0 is never used.
  std::array<UserWaypoint, kUserWaypoints> user_waypoints{};
  std::int16_t user_waypoint_count = 0;

  // ALTERNATE DESTS (memory only): slots 0 .. altn_count - 1 of altn_dests are shown; the
  // nearest airports of the last search, nearest first.
  std::array<AltnDestRecord, kAltnSlots> altn_dests{};
  std::int16_t altn_count = 0;  // entered alternates, 0..5
  std::array<AltnDestRecord, kAltnSlots> nearest_arpts{};

  // True while the gauge module's map is centred on a route point (`MapCtrMode` 1): the LEGS
  // page then steps that point (the flight data's `legs_step_index`).
  bool map_plan_mode = false;
  // Which airport DEPARTURES and ARRIVALS serve: "Dept" or "Dest".
  std::string procedure_side = "Dept";
  ProgressRecord progress_record;  // PROGRESS page: the last point passed, TO, NEXT, destination

  // The LEGS direct-to and intercept edit (its state number is the entry flags'
  // `legs_edit_state`, its copy of the plan the route's `legs_backup`).
  bool intc_course_entered = false;      // INTC CRS used in the open edit: the preset stays
  std::int16_t legs_saved_active_point = 0;  // the active point ERASE puts back with the copy
  std::string legs_last_entry;           // the ident last entered on 1L, trimmed
  // Magnetic degrees: below 1000 a preset course, from 1000 on an entered course + 1000.
  float intc_course = 0;
  float direct_true_course = 0;          // the true course behind the preset
  float intc_point_lat = 0;              // where the "*INTC" point goes
  float intc_point_lon = 0;
};

}  // namespace lunavex
