#pragma once
// The lateral guidance's steps and helpers: the two leg steps, the course output, the wind
// step and the sequencing distance, which the LNAV step of the FMC link's tick runs.

#include <cstdint>

namespace pellwick {

struct Module;

// The leg toward a point of the plan flown along the great circle from the point before it,
// steering at a lead point a few miles ahead of the aircraft.
void fmgs_lnav_great_circle_leg(Module& m);
// The leg straight at the active point from wherever the aircraft is, corrected for the wind.
void fmgs_lnav_direct_leg(Module& m);
// Writes FM_Change `crs` and `crs_deviation` for the leg from point `previous` (-1: the origin)
// to point `active`.
void fmgs_leg_course_output(Module& m, std::int32_t active, std::int32_t previous);
// Steers straight at a point that lies on the true course `course` from the aircraft: the
// course rounded half up, the variation taken off, wrapped below 360, whole degrees written as
// FM_Performance hdg_var with hdg_hold set.
void fmgs_steer_at_course(Module& m, double course);
// The magnetic track the wind makes of the magnetic heading, degrees; the heading itself below
// 100 kt indicated.
double fmgs_wind_track(Module& m);

// The distance in NM at which a leg is finished, from the true airspeed in knots: 2.25 NM up
// to 200 kt, then 0.01 NM per knot, 5.25 NM from 500 kt.
double fmgs_sequencing_distance(double true_airspeed);

// Rounds a value that is not negative to the nearest whole number, halves up.
double round_half_up(double value);

}  // namespace pellwick
