#pragma once
// The vertical profile pass: the top of descent placed back from the end of the route along a
// 3-degree path, the climb integrated forward from the origin, the top of climb where it
// reaches the cruise altitude, and the predicted altitude of every route point.

#include <cstddef>
#include <cstdint>

namespace lunavex {

struct Fmc;
struct FlightPlanRecord;

// The position `along` NM from route point `to` - 1 along the leg that ends at route point
// `to`, forwards on the leg's course from its first point: the course is the great circle's at
// that point, so a point placed back from the leg's end on the course reversed would lie
// beside a long leg. `to` is 1 or more.
void point_on_leg(const FlightPlanRecord& plan, std::size_t to, double along, float& lat, float& lon);

// The route distance (NM) the led turn at route point `at` passes without flying it at `tas` kt
// (aero::turn_cut_nm: the turn from the leg into `at` to the leg out of it, that leg's length).
double turn_cut_at(const FlightPlanRecord& plan, std::size_t at, double tas);

// Height gained or lost per NM along the 3-degree descent path (6076.12 ft per NM): 318.436 ft.
double descent_path_gradient();

// Fills fmc.perf.vnav_profile with the T/C and T/D (distances and positions) and writes
// `path_altitude` of the points the walks visit and the predicted altitude into `altitude1` of
// points without a constraint. Draws nothing, queues nothing. The T/C position stays as it was
// when the climb does not reach the cruise altitude (`tc_distance` 99999), and either position
// stays when no route point lies beyond it.
void compute_vertical_profile(Fmc& fmc);

// Extra descent distance (NM) for a path ending at `end_altitude` (ft): 2 NM with an arrival
// runway, and (desspd - 240) / 10 NM when the path crosses 10000 ft down to that end.
float descent_deceleration_allowance(const Fmc& fmc, std::int32_t end_altitude);

// The altitude (ft) at which the climb toward point `point` + 1 levels off: the first point from
// `point` + 2 on that lies before `td_along_track` (NM from the origin) with a "B", "T" or "M"
// constraint ("A" and unconstrained points passed over); 0 when none limits the climb.
float climb_level_off_altitude(const Fmc& fmc, std::int16_t point, float td_along_track);

// The floor of the descent from point `point` on: the first "T" or "A" altitude, or an "M"
// window's lower altitude, before the destination; the destination's elevation when none.
float next_constraint_altitude(const Fmc& fmc, std::int16_t point);

}  // namespace lunavex
