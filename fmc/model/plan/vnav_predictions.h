#pragma once
// The predictions of the CLB, CRZ and DES pages: time and distance to the next climb target
// (with the T/C point sent to the gauge module), and the time-of-day text they share.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;

// The route index that stands for the cruise altitude as a climb target (the T/C).
inline constexpr std::int16_t kCruiseTargetPoint = 888;

// The time of day `minute` minutes (fractional) after `hour` o'clock as hours x 100 + minutes,
// carried into the hour and the day; `whole_minute` rounds to the minute first, so 14:59.7
// gives 1500 and 23:59.6 gives 0.
double time_of_day(std::int32_t hour, double minute, bool whole_minute);
// The same rounded to the minute as "0000".
std::string time_of_day_text(std::int32_t hour, double minute);

// The CLB page's 2R text to the climb target `target_point` (888 the cruise altitude): its
// time of day and distance ("1405 Z / 36.7 NM"), from a climb integrated second by second at
// the page's speeds; dashes on the ground and once the T/C is passed. Toward the T/C it also
// places the T/C on the route ahead and sends it as FM_Flight_Plan `vpt`[0..1] with the FMC's
// own T/D in `vpt`[2..3]; within 500 ft of the cruise altitude it sends (-90, 0) once, beside
// the gauge module's T/D, and marks the T/C passed. A fault ends it
// (reported once per run) with the text set so far.
std::string dist_time_climb(Fmc& fmc, std::int16_t target_point);

// The CRZ page's predictions, only within 100 ft of the cruise altitude: without a step the
// time of day and distance to the T/D (FM_Flight_Plan `vpt`[2..3] as last read; none while it
// is -90) at the present speed into `tod_eta` and `tod_distance`; with a step entered the step
// point of a climb at the climb speed or of a 3-degree descent into the page copy's
// `step_eta` and `step_distance`. A fault ends it (an overflow reported once per run).
void distance_time_crz(Fmc& fmc);

}  // namespace lunavex
