#pragma once
// The LEGS direct-to and intercept: opening the edit, the intercept course presets, the great
// circle intersection of two courses, the 3-degree course window, and making a point of the
// plan the active (direct-to) point, with an "*INTC" point in front of it in the intercept edit.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lunavex {

struct Fmc;

// find_intc_waypoint's answer when the plan holds no "*INTC" point.
inline constexpr std::int16_t kNoIntcPoint = 9999;

// The index (0 to the destination) of the first "*INTC" point; kNoIntcPoint when there is none.
std::int16_t find_intc_waypoint(const Fmc& fmc);

// True when the ident is a point of the plan. Opens the direct-to edit (state 2, the plan
// copied for ERASE) unless an edit is open, and presets the intercept course to the leg into
// that point unless INTC CRS was used.
bool open_direct_to_edit(Fmc& fmc, std::string_view ident);

// While an edit is open, presets the intercept course to the course from the aircraft to
// selection-list candidate `candidate`. False, with nothing changed, for a candidate that is
// not in the list or names no record.
bool set_direct_course_to_candidate(Fmc& fmc, std::int16_t candidate);

// Where two great circles cross, degrees, east positive.
struct CourseCrossing {
  float lat = 0, lon = 0;
};

// The crossing of the great circle through point 1 on true course course1 (degrees) and the
// one through point 2 on course2, ahead on both; nothing when there is no unique crossing ahead
// or the arithmetic fails.
std::optional<CourseCrossing> course_crossing(float lat1, float lon1, float course1, float lat2, float lon2, float course2);

// The intersection of the great circle through point 1 on true course course1 and the one
// through point 2 on course2 (degrees), into the LEGS state's intc_point_lat/lon. False, with
// the point unchanged, when the circles have no unique crossing ahead or the arithmetic fails.
bool intersect_courses(Fmc& fmc, float lat1, float lon1, float course1, float lat2, float lon2, float course2);

// True when the initial true course from point 1 to point 2 lies within 3 degrees of the
// heading, both bounds included, also across north.
bool course_within_3_degrees(Fmc& fmc, float lat1, float lon1, float lat2, float lon2, float heading);

// Point `index` becomes the direct-to point (its to_flag alone set; below 1, point 0's), an
// active route becomes modified, a hold being flown is cancelled, and the plan goes to the
// gauge module. The active point index is its callers' to set.
void set_active_waypoint(Fmc& fmc, std::int16_t index);

// The point of that ident becomes the active point; in the intercept edit a new "*INTC" point
// at the intercept goes directly in front of it (an earlier one is removed first) and is made
// active. False, with plan, active point and queue unchanged, when the intercept point finds no
// room (the temporary waypoints full, or the plan full without an earlier "*INTC" to replace).
bool activate_direct_to(Fmc& fmc, std::string_view ident);

}  // namespace lunavex
