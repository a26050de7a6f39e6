#pragma once
// The predictions of the CLB, CRZ and DES pages: time and distance to the next climb target
// (with the T/C point sent to the gauge module), and the time-of-day text they share.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;

// The route index that stands for the cruise altitude as a climb target (the T/C).
inline constexpr std::int16_t kCruiseTargetPoint = 888;

// A time of day as the predictions show it: `hour` and `minute` (minutes, fractional, the
// time ahead added) as hours x 100 + minutes in "0000" (`tenths` false) or "0000.0", rounded
// first and then carried, so 14:59.7 reads "1500" and 23:59.96 reads "0000.0".
std::string time_of_day_text(std::int32_t hour, double minute, bool tenths);

// The CLB page's 2R text to the climb target `target_point` (888 the cruise altitude): its
// time of day and distance ("1405 Z / 36.7 NM"), from a climb integrated second by second at
// the page's speeds; dashes on the ground and once the T/C is passed. Toward the T/C it also
// places the T/C on the route ahead and sends it as FM_Flight_Plan `vpt`[0..1]; within 500 ft
// of the cruise altitude it sends (-90, 0) once and marks the T/C passed. A fault ends it
// (reported once per run) with the text set so far.
std::string dist_time_climb(Fmc& fmc, std::int16_t target_point);

// The CRZ page's T/D (or step point) prediction into the page's copy. Not built yet: does
// nothing.
void distance_time_crz(Fmc& fmc);

}  // namespace lunavex
